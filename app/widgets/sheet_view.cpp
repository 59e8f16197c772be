#include "widgets/sheet_view.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "core/background_work.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "widgets/figure_fit.h"
#include "widgets/figure_raster.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_tiles.h"
#include "widgets/table_fit.h"

namespace app {

namespace {

// A figure drawn: its SVG (by hash and length), the palette it is coloured in, the pixel ratio,
// how much its labels are enlarged and the width it is drawn at.
struct FigureKey {
    std::size_t svgHash;
    std::size_t svgSize;
    std::size_t paletteHash;
    qreal ratio;
    int labelPercent;
    int width;
    bool operator==(const FigureKey& other) const
    {
        return svgHash == other.svgHash && svgSize == other.svgSize && paletteHash == other.paletteHash &&
               ratio == other.ratio && labelPercent == other.labelPercent && width == other.width;
    }
};

size_t qHash(const FigureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.svgHash, key.svgSize, key.paletteHash, key.ratio, key.labelPercent, key.width);
}

// Figure images shared by every view, so a sheet shown again (a rebuild, the next search in a
// long list) finds its figures drawn. Costed in bytes; beyond the budget the least recently used
// go. User-interface thread only.
QCache<FigureKey, QImage>& figureImages()
{
    static QCache<FigureKey, QImage> images(qsizetype{48} << 20);
    return images;
}

FigureKey figureKeyOf(const std::string& svg, const Palette& palette, qreal ratio, int labelPercent, int width)
{
    return FigureKey{std::hash<std::string>{}(svg),
                     svg.size(),
                     std::hash<std::string>{}(paletteKey(palette)),
                     ratio,
                     labelPercent,
                     width};
}

void keepFigureImage(const FigureKey& key, const QImage& image)
{
    figureImages().insert(key, new QImage(image), std::max<qsizetype>(image.sizeInBytes(), 1));
}

// A figure's layers (figureLayersAsDrawn) do not depend on the width it is drawn at: kept by its
// SVG, palette and label enlargement, a figure drawn again narrower (a card leaving it less room)
// is only painted anew. Their texts' outlines took 150–300 ms of the window's thread on a 200-part
// circuit. They are kept for the renderings of one sheet only: outlines made after the fonts'
// settings changed can differ by a shade at the glyphs' edges. User-interface thread only.
struct LayersKey {
    std::size_t svgHash;
    std::size_t svgSize;
    std::size_t paletteHash;
    int labelPercent;
    bool operator==(const LayersKey& other) const
    {
        return svgHash == other.svgHash && svgSize == other.svgSize && paletteHash == other.paletteHash &&
               labelPercent == other.labelPercent;
    }
};

size_t qHash(const LayersKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.svgHash, key.svgSize, key.paletteHash, key.labelPercent);
}

QCache<LayersKey, FigureLayers>& figureLayerCache()
{
    static QCache<LayersKey, FigureLayers> kept(qsizetype{16} << 20);
    return kept;
}

// The layers, kept: with takeKept those kept are taken, else they are made anew, as for a figure
// drawn by itself.
FigureLayers themedFigureLayers(const std::string& svg, const Palette& palette, int labelPercent, bool takeKept)
{
    QCache<LayersKey, FigureLayers>& kept = figureLayerCache();
    const LayersKey key{std::hash<std::string>{}(svg), svg.size(), std::hash<std::string>{}(paletteKey(palette)),
                        labelPercent};
    // The kept layers are never drawn themselves: whoever takes them draws a copy of its own.
    if (const FigureLayers* layers = kept.object(key); layers && takeKept) return ownCopy(*layers);
    FigureLayers layers = figureLayersAsDrawn(themedColours(svg, palette), labelPercent / 100.0);
    // An outline's path is small beside the drawing's text; a few hundred bytes each is near enough.
    const qsizetype cost = static_cast<qsizetype>(layers.drawing.size() + 256 * layers.texts.size());
    kept.insert(key, new FigureLayers(ownCopy(layers)), std::max<qsizetype>(cost, 1));
    return layers;
}

// The figure as the screen shows it: the ink mapped to the palette, drawn at the ratio and the
// width it is shown at (its own when 0), its labels enlarged by the percentage.
QImage themedFigureImage(const std::string& svg, const Palette& palette, qreal ratio, int labelPercent, int width)
{
    const FigureKey key = figureKeyOf(svg, palette, ratio, labelPercent, width);
    if (const QImage* image = figureImages().object(key)) return *image;
    const QImage image = figureImage(themedColours(svg, palette), ratio, Qt::transparent, labelPercent / 100.0, width);
    keepFigureImage(key, image);
    return image;
}

// The index of the figure behind an "f:" or "m:" source ("f:3?k=141#d"); an unreadable one reads
// as the first.
int imageIndexOf(const QString& name)
{
    bool ok = false;
    const int index = QUrl(name).path().toInt(&ok);
    return ok ? index : 0;
}

// Each figure source the html names not in seen, in its order, added to out and seen.
void addFigureSources(const std::string& html, std::vector<QString>& out, std::set<QString>& seen)
{
    for (auto tag = nextFigureSource(html, 0); tag; tag = nextFigureSource(html, tag->at + 1)) {
        if (tag->sourceEnd == std::string::npos) break;
        QString name = toQ(html.substr(tag->at + 5, tag->sourceEnd - tag->at - 5));
        if (seen.insert(name).second) out.push_back(std::move(name));
    }
}

// Each figure source the pieces name, once, in their order.
std::vector<QString> figureSourcesOf(const std::vector<std::string>& pieces, std::size_t from)
{
    std::vector<QString> out;
    std::set<QString> seen;
    for (std::size_t k = from; k < pieces.size(); ++k) addFigureSources(pieces[k], out, seen);
    return out;
}

// The style sheet of documentCss, as the sheet's own text is kept.
std::string sheetDocumentCss()
{
    return cssWithInstalledFonts(sheetCss()) + "img.math{vertical-align:middle}";
}

// Each "f:" and "m:" image source with the palette's tag as its fragment ("f:3#d"): the
// document keeps what it loaded by name, so an image drawn in one theme is never taken for the
// same image in the other.
std::string withThemeTag(const std::string& richText, const Palette& palette)
{
    const std::string tag = palette.dark ? "#d" : "#l";
    std::string out;
    out.reserve(richText.size() + 64);
    std::size_t done = 0;
    for (std::size_t at = richText.find("src=\""); at != std::string::npos; at = richText.find("src=\"", at + 5)) {
        const std::size_t start = at + 5;
        if (richText.compare(start, 2, "f:") != 0 && richText.compare(start, 2, "m:") != 0) continue;
        const std::size_t end = richText.find('"', start);
        if (end == std::string::npos) break;
        out.append(richText, done, end - done);
        out += tag;
        done = end;
    }
    out.append(richText, done, std::string::npos);
    return out;
}

// Each figure source shown narrower than its text size allows, with the enlargement its labels
// need ("f:3?k=162"): a label of size s in a figure of view-box width v shown w wide is s·w/v
// pixels, and it is never less than s times the text scale. One shown narrower than its own size
// also names that width ("f:3?k=162&w=460"), which it is drawn at.
std::string withLabelScales(const std::string& richText, const std::vector<std::string>& figures, double textScale)
{
    std::string out;
    out.reserve(richText.size() + 64);
    std::size_t done = 0;
    // The tag need not name its height.
    for (auto tag = nextFigureSource(richText, 0); tag; tag = nextFigureSource(richText, tag->at + 1)) {
        if (!tag->width || !tag->index || *tag->width > std::numeric_limits<int>::max()) continue;
        const std::size_t index = *tag->index, end = tag->indexEnd;
        const int shown = static_cast<int>(*tag->width);
        if (index >= figures.size() || shown < 1) continue;
        const double own = figureViewBox(figures[index]).width();
        const int percent = static_cast<int>(std::ceil(textScale * own / shown * 100.0 - 0.5));
        const bool narrower = own > shown, enlarged = own > 0 && percent > 100;
        if (!narrower && !enlarged) continue;
        out.append(richText, done, end - done);
        out += "?";
        if (enlarged) out += "k=" + std::to_string(percent) + (narrower ? "&" : "");
        if (narrower) out += "w=" + std::to_string(shown);
        done = end;
    }
    out.append(richText, done, std::string::npos);
    return out;
}

// The sheet's rich text for the screen: any thread.
std::string screenRichText(const fl::SheetText& text, const RichTextState& state,
                           const std::vector<std::string>& figures, double textScale, const Palette& palette)
{
    const std::string richText = sheetRichText(text, state);
    return withThemeTag(themedColours(withLabelScales(richText, figures, textScale), palette), palette);
}

// A link target from its QUrl when the written one is not known: decoded once, so that what
// the URL encoded ("|" as "%7C", a space as "%20", "%" as "%25") reads as written.
QString writtenLinkTarget(const QUrl& url)
{
    return QUrl::fromPercentEncoding(url.toEncoded());
}

}  // namespace

int figureLabelPercent(const QUrl& name)
{
    const int percent = QUrlQuery(name).queryItemValue(QStringLiteral("k")).toInt();
    return percent > 100 ? std::min(percent, 400) : 100;
}

int figureShownWidth(const QUrl& name)
{
    const int width = QUrlQuery(name).queryItemValue(QStringLiteral("w")).toInt();
    return width > 0 ? std::min(width, 20000) : 0;
}

SheetView::SheetView(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    viewport()->setCursor(Qt::ArrowCursor);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(12);
    // Nothing is undone in a view; the slices of a long sheet would otherwise be kept for it.
    document()->setUndoRedoEnabled(false);
    // Set once: setting a scroll bar policy lays the shown document out again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt hands the link on as a QUrl, which writes "|", spaces and "%" encoded and lowers the
    // scheme; the target goes on as the sheet wrote it.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        emit action(activatedHref_.isEmpty() ? writtenLinkTarget(url) : activatedHref_);
    });
}

SheetView::~SheetView() = default;

void SheetView::setBuilder(SheetProducer producer)
{
    producer_ = std::move(producer);
    if (producer_) setSheet(buildSheetOrMessage(producer_));
}

void SheetView::rebuild()
{
    if (producer_) setSheet(buildSheetOrMessage(producer_));
}

void SheetView::setSheet(const Sheet& sheet)
{
    text_ = sheet.text;
    html_ = text_.html();
    figures_ = sheet.figures;
    maths_ = sheet.maths;
    widestFigure_ = sheet.widestFigure();
    imageCache_.clear();
    paintingFigures_.clear();  // a figure of the old sheet must not be taken for one of the new
    shownSteps_ = stepMode_ ? text_.leadingGivenSteps() : 0;
    render();
    emit contentChanged();
}

void SheetView::render()
{
    renderMeasuringFirst(false);
}

// With blankFigures, the first layout is only measured: a figure shown narrower than its own size
// is a blank there, as its width is all that tells whether it sticks out of its card or which
// table splits a word. So at a show, when the figures are not drawn yet, each is drawn once, at
// the width it ends up shown at (Installation drew each figure twice on its first visit).
void SheetView::renderMeasuringFirst(bool blankFigures)
{
    clearHover();
    if (!everShown_) {
        renderPending_ = true;
        return;
    }
    renderPending_ = false;
    figureLayerCache().clear();
    lastRenderWidth_ = viewport()->width();
    figureShrink_ = 0;
    narrowTables_.clear();
    tablesChecked_ = false;
    blankFigures_ = blankFigures && widestFigure_ > 0 && !growsInSlices_;
    blanksGiven_ = 0;
    renderHtml();
    blankFigures_ = false;
    const int measured = renderGeneration_;
    fitWholeSheet();
    // Nothing was drawn narrower or written narrow: the same sheet again, with its figures.
    if (blanksGiven_ > 0 && renderGeneration_ == measured) renderHtml();
}

// Once the document holds the whole sheet, each at most once a render: a figure inside a card or a
// step has less than the view's width, the layout tells how much less, and the figures are drawn
// again that much narrower, so that no card is cut at the right; a data table wider than its
// column splits its numbers inside, and is written narrow instead.
void SheetView::fitWholeSheet()
{
    if (!isComplete()) return;
    if (figureShrink_ == 0) {
        const int over = static_cast<int>(std::ceil(document()->size().width())) - std::max(viewport()->width(), 200);
        if (over > 0 && widestFigure_ > figureColumnWidth(viewport()->width()) - over) {
            figureShrink_ = over;
            renderAgain();
            if (!isComplete()) return;
        }
    }
    if (tablesChecked_) return;
    tablesChecked_ = true;
    narrowTables_ = tablesSplittingWords(*document(), tablePlaces_);
    if (!narrowTables_.empty()) renderAgain();
}

// What a render sets the document from, worked out from the rich text: on any thread.
struct SheetView::RenderedText {
    std::string richText;
    DataTablePlaces places;
    std::string css;  // the rules the sheet can use
    std::optional<CardPieces> cut;
};

SheetView::RenderedText SheetView::renderedTextOf(std::string richText, const std::string& documentCss, bool cut)
{
    RenderedText out;
    out.places = dataTablePlaces(richText);
    // Only the rules the sheet can use: each element is matched against fewer of them.
    out.css = cssUsedBy(documentCss, richText);
    if (cut) out.cut = cardPiecesOf(richText);
    out.richText = std::move(richText);
    return out;
}

// A sheet grown in slices is rendered again, narrower, once it is whole, and in slices again: its
// text is written and its figures drawn on the background work and the old document goes a turn
// later, as each took 20–300 ms of the window's thread on a 200-part circuit. Until then the view
// shows the sheet as it stands. Elsewhere at once.
void SheetView::renderAgain()
{
    if (!background_ || !growsInSlices_ || !isVisible()) {
        renderHtml();
        return;
    }
    notePalette();
    dropPendingSlices();
    writingText_ = true;
    auto made = std::make_shared<std::optional<RenderedText>>();
    BackgroundWork& work = *background_;
    work.run(
        this,
        [&work, made, text = text_, figures = figures_, state = richTextState(), scale = textScale(),
         palette = currentPalette(), css = sheetDocumentCss()] {
            if (!work.stopRequested())
                *made = renderedTextOf(screenRichText(text, state, figures, scale, palette), css, true);
        },
        [this, made, generation = renderGeneration_] {
            if (generation != renderGeneration_ || !*made) return;
            writingText_ = false;
            writtenText_ = std::make_unique<RenderedText>(std::move(**made));
            std::set<QString> seen;
            addFigureSources(writtenText_->richText, aheadSources_, seen);
            nextAhead_ = 0;
            queueSlice(false);
        });
}

// The sheet written on the background work is shown once the figures it shows are drawn there.
void SheetView::showWrittenWhenDrawn()
{
    if (prepareFiguresAhead() || nextAhead_ < aheadSources_.size()) {
        queueSlice(false);
        return;
    }
    if (!drawingAhead_.empty()) {
        waitingForFigure_ = true;  // the last one's drawing queues the slice
        return;
    }
    const std::unique_ptr<RenderedText> written = std::move(writtenText_);
    // Freeing the whole sheet's layout here took 20–30 ms.
    setDocumentLater();
    showRendered(std::move(*written));
    fitWholeSheet();
}

void SheetView::reflow(bool fontChanged)
{
    fitHeight();
    if (renderPending_ || !everShown_) return;
    const bool retry = !narrowTables_.empty() && (fontChanged || viewport()->width() != lastRenderWidth_);
    // A sheet still coming in, or being rendered narrower, is checked once it is whole.
    if (retry || (narrowTables_.empty() && isComplete() && !tablesSplittingWords(*document(), tablePlaces_).empty()))
        renderKeepingScroll();
}

void SheetView::notePalette()
{
    const std::string palette = paletteKey(currentPalette());
    if (palette != renderedPalette_) imageCache_.clear();
    renderedPalette_ = palette;
}

void SheetView::renderHtml()
{
    notePalette();
    showRendered(renderedTextOf(richTextOfSheet(), sheetDocumentCss(), growsInSlices_ && isVisible()));
}

void SheetView::showRendered(RenderedText rendered)
{
    tablePlaces_ = std::move(rendered.places);
    const QString css = toQ(rendered.css);
    if (document()->defaultFont() != font()) document()->setDefaultFont(font());  // a change still pending
    dropPendingSlices();
    replaceInstalledFigures();
    if (rendered.cut && isVisible()) {
        const CardPieces& cut = *rendered.cut;
        // The card is a frame of the document here, not one of its tables.
        const int card = dataTablePlaces(cut.before).tables;
        --tablePlaces_.tables;
        for (int& at : tablePlaces_.data)
            if (at > card) --at;
        growFromStart(cut, css);
    } else
        setHtmlWith(toQ(rendered.richText), css);
    fitHeight();
    // Set while the view was lower than its first lines (hidden, or 0 high before its first sheet),
    // the sheet scrolled the text browser to its cursor, and the fitted height leaves a few pixels
    // of that: it starts at its top.
    verticalScrollBar()->setValue(0);
}

void SheetView::setHtmlWith(const QString& html, const QString& css)
{
    document()->setDefaultStyleSheet(css);
    setHtml(html);
    // The import is done with it; each view would otherwise keep its own parsed copy.
    document()->setDefaultStyleSheet(QString());
}

namespace {

// The card as a frame of the document: drawn as the card's table is, but laid out like the
// document itself, so that what is added at its end is laid out alone.
QTextFrameFormat cardFrameFormat(const CardLook& look)
{
    QTextFrameFormat format;
    format.setBorder(look.border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(toQ(look.line)));
    format.setBackground(QColor(toQ(look.paper)));
    // The table draws its collapsed border a pixel inside its box, and its cell's content 1,5 px
    // further in than border and padding.
    format.setPadding(look.padding + 0.5);
    format.setMargin(1);
    format.setTopMargin(look.topMargin + 1);
    format.setBottomMargin(look.bottomMargin + 1);
    return format;
}

// An empty line beside a table takes no room; beside a frame it would.
void hideIfEmpty(QTextDocument* document, const QTextBlock& block)
{
    if (!block.isValid() || block.length() != 1) return;
    QTextBlock hidden = block;
    hidden.setVisible(false);
    document->markContentsDirty(block.position(), block.length());
}

constexpr int kSliceMs = 12;                  // the most one slice works before the event loop has its turn
constexpr qsizetype kFirstSliceChars = 4000;  // of HTML: some 10 ms of a circuit sheet's steps
// The most one slice takes: after a few quick slices the next could be many times the first, and
// a step slower than the ones before it (one with a figure, or the machine busy) held the window's
// thread for 60–150 ms.
constexpr qsizetype kMostSliceChars = 2 * kFirstSliceChars;

}  // namespace

// Qt reads and lays out a document whole, and a table with everything in it whole again on each
// change: "Beregn" on a 20-part circuit took 300 ms, on a 100-part one 1,6 s, against 5–41 ms for
// a plain QTextBrowser given the first screenful of the same sheet (bench_responsive). Here the
// card becomes a frame, which Qt lays out only where it changes, its content comes in pieces cut
// before its tables, as far down as is seen at once, and the rest from the event loop in slices
// of about kSliceMs each (bench_responsive gives the times beside the plain browser's).
void SheetView::growFromStart(const CardPieces& cut, const QString& css)
{
    // The pieces are read with it; it goes once the last one is in.
    document()->setDefaultStyleSheet(css);
    setHtml(toQ(cut.before));
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    card_ = end.insertFrame(cardFrameFormat(cut.look));
    cardOpening_ = toQ(cut.opening);
    cardClosing_ = toQ(cut.closing);
    hideIfEmpty(document(), card_->firstCursorPosition().block().previous());
    hideIfEmpty(document(), document()->lastBlock());
    pieces_.clear();
    for (const std::string& piece : cut.pieces) pieces_.push_back(toQ(piece));
    nextPiece_ = 0;
    const qreal width = std::max(viewport()->width(), 200);
    if (document()->textWidth() != width) document()->setTextWidth(width);
    // Laid out at once: what the page shows of the view, and at least the window's height, which
    // is what shows once the page has scrolled to the view's top.
    const QRect seen = visibleRegion().boundingRect();
    const qreal wanted = std::max(window()->height(), seen.isEmpty() ? 0 : seen.bottom() + 1);
    while (!documentWhole() && document()->size().height() < wanted) appendPieces(0);
    aheadSources_ = background_ ? figureSourcesOf(cut.pieces, nextPiece_) : std::vector<QString>();
    nextAhead_ = 0;
    sliceChars_ = kFirstSliceChars;
    viewport()->update();  // the paint is asked for before the first slice is queued
    queueSlice(true);
}

// Adds the next pieces, together up to about chars characters and at least one, in one
// insertion: Qt goes through the whole document's frames once for each.
void SheetView::appendPieces(qsizetype chars)
{
    readPieces(chars);
    insertReadPieces();
}

namespace {

// The content of the card's cell in html read on its own (the card's opening, pieces, its
// closing), read as the view's own document would: so it takes what it inherits in the card (the
// table's text size, the cell's paper). Any thread: the import loads no image.
QTextDocumentFragment readCardContent(const QString& html, const QString& css, const QFont& font)
{
    QTextDocument piece;
    piece.setUndoRedoEnabled(false);
    piece.setDefaultStyleSheet(css);
    piece.setDefaultFont(font);
    piece.setHtml(html);
    const QList<QTextFrame*> frames = piece.rootFrame()->childFrames();
    auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
    if (!table) return QTextDocumentFragment();
    QTextCursor content = table->cellAt(0, 0).firstCursorPosition();
    content.setPosition(table->cellAt(0, 0).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return QTextDocumentFragment(content);
}

}  // namespace

// The next pieces, together up to about chars characters and at least one, in the card's html.
QString SheetView::takeBatch(qsizetype chars)
{
    QString batch = pieces_[nextPiece_++];
    while (nextPiece_ < pieces_.size() && batch.size() + pieces_[nextPiece_].size() <= chars &&
           !drawingAheadIn(pieces_[nextPiece_]))
        batch += pieces_[nextPiece_++];
    return cardOpening_ + batch + cardClosing_;
}

// Reads the next pieces, together up to about chars characters and at least one, for the next
// insertion.
void SheetView::readPieces(qsizetype chars)
{
    readBatch_ = readCardContent(takeBatch(chars), document()->defaultStyleSheet(), document()->defaultFont());
    batchRead_ = true;
}

// The same on the background work: a long table held the window's thread 25–45 ms to read on a
// 100-part circuit. The slice is queued once it is read.
void SheetView::readPiecesAhead(qsizetype chars)
{
    auto read = std::make_shared<QTextDocumentFragment>();
    BackgroundWork& work = *background_;
    readingBatch_ = true;
    work.run(
        this,
        [&work, read, html = takeBatch(chars), css = document()->defaultStyleSheet(),
         font = document()->defaultFont()] {
            if (!work.stopRequested()) *read = readCardContent(html, css, font);
        },
        [this, read, generation = renderGeneration_] {
            if (generation != renderGeneration_) return;
            readingBatch_ = false;
            readBatch_ = *read;
            batchRead_ = true;
            readMs_ = 0;  // none of the window's thread
            queueSlice(false);
        });
}

void SheetView::insertReadPieces()
{
    card_->lastCursorPosition().insertFragment(readBatch_);
    readBatch_ = QTextDocumentFragment();
    batchRead_ = false;
    if (documentWhole()) {
        pieces_.clear();
        nextPiece_ = 0;
        document()->setDefaultStyleSheet(QString());
    }
}

namespace {

const QEvent::Type kSliceEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kDropDocumentsEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The next slice of the render it was queued for.
struct SliceEvent : QEvent {
    SliceEvent(int generation, bool first) : QEvent(kSliceEvent), generation(generation), first(first) {}
    int generation;
    bool first;
};

// A dropped document waiting as the slices do: behind the paint, a turn later.
struct DropDocumentsEvent : QEvent {
    explicit DropDocumentsEvent(bool first) : QEvent(kDropDocumentsEvent), first(first) {}
    bool first;
};

}  // namespace

void SheetView::customEvent(QEvent* event)
{
    if (event->type() == kDropDocumentsEvent) {
        if (static_cast<DropDocumentsEvent*>(event)->first)
            QCoreApplication::postEvent(this, new DropDocumentsEvent(false), Qt::LowEventPriority);
        else
            droppedDocuments_.clear();
        return;
    }
    if (event->type() != kSliceEvent) return QTextBrowser::customEvent(event);
    const auto* slice = static_cast<SliceEvent*>(event);
    if (slice->generation == renderGeneration_) runSlice(slice->first);
}

// A new empty document in the place of the shown one, which goes once the next sheet is painted:
// freeing a whole sheet's layout took 3–15 ms of the click that shows the next.
void SheetView::setDocumentLater()
{
    QTextDocument* old = document();
    if (old->isEmpty()) {
        old->setDefaultStyleSheet(QString());
        return;
    }
    auto* fresh = new QTextDocument(old->parent());
    fresh->setDocumentMargin(old->documentMargin());
    fresh->setUndoRedoEnabled(old->isUndoRedoEnabled());
    // The viewport, whose resolution the layout sizes images by, loading them as it lays them out.
    fresh->documentLayout()->setPaintDevice(old->documentLayout()->paintDevice());
    // The text browser deletes a document it made at once when given another.
    old->setParent(nullptr);
    droppedDocuments_.emplace_back(old);
    setDocument(fresh);
    QCoreApplication::postEvent(this, new DropDocumentsEvent(true), Qt::LowEventPriority);
}

// Posted at low priority, as Qt posts a window's paint, and such events keep their order: the
// paint the click asked for comes before the first slice, however the page's own queued work
// (its scroll to the result sends the queued layouts at once) reorders the rest.
void SheetView::queueSlice(bool first)
{
    if (isComplete()) return;
    QCoreApplication::postEvent(this, new SliceEvent(renderGeneration_, first), Qt::LowEventPriority);
}

void SheetView::runSlice(bool first)
{
    if (std::exchange(fitQueued_, false)) {
        fitWholeSheet();
        return;
    }
    if (writtenText_) {
        showWrittenWhenDrawn();
        return;
    }
    if (!card_ || isComplete() || readingBatch_) return;  // a read's end queues the slice
    // Behind the start's paint; the slices begin a turn later, once the pass that paints is over.
    if (first) {
        queueSlice(false);
        return;
    }
    if (prepareFiguresAhead()) {
        queueSlice(false);
        return;
    }
    QElapsedTimer spent;
    spent.start();
    if (!batchRead_) {
        if (drawingAheadIn(pieces_[nextPiece_])) {
            waitingForFigure_ = true;  // the figure's drawing queues the slice once it is done
            return;
        }
        if (background_) {
            readPiecesAhead(sliceChars_);
            return;
        }
        readPieces(sliceChars_);
        readMs_ = spent.restart();
        // A long table is laid out about as long as it is read: after a long read the insertion
        // waits for the next turn, so that a turn holds one of the two.
        if (readMs_ > kSliceMs) {
            queueSlice(false);
            return;
        }
    }
    insertReadPieces();
    fitHeight();
    // The next slice takes as much as this one's time says fits in kSliceMs, never less than
    // the first: each insertion goes through the whole document, and on a busy machine ever
    // smaller slices would make the sheet take ever longer to come in.
    const qint64 ms = std::max<qint64>(readMs_ + spent.elapsed(), 1);
    sliceChars_ = std::clamp<qsizetype>(sliceChars_ * kSliceMs / ms, std::max(sliceChars_ / 2, kFirstSliceChars),
                                        std::min(sliceChars_ * 2, kMostSliceChars));
    if (documentWhole()) {
        // A turn of its own: the check goes through the whole document.
        fitQueued_ = true;
        queueSlice(false);
    } else if (background_ && !drawingAheadIn(pieces_[nextPiece_]))
        readPiecesAhead(sliceChars_);  // read while this insertion is painted
    else
        queueSlice(false);
}

// The figures of the pieces still to come are made ready here, a turn's worth at a time, and
// drawn on the background work while the slices come in: their drawing held a slice's turn
// 100–400 ms on a 100-part circuit. Only the outlines of their texts are made on this thread, as
// fonts must be; the background work paints them. True when this turn is spent.
bool SheetView::prepareFiguresAhead()
{
    if (!background_ || nextAhead_ >= aheadSources_.size()) return false;
    QElapsedTimer spent;
    spent.start();
    const Palette& palette = currentPalette();
    const qreal ratio = devicePixelRatioF();
    while (nextAhead_ < aheadSources_.size() && spent.elapsed() < kSliceMs) {
        const QString& name = aheadSources_[nextAhead_++];
        const int index = imageIndexOf(name);
        if (index < 0 || index >= static_cast<int>(figures_.size())) continue;
        const std::string& svg = figures_[static_cast<std::size_t>(index)];
        const int percent = figureLabelPercent(QUrl(name)), width = figureShownWidth(QUrl(name));
        const FigureKey key = figureKeyOf(svg, palette, ratio, percent, width);
        if (figureImages().contains(key)) continue;
        FigureLayers layers = themedFigureLayers(svg, palette, percent, true);
        if (!rasterOnly(layers)) continue;  // drawn by its slice
        drawingAhead_.insert(name);
        auto image = std::make_shared<QImage>();
        BackgroundWork& work = *background_;
        work.run(
            this,
            [&work, image, layers = std::move(layers), ratio, width] {
                if (!work.stopRequested()) *image = drawnFigure(layers, ratio, Qt::transparent, width);
            },
            [this, image, key, name, generation = renderGeneration_] {
                if (!image->isNull() && !figureImages().contains(key)) keepFigureImage(key, *image);
                if (generation != renderGeneration_) return;
                drawingAhead_.erase(name);
                if (waitingForFigure_) {
                    waitingForFigure_ = false;
                    queueSlice(false);
                }
            });
    }
    return spent.elapsed() >= kSliceMs / 2;
}

// Whether the piece shows a figure the background work is drawing still.
bool SheetView::drawingAheadIn(const QString& piece) const
{
    return std::any_of(drawingAhead_.begin(), drawingAhead_.end(), [&](const QString& name) {
        return piece.contains(QStringLiteral("src=\"") + name + QLatin1Char('"'));
    });
}

void SheetView::dropPendingSlices()
{
    ++renderGeneration_;
    pieces_.clear();
    nextPiece_ = 0;
    card_ = nullptr;
    readBatch_ = QTextDocumentFragment();
    batchRead_ = false;
    readingBatch_ = false;
    aheadSources_.clear();
    nextAhead_ = 0;
    drawingAhead_.clear();
    waitingForFigure_ = false;
    fitQueued_ = false;
    writingText_ = false;
    writtenText_.reset();
}

// Formula images stand on the middle of the line, so a fraction's bar lines up with the "="
// before it. Said in the style sheet, the import sets it; changing each image afterwards
// would lay the whole document out again once per image.
QString SheetView::documentCss()
{
    return toQ(sheetDocumentCss());
}

void SheetView::clear()
{
    producer_ = nullptr;
    text_ = fl::SheetText();
    html_.clear();
    figures_.clear();
    maths_.clear();
    widestFigure_ = 0;
    tablePlaces_ = {};
    narrowTables_.clear();
    imageCache_.clear();
    paintingFigures_.clear();
    renderPending_ = false;
    dropPendingSlices();
    setDocumentLater();
    setHtml(QString());
    setFixedHeight(0);
    emit contentChanged();
}

void SheetView::fitHeight()
{
    if (fitting_ || renderPending_) return;
    fitting_ = true;
    // Setting the width lays the whole document out again, even at the width it has.
    const qreal width = std::max(viewport()->width(), 200);
    if (document()->textWidth() != width) document()->setTextWidth(width);
    const int wanted = (!html_.empty() || producer_) ? static_cast<int>(std::ceil(shownHeight())) + 4 : 0;
    if (wanted != height()) setFixedHeight(wanted);
    fitting_ = false;
}

qreal SheetView::shownHeight() const
{
    return document()->size().height();
}

void SheetView::setStepMode(bool on)
{
    stepMode_ = on;
    if (!html_.empty()) setSheet(currentSheet());
}

void SheetView::setShownSteps(int count)
{
    shownSteps_ = std::clamp(count, 0, totalSteps());
    render();
}

QString SheetView::toRichText() const
{
    return toQ(richTextOfSheet());
}

RichTextState SheetView::richTextState() const
{
    return {viewport()->width() - figureShrink_, stepMode_, shownSteps_, narrowTables_};
}

std::string SheetView::richTextOfSheet() const
{
    return screenRichText(text_, richTextState(), figures_, textScale(), currentPalette());
}

void SheetView::renderKeepingScroll()
{
    const int scroll = verticalScrollBar()->value();
    render();
    verticalScrollBar()->setValue(scroll);
}

void SheetView::clearHover()
{
    if (hoverRect_.isNull()) return;
    hoverRect_ = QRectF();
    viewport()->update();
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    if (renderPending_) return;  // rendered at the show, at this width
    const int width = viewport()->width();
    // Only a figure too wide for one of the two columns looks different at the new width; the
    // text itself just flows again.
    const bool figuresChange =
        widestFigure_ > std::min(figureColumnWidth(width), figureColumnWidth(lastRenderWidth_)) - figureShrink_;
    if (std::abs(width - lastRenderWidth_) > 12 && figuresChange) {
        lastRenderWidth_ = width;
        QTimer::singleShot(0, this, [this] { renderKeepingScroll(); });
    } else {
        QTimer::singleShot(0, this, [this] { reflow(false); });
    }
}

void SheetView::showEvent(QShowEvent* event)
{
    everShown_ = true;
    if (renderPending_) renderMeasuringFirst(true);
    QTextBrowser::showEvent(event);
}

void SheetView::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange && !fontPending_ && everShown_) {
        // The document has taken the new font; the height follows once the burst of font
        // changes a new text size sends is over. Before the first show there is nothing to
        // flow again: the show renders at the font the view has then.
        fontPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fontPending_ = false;
            reflow(true);
        });
    }
    if (type != QEvent::PaletteChange && type != QEvent::ApplicationPaletteChange && type != QEvent::StyleChange)
        return;
    // A new theme: the kept sheet is shown again in its colours, at once when in view, else when
    // next shown.
    if (renderPending_ || themePending_ || renderedPalette_.empty() || renderedPalette_ == paletteKey(currentPalette()))
        return;
    if (!isVisible()) {
        renderPending_ = true;
        return;
    }
    // Once the burst of changes is over, and only when no rebuild has rendered it since.
    themePending_ = true;
    QTimer::singleShot(0, this, [this] {
        themePending_ = false;
        if (!renderPending_ && renderedPalette_ != paletteKey(currentPalette())) renderKeepingScroll();
    });
}

QImage sheetImage(const std::vector<std::string>& figures, const std::vector<std::shared_ptr<const fl::Node>>& maths,
                  const QString& name, double ratio)
{
    const bool figure = name.startsWith(QLatin1String("f:"));
    if (!figure && !name.startsWith(QLatin1String("m:"))) return QImage();
    const int index = imageIndexOf(name);
    if (index < 0) return QImage();
    const auto at = static_cast<std::size_t>(index);
    if (figure)
        return at < figures.size() ? themedFigureImage(figures[at], currentPalette(), ratio,
                                                       figureLabelPercent(QUrl(name)), figureShownWidth(QUrl(name)))
                                   : QImage();
    return at < maths.size() ? formulaImage(maths[at], qcolor(currentPalette().text), ratio) : QImage();
}

namespace {

// The first screen's paint waits for its figure: it is painted in bands at once, one for each core
// the window's thread leaves, at most three (a band draws the drawing again, clipped).
int figureBands()
{
    static const int bands = std::clamp(QThread::idealThreadCount() - 1, 1, 3);
    return bands;
}

}  // namespace

struct SheetView::PaintingFigure {
    QUrl url;
    QImage blank;
    std::shared_ptr<FigureRaster> raster;
    std::function<void(const QImage&)> keep;  // in the images every view shares
};

// A figure the layout asks for that is not drawn yet is painted on the background work, so that
// the layout goes on meanwhile: it is handed a blank of the figure's size, and the figure takes its
// place before any paint shows it. Only the outlines of its texts are made here, as fonts must be.
// Nothing when the view has no background work or the figure is drawn or drawn here already.
std::optional<QImage> SheetView::paintFigureForLayout(const QUrl& name)
{
    const QString source = name.toString();
    if (!background_ || !source.startsWith(QLatin1String("f:"))) return std::nullopt;
    if (const auto it = paintingFigures_.find(source); it != paintingFigures_.end()) {
        if (!it->second->raster->done()) return it->second->blank;
        installPaintedFigures(false);
        return imageCache_[source];
    }
    const int index = imageIndexOf(source);
    if (index < 0 || index >= static_cast<int>(figures_.size())) return std::nullopt;
    const std::string& svg = figures_[static_cast<std::size_t>(index)];
    const Palette& palette = currentPalette();
    const qreal ratio = devicePixelRatioF();
    const int percent = figureLabelPercent(name), width = figureShownWidth(name);
    const FigureKey key = figureKeyOf(svg, palette, ratio, percent, width);
    if (figureImages().contains(key)) return std::nullopt;
    FigureLayers layers = themedFigureLayers(svg, palette, percent, false);
    QImage blank = blankLikeDrawnFigure(layers, ratio, width);
    if (!rasterOnly(layers) || blank.isNull()) {
        keepFigureImage(key, drawnFigure(layers, ratio, Qt::transparent, width));
        return std::nullopt;
    }
    auto figure = std::make_shared<PaintingFigure>();
    figure->url = name;
    figure->blank = std::move(blank);
    figure->raster = std::make_shared<FigureRaster>(std::move(layers), ratio, width, figureBands());
    figure->keep = [key](const QImage& image) {
        if (!image.isNull() && !figureImages().contains(key)) keepFigureImage(key, image);
    };
    paintingFigures_[source] = figure;
    BackgroundWork& work = *background_;
    for (int band = 0; band < figure->raster->bands(); ++band)
        work.run(
            this,
            [&work, raster = figure->raster] {
                if (!work.stopRequested()) raster->paint();
            },
            [this] { installPaintedFigures(false); });
    return figure->blank;
}

// Each figure painted for the layout goes into the document in place of its blank, the same size,
// so nothing is laid out again; waiting, those still being painted too (a paint must not show a
// blank), else only those done. The document keeps it under its name whatever it is set to next:
// replaceInstalledFigures puts the right image there before each render.
void SheetView::installPaintedFigures(bool waiting)
{
    for (auto it = paintingFigures_.begin(); it != paintingFigures_.end();) {
        const PaintingFigure& figure = *it->second;
        if (!waiting && !figure.raster->done()) {
            ++it;
            continue;
        }
        const QImage image = figure.raster->image();
        figure.keep(image);
        imageCache_[it->first] = image;
        document()->addResource(QTextDocument::ImageResource, figure.url, image);
        if (std::find(installedFigures_.begin(), installedFigures_.end(), figure.url) == installedFigures_.end())
            installedFigures_.push_back(figure.url);
        it = paintingFigures_.erase(it);
    }
}

// A figure put into the document takes the place of what the document would load for its name, on
// every later render too: before one, each is given what loadResource gives for it now, so that a
// new sheet, or the same in other colours, never shows a figure painted for the one before.
void SheetView::replaceInstalledFigures()
{
    for (const QUrl& url : std::exchange(installedFigures_, {}))
        document()->addResource(QTextDocument::ImageResource, url, loadResource(QTextDocument::ImageResource, url));
}

// A blank as wide as the figure behind an "f:" source shown narrowed ("w="), in its proportions
// and small: the tag names that width, which the layout takes. Null for any other.
std::optional<QImage> SheetView::figureBlank(const QUrl& name) const
{
    const int width = figureShownWidth(name);
    const int index = imageIndexOf(name.toString());
    if (width < 1 || index < 0 || index >= static_cast<int>(figures_.size())) return std::nullopt;
    const QSize own = figureOwnSize(figures_[static_cast<std::size_t>(index)]);
    if (own.isEmpty()) return std::nullopt;
    constexpr int kBlankWidth = 32;
    QImage blank(kBlankWidth,
                 std::max(1, static_cast<int>(std::lround(double(kBlankWidth) * own.height() / own.width()))),
                 QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

QVariant SheetView::loadResource(int type, const QUrl& name)
{
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource ||
        !(key.startsWith(QLatin1String("f:")) || key.startsWith(QLatin1String("m:"))))
        return QVariant();
    if (blankFigures_ && key.startsWith(QLatin1String("f:")))
        if (std::optional<QImage> blank = figureBlank(name)) {
            ++blanksGiven_;
            return *blank;
        }
    if (const auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    if (const std::optional<QImage> blank = paintFigureForLayout(name)) return *blank;
    const QImage image = sheetImage(figures_, maths_, key, devicePixelRatioF());
    imageCache_[key] = image;
    return image;
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    QTextBrowser::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    TileHit hit;
    if (anchorAt(pos).isEmpty()) {
        hit = tileAt(this, pos);
        viewport()->setCursor(hit.href.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    if (hit.rect == hoverRect_) return;
    hoverRect_ = hit.rect;
    viewport()->update();
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QString anchor = anchorAt(pos);
    if (event->button() == Qt::LeftButton && anchor.isEmpty()) {
        const QString href = tileAt(this, pos).href;
        if (!href.isEmpty()) {
            hoverRect_ = QRectF();
            viewport()->update();
            emit action(href);
            return;
        }
    }
    const QScopedValueRollback<QString> activating(activatedHref_, anchor);
    QTextBrowser::mouseReleaseEvent(event);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    // Enter activates the link the keyboard selected: the one at the selection's start.
    QTextCursor at = textCursor();
    at.setPosition(at.selectionStart());
    at.movePosition(QTextCursor::NextCharacter);
    const QScopedValueRollback<QString> activating(activatedHref_, at.charFormat().anchorHref());
    QTextBrowser::keyPressEvent(event);
}

void SheetView::leaveEvent(QEvent* event)
{
    QTextBrowser::leaveEvent(event);
    clearHover();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    installPaintedFigures(true);
    QTextBrowser::paintEvent(event);
    if (hoverRect_.isNull()) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(qcolor(currentPalette().accent), 2.0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hoverRect_.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                         .adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace app
