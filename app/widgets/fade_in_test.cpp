/*
 * Checks the fade without waiting in real time: a test finds the running animation among the
 * widget's children, jumps it to its end and looks at which effect the widget still has.
 */
#include "widgets/fade_in.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QPropertyAnimation* runningFade(QWidget& w)
{
    // A finished animation stays a child until its deferred deletion runs, so the state is checked
    // too.
    for (auto* anim : w.findChildren<QPropertyAnimation*>())
        if (anim->state() == QAbstractAnimation::Running) return anim;
    return nullptr;
}

}  // namespace

TEST(FadeIn, StartsFaintAndLeavesNoEffectBehind)
{
    QWidget w;
    w.show();
    app::fadeIn(&w);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.15);

    QPointer<QPropertyAnimation> anim = runningFade(w);
    ASSERT_FALSE(anim.isNull());
    EXPECT_EQ(anim->duration(), 350);
    EXPECT_EQ(anim->easingCurve().type(), QEasingCurve::OutCubic);
    EXPECT_DOUBLE_EQ(anim->endValue().toDouble(), 1.0);

    // Reaching the full 350 ms emits finished within this call, which removes the effect.
    anim->setCurrentTime(350);
    EXPECT_EQ(w.graphicsEffect(), nullptr);
    // No event loop runs here, so the animation's deleteLater has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(anim.isNull());
}

TEST(FadeIn, ASecondFadeTakesOverFromTheFirst)
{
    QWidget w;
    w.show();
    app::fadeIn(&w);
    app::fadeIn(&w);
    // Setting the second effect deleted the first, so the running animation must target this one.
    QGraphicsEffect* second = w.graphicsEffect();
    QPropertyAnimation* anim = runningFade(w);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->targetObject(), second);
    anim->setCurrentTime(350);
    EXPECT_EQ(w.graphicsEffect(), nullptr);
}

TEST(FadeIn, NullWidgetIsIgnored)
{
    app::fadeIn(nullptr);
}
