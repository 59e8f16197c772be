/*
 * Checks the exact SVG text and label positions of arrows, angle arcs and angle labels. Figures
 * come from pixelFig, and px lets a test name points by pixel position, so expected numbers read
 * as plain pixels with y growing downwards. A drawing call appends its shape first and its label
 * after it, which is why the tests can pick elements by index and detect a left-out label by the
 * count. Stroke colours and widths stand in the expected strings, so changing a style class breaks
 * these tests too.
 */
#include "figures/angles_arrows.h"

#include "core/math_constants.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"

#include <cmath>

using namespace fl;
using namespace figtest;

TEST_F(FigureTest, ArrowShaftStopsInsideTheHead)
{
    // The shaft ends 0.7 head lengths before the tip: 100 − 0.7 · 10 = 93, while the head's base
    // lies at 90. The 3 px overlap leaves no gap between the two, and the thick line end stays
    // behind the point.
    EXPECT_EQ(figArrow(0, 0, 100, 0, "res", 10, 4),
              "<line fill=\"none\" stroke=\"#2457d6\" stroke-width=\"3.5\" x1=\"0\" y1=\"0\" x2=\"93\" y2=\"0\"/>"
              "<polygon fill=\"#2457d6\" stroke=\"none\" points=\"100,0 90,4 90,-4\"/>");
    EXPECT_EQ(figArrow(50, 50, 50, 50, "res", 10, 4), "");
    // Pointing down: the head's corners lie left and right of the shaft.
    EXPECT_EQ(figArrow(10, 0, 10, 50, "c2", 10, 5),
              "<line fill=\"none\" stroke=\"#d9480f\" stroke-width=\"2.5\" x1=\"10\" y1=\"0\" x2=\"10\" y2=\"43\"/>"
              "<polygon fill=\"#d9480f\" stroke=\"none\" points=\"10,50 5,40 15,40\"/>");
}

// The head is 0.4 of the arrow's length, capped at 13 px, and its half width is 0.45 of the head.
// Length 20 gives 8; length 100 would give 40 and gets 13.
TEST_F(FigureTest, DataArrowHeadFollowsItsLength)
{
    struct Case {
        double length;
        bool drawn;
        double head;
    };
    // 1.5 and 2 lie on either side of the drawing limit: exactly 2 px is still drawn, with a head
    // of 0.4 · 2 = 0.8.
    const Case cases[] = {{1.5, false, 0}, {2, true, 0.8}, {20, true, 8}, {100, true, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Fig fig = pixelFig();
        figDataArrow(fig, px(100, 300), px(100 + c.length, 300), "c1");
        // Shaft and head count as one element, because figArrow returns both in a single string.
        ASSERT_EQ(fig.elements.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(fig.elements[0], figArrow(100, 300, 100 + c.length, 300, "c1", c.head, 0.45 * c.head));
        }
    }
}

TEST_F(FigureTest, CurrentArrowLabelAboveAHorizontalArrowElseBeside)
{
    PixFig h;
    // Ends that differ by half a pixel in y still count as horizontal. The label is centred at x =
    // 130 and stands 13 px above the start's y of 50.
    pixCurrentArrow(h, 100, 50, 160, 50.5, "I", "hl");
    ASSERT_EQ(h.elements.size(), 2u);
    EXPECT_EQ(h.elements[0], figArrow(100, 50, 160, 50.5, "cur", 9, 4.5));
    EXPECT_EQ(h.elements[1], figText(130, 37, "I", "middle", "hl"));

    PixFig v;
    pixCurrentArrow(v, 100, 50, 100, 120, "I", "");
    ASSERT_EQ(v.elements.size(), 2u);
    // Beside a vertical arrow the label starts 10 px to the right, at half height: (50 + 120) / 2
    // = 85.
    EXPECT_EQ(v.elements[1], figText(110, 85, "I", "start", ""));

    PixFig bare;
    pixCurrentArrow(bare, 100, 50, 100, 120, "", "");
    EXPECT_EQ(bare.elements.size(), 1u);
}

// In the path data the two flags after the rotation are large-arc and sweep. Sweep stays 0 here,
// since counter-clockwise on screen is the negative direction in SVG, and large-arc turns 1 once
// the span exceeds 180°.
TEST_F(FigureTest, AngleSweepFlagAndLabelAtTheMiddleOfTheDrawnArc)
{
    struct Case {
        double from, to;
        const char* d;
        const char* anchor;
        double x, y;
    };
    // Labels stand at radius 36 + 16 = 52, and those anchored at a side move 4 px back towards the
    // centre. For 0 to 90 the middle is 45°: x = 300 + 36.77 − 4 = 332.77, y = 300 − 36.77 =
    // 263.23. A centred label gets no such shift, so 80 to 100 gives y = 248.
    const Case cases[] = {
        {0, 90, "M336 300 A36 36 0 0 0 300 264", "start", 332.77, 263.23},
        {0, 270, "M336 300 A36 36 0 1 0 300 336", "end", 267.23, 263.23},
        {80, 100, "M306.3 264.5 A36 36 0 0 0 293.7 264.5", "middle", 300, 248},
        // Crossing 0°: the arc drawn spans 20° around 0°, so its label stands at 0°, not at 180°.
        {350, 10, "M335.5 306.3 A36 36 0 0 0 335.5 293.7", "start", 348, 300},
        {-30, 30, "M331.2 318 A36 36 0 0 0 331.2 282", "start", 348, 300},
        // Counter-clockwise from 30° to −30° is the long way round, through 180°.
        {30, -30, "M331.2 282 A36 36 0 1 0 331.2 318", "end", 252, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Fig fig = pixelFig();
        figAngleSweep(fig, px(300, 300), c.from, c.to, "φ", "angt", 36);
        ASSERT_EQ(fig.elements.size(), 2u);
        EXPECT_EQ(fig.elements[0],
                  std::string("<path fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" d=\"") + c.d + "\"/>");
        EXPECT_EQ(fig.elements[1], figText(c.x, c.y, "φ", c.anchor, "angt"));
    }
    Fig bare = pixelFig();
    figAngleSweep(bare, px(300, 300), 0, 90, "", "angt", 36);
    EXPECT_EQ(bare.elements.size(), 1u);
}

TEST_F(FigureTest, AngleArcRadiusFollowsTheShorterRay)
{
    struct Case {
        double rayA, rayB;
        const char* r;
    };
    // 0.42 · 50 = 21 lies within the limits, 0.42 · 200 = 84 is cut to 26 and 0.42 · 20 = 8.4 is
    // raised to 12. Rays of length zero must still give an arc of the minimum radius.
    const Case cases[] = {{100, 50, "21"}, {200, 200, "26"}, {20, 20, "12"}, {0, 0, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rayB);
        Fig fig = pixelFig();
        figAngleArc(fig, px(300, 300), px(300 + c.rayA, 300), px(300, 300 - c.rayB), "", "angt", 26);
        ASSERT_EQ(fig.elements.size(), 1u);
        // The search text ends before the sweep flag, as only the radius and the small-arc flag
        // matter here.
        EXPECT_NE(fig.elements[0].find(std::string(" A") + c.r + " " + c.r + " 0 0 "), std::string::npos)
            << fig.elements[0];
    }
}

TEST_F(FigureTest, AngleArcLabelInsideOrBehindTheVertex)
{
    // Rays of 100 px, cap 26, six characters. At 10° the label would need ≈307 px: behind the
    // vertex at r + 14 = 40 px. At 90° it needs ≈48.1 px and sits inside.
    const double t = 10 * fl::pi / 180;
    Fig narrow = pixelFig();
    figAngleArc(narrow, px(300, 300), px(400, 300), px(300 + 100 * std::cos(t), 300 - 100 * std::sin(t)), "abcdef",
                "angt", 26);
    ASSERT_EQ(narrow.elements.size(), 2u);
    EXPECT_EQ(narrow.elements[0],
              "<path fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" d=\"M326 300 A26 26 0 0 0 325.6 295.5\"/>");
    // The bisector is at 5°, so the opposite direction gives x = 300 − 40 · cos 5° = 260.15 and y
    // = 300 + 40 · sin 5° = 303.49.
    EXPECT_EQ(narrow.elements[1], figText(260.15, 303.49, "abcdef", "middle", "angt"));

    Fig right = pixelFig();
    figAngleArc(right, px(300, 300), px(400, 300), px(300, 200), "abcdef", "angt", 26);
    ASSERT_EQ(right.elements.size(), 2u);
    EXPECT_EQ(right.elements[0],
              "<path fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" d=\"M326 300 A26 26 0 0 0 300 274\"/>");
    EXPECT_EQ(right.elements[1], figText(334.04, 265.96, "abcdef", "middle", "angt"));

    // Turning the other way sets the sweep flag.
    Fig clockwise = pixelFig();
    // The path starts on the first ray given, so swapping the rays swaps its end points but still
    // marks the same quarter.
    figAngleArc(clockwise, px(300, 300), px(300, 200), px(400, 300), "", "angt", 26);
    EXPECT_EQ(clockwise.elements[0],
              "<path fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" d=\"M300 274 A26 26 0 0 1 326 300\"/>");
}

TEST_F(FigureTest, AngleLabelUsesTheDisplayNumberFormat)
{
    // The name becomes its Greek symbol, and the number is rounded and written with a decimal
    // comma.
    EXPECT_EQ(angleLabel("phi", 36.8699), "φ = 36,87°");
}
