#include "widgets/flow_layout.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using app::FlowLayout;

namespace {

// A widget of the given width laid out by a flow layout (spacing 6 and 6) holding buttons
// 30 pixels high of the given widths.
struct Row {
    QWidget host;
    FlowLayout* flow;
    std::vector<QPushButton*> buttons;

    Row(int width, std::initializer_list<int> itemWidths) : flow(new FlowLayout(&host, 6, 6))
    {
        for (int w : itemWidths) {
            auto* b = new QPushButton(&host);
            b->setFixedSize(w, 30);
            flow->addWidget(b);
            buttons.push_back(b);
        }
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
    }
};

}  // namespace

TEST(FlowLayout, WrapsItemsThatWouldEndPastTheEdge)
{
    struct Case {
        int width;
        std::initializer_list<int> items;
        std::vector<QPoint> at;
        int height;
    };
    const Case cases[] = {
        {300, {100, 100, 100}, {{0, 0}, {106, 0}, {0, 36}}, 66},
        {312, {100, 100, 100}, {{0, 0}, {106, 0}, {212, 0}}, 30},  // third ends exactly at the edge
        {311, {100, 100, 100}, {{0, 0}, {106, 0}, {0, 36}}, 66},
        {300, {400}, {{0, 0}}, 30},  // too wide: alone, overflowing
        {300, {100, 400, 100}, {{0, 0}, {0, 36}, {0, 72}}, 102},
        {300, {50, 50, 50, 50, 50, 50}, {{0, 0}, {56, 0}, {112, 0}, {168, 0}, {224, 0}, {0, 36}}, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << ", " << c.items.size() << " items");
        Row row(c.width, c.items);
        ASSERT_EQ(row.buttons.size(), c.at.size());
        for (size_t i = 0; i < c.at.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row.buttons[i]->pos(), c.at[i]);
            EXPECT_EQ(row.buttons[i]->size(), QSize(static_cast<int>(c.items.begin()[i]), 30));
        }
        EXPECT_EQ(row.flow->heightForWidth(c.width), c.height);
    }
}

TEST(FlowLayout, MarginsFrameTheRows)
{
    Row row(300, {100, 100, 100});
    row.flow->setContentsMargins(22, 8, 22, 4);
    row.flow->setGeometry(QRect(0, 0, 300, 200));
    EXPECT_EQ(row.buttons[0]->pos(), QPoint(22, 8));
    EXPECT_EQ(row.buttons[1]->pos(), QPoint(128, 8));
    EXPECT_EQ(row.buttons[2]->pos(), QPoint(22, 44));  // 234 + 100 > 278
    EXPECT_EQ(row.flow->heightForWidth(300), 8 + 66 + 4);
    EXPECT_EQ(row.flow->minimumSize(), QSize(100 + 44, 30 + 12));
}

// Centred, each row stands in the middle of the width it leaves free, the last row too.
TEST(FlowLayout, CentredRowsStandInTheMiddle)
{
    struct Case {
        int width;
        std::initializer_list<int> items;
        std::vector<QPoint> at;
    };
    const Case cases[] = {
        {300, {100, 100}, {{47, 0}, {153, 0}}},                  // (300 - 206) / 2
        {300, {100, 100, 100}, {{47, 0}, {153, 0}, {100, 36}}},  // the third alone on its row
        {312, {100, 100, 100}, {{0, 0}, {106, 0}, {212, 0}}},    // the row fills the width
        {300, {400}, {{0, 0}}},                                  // too wide: from the left edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << ", " << c.items.size() << " items");
        Row row(c.width, c.items);
        row.flow->setRowAlignment(Qt::AlignCenter);
        row.flow->setGeometry(QRect(0, 0, c.width, row.flow->heightForWidth(c.width)));
        for (size_t i = 0; i < c.at.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row.buttons[i]->pos(), c.at[i]);
        }
    }
}

TEST(FlowLayout, EmptyLayoutNeedsNoHeight)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, 6, 6);
    EXPECT_EQ(flow->heightForWidth(300), 0);
    EXPECT_EQ(flow->count(), 0);
}

TEST(FlowLayout, OutOfRangeIndexesGiveNullAndTakeAtHandsTheItemOver)
{
    Row row(300, {100, 80});
    FlowLayout* flow = row.flow;
    EXPECT_EQ(flow->itemAt(-1), nullptr);
    EXPECT_EQ(flow->itemAt(flow->count()), nullptr);
    EXPECT_EQ(flow->takeAt(-1), nullptr);
    EXPECT_EQ(flow->takeAt(2), nullptr);

    std::unique_ptr<QLayoutItem> taken(flow->takeAt(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->widget(), row.buttons[0]);
    EXPECT_EQ(flow->count(), 1);
    EXPECT_EQ(flow->itemAt(0)->widget(), row.buttons[1]);
}

TEST(FlowLayout, HostGrowsToTheWrappedHeight)
{
    QWidget outer;
    auto* host = new QWidget(&outer);
    auto* flow = new FlowLayout(host, 6, 6);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(host);
        b->setFixedSize(100, 30);
        flow->addWidget(b);
    }
    EXPECT_EQ(host->heightForWidth(300), 66);
    EXPECT_EQ(host->heightForWidth(400), 30);
}

// A text that wraps, wider than the row, takes the row's width at the height its lines need
// there; the button after it goes on the next row.
TEST(FlowLayout, AWrappingTextWiderThanTheRowTakesItsWidth)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, 6, 6);
    auto* text = new QLabel(QStringLiteral("Klik på en komponent i tegningen for at vælge den, og byg videre"), &host);
    text->setWordWrap(true);
    auto* button = new QPushButton(&host);
    button->setFixedSize(100, 30);
    flow->addWidget(text);
    flow->addWidget(button);
    const int width = text->fontMetrics().horizontalAdvance(text->text()) / 2;
    ASSERT_GT(text->sizeHint().width(), width);
    flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
    EXPECT_EQ(text->geometry(), QRect(0, 0, width, text->heightForWidth(width)));
    EXPECT_GT(text->height(), text->fontMetrics().height());  // more than one line
    EXPECT_EQ(button->pos(), QPoint(0, text->height() + 6));
    EXPECT_EQ(flow->heightForWidth(width), text->height() + 6 + 30);
}
