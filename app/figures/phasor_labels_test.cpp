#include "figures/phasor_labels.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/diagram_layout.h"
#include "figures/drawer_helpers.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/primitives.h"
#include "figures/svg_reading_test_support.h"
#include "figures/vector_diagram_test_support.h"

#include <algorithm>
#include <cmath>

using namespace fl;
using namespace figtest;

namespace {

// The leader line of an angle mark: a line in the "thin" style.
const std::string leaderStart = "<line fill=\"none\" stroke=\"" + MUTED + "\" stroke-width=\"1.3\"";

void expectSpot(const LabelSpot& spot, double x, double y, const char* anchor)
{
    EXPECT_NEAR(spot.pos.x, x, 1e-9);
    EXPECT_NEAR(spot.pos.y, y, 1e-9);
    EXPECT_EQ(spot.anchor, anchor);
}

}  // namespace

TEST(PhasorLabels, ArcsBetweenTwoDirectionsRunTheShorterWay)
{
    struct Case {
        double a, b, from, to;
    };
    const Case cases[] = {
        {120, 90, 90, 120},  {90, 120, 90, 120}, {-170, 170, 170, 190}, {30, -30, -30, 30},
        {10, 350, 350, 370}, {0, 180, 0, 180},   {45, 45, 45, 45},      {400, 30, 30, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        const ArcSpan arc = shorterArc(c.a, c.b);
        EXPECT_NEAR(arc.from, c.from, 1e-9);
        EXPECT_NEAR(arc.to, c.to, 1e-9);
    }
}

TEST(PhasorLabels, VectorLabelCandidatesGoMiddleOutAndNearSideFirst)
{
    // Level arrow, normal pointing up (pixel y down): the text moves 4 px further off.
    const auto level = vectorLabelSpots({100, 300}, {300, 300}, {0, -1});
    ASSERT_EQ(level.size(), 32u);
    expectSpot(level[0], 200, 280, "middle");
    expectSpot(level[1], 170, 280, "middle");
    expectSpot(level[4], 256, 280, "middle");
    expectSpot(level[5], 200, 266, "middle");
    expectSpot(level[14], 256, 248, "middle");
    expectSpot(level[15], 200, 320, "middle");
    expectSpot(level[29], 256, 352, "middle");
    // Last, on the arrow's own line beyond its head, then beyond its tail.
    expectSpot(level[30], 308, 300, "start");
    expectSpot(level[31], 92, 300, "end");
    // Upright arrow, normal to the right: start-anchored on the right, end-anchored on the left.
    const auto upright = vectorLabelSpots({100, 300}, {100, 100}, {1, 0});
    expectSpot(upright[0], 116, 200, "start");
    expectSpot(upright[15], 84, 200, "end");
}

TEST(PhasorLabels, ResultantLabelCandidates)
{
    const auto up = resultLabelSpots({300, 300}, 200, {0, -1}, {1, 0});
    ASSERT_EQ(up.size(), 30u);
    expectSpot(up[0], 318, 176, "start");
    expectSpot(up[1], 318, 200, "start");
    expectSpot(up[5], 336, 176, "start");
    expectSpot(up[10], 354, 176, "start");
    expectSpot(up[15], 282, 176, "end");
    const auto level = resultLabelSpots({300, 300}, 200, {1, 0}, {0, 1});
    expectSpot(level[0], 424, 318, "middle");
}

TEST(PhasorLabels, PhaseAngleCandidatesStartOnTheBisector)
{
    // The resultant at -170° against a reference at 170°: the arc spans 170°…190°.
    const ArcSpan arc = shorterArc(-170, 170);
    const Pt u{std::cos(degToRad(-170)), -std::sin(degToRad(-170))};
    const auto spots = resultAngleSpots({300, 300}, 200, u, (arc.from + arc.to) / 2);
    ASSERT_EQ(spots.size(), 30u);
    expectSpot(spots[0], 216, 300, "middle");
    expectSpot(spots[1], 190, 300, "middle");
    expectSpot(spots[2], 160, 300, "middle");
    // Then beside the resultant: r = 18, t = 0.3, both sides, before t = 0.45.
    const Pt e{-u.y, u.x};
    expectSpot(spots[3], 300 + 60 * u.x + 18 * e.x, 300 + 60 * u.y + 18 * e.y, "middle");
    expectSpot(spots[4], 300 + 60 * u.x - 18 * e.x, 300 + 60 * u.y - 18 * e.y, "middle");
    expectSpot(spots[5], 300 + 90 * u.x + 18 * e.x, 300 + 90 * u.y + 18 * e.y, "middle");
    // Last, the bisector again with the text running away from the axis.
    expectSpot(spots[27], 226, 300, "end");
}

TEST(PhasorLabels, MarkBoxOnAnEmptyCanvasIsTheFirstBoxHoldingTheTarget)
{
    // Rows from y 14 and columns from x 28 in steps of 8: the first box around (300, 300)
    // is centred on (284, 294); later boxes just as near do not replace it.
    const MarkBox box = findMarkBox({}, {300, 300}, 20, 9);
    EXPECT_DOUBLE_EQ(box.centre.x, 284);
    EXPECT_DOUBLE_EQ(box.centre.y, 294);
    EXPECT_DOUBLE_EQ(box.distance, 0);
    EXPECT_FALSE(box.leader);
}

TEST(PhasorLabels, MarkBoxKeepsTenPixelsClearAndLeadsBackWhenFar)
{
    // A crowded square 200…400 around the target: the nearest free box is below it.
    Obstacles crowd;
    for (int x = 200; x <= 400; x += 10)
        for (int y = 200; y <= 400; y += 10) crowd.push_back({double(x), double(y)});
    const MarkBox below = findMarkBox(crowd, {300, 300}, 20, 9);
    EXPECT_DOUBLE_EQ(below.centre.x, 284);
    EXPECT_DOUBLE_EQ(below.centre.y, 422);
    EXPECT_DOUBLE_EQ(below.distance, 113);
    EXPECT_GE(below.clearance, 10);
    EXPECT_TRUE(below.leader);

    // Nowhere free: the clearest box, the first of equals, with a leader line.
    Obstacles everywhere;
    for (int y = 0; y <= 600; y += 8)
        for (int x = 0; x <= 600; x += 16) everywhere.push_back({double(x), double(y)});
    const MarkBox clearest = findMarkBox(everywhere, {300, 300}, 20, 9);
    EXPECT_DOUBLE_EQ(clearest.centre.x, 28);
    EXPECT_DOUBLE_EQ(clearest.centre.y, 14);
    EXPECT_TRUE(clearest.leader);

    // A free box within 18 px of the target needs no leader.
    const MarkBox near = findMarkBox({{300, 300}}, {300, 300}, 20, 9);
    EXPECT_GE(near.clearance, 10);
    EXPECT_LE(near.distance, 18);
    EXPECT_FALSE(near.leader);
}

TEST_F(FigureTest, BranchCurrentMarkSpansFromTheReferenceToTheBranch)
{
    const VectorFig options = branchCurrents();
    const std::string svg = diagramSvg(branchVectors, options);
    const Fig f = diagramFrame(branchVectors, options);
    const Pt tail = figMap(f, {0, 2});
    const double lengthPx = 3 * f.scale;

    // The dashed reference from the branch's tail, up, half the branch long within 50…110 px.
    const double refLength = std::clamp(lengthPx / 2, 50.0, 110.0);
    EXPECT_TRUE(containsText(svg, lineElement(tail, {tail.x, tail.y - refLength}, "dash")));
    // The arc 90°…120°, 40 px at most.
    const double radius = std::min(0.35 * lengthPx, 40.0);
    EXPECT_TRUE(containsText(svg, sweepPath(tail, radius, 90, 120)));

    // Two lines 18 px apart, centred on one box.
    const auto texts = svgTexts(svg);
    const auto first = findText(texts, "φ₁ = 30°");
    const auto second = findText(texts, "cos φ₁ = 0,866");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->anchor, "middle");
    EXPECT_DOUBLE_EQ(first->x, second->x);
    EXPECT_NEAR(second->y - first->y, 18, 1e-9);
    EXPECT_EQ(first->size, 14);  // "angt"
    EXPECT_EQ(first->fill, TEXT);
    // Pinned: right of the reference arrow, on the search grid (x = 53.8 + 8 + 8·45,
    // middle y = 14 + 8·37), further than 18 px from the arc, hence the leader line.
    EXPECT_DOUBLE_EQ(first->x, 421.8);
    EXPECT_DOUBLE_EQ(first->y, 310 - 18 + 9 + 0.35 * 14);
    EXPECT_TRUE(containsText(svg, leaderStart));

    // The box stays 10 px clear of the arc.
    const double hw = (14 * 7.4 + 4) / 2;  // "cos φ₁ = 0,866": 14 characters
    const double cy = first->y - 0.35 * 14 + 9;
    Obstacles arc;
    diagAddArc(arc, tail, radius, 90, 120);
    for (const Pt& p : arc) {
        const double dx = std::max({first->x - hw - p.x, 0.0, p.x - first->x - hw});
        const double dy = std::max({cy - 18 - p.y, 0.0, p.y - cy - 18});
        EXPECT_GE(std::hypot(dx, dy), 10);
    }
}

TEST_F(FigureTest, ResultantAngleAcrossTheNegativeAxisSpansTheShorterWay)
{
    VectorFig options;
    options.phasorMode = true;
    options.grid = true;
    options.refAngle = 170;
    options.resultLabel = "U = 4 V";
    options.angleLabel = "φ = 20°";
    options.angleClass = "hl";
    const std::vector<Pt> vectors{polarPt(4, -170)};
    const std::string svg = diagramSvg(vectors, options);
    const Pt o = figMap(diagramFrame(vectors, options), {0, 0});
    EXPECT_TRUE(containsText(svg, sweepPath(o, 54, 170, 190)));
    const auto label = findText(svgTexts(svg), "φ = 20°");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fill, ACCENT);
    // Pinned: the three candidates on the bisector lie on the x axis, so the label goes
    // beside the resultant, above it.
    EXPECT_DOUBLE_EQ(label->x, 369.8);
    EXPECT_DOUBLE_EQ(label->y, 247.9);
    EXPECT_EQ(label->anchor, "middle");
}

TEST_F(FigureTest, CoilAndCapacitorVoltagesOnOneLineAreLabelledOnOppositeSides)
{
    VectorFig options;
    options.phasorMode = true;
    options.grid = true;
    options.unit = "V";
    options.labels = {"UR", "UL", "UC"};
    options.resultLabel = "U";
    EXPECT_TRUE(labelsOnOppositeSides({{4, 0}, {0, 6}, {0, -3}}, options, {4, 0}, "UL", "UC"));
}

TEST_F(FigureTest, AngleMarksWithoutAnAngleDrawNothing)
{
    VectorFig plain = branchCurrents();
    plain.angleMarks.clear();
    const std::string without = diagramSvg(branchVectors, plain);
    const std::vector<Pt> withZero{{0, 2}, polarPt(3, 120), {0, 0}, polarPt(1, 90.5)};
    VectorFig plainZero = plain;
    const std::string withoutZero = diagramSvg(withZero, plainZero);
    struct Case {
        int index;
        bool zeroVectors;
        const char* why;
    };
    const Case cases[] = {
        {-1, false, "index below the list"},     {2, false, "index past the list"},
        {0, false, "along the reference"},       {2, true, "zero vector"},
        {3, true, "within 1° of the reference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        VectorFig options = plain;
        options.angleMarks = {{c.index, "α"}};
        EXPECT_EQ(diagramSvg(c.zeroVectors ? withZero : branchVectors, options), c.zeroVectors ? withoutZero : without);
    }
}

TEST_F(FigureTest, AMarkLabelSplitsAtItsFirstLineBreakOnly)
{
    VectorFig options = branchCurrents();
    options.angleMarks = {{1, "a\nb\nc"}};
    const auto texts = svgTexts(diagramSvg(branchVectors, options));
    const auto first = findText(texts, "a");
    const auto second = findText(texts, "b\nc");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->y - first->y, 18, 1e-9);
}

TEST_F(FigureTest, MarkLabelNextToItsArcHasNoLeaderLine)
{
    // A long branch well away from everything else: a free box sits right by the arc.
    VectorFig options;
    options.phasorMode = true;
    options.refAngle = 90;
    const std::vector<Pt> vectors{{0, 3}, polarPt(5, 150)};
    options.angleMarks = {{1, "φ"}};
    const std::string svg = diagramSvg(vectors, options);
    EXPECT_FALSE(containsText(svg, leaderStart));
    ASSERT_TRUE(findText(svgTexts(svg), "φ"));

    // The branch-current fixture's label has to stand further off and gets one.
    EXPECT_TRUE(containsText(diagramSvg(branchVectors, branchCurrents()), leaderStart));
}
