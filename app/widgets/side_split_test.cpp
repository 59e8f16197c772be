#include "widgets/side_split.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using app::SideSplit;

namespace {

struct Split : ::testing::Test {
    SideSplit split{nullptr, 700};
    QWidget* main = new QWidget;
    QWidget* side = new QWidget;

    void SetUp() override
    {
        main->setMinimumSize(200, 300);
        side->setFixedSize(340, 200);
    }

    void resizeTo(int width)
    {
        split.resize(width, 700);
        split.layout()->activate();
    }
};

}  // namespace

TEST_F(Split, ZeroWidthWhenPanesAreSetStartsSideBySide)
{
    split.resize(0, 0);
    split.setPanes(main, side);
    EXPECT_FALSE(split.isStacked());
}

TEST_F(Split, PanesSetOnANarrowWidgetStack)
{
    split.resize(500, 700);
    split.setPanes(main, side);
    EXPECT_TRUE(split.isStacked());
}

TEST_F(Split, StacksBelowTheBreakWidthAndComesBackAtIt)
{
    split.resize(0, 0);
    split.setPanes(main, side);
    split.show();

    resizeTo(699);
    EXPECT_TRUE(split.isStacked());
    EXPECT_GE(side->y(), main->geometry().bottom());
    EXPECT_EQ(side->x(), 0);  // stacked: left-aligned under the main pane

    resizeTo(700);
    EXPECT_FALSE(split.isStacked());
    EXPECT_EQ(side->y(), 0);  // beside: top-aligned
    EXPECT_EQ(side->x(), main->geometry().right() + 1 + 14);
    EXPECT_EQ(side->geometry().right(), 699);
    EXPECT_EQ(main->width(), 700 - 14 - 340);  // the main pane takes the rest
}

TEST_F(Split, SettingTheSameStateAgainChangesNothing)
{
    split.setPanes(main, side);
    auto* box = qobject_cast<QBoxLayout*>(split.layout());
    ASSERT_NE(box, nullptr);
    split.setStacked(true);
    split.setStacked(true);
    EXPECT_TRUE(split.isStacked());
    EXPECT_EQ(box->direction(), QBoxLayout::TopToBottom);
    split.setStacked(false);
    EXPECT_EQ(box->direction(), QBoxLayout::LeftToRight);
}

TEST(SideSplit, WithoutPanesItNeverStacks)
{
    SideSplit split(nullptr, 700);
    split.setStacked(true);
    EXPECT_FALSE(split.isStacked());
    split.resize(300, 300);
    split.show();
    EXPECT_FALSE(split.isStacked());
}

TEST_F(Split, StackedSidePaneGetsTheHeightItsWrappedTextNeeds)
{
    // A fixed-width side pane whose label wraps: stacked under a wide main pane it must still be
    // as tall as its text at its own width, not at the width of the whole split.
    auto* column = new QVBoxLayout(side);
    auto* text = new QLabel(QString("Sæt et tal fra opgaven ind. ").repeated(8), side);
    text->setWordWrap(true);
    column->addWidget(text);
    side->setMinimumSize(0, 0);
    side->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    side->setFixedWidth(340);
    split.setPanes(main, side);
    split.show();
    resizeTo(690);
    ASSERT_TRUE(split.isStacked());
    EXPECT_EQ(side->width(), 340);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(side->y(), main->geometry().bottom());
}

TEST_F(Split, PanesThatDoNotFitBesideEachOtherStackAboveTheBreakWidth)
{
    // Large text: the main pane needs 400 px, so side by side takes 400 + 14 + 340 = 754.
    struct Row {
        int width;
        bool stacked;
    };
    const Row rows[] = {{753, true}, {720, true}, {700, true}, {754, false}, {900, false}};
    main->setMinimumSize(400, 300);
    split.setPanes(main, side);
    split.show();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        resizeTo(r.width);
        EXPECT_EQ(split.isStacked(), r.stacked);
        EXPECT_LE(main->geometry().right(), r.width - 1);
        EXPECT_LE(side->geometry().right(), r.width - 1);
    }
    // Never asks for more than the stacked panes need, so a page never grows past its view.
    EXPECT_EQ(split.minimumSizeHint().width(), 400);
}

TEST(SideSplit, APaneGrowingWithoutAResizeStacksTheSplit)
{
    // In a page column of a set width, as the practice pages hold it.
    QWidget column;
    column.setFixedWidth(760);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new SideSplit(&column, 700);
    layout->addWidget(split);
    auto* main = new QWidget;
    main->setMinimumSize(200, 300);
    auto* side = new QWidget;
    side->setFixedSize(340, 200);
    split->setPanes(main, side);
    column.show();
    layout->activate();
    ASSERT_FALSE(split->isStacked());
    main->setMinimumWidth(500);  // as a larger text size does to the task
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(split->isStacked());
    EXPECT_EQ(split->width(), 760);
    EXPECT_LE(main->geometry().right(), 759);
    main->setMinimumWidth(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(split->isStacked());
}
