// PDF export of a sheet: A4 in the light colours, spoilers open, "no-print" blocks left out,
// figures and formulas at three times screen resolution, a header and a page-number footer.

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "core/strings.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"
#include "widgets/table_fit.h"

namespace app {

namespace {

constexpr double kImageRatio = 3.0;
constexpr double kHeaderHeight = 22;
constexpr double kFooterHeight = 20;
constexpr double kTopInset = 8;  // between the header's rule and the first line of a page
constexpr int kDpi = 96;

// Anchors mark what the page cuts keep together: where a worksheet problem starts and its answer
// line (its last block), and the paragraphs styled as headings and the step numbers, which stay
// with what follows them.
const QString kKeepStart = QStringLiteral("pdf-keep");
const QString kKeepLast = QStringLiteral("pdf-keep-last");
const QString kKeepNext = QStringLiteral("pdf-keep-next");

std::string markKeptUnits(const std::string& html)
{
    std::string out = replaceAll(html, "<div class=\"wsprob\">", "<div class=\"wsprob\"><a name=\"pdf-keep\"></a>");
    out = replaceAll(std::move(out), "<p class=\"h4\">", "<p class=\"h4\"><a name=\"pdf-keep-next\"></a>");
    return replaceAll(std::move(out), "<p class=\"wsans\">", "<p class=\"wsans\"><a name=\"pdf-keep-last\"></a>");
}

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(16, 14, 16, 14),
                       QPageLayout::Millimeter);
}

// The widest a figure is printed: the page's column less 70.
int printFigureWidth()
{
    return static_cast<int>(a4Layout().paintRectPixels(kDpi).width()) - 70;
}

// The sheet as printed, its units marked; a step's number and title head its step.
std::string printedHtml(const fl::SheetText& sheet, const std::vector<int>& narrow)
{
    return printSheetHtml(sheet.transformed(markKeptUnits), printFigureWidth(), narrow,
                          "<a name=\"pdf-keep-next\"></a>");
}

// The printed document answers its "m:" and "f:" images from the sheet, drawn for print when the
// layout first asks for them (a sheet holds images its HTML may not show, such as the solutions
// of a worksheet printed without them), and nothing else: no file is ever read on behalf of sheet
// HTML.
class PrintDocument : public QTextDocument {
public:
    explicit PrintDocument(const PdfJob& job) : job_(job), sheet_(job.sheet), text_(qcolor(lightPalette().text)) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        const QString key = name.toString();
        const auto kept = images_.find(key);
        if (kept != images_.end()) return kept->second;
        bool number = false;
        const std::size_t i = key.mid(2).toULongLong(&number);
        QImage image;
        if (number && key.startsWith(QStringLiteral("m:")) && i < sheet_.maths.size())
            image = formulaImage(sheet_.maths[i], text_, kImageRatio);
        else if (number && key.startsWith(QStringLiteral("f:")) && i < sheet_.figures.size())
            image = printedFigure(i);
        else
            return QVariant();
        // On the window's thread the layout draws an image as a pixmap, copied from the image at
        // every draw; made once here, in the image's own memory when nothing else holds it.
        const bool pixmap = QThread::currentThread() == QCoreApplication::instance()->thread();
        return images_.emplace(key, pixmap ? QVariant(QPixmap::fromImage(std::move(image))) : QVariant(image))
            .first->second;
    }

public:
    // The images another document of the same sheet has drawn, so they are not drawn again.
    void takeImages(PrintDocument& other) { images_.merge(other.images_); }

private:
    // Painted from what the window's thread made of it; a figure it did not make is left out.
    QImage printedFigure(std::size_t index) const
    {
        if (const auto drawn = job_.figureImages.find(index); drawn != job_.figureImages.end()) return drawn->second;
        const auto layers = job_.figureLayers.find(index);
        return layers == job_.figureLayers.end() ? QImage() : drawnFigure(layers->second, kImageRatio, Qt::white, 0);
    }

    const PdfJob& job_;
    const Sheet& sheet_;
    QColor text_;
    std::map<QString, QVariant> images_;
};

// The html in a printed document of the column's width, laid out.
void layOut(PrintDocument& doc, const PdfJob& job, const QString& html, double width)
{
    doc.setDefaultStyleSheet(job.css);
    doc.setTextWidth(width);
    doc.setHtml(html);
    doc.size();
}

QString headerText(const QString& title)
{
    const QString date =
        QLocale(QLocale::Danish, QLocale::Denmark).toString(QDate::currentDate(), QStringLiteral("d. MMMM yyyy"));
    QString text = QStringLiteral("Tivalo");
    if (!title.isEmpty()) text += QStringLiteral(" · ") + title;
    return text + QStringLiteral(" · ") + date;
}

bool hasAnchor(const QTextBlock& block, const QString& name)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    return false;
}

// A paragraph that holds a figure and nothing else.
bool isFigure(const QTextBlock& block)
{
    bool figure = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat() && format.toImageFormat().name().startsWith(QStringLiteral("f:")))
            figure = true;
        else if (!it.fragment().text().trimmed().isEmpty())
            return false;
    }
    return figure;
}

// A stretch of the laid-out column, top to bottom.
struct Span {
    double top = 0;
    double bottom = 0;
};

// Where the pages of a document laid out as one long column begin and end. The column is laid
// out once; the cuts are chosen on it and nothing is laid out again. A cut never runs through a
// line (a figure stands in a line of its own). It keeps a heading with the first line of what
// follows it (a step's number heads its step), a figure with its caption or the text after it,
// an answer line with the line above it, a worksheet problem, from its heading through its
// answer line, on one page when it fits one, and short table rows whole. Where nothing allows a
// cut on a page, the lines alone decide, and a line taller than a page is cut where the page
// ends. A block that asks for a page break before or after it gets one.
class PageCuts {
public:
    PageCuts(const QTextDocument& doc, double pageHeight) : doc_(doc), pageHeight_(pageHeight)
    {
        measure(doc);
        std::sort(breaks_.begin(), breaks_.end());
        const double height = doc.documentLayout()->documentSize().height();
        std::vector<Span> kept = lines_;
        keepTogether(kept);
        keepRows(doc.rootFrame(), kept);
        const std::vector<Span> strict = merged(std::move(kept));
        const std::vector<Span> loose = merged(lines_);
        auto forced = breaks_.begin();
        for (double top = 0;;) {
            while (forced != breaks_.end() && *forced <= top + kEpsilon) ++forced;
            // Nothing but blank space left: no page for it.
            if (!pages_.empty() && !linesIn(loose, top, height)) break;
            if (forced == breaks_.end() || *forced > top + pageHeight_) {
                if (height - top <= pageHeight_) {
                    pages_.push_back({top, height});
                    break;
                }
            }
            double bottom = forced != breaks_.end() && *forced <= top + pageHeight_ ? *forced : -1;
            if (bottom < 0) bottom = lastCutBefore(strict, top);
            if (bottom < 0) bottom = lastCutBefore(loose, top);
            if (bottom < 0) bottom = top + pageHeight_;
            pages_.push_back({top, bottom});
            // Blank space before a page break the next page would open with is left out.
            top = forced != breaks_.end() && !linesIn(loose, bottom, *forced) ? *forced : bottom;
        }
    }

    // Each page's stretch of the column, first page first.
    const std::vector<Span>& pages() const { return pages_; }

    // Draws the page's stretch of the column; the painter is moved so that the stretch stands
    // where the page shows it and clipped to it.
    void drawPage(std::size_t page, QPainter& painter, QAbstractTextDocumentLayout::PaintContext context) const
    {
        const Span& span = pages_[page];
        // The layout draws a paragraph's last line above the stretch with the lines in it (its
        // text would stand clipped away under the header); the paragraphs cut at the page's top
        // draw their own lines here instead.
        std::vector<const Block*> cut;
        for (const Block& b : blocks_)
            if (b.first.bottom <= span.top + kEpsilon && b.last.bottom > span.top + kEpsilon &&
                b.first.top < span.bottom)
                cut.push_back(&b);
        for (const Block* b : cut) QTextBlock(b->block).setVisible(false);
        const QRectF band(0, span.top, doc_.textWidth(), span.bottom - span.top);
        // A line that only touches the stretch belongs to the page beside it.
        context.clip = band.height() > 2 ? band.adjusted(0, 0.5, 0, -0.5) : band;
        painter.setClipRect(band);
        doc_.documentLayout()->draw(&painter, context);
        for (const Block* b : cut) {
            QTextBlock(b->block).setVisible(true);
            painter.setPen(context.palette.color(QPalette::Text));
            const QTextLayout* lines = b->block.layout();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const double top = b->origin.y() + line.y();
                if (top + line.height() > span.top + kEpsilon && top < span.bottom - kEpsilon)
                    line.draw(&painter, b->origin);
            }
        }
    }

private:
    struct Block {
        QTextBlock block;
        QPointF origin;  // of its lines, in document coordinates
        Span first;      // its first line
        Span last;       // its last line
        bool blank = false;
        bool heading = false;  // stays with what follows
        bool keepStart = false;
        bool keepLast = false;
    };

    // Every block's lines in document coordinates, table cells included, in document order, and
    // the page breaks the blocks ask for.
    void measure(const QTextDocument& doc)
    {
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            Block b;
            b.block = block;
            b.blank = block.text().trimmed().isEmpty();
            b.heading = block.blockFormat().headingLevel() > 0 || hasAnchor(block, kKeepNext) || isFigure(block);
            b.keepStart = hasAnchor(block, kKeepStart);
            b.keepLast = hasAnchor(block, kKeepLast);
            const QRectF rect = layout->blockBoundingRect(block);
            const QTextLayout* lines = block.layout();
            if (!lines || lines->lineCount() == 0) {
                b.first = b.last = {rect.top(), rect.bottom()};
            } else {
                b.origin = rect.topLeft() - lines->boundingRect().topLeft();
                const double origin = b.origin.y();
                for (int i = 0; i < lines->lineCount(); ++i) {
                    const QTextLine line = lines->lineAt(i);
                    const Span span{origin + line.y(), origin + line.y() + line.height()};
                    if (i == 0) b.first = span;
                    b.last = span;
                    if (span.bottom > span.top) lines_.push_back(span);
                }
            }
            const auto policy = block.blockFormat().pageBreakPolicy();
            if (policy & QTextFormat::PageBreak_AlwaysBefore) breaks_.push_back(b.first.top);
            if (policy & QTextFormat::PageBreak_AlwaysAfter) breaks_.push_back(b.last.bottom);
            blocks_.push_back(b);
        }
    }

    std::size_t nextFilled(std::size_t i) const
    {
        while (++i < blocks_.size() && blocks_[i].blank) {
        }
        return i;
    }

    // The stretches no cut may run through besides the lines; those taller than a page are left out.
    void keepTogether(std::vector<Span>& spans) const
    {
        const auto keep = [&](double top, double bottom) {
            if (bottom > top && bottom - top <= pageHeight_) spans.push_back({top, bottom});
        };
        std::size_t previous = blocks_.size();
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const Block& b = blocks_[i];
            if (b.heading) {
                const std::size_t next = nextFilled(i);
                if (next < blocks_.size()) keep(b.first.top, blocks_[next].first.bottom);
            }
            if (b.keepStart) {
                std::size_t last = i;
                while (last < blocks_.size() && !blocks_[last].keepLast) ++last;
                if (last < blocks_.size()) keep(b.first.top, blocks_[last].last.bottom);
            }
            if (b.keepLast && previous < blocks_.size()) keep(blocks_[previous].last.top, b.last.bottom);
            if (!b.blank) previous = i;
        }
    }

    // The rows of every table a quarter of a page tall or less, from their first line to their
    // last, and its first row with the second: a label stays over its value, an equation's line
    // whole, a table's head over its first row.
    void keepRows(const QTextFrame* frame, std::vector<Span>& spans) const
    {
        const auto keep = [&](const Span& span) {
            if (span.bottom > span.top && span.bottom - span.top <= pageHeight_ / 4) spans.push_back(span);
        };
        for (const QTextFrame* child : frame->childFrames()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                std::vector<Span> rows;
                for (int row = 0; row < table->rows(); ++row) {
                    Span span{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        const auto first = static_cast<std::size_t>(cell.firstCursorPosition().blockNumber());
                        const auto last = static_cast<std::size_t>(cell.lastCursorPosition().blockNumber());
                        if (last >= blocks_.size() || first > last) continue;
                        span.top = std::min(span.top, blocks_[first].first.top);
                        span.bottom = std::max(span.bottom, blocks_[last].last.bottom);
                    }
                    keep(span);
                    rows.push_back(span);
                }
                if (rows.size() >= 2) keep({rows[0].top, rows[1].bottom});
            }
            keepRows(child, spans);
        }
    }

    // The spans sorted and joined where they overlap; spans that only touch stay apart.
    static std::vector<Span> merged(std::vector<Span> spans)
    {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
        std::vector<Span> out;
        for (const Span& s : spans) {
            if (!out.empty() && s.top < out.back().bottom - kEpsilon)
                out.back().bottom = std::max(out.back().bottom, s.bottom);
            else
                out.push_back(s);
        }
        return out;
    }

    // Whether a line lies between top and bottom; the lines sorted and joined.
    static bool linesIn(const std::vector<Span>& lines, double top, double bottom)
    {
        const auto after = std::upper_bound(lines.begin(), lines.end(), top + kEpsilon,
                                            [](double y, const Span& s) { return y < s.bottom; });
        return after != lines.end() && after->top < bottom - kEpsilon;
    }

    // The lowest place on the page starting at top that no span runs through; -1 for none.
    double lastCutBefore(const std::vector<Span>& spans, double top) const
    {
        const double end = top + pageHeight_;
        auto after =
            std::upper_bound(spans.begin(), spans.end(), end, [](double y, const Span& s) { return y < s.top; });
        double cut = end;
        if (after != spans.begin() && std::prev(after)->bottom > end + kEpsilon) cut = std::prev(after)->top;
        return cut > top + kEpsilon ? cut : -1;
    }

    static constexpr double kEpsilon = 0.01;
    const QTextDocument& doc_;
    double pageHeight_;
    std::vector<Block> blocks_;
    std::vector<Span> lines_;
    std::vector<double> breaks_;
    std::vector<Span> pages_;
};

QString narrowedHtml(const PdfJob& job, const std::vector<int>& narrow)
{
    return toQ(printedHtml(job.sheet.text, narrow));
}

// The sheet's data tables behind the printed ones at the indexes printed, in the sheet printed
// with the data tables in narrow written narrow: a table written narrow is as many printed data
// tables as its narrow form holds (a row a table for a table of numbers), counted on the sheet
// printed with it alone written narrow. Nothing when a printed one is of a table written narrow,
// or the count does not come out.
std::optional<std::vector<int>> sheetTablesOf(const PdfJob& job, const std::vector<int>& printed,
                                              const std::vector<int>& narrow, std::size_t tables,
                                              std::size_t printedTables)
{
    std::vector<int> behind;  // the sheet's table behind each printed one, -1 for one written narrow
    for (int t = 0; t < static_cast<int>(tables); ++t) {
        if (std::find(narrow.begin(), narrow.end(), t) == narrow.end()) {
            behind.push_back(t);
            continue;
        }
        const std::size_t alone = dataTablePlaces(printedHtml(job.sheet.text, {t})).data.size();
        if (alone + 1 < tables) return std::nullopt;
        behind.insert(behind.end(), alone + 1 - tables, -1);
    }
    if (behind.size() != printedTables) return std::nullopt;
    std::vector<int> out;
    for (const int p : printed) {
        if (p < 0 || p >= static_cast<int>(behind.size()) || behind[static_cast<std::size_t>(p)] < 0)
            return std::nullopt;
        out.push_back(behind[static_cast<std::size_t>(p)]);
    }
    return out;
}

// The data tables the print writes narrow, and whether the document that prints is laid out with
// them already.
struct NarrowTables {
    std::vector<int> which;
    bool laidOut = false;
};

// A data table too wide for the page would split its numbers: written a row at a time, as on the
// screen. Decided on the tables alone, with what holds them, so that the whole sheet is laid out
// once; the images drawn for them are handed to the document that prints. As printed, the tables
// of numbers and the grids of results, which are few, and the equation tables whose widest content
// comes near the page's width (equationTablesNearWidth) are laid out alone first, and the sheet is
// laid out with those of them that split written narrow; it is printed as it is when no table of
// it splits a word, else once more with those that split written narrow too, and printed so when
// none splits then. Otherwise every data table is laid out alone and the sheet laid out anew.
NarrowTables narrowTablesFor(const PdfJob& job, PrintDocument& printing, double width, NarrowCheck how)
{
    const std::string html = toStd(job.html);
    const DataTablePlaces places = dataTablePlaces(html);
    if (places.data.empty()) return {};
    if (how == NarrowCheck::AsPrinted) {
        PrintDocument numbers(job);
        // The equation tables that may end a line go with them, so that the sheet is laid out once
        // where one of them splits a word (an equation too long at a large text size).
        const std::vector<int> equations =
            equationTablesNearWidth(html, job.css, width, [&](const std::string& source) {
                bool number = false;
                const std::size_t i = QString::fromStdString(source).mid(2).toULongLong(&number);
                if (number && source.rfind("m:", 0) == 0 && i < job.sheet.maths.size())
                    return formulaImageSize(job.sheet.maths[i]).width();
                return width;  // a figure, or what cannot be told, is taken as the widest
            });
        std::optional<std::vector<int>> narrow = tablesAloneSplittingWords(
            html, SkeletonTables::WithoutEquations, numbers,
            [&](const QString& text) { layOut(numbers, job, text, width); }, equations);
        if (narrow) {
            std::vector<int> which = std::move(*narrow);
            printing.takeImages(numbers);
            const QString printed = which.empty() ? job.html : narrowedHtml(job, which);
            layOut(printing, job, printed, width);
            const DataTablePlaces printedPlaces = which.empty() ? places : dataTablePlaces(toStd(printed));
            const std::vector<int> splitting = tablesSplittingWords(printing, printedPlaces);
            if (splitting.empty()) return {std::move(which), true};
            // Others split on the sheet laid out whole (an equation too long at a large text size):
            // they are written narrow as well, and the sheet is laid out once more.
            if (const auto more = sheetTablesOf(job, splitting, which, places.data.size(), printedPlaces.data.size())) {
                which.insert(which.end(), more->begin(), more->end());
                std::sort(which.begin(), which.end());
                const QString again = narrowedHtml(job, which);
                layOut(printing, job, again, width);
                if (tablesSplittingWords(printing, dataTablePlaces(toStd(again))).empty())
                    return {std::move(which), true};
            }
        }
        how = NarrowCheck::TablesAlone;
    }
    PrintDocument probe(job);
    const auto layOutProbe = [&](const QString& text) { layOut(probe, job, text, width); };
    std::optional<std::vector<int>> which;
    if (how == NarrowCheck::TablesAlone)
        which = tablesAloneSplittingWords(html, SkeletonTables::AllData, probe, layOutProbe);
    if (!which) {
        layOutProbe(job.html);
        which = tablesSplittingWords(probe, places);
    }
    printing.takeImages(probe);
    return {std::move(*which)};
}

bool printDocument(const PdfJob& job, QIODevice& out)
{
    QPdfWriter writer(&out);
    writer.setPageLayout(a4Layout());
    writer.setResolution(kDpi);
    writer.setTitle(job.title.isEmpty() ? QStringLiteral("Tivalo") : job.title + QStringLiteral(" – Tivalo"));

    const QRectF page = writer.pageLayout().paintRectPixels(kDpi);
    const double width = page.width();
    const double bodyHeight = page.height() - kHeaderHeight - kFooterHeight;
    // One long column, cut into pages afterwards.
    auto doc = std::make_unique<PrintDocument>(job);
    const NarrowTables narrow = narrowTablesFor(job, *doc, width, NarrowCheck::AsPrinted);
    if (!narrow.laidOut) layOut(*doc, job, narrow.which.empty() ? job.html : narrowedHtml(job, narrow.which), width);
    const PageCuts cuts(*doc, bodyHeight - kTopInset);
    const int pages = static_cast<int>(cuts.pages().size());
    if (job.progress) job.progress->pages = pages;
    const QString title = job.title;

    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // Line art turns muddy under JPEG; figures go in losslessly.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QFont headerFont = uiFont(8.5);
    const QColor textColour = qcolor(lightPalette().muted);
    const QColor ruleColour = qcolor(lightPalette().line);
    const QString header = headerText(title);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, qcolor(lightPalette().text));

    for (int p = 0; p < pages; ++p) {
        if (p > 0) writer.newPage();
        painter.save();
        painter.setFont(headerFont);
        painter.setPen(textColour);
        painter.drawText(QRectF(0, 0, width, 16), Qt::AlignLeft | Qt::AlignVCenter, header);
        painter.setPen(QPen(ruleColour, 1.0, Qt::SolidLine));
        painter.drawLine(QPointF(0, 18), QPointF(width, 18));
        painter.setPen(textColour);
        painter.drawText(QRectF(0, bodyHeight + 24, width, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Side %1 af %2").arg(p + 1).arg(pages));
        painter.restore();

        painter.save();
        painter.translate(0, kHeaderHeight + kTopInset - cuts.pages()[p].top);
        cuts.drawPage(static_cast<std::size_t>(p), painter, context);
        painter.restore();
        if (job.progress) job.progress->written = p + 1;
    }
    return painter.end();
}

}  // namespace

namespace {

// The index behind each "f:" source of the printed HTML.
std::set<std::size_t> printedFigures(const std::string& html, std::size_t count)
{
    std::set<std::size_t> out;
    for (auto tag = nextFigureSource(html, 0); tag; tag = nextFigureSource(html, tag->at + 1))
        if (tag->index && *tag->index < count) out.insert(*tag->index);
    return out;
}

}  // namespace

std::vector<int> printedNarrowTables(const PdfJob& job, NarrowCheck how)
{
    PrintDocument printing(job);
    return narrowTablesFor(job, printing, a4Layout().paintRectPixels(kDpi).width(), how).which;
}

PdfPreparation::PdfPreparation(Sheet sheet, const QString& path, const QString& title)
{
    job_.sheet = std::move(sheet);
    job_.title = title;
    job_.path = path;
}

PdfPreparation::~PdfPreparation() = default;

bool PdfPreparation::prepare(int turnMs)
{
    QElapsedTimer spent;
    spent.start();
    if (!htmlMade_) {
        const std::string html = printedHtml(job_.sheet.text, {});
        job_.html = toQ(html);
        const std::set<std::size_t> printed = printedFigures(html, job_.sheet.figures.size());
        figures_.assign(printed.begin(), printed.end());
        job_.css = toQ(cssWithInstalledFonts(printCss()) + kFormulaImageCss);
        htmlMade_ = true;
        if (spent.elapsed() >= turnMs / 2) return next_ == figures_.size();
    }
    while (next_ < figures_.size()) {
        const std::size_t index = figures_[next_];
        if (!layers_) {
            layers_ = std::make_unique<FigureLayersInTurns>(svgAsDrawn(job_.sheet.figures[index], 1.0));
            if (spent.elapsed() >= turnMs / 2) return false;
        }
        const int left = static_cast<int>(std::max<qint64>(turnMs - spent.elapsed(), 1));
        if (!layers_->make(left)) return false;
        FigureLayers layers = layers_->take();
        layers_.reset();
        ++next_;
        if (rasterOnly(layers))
            job_.figureLayers.emplace(index, std::move(layers));
        else
            job_.figureImages.emplace(index, drawnFigure(layers, kImageRatio, Qt::white, 0));
        if (spent.elapsed() >= turnMs) break;
    }
    return next_ == figures_.size();
}

PdfJob preparePdf(const Sheet& sheet, const QString& path, const QString& title)
{
    PdfPreparation preparation(sheet, path, title);
    while (!preparation.prepare(std::numeric_limits<int>::max())) {
    }
    return preparation.take();
}

bool writePdf(const PdfJob& job)
{
    try {
        // Written beside the chosen file and renamed over it once whole: until then the chosen
        // file is as it was, and a failed write leaves it untouched.
        QSaveFile file(job.path);
        return file.open(QIODevice::WriteOnly) && printDocument(job, file) && file.commit();
    } catch (...) {
        return false;
    }
}

bool SheetView::exportPdf(const QString& path, const QString& title)
{
    try {
        // Sheets are written in the ink, the light colours paper takes as they are: the sheet shown
        // is printed as it was made.
        return writePdf(preparePdf(sheet_, path, title));
    } catch (...) {
        return false;
    }
}

}  // namespace app
