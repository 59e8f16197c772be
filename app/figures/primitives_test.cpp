#include "figures/primitives.h"

#include "figures/fig_style.h"
#include "figures/figure_test_support.h"

using namespace fl;
using namespace figtest;

TEST_F(FigureTest, LinePolygonAndWireElements)
{
    Fig fig = pixelFig();
    figLine(fig, px(10, 20.25), px(30, 40), "thin");
    figPolygon(fig, {px(1, 2), px(3, 4.5)}, "shape");
    figPolygon(fig, {}, "");
    ASSERT_EQ(fig.elements.size(), 3u);
    EXPECT_EQ(
        fig.elements[0],
        "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.3\" x1=\"10\" y1=\"20.3\" x2=\"30\" y2=\"40\"/>");
    EXPECT_EQ(fig.elements[1],
              "<polygon fill=\"#e7edfc\" stroke=\"#1b1f24\" stroke-width=\"2\" stroke-linejoin=\"round\" "
              "points=\"1,2 3,4.5\"/>");
    EXPECT_EQ(fig.elements[2], "<polygon points=\"\"/>");

    PixFig pix;
    figPolyline(pix, {{120, 40}, {450, 40.04}});
    ASSERT_EQ(pix.elements.size(), 1u);
    EXPECT_EQ(pix.elements[0],
              "<polyline fill=\"none\" stroke=\"#1b1f24\" stroke-width=\"2\" stroke-linejoin=\"round\" "
              "points=\"120,40 450,40\"/>");
}

TEST_F(FigureTest, RightAngleMarkIsAnElevenPixelCornerInsideTheAngle)
{
    Fig fig = pixelFig();
    figPath(fig, px(100, 100), px(200, 100), px(100, 0));
    figPath(fig, px(100, 100), px(100, 100), px(100, 100));  // zero rays count as length 1
    EXPECT_EQ(fig.elements[0],
              "<path fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.3\" d=\"M111 100 L111 89 L100 89\"/>");
    EXPECT_EQ(fig.elements[1],
              "<path fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.3\" d=\"M100 100 L100 100 L100 100\"/>");
}

TEST_F(FigureTest, ArcFlagsAndKinds)
{
    struct Case {
        double from, to;
        const char* kind;
        const char* d;
    };
    const Case cases[] = {
        {0, 90, "", "M350 300 A50 50 0 0 0 300 250"},
        {0, 180, "open", "M350 300 A50 50 0 0 0 250 300"},
        {0, 270, "", "M350 300 A50 50 0 1 0 300 350"},
        {0, 90, "sector", "M300 300 L350 300 A50 50 0 0 0 300 250 Z"},
        {0, 90, "segment", "M350 300 A50 50 0 0 0 300 250 Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to) + c.kind);
        Fig fig = pixelFig();
        fig.scale = 2;  // the radius is in data units: 25 gives 50 px; (150, 150) lands on (300, 300)
        figArc(fig, {150, 150}, 25, c.from, c.to, c.kind, "ang");
        EXPECT_EQ(fig.elements[0],
                  std::string("<path fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" d=\"") + c.d + "\"/>");
    }
}

TEST_F(FigureTest, CirclesAndDots)
{
    Fig fig = pixelFig();
    fig.scale = 2;
    figCircle(fig, {0, 0}, 1.5, "ln");
    figNode(fig, {10, 0});
    EXPECT_EQ(fig.elements[0],
              "<circle fill=\"none\" stroke=\"#1b1f24\" stroke-width=\"2\" cx=\"0\" cy=\"600\" r=\"3\"/>");
    EXPECT_EQ(fig.elements[1], "<circle fill=\"#1b1f24\" cx=\"20\" cy=\"600\" r=\"3\"/>");
    PixFig pix;
    pixNode(pix, 210, 40);
    EXPECT_EQ(pix.elements[0], "<circle fill=\"#1b1f24\" cx=\"210\" cy=\"40\" r=\"3.2\"/>");
}

TEST_F(FigureTest, SideLabelSitsAwayFromTheReference)
{
    struct Case {
        Pt a, b, ref;
        double offset;
        double x, y;
        const char* anchor;
    };
    const Case cases[] = {
        {px(100, 300), px(200, 300), px(150, 350), 0, 150, 285, "middle"},  // horizontal, ref below: above at 15
        {px(100, 300), px(200, 300), px(150, 250), 0, 150, 315, "middle"},  // ref above: below
        {px(100, 200), px(100, 300), px(50, 250), 0, 110, 250, "start"},    // vertical, ref left: right at 10
        {px(100, 200), px(100, 300), px(150, 250), 0, 90, 250, "end"},
        {px(100, 200), px(100, 300), px(50, 250), 7, 107, 250, "start"},   // explicit distance
        {px(100, 100), px(100, 100), px(50, 100), 0, 100, 100, "middle"},  // zero length: on the point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        Fig fig = pixelFig();
        figSideLabel(fig, c.a, c.b, "a", c.ref, "mut", c.offset);
        ASSERT_EQ(fig.elements.size(), 1u);
        EXPECT_EQ(fig.elements[0], figText(c.x, c.y, "a", c.anchor, "mut"));
    }
}

TEST_F(FigureTest, TextAtAndVertexLabel)
{
    Fig fig = pixelFig();
    figTextAt(fig, px(100, 100), "t", 6, -13, "end", "tick tbig");
    figVertexLabel(fig, px(100, 100), px(100, 200), "A", "vname");
    figVertexLabel(fig, px(100, 100), px(100, 100), "B", "vname");  // no direction: on the vertex
    EXPECT_EQ(fig.elements[0], figText(106, 87, "t", "end", "tick tbig"));
    EXPECT_EQ(fig.elements[1], figText(100, 84, "A", "middle", "vname"));
    EXPECT_EQ(fig.elements[2], figText(100, 100, "B", "middle", "vname"));
}

TEST_F(FigureTest, PlatesAndGroupBox)
{
    PixFig left, right;
    figPlates(left, 120, 108, "U", "", "left");
    figPlates(right, 120, 108, "U", "hl", "right");
    figPlates(right, 120, 108, "", "", "right");
    ASSERT_EQ(left.elements.size(), 4u);
    EXPECT_EQ(left.elements[0], "<rect fill=\"#ffffff\" x=\"102\" y=\"102\" width=\"36\" height=\"12\"/>");
    EXPECT_EQ(left.elements[1],
              "<line stroke=\"#1b1f24\" stroke-width=\"2.5\" x1=\"104\" y1=\"103\" x2=\"136\" y2=\"103\"/>");
    EXPECT_EQ(left.elements[2],
              "<line stroke=\"#1b1f24\" stroke-width=\"5\" x1=\"112\" y1=\"113\" x2=\"128\" y2=\"113\"/>");
    EXPECT_EQ(left.elements[3], figText(96, 108, "U", "end", ""));
    ASSERT_EQ(right.elements.size(), 7u);  // an empty label adds no text
    EXPECT_EQ(right.elements[3], figText(144, 108, "U", "start", "hl"));

    PixFig box;
    pixBox(box, 10, 20, 100.04, 50, "Gruppe");
    pixBox(box, 10, 20, 30, 40, "");
    ASSERT_EQ(box.elements.size(), 3u);
    EXPECT_EQ(box.elements[0],
              "<rect fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\" "
              "x=\"10\" y=\"20\" width=\"100\" height=\"50\" rx=\"8\"/>");
    EXPECT_EQ(box.elements[1], figText(18, 32, "Gruppe", "start", "mut"));
}

TEST_F(FigureTest, MeterLabelsStackRightOrAbove)
{
    PixFig right;
    figMeter(right, 100, 100, "A", {{"a", ""}, {"b", "mut"}, {"c", "hl"}}, "right");
    ASSERT_EQ(right.elements.size(), 5u);
    EXPECT_EQ(right.elements[0],
              "<circle fill=\"#ffffff\" stroke=\"#1b1f24\" stroke-width=\"2\" cx=\"100\" cy=\"100\" r=\"16\"/>");
    EXPECT_EQ(right.elements[1], figText(100, 100, "A", "middle", "sym"));
    EXPECT_EQ(right.elements[2], figText(124, 82, "a", "start", ""));
    EXPECT_EQ(right.elements[3], figText(124, 100, "b", "start", "mut"));
    EXPECT_EQ(right.elements[4], figText(124, 118, "c", "start", "hl"));

    PixFig above;
    figMeter(above, 100, 100, "V", {{"a", ""}, {"b", ""}}, "top");
    ASSERT_EQ(above.elements.size(), 4u);
    EXPECT_EQ(above.elements[2], figText(100, 54, "a", "middle", ""));  // the last label nearest the circle
    EXPECT_EQ(above.elements[3], figText(100, 72, "b", "middle", ""));
}

TEST_F(FigureTest, ComponentBoxAndItsLabels)
{
    const std::string plain = "fill=\"#ffffff\" stroke=\"#1b1f24\" stroke-width=\"2\"";
    const std::string lit = "fill=\"#ffffff\" stroke=\"#2457d6\" stroke-width=\"3\"";
    const std::string upright = " x=\"92\" y=\"77\" width=\"16\" height=\"46\" rx=\"2\"/>";
    const std::string lying = " x=\"183\" y=\"47\" width=\"46\" height=\"16\" rx=\"2\"/>";
    struct Case {
        double x, y;
        bool vertical;
        const char* value;
        const char* nameCls;
        std::string rect;
        Pt name, val;
        const char* anchor;
    };
    const Case cases[] = {
        // No value: the name on the centre line.
        {100, 100, true, "", "mut", "<rect " + plain + upright, {115, 100}, {}, "start"},
        {100, 100, true, "10 Ω", "hl", "<rect " + lit + upright, {115, 91}, {115, 110}, "start"},
        // Only a name class of exactly "hl" highlights the box.
        {206, 55, false, "5 V", "hl mut", "<rect " + plain + lying, {206, 34}, {206, 76}, "middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameCls);
        PixFig fig;
        figResistor(fig, c.x, c.y, c.vertical, "R1", c.value, c.nameCls, "mut");
        const bool hasValue = *c.value != 0;
        ASSERT_EQ(fig.elements.size(), hasValue ? 3u : 2u);
        EXPECT_EQ(fig.elements[0], c.rect);
        EXPECT_EQ(fig.elements[1], figText(c.name.x, c.name.y, "R1", c.anchor, c.nameCls));
        if (hasValue) {
            EXPECT_EQ(fig.elements[2], figText(c.val.x, c.val.y, c.value, c.anchor, "mut"));
        }
    }
}
