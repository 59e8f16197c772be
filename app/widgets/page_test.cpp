/*
 * Drives real, shown pages through layout, wheel events and programmatic scrolls, and checks where
 * the column and the scroll bar end up. The tests built on TallPage share one scrollable page,
 * send it wheel events synchronously and read the target from the animation's end value, so they
 * need not wait in real time. Layout, in contrast, arrives through the event loop, so positions
 * and ranges are read only after waitUntil has seen them settle.
 */
#include "widgets/page.h"

#include "widgets/card.h"
#include "widgets/widget_test_support.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using app::Page;

namespace {

using app::test::named;

// A shown page 600 × 400 with 3000 pixels of content and a single step of 20.
struct TallPage : ::testing::Test {
    Page page;
    QScrollBar* bar = nullptr;

    // The bar has no range until the page has laid itself out, and a scroll asked for before that
    // would be clamped to nothing. A failed wait here keeps the test body from running.
    void SetUp() override
    {
        auto* filler = new QWidget;
        filler->setFixedHeight(3000);
        page.addWidget(filler);
        page.resize(600, 400);
        page.show();
        bar = page.verticalScrollBar();
        bar->setSingleStep(20);
        ASSERT_TRUE(app::test::waitUntil([&] { return bar->maximum() > 2000; }));
    }

    // A negative delta scrolls down; 120 is one notch. sendEvent returns after the page has
    // handled the event, so the animation can be inspected on the next line.
    void wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF at(100, 100);
        QWheelEvent event(at, page.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(page.viewport(), &event);
    }

    // Null until a first animated scroll has been started, which tests use to show that none was.
    QPropertyAnimation* animation() const { return page.findChild<QPropertyAnimation*>(); }

    // Jumping to the end time sets the final value and stops the animation at once. The ASSERT
    // leaves only this helper, not the calling test.
    void finishAnimation()
    {
        QPropertyAnimation* anim = animation();
        ASSERT_NE(anim, nullptr);
        anim->setCurrentTime(anim->duration());
    }
};

}  // namespace

TEST(Page, ContentGoesBeforeTheTrailingStretch)
{
    Page page;
    app::Card* card = page.addCard();
    auto* extra = new QWidget;
    page.addWidget(extra, 1);
    auto* column = qobject_cast<QVBoxLayout*>(named<QWidget>(page, "pageInner")->layout());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->count(), 3);
    EXPECT_EQ(column->itemAt(0)->widget(), card);
    EXPECT_EQ(column->itemAt(1)->widget(), extra);
    EXPECT_EQ(column->stretch(1), 1);
    EXPECT_NE(column->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(card->parentWidget(), named<QWidget>(page, "pageInner"));
}

// Content that grows past the page's height and shrinks again never changes the column's
// width: the bar's room is kept, and only the bar itself shows when there is something to scroll.
TEST(Page, ColumnKeepsItsWidthWhenTheBarComesAndGoes)
{
    Page page;
    auto* filler = new QWidget;
    filler->setFixedHeight(100);
    page.addWidget(filler);
    page.resize(600, 400);
    page.show();
    QScrollBar* bar = page.verticalScrollBar();
    ASSERT_TRUE(app::test::waitUntil([&] { return named<QWidget>(page, "pageInner")->width() > 0; }));
    // The width with no bar showing is the reference for all three heights below.
    const int width = named<QWidget>(page, "pageInner")->width();
    EXPECT_LT(width, 600 - 10);  // the room of the bar is there
    EXPECT_FALSE(bar->isVisible());

    for (int height : {3000, 100, 3000}) {
        SCOPED_TRACE(height);
        filler->setFixedHeight(height);
        const bool scrolls = height > 400;
        ASSERT_TRUE(app::test::waitUntil([&] { return (bar->maximum() > 0) == scrolls; }));
        EXPECT_EQ(bar->isVisible(), scrolls);
        // Delivers layout requests still queued, so that a column about to change its width would
        // have done so before the comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(named<QWidget>(page, "pageInner")->width(), width);
        EXPECT_EQ(page.viewport()->width(), width);
    }
}

TEST(Page, ColumnIsAtMost1080WideAndCentred)
{
    Page page;
    page.addCard()->addTitle("Titel");
    page.resize(1400, 500);
    page.show();
    ASSERT_TRUE(app::test::waitUntil([&] { return named<QWidget>(page, "pageInner")->width() == 1080; }));
    const int left = named<QWidget>(page, "pageInner")->x();
    // QRect::right() is x + width - 1, hence the extra 1. With a 1391-pixel viewport, left is 155
    // and right 156: an odd remainder can't be halved, so a difference of 1 is allowed.
    const int right = page.viewport()->width() - named<QWidget>(page, "pageInner")->geometry().right() - 1;
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(TallPage, OneNotchScrollsThreeStepsOver160ms)
{
    wheel(-120);
    ASSERT_NE(animation(), nullptr);
    EXPECT_EQ(animation()->duration(), 160);
    // Three single steps of 20 from a bar at 0.
    EXPECT_EQ(animation()->endValue().toInt(), 60);
    finishAnimation();
    EXPECT_EQ(bar->value(), 60);
}

TEST_F(TallPage, QuickNotchesAddUp)
{
    wheel(-120);
    wheel(-120);
    wheel(-120);
    // No event loop runs between the notches, so the bar has hardly moved; the sum of 180 comes
    // from adding 60 to the pending target each time.
    EXPECT_EQ(animation()->endValue().toInt(), 180);
    wheel(120);
    EXPECT_EQ(animation()->endValue().toInt(), 120);
}

TEST_F(TallPage, WheelStartsFromTheBarOnceAnAnimationHasEnded)
{
    wheel(-120);
    finishAnimation();
    bar->setValue(500);  // the user dragged the bar meanwhile
    wheel(-120);
    // 500 + 60; a target left over from the first notch would give 120 instead.
    EXPECT_EQ(animation()->endValue().toInt(), 560);
}

TEST_F(TallPage, WheelStopsAtTheEnds)
{
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(animation()->endValue().toInt(), bar->maximum());
    finishAnimation();
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    // Three notches up from 0 would lead to -180, so the end value must be clamped to 0.
    wheel(360);
    EXPECT_EQ(animation()->endValue().toInt(), 0);
}

TEST_F(TallPage, LessThanANotchScrollsOneStep)
{
    wheel(-40);
    // 40 is a third of a notch, and a third of its 60 pixels is 20, one single step.
    EXPECT_EQ(animation()->endValue().toInt(), 20);
}

TEST_F(TallPage, ModifiedWheelIsLeftToTheScrollArea)
{
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(animation(), nullptr);
}

TEST_F(TallPage, ScrollToWidgetWaitsForTheLayoutThenPutsItsTop12BelowTheView)
{
    bar->setValue(0);
    auto* spacer = new QWidget;
    spacer->setFixedHeight(900);
    page.addWidget(spacer);
    app::Card* card = page.addCard();
    card->addTitle("Resultat");
    // Content below the card lets the page scroll far enough for the card's top to get near the
    // view's top; at the very end of the column the range would stop it short.
    auto* tail = new QWidget;
    tail->setFixedHeight(1000);
    page.addWidget(tail);
    page.scrollToWidget(card);
    EXPECT_EQ(animation(), nullptr);  // not before the page has laid itself out

    ASSERT_TRUE(app::test::waitUntil([&] { return animation() != nullptr; }));
    EXPECT_EQ(animation()->duration(), 220);
    finishAnimation();
    EXPECT_EQ(card->mapTo(page.viewport(), QPoint()).y(), 12);
}

TEST_F(TallPage, ScrollToYIsClamped)
{
    page.scrollToY(100000);
    finishAnimation();
    EXPECT_EQ(bar->value(), bar->maximum());
    page.scrollToY(-50);
    finishAnimation();
    EXPECT_EQ(bar->value(), 0);
}

// An area brought into view from above the view: whole, with the 12-pixel gap under it where
// the view has room for it, with a smaller gap where it fits only without the full gaps, and from
// its top 12 below the view's where it is taller than the view.
TEST_F(TallPage, AnAreaBroughtIntoViewShowsWholeWhereItFits)
{
    const int room = page.viewport()->height();
    // Heights around each change of rule: room - 24 is the last with 12 free on both sides, room
    // the last that fits, room + 1 the first that is too tall.
    for (const int height : {40, room - 24, room - 23, room - 6, room - 1, room, room + 1, room + 300}) {
        SCOPED_TRACE(height);
        Page tall;
        auto* above = new QWidget;
        above->setFixedHeight(1500);
        tall.addWidget(above);
        auto* area = new QWidget;
        area->setFixedHeight(height);
        tall.addWidget(area);
        auto* below = new QWidget;
        below->setFixedHeight(1500);
        tall.addWidget(below);
        tall.resize(page.size());
        tall.show();
        ASSERT_TRUE(app::test::waitUntil([&] { return tall.verticalScrollBar()->maximum() > 2000; }));
        ASSERT_EQ(tall.viewport()->height(), room);

        tall.scrollIntoView(area);
        // The scroll starts only after layout, so the animation is missing at first; this one runs
        // out in real time.
        ASSERT_TRUE(app::test::waitUntil([&] {
            auto* anim = tall.findChild<QPropertyAnimation*>();
            return anim && anim->state() == QAbstractAnimation::Stopped;
        }));
        const int top = area->mapTo(tall.viewport(), QPoint()).y();
        if (height > room) {
            EXPECT_EQ(top, 12);
        } else {
            EXPECT_GE(top, 0);
            EXPECT_LE(top + height, room);
            // The free space is split in half, at most 12 below: height 40 leaves 12, room - 23
            // leaves 23 / 2 = 11, room - 6 leaves 3, and room - 1 and room leave 0.
            EXPECT_EQ(room - (top + height), std::min(12, (room - height) / 2));
        }
    }
}
