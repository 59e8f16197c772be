#include "widgets/fade_in.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace app {

void fadeIn(QWidget* w)
{
    if (!w) return;
    auto* effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(0.15);
    w->setGraphicsEffect(effect);

    auto* anim = new QPropertyAnimation(effect, "opacity", w);
    anim->setDuration(350);
    anim->setStartValue(0.15);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(anim, &QPropertyAnimation::finished, w, [w, fx = QPointer<QGraphicsOpacityEffect>(effect)] {
        // Only our own effect: a later fadeIn may have put a fresh one in place.
        if (fx && w->graphicsEffect() == fx) w->setGraphicsEffect(nullptr);  // deletes it
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace app
