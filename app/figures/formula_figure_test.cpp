/*
 * Checks that formulaFigure sends every directly drawn id to the right drawer with the right
 * arguments. Most tests draw twice with the same input, once through formulaFigure and once by
 * calling the drawer, and compare the two SVG documents. Each drawing registers a document and
 * lastSvg returns only the newest, so the first must be saved before the second is made. The rest
 * check exact ids, the battery's texts and a missing highlight function.
 */
#include "figures/formula_figure.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/circle_figures.h"
#include "figures/circle_part_figures.h"
#include "figures/circuit_figures.h"
#include "figures/current_triangle_figure.h"
#include "figures/figure_catalogue.h"
#include "figures/illustration_support.h"
#include "figures/illustration_test_support.h"
#include "figures/line_figures.h"
#include "figures/meter_figures.h"
#include "figures/phase_triangles.h"
#include "figures/polygon_figures.h"
#include "figures/series_parallel.h"
#include "figures/shape_figures.h"
#include "figures/sine_figure.h"
#include "figures/transformer_figure.h"
#include "figures/vector_components_figure.h"
#include "formulas/formula.h"

#include <random>
#include <set>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

const std::vector<std::string> par2Quantities{"Rt", "R1", "R2"};
// Must match the text in the drawer letter for letter: it is both the expected caption and an
// argument of the comparison drawings.
const std::string par2Caption = "To modstande i parallel – den samlede modstand er mindre end den mindste";

// Draws a formula the way a worked solution would: the sought symbol gets "hl", the formula's
// other symbols "" and any other name "mut". The formula id must exist, since the result of
// findFormula is used directly.
std::string drawFor(const std::string& formulaId, const std::string& sought, const FigureValues& vars)
{
    const Formula& f = *findFormula(formulaId);
    std::vector<std::string> quantities;
    for (const FormulaVar& v : f.vars) quantities.push_back(v.symbol);
    return formulaFigure(f.figure, vars, solvingFor(sought, quantities), f);
}

}  // namespace

TEST_F(FigureTest, TwoParallelResistorsWithTheTotalFound)
{
    // The numbers fit together: 100 * 100 / (100 + 100) = 50.
    const std::string html = drawFor("par2", "Rt", {{"R1", 100}, {"R2", 100}, {"Rt", 50}});
    // Saved now, because drawParallel below registers a newer document.
    const std::string drawn = lastSvg();
    const SchematicLabel total{app::svgQuantityLabel("Rt", 50, "Ω"), "hl"};
    drawParallel({{app::svgQuantityLabel("R1", 100, "Ω"), "", "", "mut"},
                  {app::svgQuantityLabel("R2", 100, "Ω"), "", "", "mut"}},
                 nullptr, &total, nullptr, par2Caption);
    EXPECT_EQ(drawn, lastSvg());
    // The caption is part of the HTML and not of the SVG, so the comparison above does not cover
    // it.
    EXPECT_EQ(captionOf(html), par2Caption);
}

TEST_F(FigureTest, TwoParallelResistorsWithOneFound)
{
    // The same values with a branch sought: the highlight must move from the total to R1 and leave
    // R2 plain.
    drawFor("par2", "R1", {{"R1", 100}, {"R2", 100}, {"Rt", 50}});
    const std::string drawn = lastSvg();
    const SchematicLabel total{app::svgQuantityLabel("Rt", 50, "Ω"), ""};
    drawParallel({{app::svgQuantityLabel("R1", 100, "Ω"), "", "hl", "mut"},
                  {app::svgQuantityLabel("R2", 100, "Ω"), "", "", "mut"}},
                 nullptr, &total, nullptr, par2Caption);
    EXPECT_EQ(drawn, lastSvg());
}

TEST_F(FigureTest, FigureIdsAreExact)
{
    const Formula& zrl = *findFormula("ZRL");
    const FigureValues vars{{"R", 4}, {"XL", 3}, {"Z", 5}};
    const HighlightFn hl = solvingFor("Z", {"Z", "R", "XL"});
    // Shows that these values can be drawn, so an empty result in the loop below comes from the id
    // alone.
    EXPECT_NE(formulaFigure("ZRL", vars, hl, zrl), "");
    for (const char* id : {"zrl", " ZRL", "ZRL ", "", "ZR", "ohm"})
        EXPECT_EQ(formulaFigure(id, vars, hl, zrl), "") << id;
}

// Each id goes to its own drawer: the figure equals the one the drawer makes from the same
// values.
TEST_F(FigureTest, EachIdGoesToItsDrawer)
{
    using Direct = std::string (*)(const FigureValues&, const HighlightFn&);
    // The left column holds formula ids, not figure ids; the figure id is read from the formula.
    // "qd", for instance, leads to "circD".
    const std::pair<const char*, Direct> direct[] = {
        {"formod", drawVoltmeterSeriesResistor},
        {"shunt", drawAmmeterShunt},
        {"wire", drawWireResistance},
        {"vd1", drawVoltageDrop},
        {"ohm", drawSimpleCircuit},
        {"trU", drawTransformer},
        {"eff", drawSineEffectiveValue},
        {"pyth", drawRightTriangle},
        {"sinV", drawTrigTriangle},
        {"t45", drawTriangle4545},
        {"t30h", drawTriangle3060},
        {"triA", drawTriangleArea},
        {"triS", drawTriangleSAS},
        {"heron", drawHeronTriangle},
        {"rect", drawRectangle},
        {"square", drawSquare},
        {"paral", drawParallelogram},
        {"trap", drawTrapezoid},
        {"rhomb", drawRhombus},
        {"polyA", drawRegularPolygon},
        {"circO", drawCircumference},
        {"circA", drawCircleArea},
        {"qd", drawCircleDiameter},
        {"arc", drawCircleArc},
        {"sector", drawCircleSector},
        {"segment", drawCircleSegment},
        {"vecL", drawVectorComponents},
        {"pRLC", drawCurrentTriangle},
    };
    // Values every one of these drawers can draw: a whole count, legs shorter than hypotenuses.
    const FigureValues vars{{"a", 3},     {"b", 4},    {"c", 5},   {"g", 6},     {"h", 2},  {"A", 12},  {"x", 3},
                            {"y", 4},     {"v", 5},    {"V", 40},  {"n", 6},     {"r", 2},  {"d", 4},   {"d1", 6},
                            {"d2", 4},    {"mod", 3},  {"hos", 4}, {"hyp", 5},   {"C", 60}, {"I_R", 3}, {"I_L", 5},
                            {"I_C", 1},   {"I", 5},    {"U", 12},  {"R", 4},     {"l", 50}, {"q", 2.5}, {"rho", 0.0175},
                            {"RL", 0.35}, {"U1", 230}, {"U2", 12}, {"Umax", 325}};
    // A new drawer can be covered by adding a row, as long as the shared values above include what
    // it reads.
    for (const auto& [formulaId, draw] : direct) {
        SCOPED_TRACE(formulaId);
        const Formula& f = *findFormula(formulaId);
        // Only the formula's first symbol is known to this function, so it gets "hl" and all
        // others "mut". Both drawings use the same function, so the classes agree.
        const HighlightFn hl = solvingFor(f.vars.front().symbol, {f.vars.front().symbol});
        const std::string dispatched = formulaFigure(f.figure, vars, hl, f);
        // Has to be read before the direct call on the next line registers its own document.
        const std::string viaDispatcher = lastSvg();
        const std::string own = draw(vars, hl);
        // If the drawer returned "" without registering anything, lastSvg would still hold the
        // earlier document and the comparison below would prove nothing.
        ASSERT_NE(own, "");
        // The captions are compared instead of the whole HTML, because the image number differs
        // between the two drawings.
        EXPECT_EQ(captionOf(dispatched), captionOf(own));
        EXPECT_EQ(viaDispatcher, lastSvg());
    }
    // The triangle ids and the battery go through their drawers with the id.
    for (const char* id :
         {"ZRL", "ZRC", "ZRLC", "Zcoil", "URL", "URC", "URLC", "cosZ", "cosU", "cosP", "SPQ", "Pac", "Qac", "phiT"}) {
        SCOPED_TRACE(id);
        // One map serves all fourteen ids: R, XL, Z and UR, UL, U and P, Q, S are each a 4-3-5
        // triangle, which fits cosphi = 4 / 5 = 0.8 and phi = 36.87 degrees.
        const FigureValues sides{{"R", 4},  {"XL", 3}, {"XC", 1},       {"Z", 5},       {"UR", 4},
                                 {"UL", 3}, {"UC", 1}, {"U", 5},        {"P", 4},       {"Q", 3},
                                 {"S", 5},  {"I", 1},  {"cosphi", 0.8}, {"phi", 36.87}, {"RL", 1}};
        const HighlightFn hl = solvingFor("Z", {"Z"});
        // The other ids name both a figure and a formula; "phiT" belongs to the formula "phi". The
        // std::string makes this a comparison of text and not of pointers.
        const Formula& f = *findFormula(id == std::string("phiT") ? "phi" : id);
        formulaFigure(id, sides, hl, f);
        const std::string viaDispatcher = lastSvg();
        // This call also makes the direct drawing, which lastSvg then returns on the next line.
        ASSERT_NE(phaseTriangleFigure(id, sides, hl), "");
        EXPECT_EQ(viaDispatcher, lastSvg());
    }
    const Formula& cells = *findFormula("cells");
    // "batt" is the figure id and "cells" the formula shown in it. With nullptr every quantity is
    // plain, so the direct call below needs a function that always answers "".
    formulaFigure("batt", {{"n", 3}, {"E", 2}}, nullptr, cells);
    const std::string viaDispatcher = lastSvg();
    drawBattery(
        {{"n", 3}, {"E", 2}}, [](const std::string&) { return std::string(); }, &cells.id);
    EXPECT_EQ(viaDispatcher, lastSvg());
}

TEST_F(FigureTest, BatteryFrameFollowsTheFormula)
{
    const FigureValues vars{{"n", 4}, {"E", 1.5}, {"RI", 0.1}, {"Ry", 2}, {"I", 2.5}, {"Ik", 15}};
    struct Case {
        const char* formula;
        const char* title;
        const char* caption;
    };
    // The map holds n = 4 in every case, yet only "cells" mentions the cells: the title follows
    // the formula id, not the values. "ik" has a caption of its own, and the other three share
    // one.
    const Case cases[] = {
        {"cells", "Batteri med 4 celler",
         "Batteriet = en ideel spændingskilde E i serie med den indre modstand R<sub>I</sub>"},
        {"ik", "Batteri", "Kortslutning: kun den indre modstand begrænser strømmen"},
        {"batt", "Batteri", "Batteriet = en ideel spændingskilde E i serie med den indre modstand R<sub>I</sub>"},
        {"battE", "Batteri", "Batteriet = en ideel spændingskilde E i serie med den indre modstand R<sub>I</sub>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const std::string html = drawFor(c.formula, "E", vars);
        // The ">" and the closing tag pin the whole text, so "Batteri" does not match "Batteri med
        // 4 celler".
        EXPECT_TRUE(containsText(lastSvg(), ">" + std::string(c.title) + "</text>"));
        EXPECT_EQ(captionOf(html), c.caption);
    }
}

TEST_F(FigureTest, MissingHighlightFunctionDrawsEverythingPlain)
{
    const Formula& ohm = *findFormula("ohm");
    // A non-empty result shows that a figure was drawn, so the SVG searched next is this one.
    EXPECT_NE(formulaFigure("circ", {{"U", 12}, {"R", 4}, {"I", 3}}, nullptr, ohm), "");
    EXPECT_FALSE(containsText(lastSvg(), highlightedText));
}
