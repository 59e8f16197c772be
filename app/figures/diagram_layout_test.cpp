#include "figures/diagram_layout.h"

#include "figures/fig_style.h"
#include "figures/figure_test_support.h"

using namespace fl;
using namespace figtest;

TEST(DiagramLayout, VisibleLengthCountsCharactersOutsideMarkup)
{
    EXPECT_EQ(visibleLength("I<tspan dy=\"4\" font-size=\"11\">R</tspan><tspan dy=\"-4\"></tspan>"), 2);
    EXPECT_EQ(visibleLength("φ = 30°"), 7);
    EXPECT_EQ(visibleLength(""), 0);
}

namespace {
// Three start-anchored spots for the label "U" (box 11.4 × 18), far apart, each with one
// obstacle straight right of its box at the wanted clearance.
struct Scene {
    Fig fig = pixelFig();
    Obstacles obstacles;
    std::vector<LabelSpot> spots;
    explicit Scene(std::initializer_list<double> clearances)
    {
        double x = 40;
        for (double c : clearances) {
            spots.push_back({{x, 300}, "start"});
            obstacles.push_back({x + 11.4 + c, 300});
            x += 150;
        }
    }
    // Index of the spot the label went to.
    int chosen() const
    {
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (fig.elements.back() == figText(spots[i].pos.x, 300, "U", "start", "vl1")) return static_cast<int>(i);
        return -1;
    }
};
}  // namespace

TEST_F(FigureTest, PlaceLabelTakesTheFirstClearSpotElseTheClearlyBest)
{
    struct Case {
        std::initializer_list<double> clearances;
        int chosen;
    };
    const Case cases[] = {
        {{3, 4.5, 10}, 2},   // the first to reach 6 wins at once
        {{3, 4.5, 5}, 0},    // none reaches 6; neither later one is more than 2 better than 3
        {{3, 5.5, 5.9}, 1},  // 5.5 beats 3 by more than 2; 5.9 does not beat 5.5 by more than 2
        {{7, 20, 30}, 0},    // a good first spot wins even when a later one is farther off
    };
    for (const auto& c : cases) {
        Scene s(c.clearances);
        SCOPED_TRACE(c.chosen);
        diagPlaceLabel(s.fig, s.obstacles, "U", "vl1", s.spots, 6);
        ASSERT_EQ(s.fig.elements.size(), 1u);
        EXPECT_EQ(s.chosen(), c.chosen);
    }
}

TEST_F(FigureTest, PlaceLabelClearanceIsTheDistanceToTheBox)
{
    // Box [100, 111.4] × [91, 109]: an obstacle at (120, 100) is 8.6 away, one at (105, 100)
    // inside it (0). The second spot, far from both, is taken whenever the first falls short.
    struct Case {
        double obstacleX, minClear, placed;
    };
    const Case cases[] = {{120, 8.55, 100}, {120, 8.65, 300}, {105, 0, 100}, {105, 0.01, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.obstacleX) + " " + std::to_string(c.minClear));
        Fig fig = pixelFig();
        Obstacles obstacles{{c.obstacleX, 100}};
        diagPlaceLabel(fig, obstacles, "U", "", {{{100, 100}, "start"}, {{300, 300}, "start"}}, c.minClear);
        EXPECT_EQ(fig.elements.back(), figText(c.placed, c.placed, "U", "start", ""));
    }
}

TEST_F(FigureTest, PlaceLabelPenalisesBoxesOutsideTheCanvas)
{
    Fig fig = pixelFig();
    Obstacles obstacles{{300, 300}};
    // The first box reaches x = 597.4; the second is inside but touches an obstacle.
    const std::vector<LabelSpot> spots{{{586, 100}, "start"}, {{300, 300}, "middle"}};
    diagPlaceLabel(fig, obstacles, "U", "", spots, 6);
    EXPECT_EQ(fig.elements.back(), figText(300, 300, "U", "middle", ""));
}

TEST_F(FigureTest, APlacedLabelBecomesAnObstacle)
{
    Fig fig = pixelFig();
    Obstacles obstacles;
    const std::vector<LabelSpot> spots{{{200, 200}, "end"}, {{400, 400}, "end"}};
    diagPlaceLabel(fig, obstacles, "UU", "", spots, 6);
    ASSERT_EQ(obstacles.size(), 21u);
    EXPECT_DOUBLE_EQ(obstacles.front().x, 200 - 18.8);  // w = 7.4 · 2 + 4, right-aligned
    EXPECT_DOUBLE_EQ(obstacles.front().y, 191);
    EXPECT_DOUBLE_EQ(obstacles.back().x, 200);
    EXPECT_DOUBLE_EQ(obstacles.back().y, 209);
    diagPlaceLabel(fig, obstacles, "UU", "", spots, 6);  // the same spot now has clearance 0
    EXPECT_EQ(fig.elements.back(), figText(400, 400, "UU", "end", ""));

    diagPlaceLabel(fig, obstacles, "UU", "", {}, 6);  // no candidates: nothing written
    EXPECT_EQ(fig.elements.size(), 2u);
}

TEST_F(FigureTest, ObstacleSamplers)
{
    Obstacles box;
    diagAddBox(box, 0, 0, 60, 10);
    ASSERT_EQ(box.size(), 21u);
    EXPECT_DOUBLE_EQ(box[1].y, 5);   // column 0, middle row
    EXPECT_DOUBLE_EQ(box[3].x, 10);  // column 1
    EXPECT_DOUBLE_EQ(box[20].x, 60);

    Obstacles seg;
    const Fig fig = pixelFig();
    diagAddSegment(fig, seg, px(0, 100), px(40, 140));
    ASSERT_EQ(seg.size(), 41u);
    EXPECT_DOUBLE_EQ(seg[0].x, 0);
    EXPECT_DOUBLE_EQ(seg[10].y, 110);
    EXPECT_DOUBLE_EQ(seg[40].x, 40);

    Obstacles arc;
    diagAddArc(arc, {100, 100}, 50, 0, 90);
    ASSERT_EQ(arc.size(), 31u);
    EXPECT_NEAR(arc[0].x, 150, 1e-9);
    EXPECT_NEAR(arc[30].x, 100, 1e-9);
    EXPECT_NEAR(arc[30].y, 50, 1e-9);  // pixel y up for a positive angle

    const Pt p = diagPolar({100, 100}, 10, 270);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 110, 1e-9);
}

TEST(DiagramLayout, TickValuesAreExactMultiplesWithinTheRange)
{
    struct Case {
        double lo, hi, step;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {-0.3, 1.0, 0.5, {0, 0.5, 1.0}},
        {0.1, 0.1, 0.5, {}},
        {-1e-10, 1.0 + 1e-10, 0.5, {0, 0.5, 1}},
        {-2.6, -0.4, 1, {-2, -1}},
        {0, 0.6, 0.2, {0, 0.2, 0.4, 0.6000000000000001}},  // 3 · 0.2, not 0.2 + 0.2 + 0.2
        {0, 1, 0, {}},                                     // a step of 0 would never end
        {0, 1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " by " + std::to_string(c.step));
        EXPECT_EQ(tickValues(c.lo, c.hi, c.step), c.ticks);
    }
}

TEST(DiagramLayout, WaveXMapsAnglesOntoTheFrame)
{
    EXPECT_DOUBLE_EQ(waveX(60, 540, 90), 180);
    EXPECT_DOUBLE_EQ(waveX(46, 430, 0), 46);
    EXPECT_DOUBLE_EQ(waveX(46, 430, 360), 430);
}
