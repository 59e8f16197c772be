/*
 * Checks the drawing of right-angled phase triangles at two levels: drawPhiTriangle, which is
 * handed the sides directly, and phaseTriangleFigure, which takes a formula id and a map of values
 * and has to come up with the sides. Both return HTML, from which the tests read the caption, and
 * an empty string when there is nothing to draw. The drawing itself is read back through lastSvg,
 * so the drawing call has to come first. Corners are compared as exact strings with at most one
 * decimal, so a change of canvas, margins or rounding shows up here. The quantity named in
 * solvingFor is expected in ACCENT.
 */
#include "figures/phase_triangles.h"

#include "core/symbols.h"
#include "figures/figure_test_support.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"
#include "figures/svg_reading_test_support.h"

#include <cmath>
#include <limits>

using namespace fl;
using namespace figtest;
using illtest::captionOf;
using illtest::solvingFor;

namespace {

// Stands for a value that is not there; as NaN it fails every ordered comparison, so a plain "<=
// 0" test would not catch it.
const double missing = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The corners come in drawing order: the φ vertex, the right angle, then the far end of the
// opposite side. Without a polygon the result is empty, so a comparison fails normally instead of
// front() being called on an empty list.
std::string polygonPoints(const std::string& svg)
{
    const auto polygons = svgElements(svg, "polygon");
    return polygons.empty() ? std::string() : attrText(polygons.front(), "points");
}

// The opening of a highlighted line, cut off after the stroke width so that a test can search for
// it alone or append the rest of the attributes.
const std::string hlLineStart = "<line fill=\"none\" stroke=\"" + ACCENT + "\" stroke-width=\"4.5\"";

}  // namespace

TEST_F(FigureTest, ThreeFourFiveTriangleIsDrawnToScale)
{
    const std::string html =
        drawPhiTriangle({"R", 4, ""}, {"X", 3, ""}, {"Z", 5, ""}, "Modstandstrekant (i målestok)", "mut");
    EXPECT_EQ(captionOf(html), "Modstandstrekant (i målestok)");
    const std::string svg = lastSvg();
    // 460 x 290, margins 150 and 46: scale min(198 / 3, 160 / 4) = 40, centred.
    EXPECT_EQ(polygonPoints(svg), "150,205 310,205 310,85");
    // atan(3 / 4) = 36.87°, written with a decimal comma.
    const auto phi = findText(svgTexts(svg), "φ = 36,87°");
    ASSERT_TRUE(phi);
    // 12 px left of the vertex at x = 150; the end anchor makes the text grow away from the
    // triangle.
    EXPECT_DOUBLE_EQ(phi->x, 138);  // left of the φ vertex, level with the adjacent side
    EXPECT_DOUBLE_EQ(phi->y, 205 + 4.9);
    EXPECT_EQ(phi->anchor, "end");
    EXPECT_EQ(phi->fill, MUTED);
    // The right-angle mark at (4, 0), 11 px towards each neighbour.
    EXPECT_TRUE(containsText(svg, "d=\"M299 205 L299 194 L310 194\""));
}

// Beyond the limits the shape is replaced but the φ text keeps the true angle. For 10 and 1 the
// base fills the 160 px width and the height is 160 · tan 30° = 92.4, from 191.2 up to 98.8. For 1
// and 10 the height fills 198 px and the base is 198 / tan 60° = 114.3.
TEST_F(FigureTest, FlatOrSteepTrianglesAreDrawnAtThirtyOrSixtyAndSaySo)
{
    struct Case {
        double a, o;
        const char* points;
        const char* caption;
        const char* phi;
    };
    const Case cases[] = {
        {10, 1, "150,191.2 310,191.2 310,98.8",
         "Modstandstrekant · <b>ikke i målestok</b>: tegnet med 30° så den er til at læse – den rigtige vinkel er "
         "φ = 5,7106°",
         "φ = 5,7106°"},
        {1, 10, "172.8,244 287.2,244 287.2,46",
         "Modstandstrekant · <b>ikke i målestok</b>: tegnet med 60° så den er til at læse – den rigtige vinkel er "
         "φ = 84,289°",
         "φ = 84,289°"},
        // Within half a degree of the limits: to scale, the caption untouched.
        {1, std::tan(degToRad(29.6)), "150,190.4 310,190.4 310,99.6", "Modstandstrekant (i målestok)", "φ = 29,6°"},
        {1, std::tan(degToRad(60.4)), "173.8,244 286.2,244 286.2,46", "Modstandstrekant (i målestok)", "φ = 60,4°"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phi);
        // The hypotenuse is passed as 0 and the triangle is still drawn, so its shape rests on the
        // two legs alone. The caption's "(i målestok)" has to give way to the note when the shape
        // is replaced.
        const std::string html =
            drawPhiTriangle({"R", c.a, ""}, {"X", c.o, ""}, {"Z", 0, ""}, "Modstandstrekant (i målestok)", "mut");
        EXPECT_EQ(captionOf(html), c.caption);
        EXPECT_EQ(polygonPoints(lastSvg()), c.points);
        EXPECT_TRUE(findText(svgTexts(lastSvg()), c.phi));
    }
    // 29.4°: more than half a degree off, drawn at 30°.
    const std::string off = drawPhiTriangle({"", 1, ""}, {"", std::tan(degToRad(29.4)), ""}, {}, "T", "");
    // A caption without "(i målestok)" has nothing to remove, so the note is simply appended.
    EXPECT_EQ(captionOf(off),
              "T · <b>ikke i målestok</b>: tegnet med 30° så den er til at læse – den rigtige vinkel er φ = 29,4°");
}

TEST_F(FigureTest, NoPhaseTriangleWithoutAPositiveAdjacentAndAFiniteOpposite)
{
    struct Case {
        double a, o;
        const char* why;
    };
    const Case cases[] = {
        {4, 0, "opposite 0"},
        {0, 3, "adjacent 0"},
        {-4, 3, "adjacent negative"},
        {missing, 3, "adjacent missing"},
        {4, missing, "opposite missing"},
        {4, inf, "opposite infinite"},
        {4, 4e-10, "negligible"},
        {inf, 3, "adjacent infinite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(drawPhiTriangle({"R", c.a, ""}, {"X", c.o, ""}, {"Z", 5, ""}, "T", "mut"), "");
    }
    // Checked while only refused triangles have been tried: a refusal must not leave a figure
    // behind in the sheet either.
    EXPECT_TRUE(openSheetImages().figures().empty());
    // Against an adjacent side of 4, an opposite of 4e-10 is refused above and 4.1e-8 is drawn, so
    // the cut-off lies between them.
    EXPECT_NE(drawPhiTriangle({"R", 4, ""}, {"X", 4.1e-8, ""}, {"Z", 5, ""}, "T", "mut"), "");
}

// The label keeps the positive 40 although the side runs to -40. The φ vertex is therefore at the
// top left, and the highlighted line from the first corner to the third is the hypotenuse, the
// sought Z.
TEST_F(FigureTest, CapacitorIsDrawnDownwardsWithItsValueAsGiven)
{
    const std::string html =
        phaseTriangleFigure("ZRC", {{"R", 30}, {"XC", 40}, {"Z", 50}}, solvingFor("Z", {"R", "XC", "Z"}));
    EXPECT_EQ(captionOf(html), "Modstandstrekant – kondensatoren tegnes nedad");
    const std::string svg = lastSvg();
    // From (30, 0) down to (30, -40): scale min(198 / 40, 160 / 30) = 4.95.
    EXPECT_EQ(polygonPoints(svg), "155.8,46 304.3,46 304.3,244");
    const auto texts = svgTexts(svg);
    EXPECT_TRUE(findText(texts, app::svgQuantityLabel("XC", 40, "Ω")));
    const auto z = findText(texts, app::svgQuantityLabel("Z", 50, "Ω"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->fill, ACCENT);
    EXPECT_EQ(z->weight, "bold");
    EXPECT_TRUE(
        containsText(svg, hlLineStart + " stroke-linecap=\"round\" x1=\"155.8\" y1=\"46\" x2=\"304.3\" y2=\"244\""));
}

TEST_F(FigureTest, ReactanceDifferenceNamesTheLargerReactanceFirst)
{
    struct Case {
        const char* id;
        const char* l;
        const char* c;
        double xl, xc;
        const char* label;
        bool down;
    };
    const Case cases[] = {
        {"ZRLC", "XL", "XC", 20, 50, "X<sub>C</sub> − X<sub>L</sub> = 30 Ω", true},
        {"ZRLC", "XL", "XC", 50, 20, "X<sub>L</sub> − X<sub>C</sub> = 30 Ω", false},
        {"URLC", "UL", "UC", 2, 5, "U<sub>C</sub> − U<sub>L</sub> = 3 V", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One map serves both ids: R and Z go with the impedances, UR and U with the voltages.
        // Each case then adds its own two reactive values.
        std::map<std::string, double> vars{{"R", 40}, {"UR", 4}, {"Z", 50}, {"U", 5}};
        vars[c.l] = c.xl;
        vars[c.c] = c.xc;
        const std::string html = phaseTriangleFigure(c.id, vars, solvingFor("Z", {}));
        // A fatal check, so the test ends here rather than going on to read lastSvg for a triangle
        // that was not drawn.
        ASSERT_NE(html, "");
        const std::string svg = lastSvg();
        const auto side = findText(svgTexts(svg), app::htmlToSvgText(c.label));
        ASSERT_TRUE(side);
        EXPECT_EQ(side->fill, TEXT);  // the difference is not a quantity of the formula
        // The opposite side's end lies below (larger pixel y) or above the right angle.
        const auto corners = pointList(polygonPoints(svg));
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_EQ(corners[2].y > corners[1].y, c.down);
    }
}

// The sine is not in the input: it follows from the hypotenuse of 1 as √(1 − 0.8²) = 0.6, and
// stays muted while the sought cosine is highlighted.
TEST_F(FigureTest, UnitTriangleLabelsCosineAndSine)
{
    const std::string html =
        phaseTriangleFigure("phiT", {{"cosphi", 0.8}, {"phi", 36.87}}, solvingFor("cosphi", {"cosphi", "phi"}));
    EXPECT_EQ(captionOf(html), "Trekant med hypotenuse 1: den vandrette side er cos φ");
    const std::string svg = lastSvg();
    const auto texts = svgTexts(svg);
    const auto cos = findText(texts, "cos φ = 0,8");
    ASSERT_TRUE(cos);
    EXPECT_EQ(cos->fill, ACCENT);
    const auto sin = findText(texts, "sin φ = 0,6");
    ASSERT_TRUE(sin);
    EXPECT_EQ(sin->fill, MUTED);
    EXPECT_TRUE(findText(texts, "1"));
    EXPECT_TRUE(findText(texts, "φ = 36,87°"));
    EXPECT_TRUE(containsText(svg, hlLineStart));  // over the cos φ side

    // A cosine of 1.2 would need a leg of √(1 − 1.44), which is not real, so no figure comes back.
    EXPECT_EQ(phaseTriangleFigure("phiT", {{"cosphi", 1.2}}, solvingFor("phi", {})), "");
}

TEST_F(FigureTest, TheSoughtAngleHighlightsItsMarkAndText)
{
    // X is not supplied either; √(50² − 40²) = 30 gives the opposite side checked at the end.
    phaseTriangleFigure("cosZ", {{"R", 40}, {"Z", 50}, {"cosphi", 0.8}}, solvingFor("cosphi", {"R", "Z", "cosphi"}));
    const std::string svg = lastSvg();
    const auto phi = findText(svgTexts(svg), "φ = 36,87°");
    ASSERT_TRUE(phi);
    EXPECT_EQ(phi->fill, ACCENT);
    EXPECT_EQ(phi->weight, "bold");
    EXPECT_TRUE(findText(svgTexts(svg), "X = 30 Ω"));
}

TEST_F(FigureTest, DerivedSidesThatCannotExistDrawNothing)
{
    struct Case {
        const char* id;
        std::map<std::string, double> vars;
    };
    // In the first row U·I = 460 is less than P = 500, leaving no reactive leg. The rows with a
    // missing leg could be completed by Pythagoras (R = 40, U_C = 4), yet the expected result is
    // no figure, so a leg is not filled in from the hypotenuse for these ids. The last two rows
    // hold usable legs, which leaves the id as the only reason for refusal.
    const Case cases[] = {
        {"Pac", {{"U", 230}, {"I", 2}, {"P", 500}}},  // P > U·I: Q comes out 0
        {"cosZ", {{"R", 60}, {"Z", 50}}},             // hypotenuse shorter than a leg
        {"cosU", {{"UR", 60}, {"U", 50}}},
        {"cosP", {{"P", 60}, {"S", 50}}},
        {"ZRL", {{"XL", 30}, {"Z", 50}}},  // R missing
        {"URC", {{"UR", 3}, {"U", 5}}},    // U_C missing
        {"zrl", {{"R", 4}, {"XL", 3}}},    // ids are exact
        {" ZRL", {{"R", 4}, {"XL", 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(phaseTriangleFigure(c.id, c.vars, solvingFor("Z", {})), "");
    }
}

// The adjacent side is one leg of 30 + 10 = 40 with a joint label, and that label is highlighted
// because the sought RL is one of its terms.
TEST_F(FigureTest, CoilWithItsOwnResistanceAddsTheResistances)
{
    const std::string html = phaseTriangleFigure("Zcoil", {{"R", 30}, {"RL", 10}, {"XL", 30}, {"Z", 50}},
                                                 solvingFor("RL", {"R", "RL", "XL", "Z"}));
    EXPECT_EQ(captionOf(html), "Modstandstrekant – de ohmske modstande lægges sammen");
    const auto sum = findText(svgTexts(lastSvg()), app::htmlToSvgText("R + R<sub>L</sub>") + " = 40 Ω");
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->fill, ACCENT);

    // S = U·I worked out, P = S·cos φ for the reactive power.
    phaseTriangleFigure("Qac", {{"U", 230}, {"I", 10}, {"phi", 60}, {"Q", 1991.9}},
                        solvingFor("Q", {"U", "I", "phi", "Q"}));
    // S = 230 · 10 = 2300 and P = 2300 · cos 60° = 1150; neither is in the map, so both labels
    // prove the derived values reach the drawing.
    const auto texts = svgTexts(lastSvg());
    EXPECT_TRUE(findText(texts, app::svgQuantityLabel("P", 1150, "W")));
    EXPECT_TRUE(findText(texts, app::svgQuantityLabel("S", 2300, "VA")));
}
