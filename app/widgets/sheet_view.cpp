#include "widgets/sheet_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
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
#include "widgets/focus_ring.h"
#include "widgets/page.h"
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

}  // namespace

SheetView::SheetView(QWidget* parent) : QTextBrowser(parent), render_(makeRender())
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
    producer_ = std::move(producer);
    if (!producer_) return;
    madeIn_ = appConfig();
    setSheet(buildSheetOrMessage(producer_));
}

void SheetView::setBuilderKeepingStart(SheetProducer producer)
{
    const QScopedValueRollback keeping(keepingStart_, true);
    setBuilder(std::move(producer));
}

void SheetView::setSheetKeepingStart(const Sheet& sheet)
{
    const QScopedValueRollback keeping(keepingStart_, true);
    setSheet(sheet);
}

bool SheetView::textPending() const
{
    return lookPending_ || render_->writingText || render_->writtenText;
}

void SheetView::rebuild()
{
    if (!producer_ || sameDisplay(madeIn_, appConfig())) return;
    madeIn_ = appConfig();
    setSheet(buildSheetOrMessage(producer_));
}

void SheetView::setSheet(const Sheet& sheet)
{
    sheet_ = sheet;
    html_ = sheet_.html();
    figureOwnWidths_ = figureOwnWidths(sheet_.figures);
    tablesVerdict_.reset();
    imageCache_.clear();
    layoutFigures_.clear();  // a figure of the old sheet must not be taken for one of the new
    shownSteps_ = stepMode_ ? sheet_.text.leadingGivenSteps() : 0;
    takeFocusByLinks();
    render();
    emit contentChanged();
}

void SheetView::takeFocusByLinks()
{
    setFocusPolicy(html_.find("href=") != std::string::npos ? Qt::StrongFocus : Qt::ClickFocus);
}

void SheetView::render()
{
    startRender(false);
}

void SheetView::renderKeepingScroll()
{
    const int scroll = verticalScrollBar()->value();
    render();
    verticalScrollBar()->setValue(scroll);
}

std::shared_ptr<SheetRender> SheetView::makeRender()
{
    return std::make_shared<SheetRender>([this] { queueSlice(false); },
                                         [this](const QUrl& name) { drawLaterFigure(name); }, kSliceMs);
}

// A rendering made with choices takes the place of the last whole; the document shows what the
// last showed until the new one shows its text. Laying blanks, it lays its images out as blanks
// drawn after the show, as the first show's renderings do.
SheetRender& SheetView::newRender(RenderChoices choices, bool layingBlanks)
{
    choices.palette = paletteKey(currentPalette());
    choices.scale = textScale();
    if (choices.palette != render_->choices.palette) imageCache_.clear();
    std::shared_ptr<SheetRender> next = makeRender();
    next->choices = std::move(choices);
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
void SheetView::startRender(bool measuring)
{
    clearHover();
    if (!everShown_) {
        renderPending_ = true;
        return;
    }
    renderPending_ = false;
    const QScopedValueRollback atShow(renderingAtShow_, measuring);
    dropKeptFigureLayers();
    if (keepingStart_ && !measuring) {
        RenderChoices choices;
        choices.width = viewport()->width();
        renderAgain(std::move(choices));
        return;
    }
    RenderChoices choices;
    choices.width = viewport()->width();
    const bool layingBlanks = measuring && background_ && !growsInSlices_;
    newRender(choices, layingBlanks).blankFigures = measuring && sheet_.widestFigure() > 0 && !growsInSlices_;
    showText(writeText());
    render_->blankFigures = false;
    const std::weak_ptr<const SheetRender> measured = render_;
    checkWholeSheet();
    // Nothing was drawn narrower or written narrow: the same sheet again, with its figures.
    if (isCurrent(measured) && render_->blanksGiven > 0) {
        newRender(render_->choices, layingBlanks);
        showText(writeText());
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
            narrower.narrowTables.clear();
            narrower.tablesChecked = false;
            renderAgain(std::move(narrower));
            if (!isComplete()) return;
        }
    }
    if (render_->choices.tablesChecked) return;
    render_->choices.tablesChecked = true;
    std::vector<int> narrow = tablesSplittingWords(*document(), render_->shown.places);
    if (narrow.empty()) return;
    RenderChoices narrower = render_->choices;
    narrower.narrowTables = std::move(narrow);
    renderAgain(std::move(narrower));
}

// The sheet again with what the whole sheet's check found. Grown in slices, its text is written
// and its figures drawn on the background work, it comes in slices again and the old document goes
// a turn later, as each took 20–300 ms of the window's thread on a 200-part circuit; until then
// the view shows the sheet as it stands. Elsewhere at once.
void SheetView::renderAgain(RenderChoices choices)
{
    SheetRender& again = newRender(std::move(choices), render_->laterFigures.laying());
    if (!background_ || !growsInSlices_ || !isVisible()) {
        showText(writeText());
        return;
    }
    again.writingText = true;
    auto made = std::make_shared<std::optional<RenderedText>>();
    BackgroundWork& work = *background_;
    work.run(
        this,
        [&work, made, text = sheet_.text, own = figureOwnWidths_, state = richTextState(), scale = textScale(),
         palette = currentPalette(), css = sheetDocumentCss()] {
            if (!work.stopRequested()) *made = screenRendering(text, state, own, scale, palette, css, true);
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
RenderedText SheetView::writeText()
{
    const bool cut = growsInSlices_ && isVisible();
    const Palette& palette = currentPalette();
    RichTextState state = richTextState();
    std::string richText;
    if (cut && render_->choices.figureShrink == 0 && sheet_.widestFigure() > 0) {
        const std::string atOwnSizes = screenTextAtOwnSizes(sheet_.text, state, palette);
        richText = withScreenFigures(atOwnSizes, state.viewportWidth, sheet_.text.figureUses(), palette);
        const int width = viewport()->width();
        const std::optional<int> over = firstFigureOverhang(richText, shownFiguresAt(state.viewportWidth),
                                                            documentCss(), font(), *document(), width);
        if (over && *over > 0 && sheet_.widestFigure() > figureColumnWidth(width) - *over) {
            render_->choices.figureShrink = *over;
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
        if (background_ && !r.choices.tablesChecked && r.choices.narrowTables.empty() && !r.shown.places.data.empty() &&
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
    fitHeight();
    if (renderPending_ || !everShown_) return;
    const RenderChoices& made = render_->choices;
    const bool retry = !made.narrowTables.empty() && (fontChanged || viewport()->width() != made.width);
    // A sheet still coming in, or being rendered narrower, is checked once it is whole.
    if (retry || (made.narrowTables.empty() && isComplete() &&
                  !tablesSplittingWords(*document(), render_->shown.places).empty()))
        renderKeepingScroll();
}

RichTextState SheetView::richTextState() const
{
    return {viewport()->width() - render_->choices.figureShrink, stepMode_, shownSteps_, render_->choices.narrowTables};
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
    newRender(std::move(empty)).shown = RenderShown();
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
    return toQ(screenRichText(sheet_.text, richTextState(), currentPalette()));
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
    RenderChoices& made = render_->choices;
    // Only a figure too wide for one of the two columns looks different at the new width; the
    // text itself just flows again.
    const bool figuresChange =
        sheet_.widestFigure() > std::min(figureColumnWidth(width), figureColumnWidth(made.width)) - made.figureShrink;
    if (std::abs(width - made.width) > 12 && figuresChange) {
        made.width = width;
        QTimer::singleShot(0, this, [this] { renderKeepingScroll(); });
    } else {
        QTimer::singleShot(0, this, [this] { reflow(false); });
    }
}

void SheetView::showEvent(QShowEvent* event)
{
    everShown_ = true;
    if (renderPending_) startRender(true);
    QTextBrowser::showEvent(event);
}

void SheetView::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    const QEvent::Type type = event->type();
    const bool font = type == QEvent::FontChange;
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
    restyle();
}

// Grown in slices with the background work, the view goes on showing its document while the
// text in the new look is written there, as a sheet that begins as the one shown does: written
// here, a 100-part circuit's sheet held the window's thread for hundreds of milliseconds.
void SheetView::restyle()
{
    const QScopedValueRollback keeping(keepingStart_, growsInSlices_ && background_ != nullptr);
    renderKeepingScroll();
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
        name, render_->shown.figures.at(imageIndexOf(source)), sheet_.figures, devicePixelRatioF(), *background_, this,
        [this] { installPaintedFigures(false); }, blank);
}

// The image a blank stands for goes into the document in its place: a figure painted on the
// background work (installPaintedFigures puts it there), else drawn here at once.
void SheetView::drawLaterFigure(const QUrl& name)
{
    const QString source = name.toString();
    if (source.startsWith(QLatin1String("f:")))
        if (const auto blank = blankInProportions(sheet_.figures[static_cast<std::size_t>(imageIndexOf(source))]))
            if (paintFigureForLayout(name, &*blank)) return;
    const QImage image = sheetImage(sheet_.figures, sheet_.maths, source, devicePixelRatioF(), render_->shown.figures);
    imageCache_[source] = image;
    layoutFigures_.put(*document(), name, image);
}

// Each figure painted for the layout goes into the document in place of its blank, the same size,
// so nothing is laid out again; waiting, those still being painted too, else only those done.
void SheetView::installPaintedFigures(bool waiting)
{
    layoutFigures_.install(*document(), imageCache_, waiting);
}

QVariant SheetView::loadResource(int type, const QUrl& name)
{
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource ||
        !(key.startsWith(QLatin1String("f:")) || key.startsWith(QLatin1String("m:"))))
        return QVariant();
    SheetRender& r = *render_;
    const ShownFigures& shown = r.shown.figures;
    // A blank for an image not drawn yet, drawn after the layout, before a paint shows it.
    if (r.laterFigures.laying() && background_ && !imageCache_.count(key) && !layoutFigures_.has(key))
        if (std::optional<QImage> blank =
                r.laterFigures.blank(name, sheet_.figures, sheet_.maths, devicePixelRatioF(), shown))
            return *blank;
    if (r.blankFigures && key.startsWith(QLatin1String("f:"))) {
        // A figure shown narrowed: only its width counts, which its tag gives.
        const int index = imageIndexOf(key);
        if (shown.at(index).drawnWidth > 0 && static_cast<std::size_t>(index) < sheet_.figures.size())
            if (std::optional<QImage> blank = blankInProportions(sheet_.figures[static_cast<std::size_t>(index)])) {
                ++r.blanksGiven;
                return *blank;
            }
    }
    if (const auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    if (const std::optional<QImage> blank = paintFigureForLayout(name)) return *blank;
    const QImage image = sheetImage(sheet_.figures, sheet_.maths, key, devicePixelRatioF(), shown);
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
    // Enter activates the link the keyboard selected.
    const QScopedValueRollback<QString> activating(activatedHref_, focusedLink());
    QTextBrowser::keyPressEvent(event);
}

std::pair<int, int> SheetView::focusedLinkRange() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return {-1, -1};
    // The keyboard selects a link whole; a selection by the mouse that is not one link is none.
    const auto hrefAt = [this](int position) {
        QTextCursor at(document());
        at.setPosition(position);
        return at.charFormat().anchorHref();  // of the character before the position
    };
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    const QString href = hrefAt(start + 1);
    if (href.isEmpty() || hrefAt(end) != href) return {-1, -1};
    return {start, end};
}

QString SheetView::focusedLink() const
{
    const auto [start, end] = focusedLinkRange();
    if (start < 0) return QString();
    QTextCursor at(document());
    at.setPosition(start + 1);
    return at.charFormat().anchorHref();
}

std::vector<QRectF> SheetView::focusedLinkRects() const
{
    const auto [start, end] = focusedLinkRange();
    std::vector<QRectF> rects;
    if (start < 0) return rects;
    // One rectangle per line: the cursor's places from the link's start to its end, by their line.
    QTextCursor at(document());
    for (int position = start; position <= end; ++position) {
        at.setPosition(position);
        const QRect place = cursorRect(at);
        if (!rects.empty() && std::abs(rects.back().center().y() - place.center().y()) < place.height() / 2.0) {
            rects.back() = rects.back().united(QRectF(place));
            continue;
        }
        // A line's first place is where the link goes on from the line before: it counts only
        // once a character follows it on this line.
        if (!rects.empty() && position == end) break;
        rects.emplace_back(place);
    }
    return rects;
}

QRect SheetView::keyboardPlace() const
{
    const std::vector<QRectF> links = focusedLinkRects();
    if (links.empty()) return QRect();
    const QRect line = links.front().toAlignedRect().adjusted(-4, -2, 4, 2);
    return QRect(viewport()->mapTo(this, line.topLeft()), line.size());
}

bool SheetView::focusNextPrevChild(bool next)
{
    // Shift+Tab goes Tab's way back: from the first link to the view itself, where Tab came in,
    // and from there out of the view.
    const int link = hasFocus() ? focusedLinkRange().first : -1;
    bool moved = false;
    if (!next && hasFocus() && link >= 0 && !hasLinkBefore(link)) {
        setTextCursor(QTextCursor(document()));  // at the start, on no link
        moved = true;
    } else if (!next && hasFocus() && link < 0) {
        moved = QTextEdit::focusNextPrevChild(next);
    } else {
        moved = QTextBrowser::focusNextPrevChild(next);
    }
    if (hasFocus()) {
        viewport()->update();
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* page = qobject_cast<Page*>(up)) {
                page->revealFocus();
                break;
            }
    }
    return moved;
}

void SheetView::focusInEvent(QFocusEvent* event)
{
    if (const std::optional<bool> rings = ringsFocus(event->reason())) ringsView_ = *rings;
    QTextBrowser::focusInEvent(event);
    // Shift+Tab comes in on the last link, where Tab went out.
    if (event->reason() == Qt::BacktabFocusReason) selectLastLink();
    viewport()->update();
}

bool SheetView::hasLinkBefore(int position) const
{
    for (QTextBlock block = document()->begin(); block.isValid() && block.position() < position; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().position() < position && !it.fragment().charFormat().anchorHref().isEmpty()) return true;
    return false;
}

void SheetView::selectLastLink()
{
    for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
        int start = -1, end = -1;
        QString href;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString at = fragment.charFormat().anchorHref();
            if (at.isEmpty()) continue;
            // A link in several fragments (a formula image inside it) is one.
            if (at != href || fragment.position() != end) start = fragment.position();
            href = at;
            end = fragment.position() + fragment.length();
        }
        if (start < 0) continue;
        QTextCursor link(document());
        link.setPosition(start);
        link.setPosition(end, QTextCursor::KeepAnchor);
        setTextCursor(link);
        return;
    }
}

void SheetView::focusOutEvent(QFocusEvent* event)
{
    QTextBrowser::focusOutEvent(event);
    viewport()->update();
}

// The keyboard's place: its link ringed as a chip is, or, on no link, the view itself.
void SheetView::paintFocus(QPainter& painter) const
{
    if (!hasFocus()) return;
    const std::vector<QRectF> links = focusedLinkRects();
    for (const QRectF& line : links) paintFocusRing(painter, line.adjusted(-4, -2, 4, 2), 4);
    if (links.empty() && ringsView_) paintFocusRing(painter, viewport()->rect(), 6);
}

void SheetView::leaveEvent(QEvent* event)
{
    QTextBrowser::leaveEvent(event);
    clearHover();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    render_->laterFigures.drawShown(
        *document(), QRectF(event->rect()).translated(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    installPaintedFigures(true);
    QTextBrowser::paintEvent(event);
    QPainter painter(viewport());
    paintFocus(painter);
    if (hoverRect_.isNull()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(qcolor(currentPalette().accent), 2.0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hoverRect_.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                         .adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace app
