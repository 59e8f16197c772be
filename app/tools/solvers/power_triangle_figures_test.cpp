/*
 * Checks the power triangle drawers by reading back the SVG and caption they produce. Expected
 * values come from plain trigonometry in compensation or from literal numbers, and labels are then
 * looked up by their exact text through seen. The cases cover both angles and full compensation,
 * input that must draw nothing, the sources of S, P and Q, and the scale note in the caption. The
 * last tests compare a figure reached through an id or the formula illustrations with the same
 * figure drawn directly. Many checks read lastSvg, so each must follow the call it is about.
 */
#include "tools/solvers/power_triangle_figures.h"

#include "core/format.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "figures/figure_test_support.h"
#include "figures/formula_figure.h"
#include "figures/illustration_test_support.h"
#include "formulas/formula.h"
#include "tools/solvers/star_delta_figure.h"

#include <cmath>
#include <map>
#include <optional>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

using Values = std::map<std::string, double>;

using fl::pi;
double deg(double rad)
{
    return rad * 180 / pi;
}

// The compensation values of P, cos φ₁ and cos φ₂, worked out here with plain trigonometry.
Values compensation(double p, double c1, double c2)
{
    // tan φ written as √(1 − c²)/c, a different route from the drawer's acos and tan. P = 2000 and
    // c = 0.7 give Q1 ≈ 2040.4; c = 1 gives Q = 0, and c must not be 0.
    const double q1 = p * std::sqrt(1 - c1 * c1) / c1, q2 = p * std::sqrt(1 - c2 * c2) / c2;
    return {{"P", p},       {"Q1", q1},     {"Q2", q2},     {"phi1", deg(std::acos(c1))}, {"phi2", deg(std::acos(c2))},
            {"S1", p / c1}, {"S2", p / c2}, {"QC", q1 - q2}};
}

// The first text whose content matches exactly, or nothing; assert the result before dereferencing
// it.
std::optional<SeenText> seen(const std::string& svg, const std::string& content)
{
    for (const SeenText& t : seenTexts(svg))
        if (t.content == content) return t;
    return std::nullopt;
}

// Angle arcs: paths in the arc stroke (the right-angle mark is a thin path).
int arcCount(const std::string& svg)
{
    int n = 0;
    // The comparison adds 1 for each path with the arc stroke and 0 for the others.
    for (const std::string& path : svgElements(svg, "path")) n += attrText(path, "stroke-width") == "1.6";
    return n;
}

std::string phiText(const char* name, double degrees)
{
    return std::string(name) + " = " + app::formatQuantity(degrees, "°");
}

}  // namespace

TEST_F(FigureTest, CompensationTriangleBeforeAndAfter)
{
    const Values v = compensation(2000, 0.7, 0.95);
    const std::string html = compTriangleSvg(v);
    ASSERT_NE(html, "");
    const std::string svg = lastSvg();
    EXPECT_EQ(captionOf(html), "Effekttrekanten før (grå) og efter kompensering (blå): kondensatorerne fjerner " +
                                   app::htmlValueSpan("QC") +
                                   " af den reaktive effekt, så S og strømmen bliver mindre");

    // The angles are literals, acos 0.7 and acos 0.95 in degrees, so a mistake in the helper's own
    // conversion shows up here as well.
    const auto phi1 = seen(svg, phiText("φ₁", 45.572996));
    const auto phi2 = seen(svg, phiText("φ₂", 18.194872));
    ASSERT_TRUE(phi1 && phi2) << svg;
    EXPECT_EQ(phi1->look, "mut");
    EXPECT_EQ(phi2->look, "hl");
    EXPECT_EQ(phi1->anchor, "end");
    // SVG y grows downwards: the drawer offsets φ₁ by 22 and φ₂ by 4 from the same vertex, a
    // difference of 18.
    EXPECT_NEAR(phi1->y - phi2->y, 18, 0.11);  // φ₁ goes under φ₂
    EXPECT_EQ(arcCount(svg), 2);

    struct Label {
        const char* symbol;
        double value;
        const char* unit;
        const char* look;
    };
    const Label labels[] = {
        {"P", 2000, "W", ""},        {"S1", 2000 / 0.7, "VA", "mut"}, {"S2", 2000 / 0.95, "VA", "hl"},
        {"QC", 1383.0, "VAr", "hl"}, {"Q2", 657.37, "VAr", ""},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.symbol);
        // The lookup uses the computed value, and the check below ties that value to the literal
        // within 0.01 percent, 0.2 for P = 2000.
        const auto t = seen(svg, app::svgQuantityLabel(l.symbol, v.at(l.symbol), l.unit));
        ASSERT_TRUE(t) << svg;
        EXPECT_EQ(t->look, l.look);
        EXPECT_NEAR(v.at(l.symbol), l.value, 0.01 * l.value / 100);
    }
    // The Q_C label stands right of the vertical side, halfway between Q2 and Q1.
    const auto qc = seen(svg, app::svgQuantityLabel("QC", v.at("QC"), "VAr"));
    // Both labels were asserted in the loop above, so the optionals hold a value here.
    const auto q2 = seen(svg, app::svgQuantityLabel("Q2", v.at("Q2"), "VAr"));
    EXPECT_EQ(qc->anchor, "start");
    EXPECT_NEAR(qc->x, q2->x, 0.11);
    // A smaller y is higher up: Q_C is centred at 1348.9 on the side, Q₂ at half of 657.4.
    EXPECT_LT(qc->y, q2->y);
}

TEST_F(FigureTest, FullCompensationHasNoSecondAngle)
{
    for (double q2 : {0.0, -150.0}) {  // a negative Q2 is drawn as 0
        SCOPED_TRACE(q2);
        // A second power factor of 1 gives Q2 = 0, S2 = P and QC = Q1; only Q2 and phi2 are then
        // overwritten.
        Values v = compensation(2000, 0.7, 1.0);
        v["Q2"] = q2;
        v["phi2"] = 0;
        ASSERT_NE(compTriangleSvg(v), "");
        const std::string svg = lastSvg();
        EXPECT_EQ(arcCount(svg), 1);
        EXPECT_FALSE(containsText(svg, "φ₂"));
        EXPECT_FALSE(containsText(svg, app::svgSymbol("Q2")));
        const auto phi1 = seen(svg, phiText("φ₁", 45.572996));
        ASSERT_TRUE(phi1);
        // 4 px below the vertex: the blue S2 line runs along the base from the vertex.
        const auto lines = figtest::svgElements(svg, "line");
        // The grey triangle is a polygon, so the only line elements are S₂ first and Q_C second.
        ASSERT_EQ(lines.size(), 2u);
        // S₂ is level because its end has fallen onto the right angle at the base.
        EXPECT_NEAR(attrNumber(lines[0], "y2"), attrNumber(lines[0], "y1"), 1e-9);
        EXPECT_NEAR(phi1->y - attrNumber(lines[0], "y1"), 4, 0.11);
        // The Q_C line covers the whole height Q1: from the base to the top of the grey triangle.
        EXPECT_NEAR(attrNumber(lines[1], "y1"), attrNumber(lines[0], "y1"), 1e-9);
    }
}

TEST_F(FigureTest, CompensationFiguresNeedPositivePowers)
{
    Values v = compensation(2000, 0.7, 0.95);
    const Values noP{{"cosphi1", 0.7}, {"cosphi2", 0.95}};
    for (const Values& bad : {Values{}, noP}) EXPECT_EQ(compTriangleFigure(bad, nullptr), "");
    EXPECT_EQ(compTriangleFigure({{"P", 0}, {"cosphi1", 0.7}, {"cosphi2", 0.95}}, nullptr), "");
    // NaN is tried beside zero and a negative number because a check written as "at most 0" would
    // let it through. Each round spoils one value in a fresh copy.
    for (const char* name : {"P", "Q1"})
        for (double bad : {0.0, -5.0, std::nan("")}) {
            Values w = v;
            w[name] = bad;
            EXPECT_EQ(compTriangleSvg(w), "") << name << " " << bad;
        }
    // Refused input must leave no trace: the drawers return before they register a figure with the
    // sheet.
    EXPECT_TRUE(openSheetImages().figures().empty());
}

TEST_F(FigureTest, CompensationFormulaFigureWorksOutTheTriangle)
{
    // Supplies the expected S1, S2 and Q2, while the drawer gets only P, the two power factors and
    // QC and has to find the rest.
    const Values v = compensation(2000, 0.7, 0.95);
    const std::string own =
        compTriangleFigure({{"P", 2000}, {"cosphi1", 0.7}, {"cosphi2", 0.95}, {"QC", v.at("QC")}}, nullptr);
    ASSERT_NE(own, "");
    const std::string svg = lastSvg();
    for (const char* name : {"S1", "S2", "Q2"}) {
        const std::string unit = name[0] == 'S' ? "VA" : "VAr";
        EXPECT_TRUE(seen(svg, app::svgQuantityLabel(name, v.at(name), unit))) << name;
    }
    // Without Q_C the label is the bare symbol.
    compTriangleFigure({{"P", 2000}, {"cosphi1", 0.7}, {"cosphi2", 0.95}}, nullptr);
    EXPECT_TRUE(seen(lastSvg(), app::svgSymbol("QC")));
}

TEST_F(FigureTest, ThreePhaseTriangleFromLineValues)
{
    const Values v{{"U_N", 400}, {"I_N", 10}, {"cosphi", 0.8}};
    // Highlights S alone, so the table below expects "hl" for S and an empty look for P and Q.
    const auto hl = [](const std::string& s) { return s == "S" ? std::string("hl") : std::string(); };
    const std::string html = threePhaseTriangleFigure("tfPow", v, hl);
    ASSERT_NE(html, "");
    EXPECT_EQ(captionOf(html), "Effekttrekant for hele den trefasede belastning (i målestok)");  // φ = 36,87°
    const std::string svg = lastSvg();
    // With cos φ = 0.8, sin φ is 0.6, so P = 5542.6 W and Q = 4156.9 VAr.
    const double s = 400 * std::sqrt(3.0) * 10;  // 6928,2 VA
    struct Side {
        const char* symbol;
        double value;
        const char* unit;
        const char* look;
    };
    const Side sides[] = {{"S", s, "VA", "hl"}, {"P", 0.8 * s, "W", ""}, {"Q", 0.6 * s, "VAr", ""}};
    for (const Side& side : sides) {
        const auto t = seen(svg, app::svgQuantityLabel(side.symbol, side.value, side.unit));
        ASSERT_TRUE(t) << side.symbol << svg;
        EXPECT_EQ(t->look, side.look);
    }
    // Literal digits with a decimal comma, so the check does not rest on the label function that
    // built the expected texts above.
    EXPECT_TRUE(containsText(svg, "6928,2")) << svg;
    EXPECT_TRUE(containsText(svg, "5542,6"));
    EXPECT_TRUE(containsText(svg, "4156,9"));
}

// Drawn to scale the caption says so; a load too flat to draw true loses the note for the
// triangle's own "ikke i målestok".
TEST_F(FigureTest, ThreePhaseTriangleCaptionSaysWhetherItIsToScale)
{
    const std::string head = "Effekttrekant for hele den trefasede belastning";
    struct Case {
        double cosphi;
        bool toScale;
    };
    // The angles are 60°, 36.87°, 29.54°, 18.19° and 78.46°. 0.87 sits just inside the lower
    // limit, and the last two fall outside on either side.
    const Case cases[] = {{0.5, true}, {0.8, true}, {0.87, true}, {0.95, false}, {0.2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cosphi);
        const std::string caption =
            captionOf(threePhaseTriangleFigure("tfPow", {{"U_N", 400}, {"I_N", 10}, {"cosphi", c.cosphi}}, nullptr));
        const double phi = std::acos(c.cosphi) * 180 / fl::pi;
        // Tests the table rather than the drawer: a case added with the wrong flag fails here.
        EXPECT_EQ(c.toScale, phi >= 29.5 && phi <= 60.5);  // the triangle's own readable range
        if (c.toScale) {
            EXPECT_EQ(caption, head + " (i målestok)");
        } else {
            // rfind with position 0 matches only at the start, so the words after "tegnet med" are
            // left open.
            EXPECT_EQ(caption.rfind(head + " · <b>ikke i målestok</b>: tegnet med ", 0), 0u) << caption;
            EXPECT_EQ(caption.find("(i målestok)"), std::string::npos);
        }
    }
}

TEST_F(FigureTest, ThreePhaseTriangleSources)
{
    // 3450 VA from the phase values; at φ = 60° that gives P = 1725 W and Q ≈ 2987.8 VAr.
    const double s = 3 * 230 * 5.0;
    struct Case {
        const char* what;
        Values v;
        bool drawn;
        double p;
        double q;
    };
    const Case cases[] = {
        {"phase values and φ", {{"U_F", 230}, {"I_F", 5}, {"phi", 60}}, true, s / 2, s * std::sqrt(3.0) / 2},
        {"S and P", {{"S", 5000}, {"P", 3000}}, true, 3000, 4000},
        {"given Q wins", {{"S", 5000}, {"P", 3000}, {"Q", 3500}}, true, 3000, 3500},
        {"S wins over U_N, I_N", {{"S", 5000}, {"U_N", 400}, {"I_N", 1}, {"cosphi", 0.6}}, true, 3000, 4000},
        {"nothing for S", {{"P", 3000}, {"U_N", 400}, {"cosphi", 0.8}}, false, 0, 0},
        {"nothing for P", {{"S", 5000}}, false, 0, 0},
        {"cos φ 1 leaves no Q", {{"U_N", 400}, {"I_N", 10}, {"cosphi", 1}}, false, 0, 0},
        {"NaN S is missing", {{"S", std::nan("")}, {"P", 3}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lists opened for this case alone; they close when the round ends.
        const fl::SheetImages images;
        // An id that names no connection falls through to the power triangle, so any text serves
        // here.
        const std::string html = threePhaseTriangleFigure("anything", c.v, nullptr);
        EXPECT_EQ(html.empty(), !c.drawn);
        // Without a figure there is no SVG of this case to read, so the label checks are skipped.
        if (!c.drawn) continue;
        EXPECT_TRUE(seen(lastSvg(), app::svgQuantityLabel("P", c.p, "W"))) << lastSvg();
        EXPECT_TRUE(seen(lastSvg(), app::svgQuantityLabel("Q", c.q, "VAr"))) << lastSvg();
    }
}

TEST_F(FigureTest, StarAndDeltaIdsDrawTheConnection)
{
    const Values v{{"U_N", 400}, {"U_F", 230.94}, {"I_N", 10}, {"R", 23}};
    const auto hl = solvingFor("U_F", {"U_F", "U_N"});
    for (const auto& [id, connection] : {std::pair{"tfY", "Y"}, std::pair{"tfD", "D"}}) {
        SCOPED_TRACE(id);
        ASSERT_NE(threePhaseTriangleFigure(id, v, hl), "");
        // Copied before the direct call below, which draws a figure of its own and changes what
        // lastSvg returns.
        const std::string drawn = lastSvg();
        starDeltaFigure(connection, v, hl, "");
        EXPECT_EQ(drawn, lastSvg());
    }
}

// The formula illustrations reach these drawers once they are installed.
TEST_F(FigureTest, FormulaIllustrationsUseTheInstalledDrawers)
{
    // Has to come before formulaFigure, which finds the drawers by the ids registered here.
    installPowerTriangleFigures();
    // QC is rounded to 1383, which does no harm: both routes get the same map, and only their
    // drawings are compared.
    const Values comp{{"P", 2000}, {"cosphi1", 0.7}, {"cosphi2", 0.95}, {"QC", 1383}};
    const Formula& kompQ = *findFormula("kompQ");
    ASSERT_NE(formulaFigure("komp", comp, nullptr, kompQ), "");
    const std::string viaDispatcher = lastSvg();
    compTriangleFigure(comp, nullptr);
    EXPECT_EQ(viaDispatcher, lastSvg());

    const Values three{{"U_N", 400}, {"I_N", 10}, {"cosphi", 0.8}, {"U_F", 230.94}, {"R", 23}};
    const auto hl = solvingFor("P", {"P", "U_N", "I_N", "cosphi"});
    for (const char* id : {"tfPow", "tfY", "tfD"}) {
        SCOPED_TRACE(id);
        // The same formula serves all three ids, since the id picks the drawing; the values
        // include U_F and R for the connection drawings.
        ASSERT_NE(formulaFigure(id, three, hl, *findFormula("tfP")), "");
        const std::string dispatched = lastSvg();
        threePhaseTriangleFigure(id, three, hl);
        EXPECT_EQ(dispatched, lastSvg());
    }
}
