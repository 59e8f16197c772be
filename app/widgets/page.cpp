#include "widgets/page.h"

#include "core/theme.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"

#include <QCoreApplication>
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
}  // namespace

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
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("pageInner"));
    inner->setMaximumWidth(1080);
    innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(22, 18, 22, 40);
    innerLayout->setSpacing(14);
    innerLayout->addStretch(1);
    setWidget(inner);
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
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(widget)] {
        // mapTo needs an ancestor; a widget gone or elsewhere is no place to scroll to.
        if (!target || !inner->isAncestorOf(target)) return;
        // Layout requests chain (column, then the scroll range) and may still be queued behind
        // this call; finish them so position and range are current.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        scrollToY(target->mapTo(inner, QPoint(0, 0)).y() - scrollTopGap);
    });
}

void Page::scrollIntoView(QWidget* widget)
{
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(widget)] {
        if (!target || !inner->isAncestorOf(target) || !target->isVisibleTo(inner)) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int top = target->mapTo(inner, QPoint(0, 0)).y();
        const int bottom = top + target->height();
        const int shown = verticalScrollBar()->value();
        const int room = viewport()->height();
        if (top >= shown && bottom <= shown + room) return;
        const int fromBottom = bottom + scrollTopGap - room;
        scrollToY(top < shown || fromBottom > top - scrollTopGap ? top - scrollTopGap : fromBottom);
    });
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
    // Rows rebuilt since the last step stand where the screen shows them, not at the chain's end.
    orderTabsAsShown(inner);
    return QScrollArea::focusNextPrevChild(next);
}

void Page::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() != Qt::NoModifier || delta == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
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
