#include "figures/vector_diagram.h"

#include "core/math_constants.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/drawer_helpers.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/primitives.h"
#include "figures/svg_reading_test_support.h"
#include "figures/vector_diagram_test_support.h"

#include <cmath>
#include <limits>

using namespace fl;
using namespace figtest;

namespace {

// The text class colours of the vector labels and arrows, by colour class.
const std::string vectorColour[] = {TEAL, ORANGE, VIOLET, GREEN};

}  // namespace

TEST_F(FigureTest, LayoutChainsTheVectorsAndPadsTheViewAroundTheOrigin)
{
    VectorFig options;
    const VectorLayout l = vectorLayout({{3, 4}, {1, -6}}, options);
    ASSERT_EQ(l.chain.size(), 3u);
    EXPECT_DOUBLE_EQ(l.chain[1].x, 3);
    EXPECT_DOUBLE_EQ(l.chain[2].y, -2);
    EXPECT_DOUBLE_EQ(l.sum.x, 4);
    // Points span x 0..4 and y -2..4: span 6, margin 0.72 on every side.
    EXPECT_DOUBLE_EQ(l.minX, -0.72);
    EXPECT_DOUBLE_EQ(l.maxX, 4.72);
    EXPECT_DOUBLE_EQ(l.minY, -2.72);
    EXPECT_DOUBLE_EQ(l.maxY, 4.72);
    EXPECT_FALSE(l.hasReference);

    // A reference arrow 1.18 times the farthest chain point long, in its direction.
    options.refLabel = "U";
    options.refAngle = 90;
    const VectorLayout r = vectorLayout({{3, 4}}, options);
    ASSERT_TRUE(r.hasReference);
    EXPECT_NEAR(r.reference.x, 0, 1e-12);
    EXPECT_DOUBLE_EQ(r.reference.y, 5.9);
    EXPECT_DOUBLE_EQ(r.maxY, 5.9 + 0.12 * 5.9);

    // From the origin: the vectors themselves are part of the view.
    VectorFig fromOrigin;
    fromOrigin.fromOrigin = true;
    const VectorLayout o = vectorLayout({{2, 0}, {-5, 1}}, fromOrigin);
    EXPECT_DOUBLE_EQ(o.minX, -5 - 0.12 * 7);
}

TEST_F(FigureTest, LayoutMakesRoomForAnAngleLabelAtTheTip)
{
    struct Case {
        Pt v;
        bool phasor;
        double ref;
        const char* angleLabel;
        bool tip;
        double growX, growY;
    };
    // span 10 in every case: 0.45·10 sideways, 0.14·10 upwards.
    const Case cases[] = {
        {{10, 1}, false, 0, "φ", true, 4.5, 0},
        {{-10, -1}, false, 0, "φ", false, 0, 0},  // 185.7° from the x axis: an arc
        {{-10, 1}, true, 180, "φ", true, -4.5, 0},
        {{1, 10}, true, 90, "φ", true, 0, 1.4},
        {{1, -10}, true, -90, "φ", true, 0, -1.4},
        {{10, 1}, false, 0, "", false, 0, 0},    // nothing to write
        {{10, 2}, false, 0, "φ", false, 0, 0},   // 11.3°: wide enough for an arc
        {{1, 10}, false, 90, "φ", false, 0, 0},  // outside phasor mode angles count from x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v.x) + "," + std::to_string(c.v.y) + " ref " + std::to_string(c.ref));
        VectorFig options;
        options.phasorMode = c.phasor;
        options.refAngle = c.ref;
        options.angleLabel = c.angleLabel;
        const VectorLayout l = vectorLayout({c.v}, options);
        EXPECT_EQ(l.tipLabel, c.tip);
        const double lo = std::min(0.0, c.v.x) - 1.2, hi = std::max(0.0, c.v.x) + 1.2;
        const double loY = std::min(0.0, c.v.y) - 1.2, hiY = std::max(0.0, c.v.y) + 1.2;
        EXPECT_NEAR(l.maxX - hi + (lo - l.minX), std::fabs(c.growX), 1e-9);
        EXPECT_NEAR(c.growX >= 0 ? l.maxX - hi : lo - l.minX, std::fabs(c.growX), 1e-9);
        EXPECT_NEAR(c.growY >= 0 ? l.maxY - hiY : loY - l.minY, std::fabs(c.growY), 1e-9);
    }
    VectorFig triangle;
    triangle.rightTriangle = true;
    triangle.angleLabel = "V";
    EXPECT_FALSE(vectorLayout({{10, 1}}, triangle).tipLabel);
}

TEST_F(FigureTest, GridStepIsOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen)
{
    struct Case {
        double extent, step;
    };
    const Case cases[] = {{6.4, 1},    {1.8, 0.2}, {1, 0.1},    {25, 2.5}, {7, 1},
                          {0.64, 0.1}, {40, 5},    {1000, 100}, {12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extent);
        EXPECT_NEAR(vectorGridStep(c.extent), c.step, c.step * 1e-12);
    }
}

TEST_F(FigureTest, RightTriangleDrawsBothLegsTheMarkTheVectorAndItsAngle)
{
    VectorFig options;
    options.rightTriangle = true;
    options.xLegLabel = "x = 3";
    options.xLegClass = "hl";
    options.yLegLabel = "y = 4";
    options.resultLabel = "v = 5";
    options.angleLabel = "V = 53,13°";
    options.angleClass = "mut";
    const std::string svg = diagramSvg({{3, 4}}, options);
    const Fig f = diagramFrame({{3, 4}}, options);
    // Points span 0..4 upwards: the view is -0.48..3.48 by -0.48..4.48, scale 504 / 4.96.
    EXPECT_NEAR(f.scale, 504 / 4.96, 1e-9);
    const Pt o = figMap(f, {0, 0}), foot = figMap(f, {3, 0}), tip = figMap(f, {3, 4});
    EXPECT_TRUE(containsText(svg, lineElement(o, foot, "hlL")));
    EXPECT_TRUE(containsText(svg, lineElement(foot, tip, "dash")));
    Fig mark = f;
    mark.elements.clear();
    figPath(mark, {3, 0}, {0, 0}, {3, 4});
    EXPECT_TRUE(containsText(svg, mark.elements.front()));
    EXPECT_TRUE(containsText(svg, figArrow(o.x, o.y, tip.x, tip.y, "res", 13, 0.45 * 13)));
    EXPECT_TRUE(containsText(svg, sweepPath(o, 36, 0, std::atan2(4.0, 3.0) * 180 / fl::pi)));

    const auto texts = svgTexts(svg);
    const auto x = findText(texts, "x = 3");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->fill, ACCENT);  // the sought leg
    EXPECT_GT(x->y, o.y);        // below its leg, away from the tip
    const auto y = findText(texts, "y = 4");
    ASSERT_TRUE(y);
    EXPECT_GT(y->x, foot.x);  // right of its leg, away from the origin
    EXPECT_EQ(y->anchor, "start");
    const auto v = findText(texts, "v = 5");
    ASSERT_TRUE(v);
    EXPECT_LT(v->x, (o.x + tip.x) / 2);  // above-left of the vector, away from the foot
    ASSERT_TRUE(findText(texts, "V = 53,13°"));
}

TEST_F(FigureTest, OnlyALegClassOfExactlyHlIsDrawnHighlighted)
{
    for (const char* cls : {"hl", "hl mut", "xhl", "", "mut"}) {
        SCOPED_TRACE(cls);
        VectorFig options;
        options.rightTriangle = true;
        options.yLegClass = cls;
        const std::string svg = diagramSvg({{3, 4}}, options);
        const Fig f = diagramFrame({{3, 4}}, options);
        const std::string leg = std::string(cls) == "hl" ? "hlL" : "dash";
        EXPECT_TRUE(containsText(svg, lineElement(figMap(f, {3, 0}), figMap(f, {3, 4}), leg)));
    }
    // A leg of length 0: no right-angle mark.
    VectorFig flat;
    flat.rightTriangle = true;
    EXPECT_FALSE(
        containsText(diagramSvg({{3, 0}}, flat), "<path fill=\"none\" stroke=\"" + MUTED + "\" stroke-width=\"1.3\""));
}

TEST_F(FigureTest, ResultantBelowTheAxisSweepsCounterClockwiseTheLongWay)
{
    VectorFig options;
    options.angleLabel = "φ";
    const Pt v = polarPt(2, -30);
    const std::string svg = diagramSvg({v}, options);
    const Pt o = figMap(diagramFrame({v}, options), {0, 0});
    const std::string arc = sweepPath(o, 36, 0, 330);
    EXPECT_TRUE(containsText(arc, " 0 1 0 "));  // the large-arc flag
    EXPECT_TRUE(containsText(svg, arc));
}

TEST_F(FigureTest, SmallAngleIsWrittenBesideTheTipInsteadOfAnArc)
{
    VectorFig options;
    options.angleLabel = "φ = 5,7°";
    options.angleClass = "hl";
    const std::string svg = diagramSvg({{10, 1}}, options);
    EXPECT_FALSE(containsText(svg, "<path fill=\"none\" stroke=\"" + ACCENT + "\" stroke-width=\"1.6\""));
    const Pt s = figMap(diagramFrame({{10, 1}}, options), {10, 1});
    const auto t = findText(svgTexts(svg), "φ = 5,7°");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->x, s.x + 12, 0.051);
    EXPECT_NEAR(t->y, s.y - 4 + 0.35 * 14, 0.051);
    EXPECT_EQ(t->anchor, "start");
    EXPECT_EQ(t->fill, ACCENT);

    // Steep and near a vertical reference in phasor mode: beside the resultant, away from the reference.
    VectorFig phasor;
    phasor.phasorMode = true;
    phasor.refAngle = 90;
    phasor.angleLabel = "φ = 5,7°";
    const std::string steep = diagramSvg({{1, 10}}, phasor);
    const Fig f = diagramFrame({{1, 10}}, phasor);
    const auto u = findText(svgTexts(steep), "φ = 5,7°");
    ASSERT_TRUE(u);
    const Pt at = figMap(f, {0.35, 3.5});
    const double h = std::hypot(1.0, 10.0);
    EXPECT_NEAR(u->x, at.x + 18 * 10 / h, 0.051);  // n = (10, -1)/h points right, away from the y axis
    EXPECT_NEAR(u->y, at.y + 18 * 1 / h + 0.35 * 14, 0.051);
    EXPECT_EQ(u->anchor, "start");
}

TEST_F(FigureTest, TickNumbersSkipZeroAndOnlyTheLargestPositiveTickCarriesTheUnit)
{
    VectorFig options;
    options.grid = true;
    options.unit = "A";
    // Points 0..2 by 0..3: view extent 3.72, step 0.5.
    std::vector<std::string> numbers;
    for (const auto& t : svgTexts(diagramSvg({{0, 3}, {2, 0}}, options)))
        if (t.size == 12.5) numbers.push_back(t.content);
    const std::vector<std::string> expected{"0,5", "1", "1,5", "2 A", "0,5", "1", "1,5", "2", "2,5", "3 A"};
    EXPECT_EQ(numbers, expected);

    for (const auto& t : svgTexts(diagramSvg({{-2, -3}}, options))) {
        SCOPED_TRACE(t.content);
        EXPECT_FALSE(containsText(t.content, "A"));
    }
}

// An axis whose ticks would need a power of ten writes every tick with its prefix and unit, so
// "200·10⁻⁶" never stands beside "0,001 V"; one whose ticks need none keeps plain numbers.
TEST_F(FigureTest, TicksThatNeedAPowerOfTenAreWrittenWithTheirPrefix)
{
    struct Case {
        double scale;  // the diagram of {0, 3} and {2, 0} times this
        const char* unit;
        std::vector<std::string> ticks;  // x axis, then y axis
    };
    const Case cases[] = {
        {1, "A", {"0,5", "1", "1,5", "2 A", "0,5", "1", "1,5", "2", "2,5", "3 A"}},
        {1e-3, "V", {"500 µV", "1 mV", "1,5 mV", "2 mV", "500 µV", "1 mV", "1,5 mV", "2 mV", "2,5 mV", "3 mV"}},
        {1e-6, "A", {"500 nA", "1 µA", "1,5 µA", "2 µA", "500 nA", "1 µA", "1,5 µA", "2 µA", "2,5 µA", "3 µA"}},
        {2e-4,
         "V",
         {"100 µV", "200 µV", "300 µV", "400 µV", "100 µV", "200 µV", "300 µV", "400 µV", "500 µV", "600 µV"}},
        {1000, "VAr", {"500", "1000", "1500", "2000 VAr", "500", "1000", "1500", "2000", "2500", "3000 VAr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + c.unit);
        VectorFig options;
        options.grid = true;
        options.unit = c.unit;
        std::vector<std::string> numbers;
        for (const auto& t : svgTexts(diagramSvg({{0, 3 * c.scale}, {2 * c.scale, 0}}, options)))
            if (t.size == 12.5) numbers.push_back(t.content);
        EXPECT_EQ(numbers, c.ticks);
    }
}

TEST_F(FigureTest, OppositeVectorsOnOneLineAreLabelledOnOppositeSides)
{
    VectorFig options;
    options.labels = {"R", "L", "C"};
    EXPECT_TRUE(labelsOnOppositeSides({{4, 0}, {0, 6}, {0, -3}}, options, {4, 0}, "L", "C"));
}

TEST_F(FigureTest, VectorOnAnAxisIsLabelledClearOfTheTickNumbers)
{
    struct Case {
        Pt v;
        double dx, dy;
    };
    // figSideLabel puts the label this far from the arrow's middle (32 px beside the y axis,
    // 26 px beside the x axis).
    const Case cases[] = {{{0, 3}, 32, 0}, {{3, 0}, 0, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.x);
        VectorFig options;
        options.grid = true;
        options.labels = {"a"};
        // A second vector keeps the resultant (and the side the label is pushed to) off the axis.
        const std::vector<Pt> vectors{c.v, {-1, -1}};
        const std::string svg = diagramSvg(vectors, options);
        const Fig f = diagramFrame(vectors, options);
        const Pt m = figMap(f, {c.v.x / 2, c.v.y / 2});
        const auto t = findText(svgTexts(svg), "a");
        ASSERT_TRUE(t);
        EXPECT_NEAR(std::fabs(t->x - m.x), c.dx, 0.051);
        EXPECT_NEAR(std::fabs(t->y - 0.35 * t->size - m.y), c.dy, 0.051);
    }
}

TEST_F(FigureTest, ColoursRepeatEveryFourVectorsAndMissingLabelsAreNumbered)
{
    VectorFig options;
    options.labels = {"a"};
    const std::vector<Pt> vectors{{1, 0}, {0, 1}, {0, 0}, {-1, 0.5}, {1, 1}, {0.5, -2}};
    const std::string svg = diagramSvg(vectors, options);
    // Shafts of the arrows in drawing order; the zero vector draws none but keeps its number.
    std::vector<std::string> strokes;
    for (const auto& line : svgElements(svg, "line"))
        if (attrText(line, "stroke-width") == "2.5") strokes.push_back(attrText(line, "stroke"));
    const std::vector<std::string> expected{vectorColour[0], vectorColour[1], vectorColour[3], vectorColour[0],
                                            vectorColour[1]};
    EXPECT_EQ(strokes, expected);
    const auto texts = svgTexts(svg);
    ASSERT_TRUE(findText(texts, app::htmlToSvgText("v<sub>2</sub>")));
    EXPECT_FALSE(findText(texts, app::htmlToSvgText("v<sub>3</sub>")));
    const auto fifth = findText(texts, app::htmlToSvgText("v<sub>5</sub>"));
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->fill, vectorColour[0]);
}

TEST_F(FigureTest, FromOriginDrawsEveryVectorFromTheOriginAndTheSumDashed)
{
    VectorFig options;
    options.fromOrigin = true;
    options.resultLabel = "s";
    const std::vector<Pt> vectors{{3, 0}, {0, 2}, {-1, 1}};
    const std::string svg = diagramSvg(vectors, options);
    const Fig f = diagramFrame(vectors, options);
    EXPECT_TRUE(containsText(svg, lineElement(figMap(f, {3, 0}), figMap(f, {3, 2}), "dash")));
    EXPECT_TRUE(containsText(svg, lineElement(figMap(f, {3, 2}), figMap(f, {2, 3}), "dash")));
    const Pt o = figMap(f, {0, 0}), up = figMap(f, {0, 2});
    EXPECT_TRUE(containsText(svg, figArrow(o.x, o.y, up.x, up.y, "c2", 13, 0.45 * 13)));
    const Pt s = figMap(f, {2, 3});
    const double h = std::hypot(2.0, 3.0);
    const auto t = findText(svgTexts(svg), "s");
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->x, s.x + 16 * 2 / h + 4, 0.051);
    EXPECT_NEAR(t->y - 0.35 * t->size, s.y - 16 * 3 / h - 12, 0.051);
}

TEST_F(FigureTest, VectorsThatAreNotNumbersDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(figVectorDiagram({{1, 0}, {nan, 1}}, VectorFig{}), "");
    EXPECT_EQ(figVectorDiagram({{1, std::numeric_limits<double>::infinity()}}, VectorFig{}), "");
    EXPECT_EQ(figVectorDiagram({{1e308, 0}, {1e308, 0}}, VectorFig{}), "");  // the sum overflows
    EXPECT_TRUE(openSheetImages().figures().empty());

    // No vectors at all: the axes around the origin, nothing else, no NaN anywhere.
    VectorFig options;
    options.grid = true;
    options.caption = "Tom";
    const std::string html = figVectorDiagram({}, options);
    EXPECT_TRUE(containsText(html, "<p class=\"figcap\">Tom</p>"));
    EXPECT_FALSE(containsText(lastSvg(), "nan"));
}
