#include "figures/text_room.h"

#include "figures/fig_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace fl;

namespace {

TextBox boxOf(const std::string& element)
{
    TextBox box;
    EXPECT_TRUE(elementTextBox(element, box)) << element;
    return box;
}

bool overlap(const TextBox& a, const TextBox& b)
{
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

Fig canvas()
{
    Fig fig;
    fig.width = 400;
    fig.height = 300;
    return fig;
}

}  // namespace

TEST(TextRoom, BoxesFollowAnchorSizeAndVisibleLength)
{
    // 15 px text: baseline at y + 5.25; "A = 12" is 6 characters, markup not counted.
    const TextBox start = boxOf(figText(100, 50, "A = 12", "start", ""));
    EXPECT_DOUBLE_EQ(start.left, 100);
    EXPECT_NEAR(start.right - start.left, 6 * 0.52 * 15, 1e-9);
    EXPECT_LT(start.top, 50 - 7.5);
    EXPECT_GT(start.bottom, 50 + 5.25);
    const TextBox middle = boxOf(figText(100, 50, "I<tspan dy=\"4\" font-size=\"11\">R</tspan> = 12", "middle", ""));
    EXPECT_NEAR((middle.left + middle.right) / 2, 100, 1e-9);
    EXPECT_NEAR(middle.right - middle.left, 7 * 0.52 * 15, 1e-9);
    const TextBox end = boxOf(figText(100, 50, "x", "end", "mut"));  // muted text is 13.5 px
    EXPECT_DOUBLE_EQ(end.right, 100);
    EXPECT_NEAR(end.right - end.left, 0.52 * 13.5, 1e-9);
    TextBox none;
    EXPECT_FALSE(elementTextBox("<line x1=\"0\"/>", none));
}

TEST(TextRoom, TheFirstFreeSpotWinsElseTheLeastCovered)
{
    Fig fig = canvas();
    figAddText(fig, 200, 150, "h = 8,443", "middle", "");
    const TextBox taken = writtenTextBoxes(fig).at(0);

    // The preferred spot is taken: the text moves to the next spot that is free.
    figAddTextInRoom(fig, spotsAround({200, 150}, "middle", 9, 6), "A = 134,83", "");
    ASSERT_EQ(fig.elements.size(), 2u);
    const TextBox placed = boxOf(fig.elements.back());
    EXPECT_FALSE(overlap(placed, taken));
    EXPECT_NEAR((placed.left + placed.right) / 2, 200, 1e-9);  // moved up or down only
    EXPECT_LE(std::fabs(placed.top - taken.top), 30);

    // A free first spot is kept.
    figAddTextInRoom(fig, {{{60, 40}, "start"}, {{300, 40}, "start"}}, "V", "");
    EXPECT_NE(fig.elements.back().find("x=\"60\""), std::string::npos) << fig.elements.back();

    // Nothing free: the spot covering least of the others.
    Fig crowded = canvas();
    figAddText(crowded, 100, 100, "wide label here", "middle", "");
    figAddTextInRoom(crowded, {{{100, 100}, "middle"}, {{100, 112}, "middle"}}, "B = 1", "");
    EXPECT_NE(crowded.elements.back().find("x=\"100\" y=\"117.3\""), std::string::npos) << crowded.elements.back();
    figAddTextInRoom(crowded, {}, "never", "");
    EXPECT_EQ(crowded.elements.size(), 2u);
}
