#include "widgets/page.h"

#include "core/theme.h"
#include "widgets/card.h"
#include "widgets/focus_ring.h"
#include "widgets/page_utils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace app {

namespace {
constexpr int wheelMs = 160;
constexpr int scrollMs = 220;
constexpr int scrollTopGap = 12;

// Scrolls a scroll area inside the page just far enough that the part of its content is in its
// view (its top, when taller).
void scrollAreaTo(QScrollArea* area, const QRect& inContent)
{
    QScrollBar* bar = area->verticalScrollBar();
    const int room = area->viewport()->height();
    int top = bar->value();
    if (inContent.top() + inContent.height() > top + room) top = inContent.top() + inContent.height() - room;
    if (inContent.top() < top) top = inContent.top();
    bar->setValue(top);
}

}  // namespace

// The ring round the page's view while the page itself holds the keyboard focus: the first Tab
// into the page stops there, and so does a focus whose widget a rebuild hid.
class PageFocusRing : public QWidget {
public:
    explicit PageFocusRing(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintFocusRing(painter, rect(), 6);
    }
};

Page::Page(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    // Content laid out for the view fits it; in a window narrower than the page's least width
    // the page scrolls sideways rather than cutting.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar keeps its room whether or not there is anything to scroll, so the column keeps
    // its width when the content grows or shrinks past the window's height; with nothing to
    // scroll only the bar itself is hidden, its room stays.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = verticalScrollBar();
    bar->setVisible(bar->maximum() > bar->minimum());
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setVisible(max > min); });
    // The user moving the bar (a drag, a click on it, a key) takes over from a scroll under way,
    // and from following the focus.
    connect(bar, &QScrollBar::actionTriggered, this, [this] {
        followsFocus_ = false;
        revealWhole_ = nullptr;
        if (scrollAnimation_) scrollAnimation_->stop();
    });
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("pageInner"));
    inner->setMaximumWidth(1080);
    innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(22, 18, 22, 40);
    innerLayout->setSpacing(14);
    innerLayout->addStretch(1);
    setWidget(inner);
    focusRing_ = new PageFocusRing(this);
    focusRing_->setObjectName(QStringLiteral("focusRing"));  // by which tests find it
    watchInputDevice();
    connect(qApp, &QApplication::focusChanged, this, &Page::onFocusChanged);
}

Page::~Page()
{
    // Taking the widgets apart moves the focus: no slot of a page partly gone may hear of it.
    disconnect(qApp, nullptr, this, nullptr);
}

Card* Page::addCard()
{
    auto* card = new Card(inner);
    innerLayout->insertWidget(innerLayout->count() - 1, card);
    return card;
}

void Page::addWidget(QWidget* widget, int stretch)
{
    innerLayout->insertWidget(innerLayout->count() - 1, widget, stretch);
}

void Page::scrollToWidget(QWidget* widget)
{
    revealWhole_ = nullptr;
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(widget)] {
        // mapTo needs an ancestor; a widget gone or elsewhere is no place to scroll to.
        if (!target || !inner->isAncestorOf(target)) return;
        // Layout requests chain (the view, its box, the card, the column, then the scroll range),
        // each posted by the one before and sent a pass later: a sheet grown in a turn of its own
        // needed four passes before position and range were current. A pass with none is free.
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        scrollToY(keepingKeyboardFocus(target->mapTo(inner, QPoint(0, 0)).y() - scrollTopGap));
    });
}

void Page::scrollIntoView(QWidget* widget)
{
    scrollIntoView(widget, widget);
}

void Page::scrollIntoView(QWidget* whole, QWidget* keep)
{
    revealWhole_ = whole;
    revealKeep_ = keep;
    QTimer::singleShot(0, this, [this] { revealPending(); });
}

void Page::revealPending()
{
    QWidget* whole = revealWhole_;
    QWidget* keep = revealKeep_;
    if (!whole || !keep || !inner->isAncestorOf(whole) || !whole->isVisibleTo(inner)) return;
    if (!inner->isAncestorOf(keep) || !keep->isVisibleTo(inner)) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    revealArea(QRect(whole->mapTo(inner, QPoint(0, 0)), whole->size()),
               QRect(keep->mapTo(inner, QPoint(0, 0)), keep->size()));
}

void Page::revealFocus()
{
    followsFocus_ = true;
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isVisible() || !inner->isAncestorOf(focus)) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect area = focusArea(focus);
        if (!area.isEmpty()) revealArea(area, area);
    });
}

int Page::plannedTop() const
{
    if (scrollAnimation_ && scrollAnimation_->state() == QAbstractAnimation::Running)
        return scrollAnimation_->endValue().toInt();
    return verticalScrollBar()->value();
}

void Page::revealArea(const QRect& whole, const QRect& keep)
{
    const int shown = plannedTop();
    const int room = viewport()->height();
    const int top = whole.top();
    const int bottom = whole.top() + whole.height();
    if (top >= shown && bottom <= shown + room) return;
    const int fromBottom = bottom + scrollTopGap - room;
    int y = top < shown || fromBottom > top - scrollTopGap ? top - scrollTopGap : fromBottom;
    y = keepingArea(y, keep);
    y = keepingKeyboardFocus(y);
    if (y != shown) scrollToY(y);
}

int Page::keepingArea(int y, const QRect& keep) const
{
    const int room = viewport()->height();
    // An area that fits the view only without the full gaps around it gets smaller ones, so that
    // it is shown whole; one taller than the view shows its top below the gap.
    const int gap = keep.height() > room ? scrollTopGap : std::min(scrollTopGap, (room - keep.height()) / 2);
    const int keepBottom = keep.top() + keep.height();
    if (keepBottom + gap > y + room) y = keepBottom + gap - room;
    if (keep.top() - gap < y) y = keep.top() - gap;
    return y;
}

int Page::keepingKeyboardFocus(int y) const
{
    QWidget* focus = QApplication::focusWidget();
    if (!keyboardInUse() || !focus || !inner->isAncestorOf(focus) || !focus->isVisible()) return y;
    const QRect area = focusArea(focus);
    return area.isEmpty() ? y : keepingArea(y, area);
}

QRect Page::focusArea(QWidget* focus) const
{
    QRect area = focus->rect();
    if (const auto* place = dynamic_cast<const KeyboardPlace*>(focus))
        if (const QRect part = place->keyboardPlace(); !part.isEmpty()) area = part & focus->rect();
    // Out through each scroll area of the page that holds it, scrolled into that one's view first.
    QWidget* at = focus;
    for (QWidget* up = focus->parentWidget(); up && up != inner; up = up->parentWidget()) {
        // A cell's field in a table: the table scrolls to the cell.
        if (auto* items = qobject_cast<QAbstractItemView*>(up); items && items->viewport()->isAncestorOf(focus)) {
            const QModelIndex cell = items->indexAt(at->mapTo(items->viewport(), area.center()));
            if (cell.isValid()) items->scrollTo(cell);
            area = QRect(at->mapTo(items, area.topLeft()), area.size()).intersected(items->viewport()->geometry());
            at = items;
            continue;
        }
        auto* scroller = qobject_cast<QScrollArea*>(up);
        if (!scroller || !scroller->widget() || !scroller->widget()->isAncestorOf(focus)) continue;
        const QRect inContent(at->mapTo(scroller->widget(), area.topLeft()), area.size());
        scrollAreaTo(scroller, inContent);
        area = QRect(scroller->widget()->mapTo(scroller, inContent.topLeft()), area.size())
                   .intersected(scroller->viewport()->geometry());
        at = scroller;
    }
    if (area.isEmpty() || !inner->isAncestorOf(at)) return QRect();
    return QRect(at->mapTo(inner, area.topLeft()), area.size());
}

QPropertyAnimation* Page::scrollAnimation()
{
    if (!scrollAnimation_) {
        scrollAnimation_ = new QPropertyAnimation(verticalScrollBar(), "value", this);
        scrollAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(scrollAnimation_, &QPropertyAnimation::finished, this, [this] { wheelTarget_ = -1; });
    }
    return scrollAnimation_;
}

void Page::scrollToY(int y)
{
    QScrollBar* bar = verticalScrollBar();
    QPropertyAnimation* anim = scrollAnimation();
    anim->stop();
    anim->setDuration(scrollMs);
    anim->setStartValue(bar->value());
    anim->setEndValue(std::clamp(y, bar->minimum(), bar->maximum()));
    anim->start();
}

void Page::noteSettingsChanged(bool visible)
{
    if (visible)
        onSettingsChanged();
    else
        settingsPending_ = true;
}

void Page::noteThemeChanged(bool visible)
{
    if (visible)
        onThemeChanged();
    else
        themePending_ = true;
}

void Page::catchUp()
{
    // Cleared first: a hook may show the page again.
    const bool settings = settingsPending_, theme = themePending_;
    settingsPending_ = themePending_ = false;
    if (settings) onSettingsChanged();
    if (theme) onThemeChanged();
}

bool Page::focusNextPrevChild(bool next)
{
    // Qt hands the focus on this way from a widget hidden or disabled while it has it.
    if (QWidget* focus = QApplication::focusWidget(); focus && holdFocusOf(focus)) return true;
    // Rows rebuilt since the last step stand where the screen shows them, not at the chain's end.
    orderTabsAsShown(inner);
    return QScrollArea::focusNextPrevChild(next);
}

bool Page::holdFocusOf(QWidget* focus)
{
    if (!isVisible() || !inner->isAncestorOf(focus) || (focus->isVisible() && focus->isEnabled())) return false;
    holdFocus(focus);
    return true;
}

void Page::holdFocus(QWidget* leaving)
{
    if (!isVisible() || !inner->isAncestorOf(leaving)) return;
    QWidget* focus = leaving;
    if (held_) held_->removeEventFilter(this);
    held_ = focus;
    heldPlace_ = QRect(focus->mapTo(inner, QPoint(0, 0)), focus->size());
    heldKind_ = QString::fromLatin1(focus->metaObject()->className());
    focus->installEventFilter(this);
    setFocus(Qt::OtherFocusReason);
    // A row made anew (its old widgets deleted) gives the focus to the new widget in its place.
    QTimer::singleShot(0, this, [this] { focusWidgetInHeldPlace(); });
}

void Page::focusWidgetInHeldPlace()
{
    if (QApplication::focusWidget() != this || heldKind_.isEmpty()) return;
    if (held_ && held_->isVisible()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : inner->findChildren<QWidget*>()) {
        if (w == held_ || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (QString::fromLatin1(w->metaObject()->className()) != heldKind_) continue;
        if (QRect(w->mapTo(inner, QPoint(0, 0)), w->size()).topLeft() != heldPlace_.topLeft()) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

bool Page::eventFilter(QObject* watched, QEvent* event)
{
    // What the column lays out later (a sheet's slices, its figures) moves the focus on: it is
    // followed until the user scrolls.
    if (watched == inner && event->type() == QEvent::Resize && followsFocus_ && keyboardInUse()) revealFocus();
    // So does what was last brought into view (a verdict whose tip comes with its sheet's layout).
    if (watched == inner && event->type() == QEvent::Resize && revealWhole_)
        QTimer::singleShot(0, this, [this] { revealPending(); });
    if (held_ && watched == held_ && (event->type() == QEvent::Show || event->type() == QEvent::EnabledChange)) {
        QWidget* back = held_;
        if (QApplication::focusWidget() == this && back->isVisible() && back->isEnabled()) {
            held_ = nullptr;
            back->removeEventFilter(this);
            back->setFocus(Qt::OtherFocusReason);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void Page::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!now || (now != this && !inner->isAncestorOf(now))) followsFocus_ = false;
    // The focus gone on to another widget leads the view from now on; the page holding it for a
    // while, and giving it back, does not.
    if (now && now != this && old != this && now != revealKeep_) revealWhole_ = nullptr;
    if (now != this && held_) {
        held_->removeEventFilter(this);
        held_ = nullptr;
    }
    if (now != this) heldKind_.clear();
    if (!now) {
        // A focused widget deleted leaves the window without a focus, and the next Tab would
        // start from the window's first control: the page keeps it.
        if (old && (old == this || inner->isAncestorOf(old)))
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::focusWidget() && isVisible() && window()->isActiveWindow())
                    setFocus(Qt::OtherFocusReason);
            });
        return;
    }
    // The keyboard's place is followed: where Tab goes, and where the program puts the focus
    // after a key. A mouse user chooses what the page shows. A window made active again gives the
    // focus back where it was (from none or from another window), wherever the page was scrolled.
    if (keyboardInUse() && old && old->window() == now->window() && isVisible() && inner->isAncestorOf(now))
        revealFocus();
}

void Page::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // A click on the page's empty room gives it the focus too, as does a click that opens
    // another page: that focus is not ringed.
    const std::optional<bool> rings = ringsFocus(event->reason());
    if (!rings) return;
    focusRing_->setGeometry(viewport()->geometry());
    focusRing_->raise();
    focusRing_->setVisible(*rings);
}

void Page::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    // Kept for the window's return when only the window lost its activation.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) focusRing_->hide();
}

void Page::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    focusRing_->setGeometry(viewport()->geometry());
}

void Page::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() != Qt::NoModifier || delta == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    followsFocus_ = false;
    revealWhole_ = nullptr;
    QScrollBar* bar = verticalScrollBar();
    int step = delta / 120 * bar->singleStep() * 3;
    if (step == 0)  // a high-resolution wheel, less than one notch
        step = delta > 0 ? bar->singleStep() : -bar->singleStep();

    // Notches during a running animation add up instead of restarting from half-way.
    const int base = wheelTarget_ >= 0 ? wheelTarget_ : bar->value();
    wheelTarget_ = std::clamp(base - step, bar->minimum(), bar->maximum());

    QPropertyAnimation* anim = scrollAnimation();
    anim->stop();
    anim->setDuration(wheelMs);
    anim->setStartValue(bar->value());
    anim->setEndValue(wheelTarget_);
    anim->start();
    event->accept();
}

}  // namespace app
