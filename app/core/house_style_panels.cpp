// Panels, lists and bars: the named frames (cards, header, status bar, notice, popover), the
// scroll areas, sheet views, navigation tree, tables, scroll bars, menus, tabs, progress bars
// and tool tips. Fills and lines come from the palette the widget is drawn with.

#include "core/house_style_part.h"

#include "core/palette.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

namespace app::house {

namespace {

// The frames drawn by object name.
enum class Frame { none, card, popover, header, statusBar, notice };

// Cards, bars and notices are told apart by object name, so renaming a widget changes both how
// drawFrame paints it and the margins frameInsets gives it.
Frame frameOf(const QWidget* widget)
{
    // The cast gives null for a null widget as well as for one that is no QFrame, so neither gets
    // as far as the calls that read the widget.
    if (!qobject_cast<const QFrame*>(widget)) return Frame::none;
    const QString name = widget->objectName();
    // A card may also be marked by its look. That test comes first, so a widget named "notice"
    // with the card look is still drawn as a card.
    if (name == QLatin1String("card") || lookOf(widget) == Look::card) return Frame::card;
    if (name == QLatin1String("popover")) return Frame::popover;
    if (name == QLatin1String("header")) return Frame::header;
    if (name == QLatin1String("statusbar")) return Frame::statusBar;
    if (name == QLatin1String("notice")) return Frame::notice;
    return Frame::none;
}

// A card's left edge carries its verdict, its tone: ok or bad, or nothing.
Ink verdictInk(const QWidget* widget, bool* has)
{
    const Tone tone = toneOf(widget);
    *has = tone == Tone::ok || tone == Tone::bad;
    // The colour means something only when *has is true: with no verdict this still returns the
    // bad ink, so callers must look at the flag first.
    return tone == Tone::ok ? Ink::ok : Ink::bad;
}

// These four casts answer null for a null widget. Callers test the result before they read the
// widget's look, which keeps a style call made without a widget out of lookOf.
const QTextBrowser* browserOf(const QWidget* widget)
{
    return qobject_cast<const QTextBrowser*>(widget);
}
const QTreeWidget* treeOf(const QWidget* widget)
{
    return qobject_cast<const QTreeWidget*>(widget);
}
const QTableWidget* tableOf(const QWidget* widget)
{
    return qobject_cast<const QTableWidget*>(widget);
}
const QScrollArea* scrollAreaOf(const QWidget* widget)
{
    return qobject_cast<const QScrollArea*>(widget);
}

// The filled part of a progress bar: as much of its width as is done.
QRect progressChunk(const QStyleOptionProgressBar& bar)
{
    // Widened before the subtraction, since a minimum far below zero and a large maximum could
    // overflow an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // An empty rectangle stands for nothing done. It also covers a bar whose minimum and maximum
    // are equal, which would otherwise divide by zero below.
    if (range <= 0 || bar.progress <= bar.minimum) return QRect();
    // Progress past the maximum counts as full, so the chunk never grows wider than the bar.
    const qint64 done = std::min<qint64>(range, qint64(bar.progress) - bar.minimum);
    QRect chunk = bar.rect;
    // Multiplied first and divided last, in 64 bits, to keep the precision: a bar 200 wide at 15
    // of 0 to 60 gives 200 * 15 / 60 = 50. The division rounds down, so 1 of 100 on a bar 50 wide
    // gives no chunk yet.
    chunk.setWidth(int(qint64(bar.rect.width()) * done / range));
    return chunk;
}

// A sheet view standing bare on the page: no fill, no padding.
bool bareBrowser(const QWidget* widget)
{
    // Asked by both frameInsets and drawFrame, so that the padding and the fill go away together.
    return lookOf(widget) == Look::bare;
}

// The border and padding between a frame's edge and its contents.
std::optional<QMargins> frameInsets(const QWidget* widget)
{
    // Empty margins and nullopt differ: empty margins say that the contents reach the frame's
    // edge, nullopt that the widget is none of the kinds handled here. The named frames are tried
    // first because browsers, trees, tables and scroll areas are QFrames too and may carry one of
    // the names.
    switch (frameOf(widget)) {
    case Frame::card: {
        bool verdict = false;
        verdictInk(widget, &verdict);
        // These are the edge widths drawFrame hands to drawEdgedBox; change both together, or the
        // contents will overlap the line or stand off from it. A verdict widens the left edge from
        // 1 to 4.
        return QMargins(verdict ? 4 : 1, 1, 1, 2);
    }
    case Frame::popover:
        return QMargins(1, 1, 1, 1);
    case Frame::statusBar:
        return QMargins(0, 1, 0, 0);
    case Frame::header:
    case Frame::notice:
        return QMargins();
    case Frame::none:
        break;
    }
    if (browserOf(widget)) {
        if (bareBrowser(widget)) return QMargins();
        if (lookOf(widget) == Look::preview) return QMargins(7, 7, 7, 7);  // line and padding 6
        return QMargins(fieldPaddingX, fieldPaddingY, fieldPaddingX, fieldPaddingY);
    }
    // Only the right side gives way, for the one line drawFrame puts there.
    if (treeOf(widget)) return QMargins(0, 0, 1, 0);
    if (tableOf(widget)) return QMargins(1, 1, 1, 1);
    if (scrollAreaOf(widget)) return lookOf(widget) == Look::list ? QMargins(1, 1, 1, 1) : QMargins();
    return std::nullopt;
}

// A rounded box with edges of their own widths; the left edge may have a colour of its own.
void drawEdgedBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& line,
                  const QMarginsF& edges, const QColor& leftLine)
{
    // The line is not stroked with a pen, which has one width for all sides. It is the area
    // between an outer and an inner rounded box, filled with the line colour, and the inner box is
    // then filled on its own.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    QPainterPath outer;
    outer.addRoundedRect(rect, radius, radius);
    // With edges of 4, 1, 1 and 2, a box of 100 by 50 leaves an inner box of 95 by 47 that starts
    // at 4, 1.
    const QRectF innerRect = rect.marginsRemoved(edges);
    QPainterPath inner;
    // The inner corners shrink with the edges so that the two curves follow each other: radius 10
    // with a left edge of 4 and a top edge of 1 gives 6 across and 9 down. An edge wider than the
    // radius gives a square corner, not a negative radius.
    inner.addRoundedRect(innerRect, std::max<qreal>(0, radius - edges.left()),
                         std::max<qreal>(0, radius - edges.top()));
    const QPainterPath ring = outer.subtracted(inner);
    painter->setBrush(line);
    painter->drawPath(ring);
    // An invalid colour means that the left edge keeps the colour of the other three.
    if (leftLine.isValid()) {
        // The whole outer shape is painted again, clipped to a strip as wide as the left edge, so
        // the coloured edge follows the rounded corners.
        painter->setClipRect(QRectF(rect.left(), rect.top(), edges.left(), rect.height()));
        painter->setBrush(leftLine);
        painter->drawPath(outer);
        // The clip has to go before the inner fill: the inner box starts where the strip ends, so
        // nothing of it would show.
        painter->setClipping(false);
    }
    painter->setBrush(fill);
    painter->drawPath(inner);
    painter->restore();
}

// A straight line one pixel wide along one side of the rectangle.
void drawEdge(QPainter* painter, const QRect& rect, Qt::Edge edge, const QColor& colour)
{
    // Each line lies inside the rectangle. QRect's bottom() and right() are the last row and
    // column within it, so for a top of 0 and a height of 40 the bottom line is row 39.
    switch (edge) {
    case Qt::TopEdge:
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
        break;
    case Qt::BottomEdge:
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
        break;
    case Qt::LeftEdge:
        painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
        break;
    case Qt::RightEdge:
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
        break;
    }
}

}  // namespace

// True means the frame is dealt with, even where nothing was painted; false means the widget is
// none of the kinds known here. The order of the tests matches frameInsets, so both settle on the
// same kind for a widget.
bool drawFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    const QPalette& pal = option->palette;
    const QRect r = option->rect;
    switch (frameOf(widget)) {
    case Frame::card: {
        bool verdict = false;
        const Ink ink = verdictInk(widget, &verdict);
        // Without a verdict the last colour is invalid, which tells drawEdgedBox to leave the left
        // edge in the line colour.
        drawEdgedBox(painter, QRectF(r), 10, inkColour(pal, Ink::panel), inkColour(pal, Ink::line),
                     QMarginsF(verdict ? 4 : 1, 1, 1, 2), verdict ? inkColour(pal, ink) : QColor());
        return true;
    }
    case Frame::popover:
        drawBox(painter, QRectF(r), 10, inkColour(pal, Ink::panel), inkColour(pal, Ink::line), 1);
        return true;
    case Frame::header:
        painter->fillRect(r, inkColour(pal, Ink::panel));
        drawEdge(painter, r, Qt::BottomEdge, inkColour(pal, Ink::line));
        return true;
    case Frame::statusBar:
        painter->fillRect(r, inkColour(pal, Ink::panel));
        drawEdge(painter, r, Qt::TopEdge, inkColour(pal, Ink::line));
        return true;
    case Frame::notice:
        painter->fillRect(r, inkColour(pal, Ink::soft));
        drawEdge(painter, r, Qt::BottomEdge, inkColour(pal, Ink::line));
        return true;
    case Frame::none:
        break;
    }
    if (browserOf(widget)) {
        // Nothing is painted, yet the answer is true: the frame is meant to be absent.
        if (bareBrowser(widget)) return true;
        if (lookOf(widget) == Look::preview)
            drawBox(painter, QRectF(r), 10, inkColour(pal, Ink::bg), inkColour(pal, Ink::line), 1);
        else  // square: it stands on a card, and a grab of it alone shows no corners of another colour
            painter->fillRect(r, inkColour(pal, Ink::panel));
        return true;
    }
    if (treeOf(widget)) {
        painter->fillRect(r, inkColour(pal, Ink::panel));
        drawEdge(painter, r, Qt::RightEdge, inkColour(pal, Ink::line));
        return true;
    }
    if (tableOf(widget)) {
        drawBox(painter, QRectF(r), 6, inkColour(pal, Ink::panel), inkColour(pal, Ink::line), 1);
        return true;
    }
    if (scrollAreaOf(widget)) {
        // A list the keyboard scrolls is ringed while it has the focus.
        const bool focused = option->state & QStyle::State_HasFocus;
        // Only an area with the list look gets a box. Any other scroll area is left unpainted and
        // still reported as done.
        if (lookOf(widget) == Look::list)
            drawBox(painter, QRectF(r), 8, QColor(), inkColour(pal, focused ? Ink::accent : Ink::line),
                    focused ? kRingWidth : 1);
        return true;
    }
    return false;
}

namespace {

// Scroll bars: no arrows, a rounded handle on a clear track.
constexpr int kScrollBarExtent = 14;
// drawScrollBarParts takes 3 off each end, so a slider piece of 42 shows a handle of 36.
constexpr int kHandleMin = 36 + 2 * 3;  // the handle's least length and its end margins

// Works out the pieces of the bar along its length, whichever way it lies. Painting and
// scrollBarControlRect both come here, so the handle seen and the handle reported keep the same
// place.
QRect scrollBarRect(const QStyleOptionSlider* bar, QStyle::SubControl sub)
{
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // With nothing to scroll the handle takes the full length and the travel left for it is zero.
    int handle = length;
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    if (range > 0) {
        // The handle's share of the bar is the page's share of the whole: page 100, range 300 and
        // length 200 give 100 * 200 / 400 = 50.
        handle = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        // Long contents would shrink the handle to almost nothing: page 10, range 990 and length
        // 200 give 2, which is raised to 42. A very large range goes straight to the least length.
        if (handle < kHandleMin || range > INT_MAX / 2) handle = kHandleMin;
        // On a bar shorter than the least handle the handle fills the bar, which keeps length -
        // handle from going below zero.
        handle = std::min(handle, length);
    }
    // The handle's start moves only over the length it does not cover. With length 200 and handle
    // 50 that is 150, so position 150 of 0 to 300 starts at 75. When upsideDown is set, the
    // minimum lies at the far end.
    const int start = QStyle::sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                                      bar->upsideDown);
    auto span = [&](int from, int size) {
        return horizontal ? QRect(r.left() + from, r.top(), size, r.height())
                          : QRect(r.left(), r.top() + from, r.width(), size);
    };
    switch (sub) {
    case QStyle::SC_ScrollBarGroove:
        return r;
    case QStyle::SC_ScrollBarSlider:
        return span(start, handle);
    case QStyle::SC_ScrollBarSubPage:
        return span(0, start);
    case QStyle::SC_ScrollBarAddPage:
        // The page areas and the handle together cover the length without gap or overlap: 75, 50
        // and 75 in the case above.
        return span(start + handle, length - start - handle);
    default:
        // The arrow buttons end up here with an empty rectangle, so they take no room from the
        // groove.
        return QRect();
    }
}

void drawScrollBarParts(const QStyleOptionSlider* bar, QPainter* painter)
{
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // The handle must be the active part, and hovered or pressed; a pointer over the bare track
    // does not light it.
    const bool active = (bar->activeSubControls & QStyle::SC_ScrollBarSlider) &&
                        (bar->state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    // On a bar 14 thick the handle is 6 thick at rest and 10 when active. The slider piece itself
    // stays the same, so the change is only in the drawing.
    const int across = active ? 2 : 4;
    const QRect slider = scrollBarRect(bar, QStyle::SC_ScrollBarSlider);
    const QRect handle = horizontal ? slider.adjusted(3, across, -3, -across) : slider.adjusted(across, 3, -across, -3);
    // The margins can use up a very short bar: a slider piece 6 long has nothing left after 3 at
    // each end.
    if (handle.isEmpty()) return;
    // Half the thinner side is the most a corner can take, so the handle at rest, 6 thick, gets a
    // radius of 3 and the active one, 10 thick, gets 5.
    const qreal radius = std::min<qreal>(5, std::min(handle.width(), handle.height()) / 2.0);
    drawBox(painter, QRectF(handle), radius, inkColour(bar->palette, active ? Ink::muted : Ink::line), QColor(), 0);
}

// Navigation tree rows: padding 4 by 6, rounded 6.
const QMargins kItemPadding(6, 4, 6, 4);

// Table headers: padding 4 and a line below.
const QMargins kSectionInsets(4, 4, 4, 5);

// Tabs: line 1, padding 5 by 12, a gap of 6 on the right.
constexpr int kTabGap = 6;

// A row's hover or selection fill, one rounded box over all its cells: each cell draws its piece,
// rounded only at the row's ends.
void drawRowPiece(QPainter* painter, const QStyleOption* option, const QColor& fill)
{
    constexpr qreal radius = 6;
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    // An option that is no view item is treated as a row of one cell, rounded at both ends.
    const auto position = item ? item->viewItemPosition : QStyleOptionViewItem::OnlyOne;
    QRectF box(option->rect);
    // Two radii push the unwanted corners well outside the cell. A first cell that ends at 200
    // gets a box reaching 212, whose right curve starts at 206, beyond the clip.
    const qreal reach = 2 * radius;
    if (position == QStyleOptionViewItem::Beginning || position == QStyleOptionViewItem::Middle)
        box.adjust(0, 0, reach, 0);
    // A middle cell is stretched by this line as well as the one above, so it loses the corners on
    // both sides.
    if (position == QStyleOptionViewItem::End || position == QStyleOptionViewItem::Middle) box.adjust(-reach, 0, 0, 0);
    painter->save();
    // Without this clip the stretched box would paint over the neighbouring cells.
    painter->setClipRect(option->rect);
    drawBox(painter, box, radius, fill, QColor(), 0);
    painter->restore();
}

}  // namespace

void polishPanel(QWidget* widget)
{
    if (auto* browser = qobject_cast<QTextBrowser*>(widget)) {
        browser->setFont(scaledFont(browser, 11));
        // Window is the page's background, Button the panel's.
        browser->viewport()->setBackgroundRole(lookOf(browser) == Look::preview ? QPalette::Window : QPalette::Button);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        tree->setFont(scaledFont(tree, 10.5));
        tree->viewport()->setBackgroundRole(QPalette::Button);
        // The view learns which row the pointer is over from the viewport's hover events; the
        // hover fill in drawPanelPrimitive depends on it.
        tree->viewport()->setAttribute(Qt::WA_Hover);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        table->viewport()->setBackgroundRole(QPalette::Button);
    } else if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        // A scroll area is clear: what stands behind it shows through.
        area->viewport()->setAutoFillBackground(false);
        // QScrollArea turns the background fill on when it is given its widget, so it is turned
        // off again here. The contents may also arrive later than this, which the check at the end
        // of the function covers.
        if (area->widget()) area->widget()->setAutoFillBackground(false);
    } else if (frameOf(widget) == Frame::popover) {
        // A popup window, filled with the panel colour; its own mask cuts the corners outside
        // the rounded line.
        widget->setBackgroundRole(QPalette::Button);
        widget->setAutoFillBackground(true);
    } else if (widget->inherits("QTipLabel")) {
        // The tip follows the application's palette, as every other widget does.
        widget->setPalette(QPalette());
    }
    // Reached for every widget, after its own branch. It looks for contents of a scroll area: the
    // parent must be that area's viewport, since children such as scroll bars also sit inside the
    // area but not in the viewport.
    const QWidget* parent = widget->parentWidget();
    if (parent && parent->parentWidget() && scrollAreaOf(parent->parentWidget()) &&
        parent == scrollAreaOf(parent->parentWidget())->viewport())
        widget->setAutoFillBackground(false);
}

void unpolishPanel(QWidget* widget)
{
    // Base is the role Qt gives a scrolling view's viewport to begin with. Only trees and tables
    // are put back, because polishPanel changes no other item views.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && (treeOf(widget) || tableOf(widget)))
        view->viewport()->setBackgroundRole(QPalette::Base);
    else if (auto* browser = qobject_cast<QTextBrowser*>(widget))
        browser->viewport()->setBackgroundRole(QPalette::Base);
}

bool drawPanelPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget)
{
    const QPalette& pal = option->palette;
    switch (element) {
    case QStyle::PE_PanelItemViewItem: {
        if (!treeOf(widget)) return false;
        QColor fill;
        // Selection is tested first, so a selected row keeps its fill under the pointer.
        if (option->state & QStyle::State_Selected)
            fill = inkColour(pal, Ink::soft);
        else if (option->state & QStyle::State_MouseOver)
            fill = inkColour(pal, Ink::chip);
        // A plain row paints nothing and is still reported as done.
        if (fill.isValid()) drawRowPiece(painter, option, fill);
        return true;
    }
    case QStyle::PE_PanelItemViewRow:
        // Claimed for the tree without painting, because each cell draws its own piece of the
        // row's fill through drawRowPiece.
        return treeOf(widget) != nullptr;
    case QStyle::PE_IndicatorBranch:
        if (!treeOf(widget)) return false;
        // The branch area gets the plain panel colour, with no arrow or line, and a row's fill
        // does not reach into it.
        painter->fillRect(option->rect, inkColour(pal, Ink::panel));
        return true;
    case QStyle::PE_FrameFocusRect:
        // Trees show no focus rectangle; other widgets are passed on.
        return treeOf(widget) != nullptr;
    case QStyle::PE_PanelMenu:
    case QStyle::PE_FrameMenu:
        drawBox(painter, QRectF(option->rect), 0,
                element == QStyle::PE_PanelMenu ? inkColour(pal, Ink::panel) : QColor(), inkColour(pal, Ink::line), 1);
        return true;
    case QStyle::PE_PanelTipLabel:
        drawBox(painter, QRectF(option->rect), 0, inkColour(pal, Ink::panel), inkColour(pal, Ink::line), 1);
        return true;
    default:
        return false;
    }
}

bool drawNavItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item || !treeOf(widget)) return false;
    // The option is const and belongs to the caller, so the colour is changed on a copy. A
    // selected row's text then reads in the accent colour, over the soft fill.
    QStyleOptionViewItem copy(*item);
    copy.palette.setColor(QPalette::HighlightedText, inkColour(option->palette, Ink::accent));
    base.drawControl(QStyle::CE_ItemViewItem, &copy, painter, widget);
    return true;
}

bool drawMenuItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only the enabled item under the pointer or the keyboard is drawn here; the others are
    // declined with false.
    if (!item || !(item->state & QStyle::State_Selected) || !(item->state & QStyle::State_Enabled)) return false;
    painter->fillRect(item->rect, inkColour(option->palette, Ink::soft));
    QStyleOptionMenuItem copy(*item);
    // The soft fill is already down when the base draws the text on top, and a transparent
    // highlight keeps the base from covering it with one of its own.
    copy.palette.setColor(QPalette::Highlight, Qt::transparent);
    copy.palette.setColor(QPalette::HighlightedText, inkColour(option->palette, Ink::accent));
    base.drawControl(QStyle::CE_MenuItem, &copy, painter, widget);
    return true;
}

bool drawPanelControl(const QStyle& base, QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                      const QWidget* widget)
{
    const QPalette& pal = option->palette;
    switch (element) {
    case QStyle::CE_HeaderSection:
        painter->fillRect(option->rect, inkColour(pal, Ink::chip));
        drawEdge(painter, option->rect, Qt::BottomEdge, inkColour(pal, Ink::line));
        return true;
    case QStyle::CE_Splitter:
        painter->fillRect(option->rect, inkColour(pal, Ink::line));
        return true;
    case QStyle::CE_TabBarTabShape: {
        const bool selected = option->state & QStyle::State_Selected;
        // The tab's rectangle includes the gap, which stays unpainted: a tab 80 wide shows a box
        // of 74.
        const QRectF r = QRectF(option->rect).adjusted(0, 0, -kTabGap, 0);
        drawBox(painter, r, 7, selected ? inkColour(pal, Ink::soft) : QColor(),
                inkColour(pal, selected ? Ink::accent : Ink::line), 1);
        return true;
    }
    case QStyle::CE_TabBarTabLabel: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab) return false;
        QStyleOptionTab copy(*tab);
        // Trimmed just as the shape is, so that the label is centred in the box and not in box and
        // gap together.
        copy.rect.adjust(0, 0, -kTabGap, 0);
        const QColor ink = inkColour(pal, (tab->state & QStyle::State_Selected) ? Ink::accent : Ink::text);
        // Both text roles are set, so the label has the right colour whichever of them the base
        // reads.
        copy.palette.setColor(QPalette::WindowText, ink);
        copy.palette.setColor(QPalette::ButtonText, ink);
        base.drawControl(element, &copy, painter, widget);
        return true;
    }
    case QStyle::CE_ProgressBarGroove:
        drawBox(painter, QRectF(option->rect), 5, inkColour(pal, Ink::chip), QColor(), 0);
        return true;
    case QStyle::CE_ProgressBarContents: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (!bar) return false;
        const QRect chunk = progressChunk(*bar);
        if (!chunk.isEmpty()) drawBox(painter, QRectF(chunk), 5, inkColour(pal, Ink::accent), QColor(), 0);
        return true;
    }
    case QStyle::CE_ProgressBarLabel: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (!bar) return false;
        if (bar->textVisible) {
            // The text over the accent's fill in the colour made for it, the rest in the text's.
            const QRect chunk = progressChunk(*bar);
            painter->save();
            // The same text is drawn twice in the same rectangle under two clips that do not
            // overlap. On a bar 200 wide with 50 done, a letter across x = 50 changes colour
            // there.
            painter->setClipRect(chunk);
            painter->setPen(inkColour(pal, Ink::buttonText));
            painter->drawText(bar->rect, Qt::AlignCenter, bar->text);
            // This replaces the first clip with the rest of the bar, so no letter is painted in
            // both colours on top of each other.
            painter->setClipRegion(QRegion(bar->rect).subtracted(chunk));
            painter->setPen(inkColour(pal, Ink::text));
            painter->drawText(bar->rect, Qt::AlignCenter, bar->text);
            painter->restore();
        }
        return true;
    }
    default:
        return false;
    }
}

bool drawScrollBar(const QStyleOptionComplex* option, QPainter* painter)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar) return false;
    drawScrollBarParts(bar, painter);
    return true;
}

// This is the slider piece before drawScrollBarParts takes its margins off, so it is larger than
// the handle seen.
std::optional<QRect> scrollBarControlRect(const QStyleOptionComplex* option, QStyle::SubControl sub)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar) return std::nullopt;
    return scrollBarRect(bar, sub);
}

std::optional<QRect> frameContents(const QStyleOption* option, const QWidget* widget)
{
    if (const auto insets = frameInsets(widget)) return option->rect.marginsRemoved(*insets);
    return std::nullopt;
}

std::optional<QRect> panelElementRect(const QStyle& base, QStyle::SubElement element, const QStyleOption* option,
                                      const QWidget* widget)
{
    // Holds for the headers of all widgets, so it must come before the test that lets only tree
    // items through.
    if (element == QStyle::SE_HeaderLabel) return option->rect.marginsRemoved(kSectionInsets);
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item || !treeOf(widget)) return std::nullopt;
    QStyleOptionViewItem copy(*item);
    // A cell of 200 by 30 leaves 188 by 22 for the base to lay out check box, icon and text.
    // panelSize adds the same padding, so the contents keep the room they asked for.
    copy.rect = item->rect.marginsRemoved(kItemPadding);
    return base.subElementRect(element, &copy, widget);
}

std::optional<QSize> panelSize(const QStyle& style, const QStyle& base, QStyle::ContentsType type,
                               const QStyleOption* option, const QSize& contentsSize, const QWidget* widget)
{
    switch (type) {
    case QStyle::CT_ItemViewItem:
        if (!treeOf(widget)) return std::nullopt;
        return base.sizeFromContents(type, option, contentsSize, widget) +
               QSize(kItemPadding.left() + kItemPadding.right(), kItemPadding.top() + kItemPadding.bottom());
    case QStyle::CT_HeaderSection: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (!header) return std::nullopt;
        // The margin is asked of the full style, not of the base, so that an override of this
        // metric counts.
        const int margin = style.pixelMetric(QStyle::PM_HeaderMargin, header, widget);
        // With no flags set, line breaks in the heading are kept and a heading of two lines gets
        // the height of two.
        const QSize text = header->fontMetrics.size(0, header->text);
        const QSize inner(text.width() + 2 * margin, text.height() + 2 * margin);
        // A text of 60 by 14 with a margin of 4 makes 68 by 22, and the insets bring it to 76 by
        // 31. The odd pixel in height is the line below the section.
        return inner +
               QSize(kSectionInsets.left() + kSectionInsets.right(), kSectionInsets.top() + kSectionInsets.bottom());
    }
    case QStyle::CT_TabBarTab:
        // A text of 50 by 16 makes a tab of 82 by 28: padding on both sides, a line on each edge
        // and the gap, which the drawing takes off again.
        return contentsSize + QSize(2 * 12 + 2 + kTabGap, 2 * 5 + 2);
    case QStyle::CT_ProgressBar:
        // The height is fixed at 10 whatever the font, which makes the bar's corner radius of 5
        // exactly half of it.
        return QSize(base.sizeFromContents(type, option, contentsSize, widget).width(), 10);
    default:
        return std::nullopt;
    }
}

std::optional<int> panelMetric(QStyle::PixelMetric metric)
{
    switch (metric) {
    case QStyle::PM_ScrollBarExtent:
        return kScrollBarExtent;
    case QStyle::PM_ScrollBarSliderMin:
        // The same constant as in scrollBarRect, so the metric and the real geometry agree.
        return kHandleMin;
    case QStyle::PM_SplitterWidth:
        return 1;
    case QStyle::PM_MenuPanelWidth:
        // Room for the one pixel line drawn round the menu.
        return 1;
    case QStyle::PM_TabBarTabHSpace:
    case QStyle::PM_TabBarTabVSpace:
    case QStyle::PM_TabBarTabShiftHorizontal:
    case QStyle::PM_TabBarTabShiftVertical:
        // panelSize already counts the tab's padding, so any space here would be added to it. The
        // zero shifts keep the label of a selected tab in place.
        return 0;
    default:
        return std::nullopt;
    }
}

}  // namespace app::house
