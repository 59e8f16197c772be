/*
 * Checks the sector and segment drawers, which share one routine and differ in the closing shape,
 * the dashed radii, the size of the angle mark and the caption. Expected figures are put together
 * from the same primitives and compared with lastSvg, either as a whole, where the order of
 * elements counts, or element by element. Each drawing has to be read before the next drawer is
 * called.
 */
#include "figures/circle_part_figures.h"

#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

// The formula's quantities: one that is listed but not sought gets an empty highlight class, which
// the expected labels rely on.
const std::vector<std::string> quantities{"A", "r", "V"};

// Has to match the drawer's canvas. The height decides the scale: 290 − 2 · 40 = 210 px for the
// diameter, whatever r is.
Fig partFig(double r)
{
    return fitView({{-r, -r}, {r, r}}, FitOpts{380, 290, 70, 40});
}

}  // namespace

TEST_F(FigureTest, QuarterSectorOpensUpwards)
{
    const std::string html = drawCircleSector({{"r", 2}, {"V", 90}, {"A", 3.1416}}, solvingFor("A", quantities));
    const std::string drawn = lastSvg();
    Fig e = partFig(2);
    figCircle(e, {0, 0}, 2, "thin");
    figArc(e, {0, 0}, 2, 45, 135, "sector", "shape");
    figAngleSweep(e, {0, 0}, 45, 135, "V = 90°", "angt ", 28);
    // The radius label belongs to the outer half, from r / 2 to r, and is pushed away from the
    // other radius's end, out of the slice.
    figSideLabel(e, polarPt(1, 45), polarPt(2, 45), "r = 2", polarPt(2, 135), "", 0);
    figTextAt(e, {0, 2}, "A = 3,1416", 0, -16, "middle", "hl");
    EXPECT_EQ(drawn, svgOf(e));
    // 210 px across in 380 x 290; the pie slice is closed through the centre (190, 145).
    EXPECT_TRUE(containsText(drawn, "cx=\"190\" cy=\"145\" r=\"105\""));
    // The arc's ends lie 105 · cos 45° ≈ 74.25 px from the centre in both directions. The path
    // runs from the centre to the 45° end, then counter-clockwise to 135°.
    EXPECT_TRUE(containsText(drawn, "d=\"M190 145 L264.2 70.8 A105 105 0 0 0 115.8 70.8 Z\""));
    EXPECT_TRUE(containsText(drawn, figText(190, 24, "A = 3,1416", "middle", "hl")));
    EXPECT_EQ(captionOf(html), "Udsnittet er farvet · tegnet i målestok · det fundne er fremhævet med blåt");
}

TEST_F(FigureTest, SegmentHasDashedRadiiAndASmallerAngleMark)
{
    const std::string html = drawCircleSegment({{"r", 2}, {"V", 90}, {"A", 1.1416}}, solvingFor("A", quantities));
    Fig e = partFig(2);
    figCircle(e, {0, 0}, 2, "thin");
    figArc(e, {0, 0}, 2, 45, 135, "segment", "shape");
    // The dashed radii come after the filled segment so that the fill cannot cover them, and
    // before the angle mark.
    figLine(e, {0, 0}, polarPt(2, 45), "dash");
    figLine(e, {0, 0}, polarPt(2, 135), "dash");
    figAngleSweep(e, {0, 0}, 45, 135, "V = 90°", "angt ", 22);
    figSideLabel(e, polarPt(1, 45), polarPt(2, 45), "r = 2", polarPt(2, 135), "", 0);
    figTextAt(e, {0, 2}, "A = 1,1416", 0, -16, "middle", "hl");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html),
              "Afsnittet (mellem buen og korden) er farvet · tegnet i målestok · det fundne er fremhævet med blåt");
}

TEST_F(FigureTest, FullTurnKeepsAHairlineGapAndTheAngleAsRead)
{
    for (double angle : {359.5, 360.0, 400.0}) {
        SCOPED_TRACE(angle);
        drawCircleSector({{"r", 1}, {"V", angle}, {"A", 3.14}}, solvingFor("A", quantities));
        Fig e = partFig(1);
        // The span is cut to 359.5°, half of it on each side of 90°: 90 − 179.75 = −89.75 and 90 +
        // 179.75 = 269.75. This leaves half a degree open at the bottom, since an SVG arc whose
        // ends coincide is not drawn at all.
        figArc(e, {0, 0}, 1, -89.75, 269.75, "sector", "shape");
        const std::string drawn = lastSvg();
        EXPECT_TRUE(containsText(drawn, e.elements.back()));
        EXPECT_TRUE(containsText(drawn, " 0 1 0 "));  // the larger part of the circle
        // Only the drawing is cut; the label still shows 400° for an input of 400.
        EXPECT_TRUE(containsText(drawn, ">" + angleLabel("V", angle) + "</text>"));
    }
}

TEST_F(FigureTest, CirclePartHighlightsTheQuantityFound)
{
    const FigureValues vars{{"r", 2}, {"V", 90}, {"A", 3.1416}};
    struct Case {
        const char* sought;
        const char* radiusCls;
        const char* angleCls;
        const char* areaCls;
    };
    const Case cases[] = {{"r", "hl", "angt ", ""}, {"V", "", "angt hl", ""}, {"A", "", "angt ", "hl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sought);
        drawCircleSegment(vars, solvingFor(c.sought, quantities));
        const std::string drawn = lastSvg();
        // Holds just the three labelled items, with the arc that figAngleSweep adds. Each is
        // searched for separately, so this test does not depend on the other shapes or their
        // order.
        Fig e = partFig(2);
        figSideLabel(e, polarPt(1, 45), polarPt(2, 45), "r = 2", polarPt(2, 135), c.radiusCls, 0);
        figAngleSweep(e, {0, 0}, 45, 135, "V = 90°", c.angleCls, 22);
        figTextAt(e, {0, 2}, "A = 3,1416", 0, -16, "middle", c.areaCls);
        for (const std::string& element : e.elements) EXPECT_TRUE(containsText(drawn, element)) << element;
    }
}

TEST_F(FigureTest, CirclePartWithoutAreaOrSize)
{
    drawCircleSector({{"r", 2}, {"V", 120}}, solvingFor("V", quantities));
    // Without a value the area label is the bare name, in its usual place and style.
    EXPECT_TRUE(containsText(lastSvg(), figText(190, 24, "A", "middle", "")));
    const HighlightFn hl = solvingFor("A", quantities);
    // In turn r missing, V missing and r zero; each alone is enough for both drawers to return
    // nothing.
    for (const FigureValues& vars :
         {FigureValues{{"V", 90}}, FigureValues{{"r", 2}}, FigureValues{{"r", 0}, {"V", 90}}}) {
        EXPECT_EQ(drawCircleSector(vars, hl), "");
        EXPECT_EQ(drawCircleSegment(vars, hl), "");
    }
}
