#include "widgets/sheet_view.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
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
#include "widgets/table_fit.h"

namespace app {

namespace {

// A link target from its QUrl when the written one is not known: decoded once, so that what
// the URL encoded ("|" as "%7C", a space as "%20", "%" as "%25") reads as written.
QString writtenLinkTarget(const QUrl& url)
{
    return QUrl::fromPercentEncoding(url.toEncoded());
}

}  // namespace

SheetView::SheetView(QWidget* parent) : QTextBrowser(parent), render_(makeRender({}, {}))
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
    takeFocusByLinks();
    // Qt hands the link on as a QUrl, which writes "|", spaces and "%" encoded and lowers the
    // scheme; the target goes on as the sheet wrote it.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        emit action(activatedHref_.isEmpty() ? writtenLinkTarget(url) : activatedHref_);
    });
}

SheetView::~SheetView() = default;

void SheetView::setBuilder(SheetProducer producer)
{
    makeWith(std::move(producer), RenderStart::anew);
}

void SheetView::setBuilderKeepingStart(SheetProducer producer)
{
    makeWith(std::move(producer), RenderStart::keepingStart);
}

void SheetView::makeWith(SheetProducer producer, RenderStart start)
{
    producer_ = std::move(producer);
    if (!producer_) return;
    madeIn_ = appConfig();
    showSheet(buildSheetOrMessage(producer_), start);
}

void SheetView::setSheetKeepingStart(const Sheet& sheet)
{
    showSheet(sheet, RenderStart::keepingStart);
}

bool SheetView::textPending() const
{
    return lookPending_ || render_->writingText || render_->writtenText;
}

void SheetView::rebuild()
{
    if (!producer_ || sameDisplay(madeIn_, appConfig())) return;
    madeIn_ = appConfig();
    showSheet(buildSheetOrMessage(producer_), RenderStart::anew);
}

void SheetView::setSheet(const Sheet& sheet)
{
    showSheet(sheet, RenderStart::anew);
}

void SheetView::showSheet(const Sheet& sheet, RenderStart start)
{
    sheet_ = sheet;
    html_ = sheet_.html();
    figureOwnWidths_ = figureOwnWidths(sheet_.figures);
    tablesVerdict_.reset();
    imageCache_.clear();
    layoutFigures_.clear();  // a figure of the old sheet must not be taken for one of the new
    shownSteps_ = stepMode_ ? sheet_.text.leadingGivenSteps() : 0;
    takeFocusByLinks();
    startRender(start);
    emit contentChanged();
}

void SheetView::render()
{
    startRender(RenderStart::anew);
}

void SheetView::renderKeepingScroll(RenderStart start)
{
    const int scroll = verticalScrollBar()->value();
    startRender(start);
    verticalScrollBar()->setValue(scroll);
}

std::shared_ptr<SheetRender> SheetView::makeRender(RenderChoices choices, RenderTables tables)
{
    return std::make_shared<SheetRender>(
        std::move(choices), std::move(tables), [this] { queueSlice(false); },
        [this](const QUrl& name) { drawLaterFigure(name); }, kSliceMs);
}

RenderChoices SheetView::choicesNow(RenderStart start) const
{
    RenderChoices choices;
    choices.width = viewport()->width();
    choices.start = start;
    return choices;
}

// A rendering made with choices, in the colours and text size of now, takes the place of the last
// whole, and the work the last handed out stops; the document shows what the last showed until the
// new one shows its text. Laying blanks, it lays its images out as blanks drawn after the show, as
// the first show's renderings do.
SheetRender& SheetView::newRender(RenderChoices choices, RenderTables tables, bool layingBlanks)
{
    choices.palette = paletteKey(currentPalette());
    choices.scale = textScale();
    if (choices.palette != render_->choices.palette) imageCache_.clear();
    std::shared_ptr<SheetRender> next = makeRender(std::move(choices), std::move(tables));
    next->shown = render_->shown;
    next->laterFigures.setLaying(layingBlanks);
    render_ = std::move(next);
    return *render_;
}

// Measuring, the first layout is only measured: a figure shown narrower than its own size is a
// blank there, as its width is all that tells whether it sticks out of its card or which table
// splits a word. So at a show, when the figures are not drawn yet, each is drawn once, at the
// width it ends up shown at (Installation drew each figure twice on its first visit). With the
// background work, every formula and each figure the record sizes stay blanks in every layout of
// the show and are drawn after it (LaterFigures): their drawing held the first visit's turn.
void SheetView::startRender(RenderStart start)
{
    clearHover();
    if (!everShown_) {
        renderPending_ = true;
        return;
    }
    renderPending_ = false;
    dropKeptFigureLayers();
    RenderChoices choices = choicesNow(start);
    if (start == RenderStart::keepingStart) {
        renderAgain(std::move(choices), {});
        return;
    }
    const bool measuring = start == RenderStart::atShow;
    const bool layingBlanks = measuring && background_ && !growsInSlices_;
    RenderedText text = writeText(choices, {});
    newRender(std::move(choices), {}, layingBlanks).blankFigures =
        measuring && sheet_.widestFigure() > 0 && !growsInSlices_;
    showText(std::move(text));
    render_->blankFigures = false;
    const std::weak_ptr<const SheetRender> measured = render_;
    checkWholeSheet();
    // Nothing was drawn narrower or written narrow: the same sheet again, with its figures.
    if (isCurrent(measured) && render_->blanksGiven > 0) {
        RenderChoices same = render_->choices;
        RenderTables tables = render_->tables;
        RenderedText again = writeText(same, tables);
        newRender(std::move(same), std::move(tables), layingBlanks);
        showText(std::move(again));
    }
    render_->laterFigures.setLaying(false);
    render_->laterFigures.queue(true);
}

// Once the document holds the whole sheet, each at most once a rendering: a figure inside a card or
// a step has less than the view's width, the layout tells how much less, and the figures are drawn
// again that much narrower, so that no card is cut at the right; a data table wider than its
// column splits its numbers inside, and is written narrow instead.
void SheetView::checkWholeSheet()
{
    if (!isComplete()) return;
    if (render_->choices.figureShrink == 0) {
        const int over = static_cast<int>(std::ceil(document()->size().width())) - std::max(viewport()->width(), 200);
        if (over > 0 && sheet_.widestFigure() > figureColumnWidth(viewport()->width()) - over) {
            RenderChoices narrower = render_->choices;
            narrower.figureShrink = over;
            // Tables decided ahead were decided beside the wider figures.
            renderAgain(std::move(narrower), {});
            if (!isComplete()) return;
        }
    }
    if (render_->tables.checked) return;
    render_->tables.checked = true;
    std::vector<int> narrow = tablesSplittingWords(*document(), render_->shown.places);
    if (narrow.empty()) return;
    renderAgain(render_->choices, {std::move(narrow), true});
}

// The sheet again with what the whole sheet's check found. Grown in slices, its text is written
// and its figures drawn on the background work, it comes in slices again and the old document goes
// a turn later, as each took 20–300 ms of the window's thread on a 200-part circuit; until then
// the view shows the sheet as it stands. Elsewhere at once.
void SheetView::renderAgain(RenderChoices choices, RenderTables tables)
{
    const bool laying = render_->laterFigures.laying();
    if (!background_ || !growsInSlices_ || !isVisible()) {
        RenderedText text = writeText(choices, tables);
        newRender(std::move(choices), std::move(tables), laying);
        showText(std::move(text));
        return;
    }
    // The document shown stands while the new text is written.
    choices.start = RenderStart::keepingStart;
    SheetRender& again = newRender(std::move(choices), std::move(tables), laying);
    again.writingText = true;
    auto made = std::make_shared<std::optional<RenderedText>>();
    BackgroundWork& work = *background_;
    work.run(
        this,
        [&work, givenUp = again.givenUp, made, text = sheet_.text, own = figureOwnWidths_,
         state = richTextState(again.choices, again.tables), scale = textScale(), palette = currentPalette(),
         css = sheetDocumentCss()] {
            if (!work.stopRequested() && !givenUp())
                *made = screenRendering(text, state, own, scale, palette, css, true);
        },
        [this, made, render = std::weak_ptr<const SheetRender>(render_)] {
            if (!isCurrent(render) || !*made) return;
            render_->writingText = false;
            render_->writtenText = std::make_unique<RenderedText>(std::move(**made));
            render_->figuresAhead.addSourcesOf(render_->writtenText->richText, render_->writtenText->figures);
            queueSlice(false);
        });
}

// The current rendering's text, written here: with its card's pieces when it grows in slices. A
// growing sheet's figures are given the room their card leaves them before the first layout, told
// by the text up to the first figure laid out alone: told once the sheet was whole, the sheet went
// in a second time, which held the window's thread 20–70 ms a turn on a 200-part circuit. The
// whole sheet's check has the say when the first figure comes too far down.
RenderedText SheetView::writeText(RenderChoices& choices, const RenderTables& tables)
{
    const bool cut = growsInSlices_ && isVisible();
    const Palette& palette = currentPalette();
    RichTextState state = richTextState(choices, tables);
    std::string richText;
    if (cut && choices.figureShrink == 0 && sheet_.widestFigure() > 0) {
        const std::string atOwnSizes = screenTextAtOwnSizes(sheet_.text, state, palette);
        richText = withScreenFigures(atOwnSizes, state.viewportWidth, sheet_.text.figureUses(), palette);
        const int width = viewport()->width();
        const std::optional<int> over = firstFigureOverhang(richText, shownFiguresAt(state.viewportWidth),
                                                            documentCss(), font(), *document(), width);
        if (over && *over > 0 && sheet_.widestFigure() > figureColumnWidth(width) - *over) {
            choices.figureShrink = *over;
            state.viewportWidth = width - *over;
            richText = withScreenFigures(atOwnSizes, state.viewportWidth, sheet_.text.figureUses(), palette);
        }
    } else {
        richText = screenRichText(sheet_.text, state, palette);
    }
    return renderedTextOf(std::move(richText), shownFiguresAt(state.viewportWidth), sheetDocumentCss(), cut);
}

ShownFigures SheetView::shownFiguresAt(int viewportWidth) const
{
    return ShownFigures(sheet_.text.figureUses(), figureOwnWidths_, figureColumnWidth(viewportWidth), textScale());
}

// The current rendering shows its text: whole, or growing in slices from its start.
void SheetView::showText(RenderedText rendered)
{
    SheetRender& r = *render_;
    if (rendered.figures != r.shown.figures) {
        // The figures drawn for the text shown before are drawn another size now.
        for (auto it = imageCache_.begin(); it != imageCache_.end();)
            it = it->first.startsWith(QLatin1String("f:")) ? imageCache_.erase(it) : std::next(it);
        layoutFigures_.clear();
    }
    r.shown = {std::move(rendered.places), std::move(rendered.figures)};
    const QString css = toQ(rendered.css);
    if (document()->defaultFont() != font()) document()->setDefaultFont(font());  // a change still pending
    // What it had under way to show a text, written on the background work, is done with.
    r.slices.clear();
    r.figuresAhead.clear();
    r.fitQueued = r.decidingTables = r.writingText = false;
    r.writtenText.reset();
    // An image put into the document takes the place of what the document would load for its name,
    // on every later rendering too: each is taken out again, so that a new sheet, or the same in
    // other colours, loads its own and never shows one drawn for the sheet before.
    layoutFigures_.replaceInstalled(*document());
    if (rendered.cut && isVisible()) {
        r.shown.places = placesInSlices(std::move(r.shown.places), *rendered.cut);
        growFromStart(*rendered.cut, css);
        if (background_ && !r.tables.checked && r.tables.narrow.empty() && !r.shown.places.data.empty() &&
            !r.slices.whole())
            decideTablesAhead(std::move(rendered), css);
    } else
        setHtmlWith(toQ(rendered.richText), css);
    fitHeight();
    // Set while the view was lower than its first lines (hidden, or 0 high before its first sheet),
    // the sheet scrolled the text browser to its cursor, and the fitted height leaves a few pixels
    // of that: it starts at its top.
    verticalScrollBar()->setValue(0);
    emit textShown();
}

void SheetView::reflow(bool fontChanged)
{
    if (textPending()) return;  // the text on its way is laid out as it comes
    fitHeight();
    if (renderPending_ || !everShown_) return;
    const SheetRender& made = *render_;
    const bool retry = !made.tables.narrow.empty() && (fontChanged || viewport()->width() != made.choices.width);
    // A sheet still coming in, or being rendered narrower, is checked once it is whole.
    if (retry || (made.tables.narrow.empty() && isComplete() &&
                  !tablesSplittingWords(*document(), render_->shown.places).empty()))
        rerender();
}

RichTextState SheetView::richTextState(const RenderChoices& choices, const RenderTables& tables) const
{
    return {viewport()->width() - choices.figureShrink, stepMode_, shownSteps_, tables.narrow};
}

void SheetView::setHtmlWith(const QString& html, const QString& css)
{
    document()->setDefaultStyleSheet(css);
    setHtml(html);
    // The import is done with it; each view would otherwise keep its own parsed copy.
    document()->setDefaultStyleSheet(QString());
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
    sheet_ = Sheet();
    html_.clear();
    figureOwnWidths_.clear();
    tablesVerdict_.reset();
    imageCache_.clear();
    layoutFigures_.clear();
    renderPending_ = false;
    // An empty rendering, at the width and in the colours of the last.
    RenderChoices empty;
    empty.width = render_->choices.width;
    newRender(std::move(empty), {}).shown = RenderShown();
    droppedDocuments_.replaceDocument(*this);
    setHtml(QString());
    setFixedHeight(0);
    takeFocusByLinks();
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
    if (!html_.empty()) setSheet(Sheet(sheet_));
}

void SheetView::setShownSteps(int count)
{
    shownSteps_ = std::clamp(count, 0, totalSteps());
    render();
}

QString SheetView::toRichText() const
{
    return toQ(screenRichText(sheet_.text, richTextState(render_->choices, render_->tables), currentPalette()));
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    // A document about to be replaced (a new look to follow, or the new text being written) is
    // not laid out again at the new width, which the text browser does whole: 400–700 ms for a
    // 100-part circuit's sheet when a new text size widened the page.
    if (!everShown_ || renderPending_ || !(lookChanged() || textPending())) QTextBrowser::resizeEvent(event);
    if (renderPending_ || lookChanged()) return;  // rendered at the show, or in the new look, at this width
    const int width = viewport()->width();
    SheetRender& r = *render_;
    const int madeWidth = r.widthQueued >= 0 ? r.widthQueued : r.choices.width;
    // Only a figure too wide for one of the two columns looks different at the new width; the
    // text itself just flows again.
    const bool figuresChange =
        sheet_.widestFigure() >
        std::min(figureColumnWidth(width), figureColumnWidth(madeWidth)) - r.choices.figureShrink;
    if (std::abs(width - madeWidth) > 12 && figuresChange) {
        r.widthQueued = width;
        QTimer::singleShot(0, this, [this, queued = std::weak_ptr<const SheetRender>(render_)] {
            if (isCurrent(queued)) rerender();
        });
    } else {
        QTimer::singleShot(0, this, [this] { reflow(false); });
    }
}

void SheetView::showEvent(QShowEvent* event)
{
    everShown_ = true;
    if (renderPending_) startRender(RenderStart::atShow);
    QTextBrowser::showEvent(event);
}

void SheetView::changeEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool font = type == QEvent::FontChange;
    // A new text size renders the sheet again in the new font: the text browser would first lay
    // the old document out in it whole, 100–300 ms for a 100-part circuit's sheet.
    if (!(font && everShown_ && !renderPending_ && lookChanged())) QTextBrowser::changeEvent(event);
    if (!font && type != QEvent::PaletteChange && type != QEvent::ApplicationPaletteChange &&
        type != QEvent::StyleChange)
        return;
    // Before the first show there is nothing to follow: the show renders in the look of then.
    if (!everShown_) return;
    fontPending_ = fontPending_ || font;
    if (lookPending_) return;
    // Heard once the burst of changes a new text size or theme sends is over.
    lookPending_ = true;
    QTimer::singleShot(0, this, [this] { followLook(); });
}

bool SheetView::lookChanged() const
{
    const RenderChoices& made = render_->choices;
    return !made.palette.empty() && (made.palette != paletteKey(currentPalette()) || made.scale != textScale());
}

// A new theme or text size: the kept sheet is laid out again in its colours and sizes (its
// figures' labels and the style sheet's sizes follow the text size), at once when in view, else
// when next shown; nothing is made again. A font change alone flows the document again.
void SheetView::followLook()
{
    lookPending_ = false;
    const bool font = std::exchange(fontPending_, false);
    if (renderPending_) return;
    if (!lookChanged()) {
        if (font) reflow(true);
        return;
    }
    if (!isVisible()) {
        renderPending_ = true;
        return;
    }
    rerender();
}

// Grown in slices with the background work, the view goes on showing its document while the
// new text is written there, as a sheet that begins as the one shown does: written here, a
// 100-part circuit's sheet held the window's thread for hundreds of milliseconds.
void SheetView::rerender()
{
    renderKeepingScroll(growsInSlices_ && background_ ? RenderStart::keepingStart : RenderStart::anew);
}

}  // namespace app
