#include "widgets/sheet_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "core/background_work.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_figure_room.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_layout_figures.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_screen_text.h"
#include "widgets/sheet_tiles.h"
#include "widgets/table_fit.h"

namespace app {

namespace {

// A link target from its QUrl when the written one is not known: decoded once, so that what
// the URL encoded ("|" as "%7C", a space as "%20", "%" as "%25") reads as written.
QString writtenLinkTarget(const QUrl& url)
{
    return QUrl::fromPercentEncoding(url.toEncoded());
}

constexpr int kSliceMs = 12;                  // the most one slice works before the event loop has its turn
constexpr qsizetype kFirstSliceChars = 4000;  // of HTML: some 10 ms of a circuit sheet's steps
// The most one slice takes: after a few quick slices the next could be many times the first, and
// a step slower than the ones before it (one with a figure, or the machine busy) held the window's
// thread for 60–150 ms.
constexpr qsizetype kMostSliceChars = 2 * kFirstSliceChars;

// The places of the data tables of a sheet whose card is a frame of the document, not one of its
// tables.
DataTablePlaces placesInSlices(DataTablePlaces places, const CardPieces& cut)
{
    const int card = dataTablePlaces(cut.before).tables;
    --places.tables;
    for (int& at : places.data)
        if (at > card) --at;
    return places;
}

}  // namespace

SheetView::SheetView(QWidget* parent)
    : QTextBrowser(parent),
      laterFigures_([this](const QUrl& name) { drawLaterFigure(name); }, kSliceMs),
      slices_([this](const QString& piece) { return figuresAhead_.drawingIn(piece) || waitsForTables(piece); }),
      figuresAhead_([this] { queueSlice(false); })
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
    figureOwnWidths_ = figureOwnWidths(figures_);
    tablesVerdict_.reset();
    imageCache_.clear();
    layoutFigures_.clear();  // a figure of the old sheet must not be taken for one of the new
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
// the width it ends up shown at (Installation drew each figure twice on its first visit). With the
// background work, every formula and each figure whose tag names its size stay blanks in every
// layout of the show and are drawn after it (LaterFigures): their drawing held the first visit's turn.
void SheetView::renderMeasuringFirst(bool blankFigures)
{
    clearHover();
    if (!everShown_) {
        renderPending_ = true;
        return;
    }
    renderPending_ = false;
    dropKeptFigureLayers();
    lastRenderWidth_ = viewport()->width();
    figureShrink_ = 0;
    narrowTables_.clear();
    tablesChecked_ = false;
    blankFigures_ = blankFigures && widestFigure_ > 0 && !growsInSlices_;
    laterFigures_.setLaying(blankFigures && background_ && !growsInSlices_);
    blanksGiven_ = 0;
    renderHtml();
    blankFigures_ = false;
    const int measured = renderGeneration_;
    fitWholeSheet();
    // Nothing was drawn narrower or written narrow: the same sheet again, with its figures.
    if (blanksGiven_ > 0 && renderGeneration_ == measured) renderHtml();
    laterFigures_.setLaying(false);
    laterFigures_.queue(true);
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
            // Tables decided ahead were decided beside the wider figures.
            narrowTables_.clear();
            tablesChecked_ = false;
            renderAgain();
            if (!isComplete()) return;
        }
    }
    if (tablesChecked_) return;
    tablesChecked_ = true;
    narrowTables_ = tablesSplittingWords(*document(), tablePlaces_);
    if (!narrowTables_.empty()) renderAgain();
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
        [&work, made, text = text_, own = figureOwnWidths_, state = richTextState(), scale = textScale(),
         palette = currentPalette(), css = sheetDocumentCss()] {
            if (!work.stopRequested()) *made = screenRendering(text, state, own, scale, palette, css, true);
        },
        [this, made, generation = renderGeneration_] {
            if (generation != renderGeneration_ || !*made) return;
            writingText_ = false;
            writtenText_ = std::make_unique<RenderedText>(std::move(**made));
            figuresAhead_.addSourcesOf(writtenText_->richText, writtenText_->figures);
            queueSlice(false);
        });
}

// The sheet written on the background work is shown once the figures it shows are drawn there.
void SheetView::showWrittenWhenDrawn()
{
    if (prepareFiguresAhead() || figuresAhead_.toPrepare()) {
        queueSlice(false);
        return;
    }
    if (figuresAhead_.drawing()) {
        figuresAhead_.waitForOne();  // the last one's drawing queues the slice
        return;
    }
    const std::unique_ptr<RenderedText> written = std::move(writtenText_);
    // Freeing the whole sheet's layout here took 20–30 ms.
    droppedDocuments_.replaceDocument(*this);
    showRendered(std::move(*written));
    fitWholeSheet();
}

// A growing sheet's data tables are checked on the background work meanwhile, laid out alone
// (tablesVerdict): until the verdict, a slice takes no piece holding one. Without a verdict (a
// figure among the tables), the whole sheet is checked once it is in.
void SheetView::decideTablesAhead(RenderedText shown, const QString& css)
{
    decidingTables_ = true;
    auto decided = std::make_shared<std::optional<TablesAhead>>();
    ViewLayout layout = viewLayoutOf(*document());
    layout.css = css;
    layout.maths = maths_;
    layout.ratio = devicePixelRatioF();
    BackgroundWork& work = *background_;
    work.run(
        this,
        [&work, decided, shown = std::make_shared<const RenderedText>(std::move(shown)), layout = std::move(layout),
         known = tablesVerdict_, text = text_, own = figureOwnWidths_, state = richTextState(), scale = textScale(),
         palette = currentPalette(), documentCss = sheetDocumentCss()] {
            if (work.stopRequested()) return;
            *decided = tablesAhead(*shown, layout, known, [&](const std::vector<int>& narrow) {
                RichTextState narrowState = state;
                narrowState.narrowTables = narrow;
                return screenRendering(text, narrowState, own, scale, palette, documentCss, true);
            });
        },
        [this, decided, generation = renderGeneration_] {
            if (generation != renderGeneration_ || !decidingTables_) return;
            decidingTables_ = false;
            if (*decided) tablesVerdict_ = (*decided)->verdict;
            // Once the sheet is in, the whole sheet's check has the say.
            if (*decided && !documentWhole()) takeTablesAhead(std::move(**decided));
            queueSlice(false);
        });
}

// With tables to write narrow, the sheet goes on with the pieces of the one written so when the
// document holds only pieces the two share; else that one is shown in its place, as renderAgain
// would show it.
void SheetView::takeTablesAhead(TablesAhead decided)
{
    tablesChecked_ = true;
    narrowTables_ = decided.verdict->narrow;
    if (!decided.narrowed) return;
    RenderedText& narrowed = *decided.narrowed;
    if (narrowed.cut && slices_.piecesTaken() <= decided.samePieces) {
        tablePlaces_ = placesInSlices(std::move(narrowed.places), *narrowed.cut);
        document()->setDefaultStyleSheet(toQ(narrowed.css));
        slices_.continueWith(std::move(decided.pieces));
        return;
    }
    dropPendingSlices();
    writtenText_ = std::make_unique<RenderedText>(std::move(narrowed));
    figuresAhead_.addSourcesOf(writtenText_->richText, writtenText_->figures);
}

bool SheetView::waitsForTables(const QString& piece) const
{
    return decidingTables_ && slices_.holdsDataTable(piece);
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
    const bool cut = growsInSlices_ && isVisible();
    const bool fitFigures = cut && figureShrink_ == 0 && widestFigure_ > 0;
    std::string richText = fitFigures ? richTextWithFigureRoom() : richTextOfSheet();
    showRendered(
        renderedTextOf(std::move(richText), shownFiguresAt(richTextState().viewportWidth), sheetDocumentCss(), cut));
}

ShownFigures SheetView::shownFiguresAt(int viewportWidth) const
{
    return ShownFigures(text_.figureUses(), figureOwnWidths_, figureColumnWidth(viewportWidth), textScale());
}

// A growing sheet's figures are given the room their card leaves them before the first layout,
// told by the text up to the first figure laid out alone: told once the sheet was whole, the sheet
// went in a second time, which held the window's thread 20–70 ms a turn on a 200-part circuit.
// The whole sheet's check has the say when the first figure comes too far down.
std::string SheetView::richTextWithFigureRoom()
{
    const RichTextState state = richTextState();
    const Palette& palette = currentPalette();
    const std::string atOwnSizes = screenTextAtOwnSizes(text_, state, palette);
    std::string richText = withScreenFigures(atOwnSizes, state.viewportWidth, text_.figureUses(), palette);
    const int width = viewport()->width();
    const std::optional<int> over =
        firstFigureOverhang(richText, shownFiguresAt(state.viewportWidth), documentCss(), font(), *document(), width);
    if (!over || *over <= 0 || widestFigure_ <= figureColumnWidth(width) - *over) return richText;
    figureShrink_ = *over;
    return withScreenFigures(atOwnSizes, width - figureShrink_, text_.figureUses(), palette);
}

void SheetView::showRendered(RenderedText rendered)
{
    tablePlaces_ = std::move(rendered.places);
    if (rendered.figures != shownFigures_) {
        // The figures drawn for the last rendering are drawn another size now.
        for (auto it = imageCache_.begin(); it != imageCache_.end();)
            it = it->first.startsWith(QLatin1String("f:")) ? imageCache_.erase(it) : std::next(it);
        layoutFigures_.clear();
        shownFigures_ = std::move(rendered.figures);
    }
    const QString css = toQ(rendered.css);
    if (document()->defaultFont() != font()) document()->setDefaultFont(font());  // a change still pending
    dropPendingSlices();
    laterFigures_.clear();
    replaceInstalledFigures();
    if (rendered.cut && isVisible()) {
        tablePlaces_ = placesInSlices(std::move(tablePlaces_), *rendered.cut);
        growFromStart(*rendered.cut, css);
        if (background_ && !tablesChecked_ && narrowTables_.empty() && !tablePlaces_.data.empty() && !documentWhole())
            decideTablesAhead(std::move(rendered), css);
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
    slices_.start(*document(), cut);
    const qreal width = std::max(viewport()->width(), 200);
    if (document()->textWidth() != width) document()->setTextWidth(width);
    // Laid out at once: what the page shows of the view, and at least the window's height, which
    // is what shows once the page has scrolled to the view's top.
    const QRect seen = visibleRegion().boundingRect();
    const qreal wanted = std::max(window()->height(), seen.isEmpty() ? 0 : seen.bottom() + 1);
    while (!documentWhole() && document()->size().height() < wanted) slices_.appendPieces(0);
    figuresAhead_.start(background_ ? figureSourcesOf(cut.pieces, slices_.piecesTaken()) : std::vector<QString>(),
                        shownFigures_);
    sliceChars_ = kFirstSliceChars;
    viewport()->update();  // the paint is asked for before the first slice is queued
    queueSlice(true);
}

// The next slice's pieces read on the background work, as a long table held the window's thread
// 25–45 ms to read on a 100-part circuit. The slice is queued once they are read.
void SheetView::readPiecesAhead()
{
    slices_.readPiecesAhead(sliceChars_, *background_, this, [this] {
        readMs_ = 0;  // none of the window's thread
        queueSlice(false);
    });
}

namespace {

const QEvent::Type kSliceEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The next slice of the render it was queued for.
struct SliceEvent : QEvent {
    SliceEvent(int generation, bool first) : QEvent(kSliceEvent), generation(generation), first(first) {}
    int generation;
    bool first;
};

}  // namespace

void SheetView::customEvent(QEvent* event)
{
    if (event->type() != kSliceEvent) return QTextBrowser::customEvent(event);
    const auto* slice = static_cast<SliceEvent*>(event);
    if (slice->generation == renderGeneration_) runSlice(slice->first);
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
    if (!slices_.started() || isComplete() || slices_.reading()) return;  // a read's end queues the slice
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
    if (!slices_.batchRead()) {
        if (figuresAhead_.drawingIn(slices_.nextPiece())) {
            figuresAhead_.waitForOne();  // the figure's drawing queues the slice once it is done
            return;
        }
        if (waitsForTables(slices_.nextPiece())) return;  // the verdict queues the slice
        if (background_) {
            readPiecesAhead();
            return;
        }
        slices_.readPieces(sliceChars_);
        readMs_ = spent.restart();
        // A long table is laid out about as long as it is read: after a long read the insertion
        // waits for the next turn, so that a turn holds one of the two.
        if (readMs_ > kSliceMs) {
            queueSlice(false);
            return;
        }
    }
    slices_.insertReadPieces();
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
    } else if (background_ && !figuresAhead_.drawingIn(slices_.nextPiece()) && !waitsForTables(slices_.nextPiece()))
        readPiecesAhead();  // read while this insertion is painted
    else
        queueSlice(false);
}

// The figures of the pieces still to come are drawn on the background work while the slices come
// in (FiguresAhead), a turn's worth at a time. True when this turn is spent.
bool SheetView::prepareFiguresAhead()
{
    return background_ && figuresAhead_.prepare(figures_, devicePixelRatioF(), *background_, this, kSliceMs);
}

void SheetView::dropPendingSlices()
{
    ++renderGeneration_;
    slices_.clear();
    figuresAhead_.clear();
    fitQueued_ = false;
    decidingTables_ = false;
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
    tablesVerdict_.reset();
    imageCache_.clear();
    layoutFigures_.clear();
    laterFigures_.clear();
    renderPending_ = false;
    dropPendingSlices();
    droppedDocuments_.replaceDocument(*this);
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
    return screenRichText(text_, richTextState(), currentPalette());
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

// A figure the layout asks for that is not drawn yet is painted on the background work, so that
// the layout goes on meanwhile (LayoutFigures). Nothing when the view has no background work or
// the figure is drawn or drawn here already.
std::optional<QImage> SheetView::paintFigureForLayout(const QUrl& name, const QImage* blank)
{
    const QString source = name.toString();
    if (!background_ || !source.startsWith(QLatin1String("f:"))) return std::nullopt;
    if (layoutFigures_.has(source)) {
        if (std::optional<QImage> blank = layoutFigures_.blankWhilePainting(source)) return blank;
        installPaintedFigures(false);
        return imageCache_[source];
    }
    return layoutFigures_.paint(
        name, shownFigures_.at(imageIndexOf(source)), figures_, devicePixelRatioF(), *background_, this,
        [this] { installPaintedFigures(false); }, blank);
}

// The image a blank stands for goes into the document in its place: a figure painted on the
// background work (installPaintedFigures puts it there), else drawn here at once.
void SheetView::drawLaterFigure(const QUrl& name)
{
    const QString source = name.toString();
    if (source.startsWith(QLatin1String("f:")))
        if (const auto blank = blankInProportions(figures_[static_cast<std::size_t>(imageIndexOf(source))]))
            if (paintFigureForLayout(name, &*blank)) return;
    const QImage image = sheetImage(figures_, maths_, source, devicePixelRatioF(), shownFigures_);
    imageCache_[source] = image;
    layoutFigures_.put(*document(), name, image);
}

// Each figure painted for the layout goes into the document in place of its blank, the same size,
// so nothing is laid out again; waiting, those still being painted too, else only those done.
void SheetView::installPaintedFigures(bool waiting)
{
    layoutFigures_.install(*document(), imageCache_, waiting);
}

// An image put into the document takes the place of what the document would load for its name, on
// every later render too: before one, each is taken out again, so that a new sheet, or the same in
// other colours, loads its own and never shows one drawn for the sheet before.
void SheetView::replaceInstalledFigures()
{
    layoutFigures_.replaceInstalled(*document());
}

QVariant SheetView::loadResource(int type, const QUrl& name)
{
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource ||
        !(key.startsWith(QLatin1String("f:")) || key.startsWith(QLatin1String("m:"))))
        return QVariant();
    // A blank for an image not drawn yet, drawn after the layout, before a paint shows it.
    if (laterFigures_.laying() && background_ && !imageCache_.count(key) && !layoutFigures_.has(key))
        if (std::optional<QImage> blank =
                laterFigures_.blank(name, figures_, maths_, devicePixelRatioF(), shownFigures_))
            return *blank;
    if (blankFigures_ && key.startsWith(QLatin1String("f:"))) {
        // A figure shown narrowed: only its width counts, which its tag gives.
        const int index = imageIndexOf(key);
        if (shownFigures_.at(index).drawnWidth > 0 && static_cast<std::size_t>(index) < figures_.size())
            if (std::optional<QImage> blank = blankInProportions(figures_[static_cast<std::size_t>(index)])) {
                ++blanksGiven_;
                return *blank;
            }
    }
    if (const auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    if (const std::optional<QImage> blank = paintFigureForLayout(name)) return *blank;
    const QImage image = sheetImage(figures_, maths_, key, devicePixelRatioF(), shownFigures_);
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
    laterFigures_.drawShown(
        *document(), QRectF(event->rect()).translated(horizontalScrollBar()->value(), verticalScrollBar()->value()));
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
