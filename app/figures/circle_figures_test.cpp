/*
 * Checks the circle drawers by building the expected figure from the same primitives and comparing
 * it with the SVG that the drawer produced. The values go in with a highlight function from
 * solvingFor, which names the quantity sought and those in the formula; the drawer returns HTML,
 * from which captionOf takes the caption, while lastSvg gives the drawing. lastSvg therefore has
 * to be read after the drawer under test and before the next one runs. Comparisons through svgOf
 * cover the whole drawing, so there the elements must be added in the drawer's own order.
 */
#include "figures/circle_figures.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

#include <cmath>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

// Must use the same width and side margin as the drawers, or no coordinate matches. Height and
// vertical margin vary by drawer and set the scale: 270 − 2 · 34 = 202 px across, which is less
// than the 380 − 2 · 70 = 240 px available sideways.
Fig circleFig(double rho, std::int32_t height, double marginY)
{
    return fitView({{-rho, -rho}, {rho, rho}}, FitOpts{380, height, 70, marginY});
}

}  // namespace

TEST_F(FigureTest, CircumferenceFoundIsTracedInTheHighlightStyle)
{
    const FigureValues vars{{"r", 5}, {"O", 31.4159}};
    const std::string html = drawCircumference(vars, solvingFor("O", {"O", "r"}));
    const std::string drawn = lastSvg();

    Fig e = circleFig(5, 270, 34);
    figCircle(e, {0, 0}, 5, "shape");
    figLine(e, {0, 0}, polarPt(5, 35), "ln");
    figNode(e, {0, 0});
    // The point {0, -5} is what the label is pushed away from, so it keeps clear of the O label at
    // the bottom.
    figSideLabel(e, {0, 0}, polarPt(5, 35), "r = 5", {0, -5}, "", 0);
    // The second, highlighted circle comes after the radius and the centre dot and thus paints
    // over the plain outline.
    figCircle(e, {0, 0}, 5, "hlArc");
    figTextAt(e, {0, -5}, "O = 31,416", 0, 18, "middle", "hl");
    EXPECT_EQ(drawn, svgOf(e));
    // 202 px across, centred in 380 x 270; the O label 18 px under the bottom point.
    EXPECT_TRUE(containsText(drawn, "cx=\"190\" cy=\"135\" r=\"101\""));
    EXPECT_TRUE(containsText(drawn, figText(190, 254, "O = 31,416", "middle", "hl")));
    EXPECT_EQ(captionOf(html), figScaleCaption);
}

TEST_F(FigureTest, CircumferenceGivenHighlightsTheRadiusInstead)
{
    drawCircumference({{"r", 5}, {"O", 31.4159}}, solvingFor("r", {"O", "r"}));
    const std::string drawn = lastSvg();
    EXPECT_FALSE(containsText(drawn, "<circle" + figStrokeAttrs("hlArc")));  // no traced circumference
    // Exactly one line in the highlight style, the radius, which replaces the plain "ln" line
    // instead of being drawn on top of it.
    EXPECT_EQ(count(drawn, figStrokeAttrs("hlL")), 1);
    EXPECT_FALSE(containsText(drawn, figStrokeAttrs("ln")));
    EXPECT_TRUE(containsText(drawn, figText(190, 254, "O = 31,416", "middle", "")));
}

TEST_F(FigureTest, CircleAreaLabelSitsInsideBelowTheCentre)
{
    drawCircleArea({{"r", 2}, {"A", 12.566}}, solvingFor("A", {"A", "r"}));
    const std::string drawn = lastSvg();
    // 210 px across: the label stands 0.45 · 105 px below the centre (190, 135).
    EXPECT_TRUE(containsText(drawn, "cx=\"190\" cy=\"135\" r=\"105\""));
    EXPECT_TRUE(containsText(drawn, figText(190, 182.25, "A = 12,566", "middle", "hl")));
    // The radius label goes to the upper-left side of the radius, away from the bottom point.
    Fig e = circleFig(2, 270, 30);
    // Added to an otherwise empty canvas of the same scale, so that elements.back() is the label's
    // markup alone.
    figSideLabel(e, {0, 0}, polarPt(2, 35), "r = 2", {0, -2}, "", 0);
    EXPECT_TRUE(containsText(drawn, e.elements.back()));
    // The label belongs to the middle of the radius, at half of r = 2, and is moved 10 px at right
    // angles to it. With 105 px for the radius, x = 190 + 52.5 · cos 35° − 10 · sin 35° ≈ 227.3.
    const Pt mid = figMap(e, polarPt(1, 35));
    EXPECT_TRUE(containsText(e.elements.back(), "text-anchor=\"end\""));
    EXPECT_TRUE(containsText(e.elements.back(), "x=\"" + fmtCoord(mid.x - 10 * std::sin(degToRad(35))) + "\""));
}

TEST_F(FigureTest, CircleDiameterAsConductorOrPlainCircle)
{
    struct Case {
        FigureValues vars;
        std::string sought;
        std::string diameterText, areaText, caption;
    };
    // A value for q selects the units and the conductor caption; without it the same drawing is
    // labelled with A. In the last row A has no value, and its label shrinks to the bare name.
    const Case cases[] = {
        {{{"q", 2.5}, {"d", 1.784}}, "d", "d = 1,784 mm", "q = 2,5 mm²", "Lederens tværsnit (set forfra)"},
        {{{"A", 3.1416}, {"d", 2}}, "A", "d = 2", "A = 3,1416", figScaleCaption},
        {{{"d", 2}}, "A", "d = 2", "A", figScaleCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaText);
        const std::string html = drawCircleDiameter(c.vars, solvingFor(c.sought, {"q", "A", "d"}));
        const std::string drawn = lastSvg();
        const bool dFound = c.sought == "d";
        // 210 px across; the diameter label just above the line, the area label below the centre.
        EXPECT_TRUE(containsText(drawn, figText(190, 122, c.diameterText, "middle", dFound ? "hl" : "")));
        EXPECT_TRUE(containsText(drawn, figText(190, 182.25, c.areaText, "middle", dFound ? "" : "hl")));
        // The diameter runs through the centre at y = 135, from 190 − 105 = 85 to 190 + 105 = 295.
        EXPECT_TRUE(containsText(drawn, lineElement({85, 135}, {295, 135}, dFound ? "hlL" : "ln")));
        EXPECT_EQ(captionOf(html), c.caption);
    }
}

TEST_F(FigureTest, ArcIsCentredOnTheTopAndNeverCloses)
{
    struct Case {
        double angle, from, to;
        const char* label;
    };
    // The drawn span is min(angle, 359), half of it on each side of 90°. For 90 that gives 45 to
    // 135; from 359 upwards it is 90 ± 179.5, hence −89.5 to 269.5. The label keeps the angle as
    // given, even 720°.
    const Case cases[] = {
        {90, 45, 135, "V = 90°"},        {359, -89.5, 269.5, "V = 359°"}, {359.5, -89.5, 269.5, "V = 359,5°"},
        {360, -89.5, 269.5, "V = 360°"}, {720, -89.5, 269.5, "V = 720°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const std::string html =
            drawCircleArc({{"d", 4}, {"V", c.angle}, {"b", 3.1416}}, solvingFor("b", {"b", "d", "V"}));
        const std::string drawn = lastSvg();
        Fig e = circleFig(2, 290, 40);
        figCircle(e, {0, 0}, 2, "thin");
        figLine(e, {0, 0}, polarPt(2, c.from), "dash");
        figLine(e, {0, 0}, polarPt(2, c.to), "dash");
        figLine(e, {-2, 0}, {2, 0}, "thin");
        figTextAt(e, {0, 0}, "d = 4", 0, 14, "middle", "");
        figArc(e, {0, 0}, 2, c.from, c.to, "arc", "hlArc");
        // The class ends in a space because the drawer appends the highlight class for V, which is
        // empty when V is not sought.
        figAngleSweep(e, {0, 0}, c.from, c.to, c.label, "angt ", 28);
        figTextAt(e, {0, 2}, "b = 3,1416", 0, -16, "middle", "hl");
        EXPECT_EQ(drawn, svgOf(e));
        EXPECT_EQ(captionOf(html), "Buen er tegnet med blåt · tegnet i målestok · det fundne er fremhævet med blåt");
    }
}

TEST_F(FigureTest, ArcLengthIsBlueUnlessOnlyShownForOrientation)
{
    const FigureValues vars{{"d", 4}, {"V", 90}, {"b", 3.1416}};
    // Given, as the arc itself is always drawn blue.
    drawCircleArc(vars, solvingFor("d", {"b", "d", "V"}));
    EXPECT_TRUE(containsText(lastSvg(), ">b = 3,1416</text>"));
    const std::string givenSvg = lastSvg();
    // b is in the formula but not sought, so its highlight class is empty and the drawer puts "hl"
    // in its place. The label's y is 145 − 105 − 16 = 24.
    EXPECT_TRUE(containsText(givenSvg, figText(190, 24, "b = 3,1416", "middle", "hl")));
    EXPECT_TRUE(containsText(givenSvg, figStrokeAttrs("hlL")));  // the diameter found
    // Not a quantity of the formula: muted.
    drawCircleArc(vars, solvingFor("d", {"d", "V"}));
    // Leaving b out of the list gives it the class "mut"; as that is not empty, the drawer keeps
    // it.
    EXPECT_TRUE(containsText(lastSvg(), figText(190, 24, "b = 3,1416", "middle", "mut")));
}

TEST_F(FigureTest, CircleDrawersDeclineWithoutAPositiveSize)
{
    const HighlightFn hl = solvingFor("A", {"A", "r", "d", "O", "b", "V"});
    // No values, zero and negative sizes. V is present in the last two, so the arc is refused
    // there for its diameter and not for a missing angle.
    const FigureValues cases[] = {{}, {{"r", 0}, {"d", 0}, {"V", 90}}, {{"r", -3}, {"d", -6}, {"V", 90}}};
    for (const FigureValues& vars : cases) {
        EXPECT_EQ(drawCircumference(vars, hl), "");
        EXPECT_EQ(drawCircleArea(vars, hl), "");
        EXPECT_EQ(drawCircleDiameter(vars, hl), "");
        EXPECT_EQ(drawCircleArc(vars, hl), "");
    }
    EXPECT_EQ(drawCircleArc({{"d", 4}, {"b", 2}}, hl), "");  // no angle
    // A refused drawing must not leave an image behind either. This holds only as long as nothing
    // in this test draws successfully.
    EXPECT_TRUE(openSheetImages().figures().empty());
}
