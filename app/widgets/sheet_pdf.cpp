// PDF export of a sheet: A4 in the light colours, spoilers open, "no-print" blocks left out,
// figures and formulas at three times screen resolution, a header and a page-number footer.

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "core/strings.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

constexpr double kImageRatio = 3.0;
constexpr double kHeaderHeight = 22;
constexpr double kFooterHeight = 20;
constexpr int kDpi = 96;

// A worksheet problem, from its heading through its answer line, stays on one page when it fits
// one: anchors mark where each such unit starts and where its last block is.
const QString kKeepStart = QStringLiteral("pdf-keep");
const QString kKeepLast = QStringLiteral("pdf-keep-last");

std::string markKeptUnits(const std::string& html) {
    std::string out = replaceAll(html, "<div class=\"wsprob\">", "<div class=\"wsprob\"><a name=\"pdf-keep\"></a>");
    return replaceAll(std::move(out), "<p class=\"wsans\">", "<p class=\"wsans\"><a name=\"pdf-keep-last\"></a>");
}

QPageLayout a4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(16, 14, 16, 14),
                       QPageLayout::Millimeter);
}

// The printed document answers its "m:" and "f:" images from the sheet, drawn for print, and
// nothing else: no file is ever read on behalf of sheet HTML.
class PrintDocument : public QTextDocument {
public:
    explicit PrintDocument(const Sheet& sheet) {
        const QColor text = qcolor(lightPalette().text);
        for (std::size_t i = 0; i < sheet.maths.size(); ++i)
            images_[QStringLiteral("m:%1").arg(i)] = formulaImage(sheet.maths[i], text, kImageRatio);
        for (std::size_t i = 0; i < sheet.figures.size(); ++i)
            images_[QStringLiteral("f:%1").arg(i)] = figureImage(sheet.figures[i], kImageRatio, Qt::white);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return QVariant();
        const auto it = images_.find(name.toString());
        return it == images_.end() ? QVariant() : QVariant(it->second);
    }

private:
    std::map<QString, QImage> images_;
};

QString headerText(const QString& title) {
    const QString date = QLocale(QLocale::Danish, QLocale::Denmark).toString(QDate::currentDate(), QStringLiteral("d. MMMM yyyy"));
    QString text = QStringLiteral("Tivalo");
    if (!title.isEmpty()) text += QStringLiteral(" · ") + title;
    return text + QStringLiteral(" · ") + date;
}

bool hasAnchor(const QTextBlock& block, const QString& name) {
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    return false;
}

// Each kept unit that would run over a page's end starts on the next page, unless it is taller
// than a page. Units are moved in order, each measured after the moves before it.
void keepUnitsTogether(QTextDocument& doc, double bodyHeight) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!hasAnchor(block, kKeepStart)) continue;
        QTextBlock last = block;
        while (last.isValid() && !hasAnchor(last, kKeepLast)) last = last.next();
        if (!last.isValid()) return;
        const double top = layout->blockBoundingRect(block).top();
        const double bottom = layout->blockBoundingRect(last).bottom();
        const double pageEnd = (std::floor(top / bodyHeight) + 1) * bodyHeight;
        if (bottom <= pageEnd || bottom - top > bodyHeight) continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

bool printDocument(QTextDocument& doc, const PdfJob& job) {
    QPdfWriter writer(job.path);
    writer.setPageLayout(a4Layout());
    writer.setResolution(kDpi);
    writer.setTitle(job.title.isEmpty() ? QStringLiteral("Tivalo") : job.title + QStringLiteral(" – Tivalo"));

    const QRectF page = writer.pageLayout().paintRectPixels(kDpi);
    const double width = page.width();
    const double bodyHeight = page.height() - kHeaderHeight - kFooterHeight;
    doc.setPageSize(QSizeF(width, bodyHeight));
    doc.setHtml(job.html);
    alignFormulaImages(doc);
    keepUnitsTogether(doc, bodyHeight);
    const int pages = std::max(1, doc.pageCount());
    const QString title = job.title;

    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // Line art turns muddy under JPEG; figures go in losslessly.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QFont headerFont = uiFont(8.5);
    const QColor textColour(QStringLiteral("#6b7480"));
    const QColor ruleColour(QStringLiteral("#d3d9e1"));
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
        const QRectF band(0, p * bodyHeight, width, bodyHeight);
        painter.translate(0, kHeaderHeight - p * bodyHeight);
        painter.setClipRect(band);
        context.clip = band;
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

}  // namespace

PdfJob preparePdf(const Sheet& sheet, const QString& path, const QString& title) {
    const int width = static_cast<int>(a4Layout().paintRectPixels(kDpi).width());
    PdfJob job;
    job.sheet = sheet;
    job.html = toQ(printSheetHtml(markKeptUnits(sheet.html), width - 70));
    job.css = toQ(cssWithInstalledFonts(printCss()));
    job.title = title;
    job.path = path;
    return job;
}

PdfJob preparePdf(const SheetProducer& producer, const QString& path, const QString& title, bool* failed) {
    // Sheets are written in the ink, the light colours paper takes as they are.
    return preparePdf(buildSheetOrMessage(producer, failed), path, title);
}

bool writePdf(const PdfJob& job) {
    try {
        PrintDocument doc(job.sheet);
        doc.setDefaultStyleSheet(job.css);
        return printDocument(doc, job);
    } catch (...) {
        return false;
    }
}

bool SheetView::exportPdf(const QString& path, const QString& title) {
    try {
        bool failed = false;
        const PdfJob job = producer_ ? preparePdf(producer_, path, title, &failed) : preparePdf(currentSheet(), path, title);
        return !failed && writePdf(job);
    } catch (...) {
        return false;
    }
}

}  // namespace app
