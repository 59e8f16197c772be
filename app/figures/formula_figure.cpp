// The illustration catalogue: figure id -> drawer, in the order of the collection's table.
#include "figures/formula_figure.h"

#include "figures/circle_figures.h"
#include "figures/circle_part_figures.h"
#include "figures/circuit_figures.h"
#include "figures/current_triangle_figure.h"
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

#include <map>
#include <utility>

namespace fl {

namespace {

using Drawer = std::string (*)(const std::string& id, const FigureValues& vars, const HighlightFn& hl,
                               const Formula& formula);

// Two resistors side by side, the total written left of the block.
std::string drawTwoParallelResistors(const FigureValues& vars, const HighlightFn& hl)
{
    // The label falls back to the bare symbol when the map has no finite value, so the figure can
    // be drawn before everything is known.
    const SchematicLabel total{valueLabel(vars, "Rt", "Ω"), hl("Rt")};
    std::vector<SchematicItem> branches;
    // Symbol and value share the branch's first text, which leaves the second one empty. The class
    // from hl makes the resistor sought stand out.
    for (const char* name : {"R1", "R2"}) branches.push_back({valueLabel(vars, name, "Ω"), "", hl(name), "mut"});
    return drawParallel(branches, nullptr, &total, nullptr,
                        "To modstande i parallel – den samlede modstand er mindre end den mindste");
}

// The drawers that read nothing but the values and the highlight function.
template <std::string (*draw)(const FigureValues&, const HighlightFn&)>
std::string plain(const std::string&, const FigureValues& vars, const HighlightFn& hl, const Formula&)
{
    // The drawer is a template argument, so each plain<...> is a separate ordinary function whose
    // address fits the Drawer type. The id and the formula are dropped here.
    return draw(vars, hl);
}

// The battery is the one drawer that needs the formula: several formulas share the figure "batt",
// and the title and caption depend on which one is shown. "cells", for example, puts the number of
// cells in the title.
std::string battery(const std::string&, const FigureValues& vars, const HighlightFn& hl, const Formula& formula)
{
    return drawBattery(vars, hl, &formula.id);
}

// One drawer serves fourteen ids, so the id must be passed on to tell it which triangle to draw.
std::string phaseTriangle(const std::string& id, const FigureValues& vars, const HighlightFn& hl, const Formula&)
{
    return phaseTriangleFigure(id, vars, hl);
}

// The compensation and three-phase power triangles come with their calculators, which
// install their drawers here.
std::map<std::string, FormulaFigureDrawer>& installedDrawers()
{
    // All keys exist from the start, with empty functions. setFormulaFigureDrawer only replaces
    // values, so the set of keys never changes. Being local to the function, the map is built on
    // first use and is ready however early a drawer is installed.
    static std::map<std::string, FormulaFigureDrawer> drawers{
        {"komp", nullptr}, {"tfY", nullptr}, {"tfD", nullptr}, {"tfDbrudt", nullptr}, {"tfPow", nullptr}};
    return drawers;
}

std::string installed(const std::string& id, const FigureValues& vars, const HighlightFn& hl, const Formula&)
{
    // at() throws std::out_of_range for a missing key, so every id that the table below sends here
    // must also be a key in installedDrawers().
    const FormulaFigureDrawer& draw = installedDrawers().at(id);
    // An empty std::function throws when called; testing it first turns "not installed yet" into
    // an empty figure.
    return draw ? draw(id, vars, hl) : "";
}

// Maps each figure id to its drawer. The entries hold the same 49 ids as the set in
// hasFormulaFigure, and the ids are unique, since the search stops at the first match. An id that
// needs neither itself nor the formula goes through plain.
const std::pair<const char*, Drawer> drawers[] = {
    {"circ", plain<drawSimpleCircuit>},
    {"par2", plain<drawTwoParallelResistors>},
    {"formod", plain<drawVoltmeterSeriesResistor>},
    {"shunt", plain<drawAmmeterShunt>},
    {"wire", plain<drawWireResistance>},
    {"vd", plain<drawVoltageDrop>},
    {"batt", battery},
    {"trafo", plain<drawTransformer>},
    {"eff", plain<drawSineEffectiveValue>},
    {"ZRL", phaseTriangle},
    {"ZRC", phaseTriangle},
    {"ZRLC", phaseTriangle},
    {"Zcoil", phaseTriangle},
    {"URL", phaseTriangle},
    {"URC", phaseTriangle},
    {"URLC", phaseTriangle},
    {"cosZ", phaseTriangle},
    {"cosU", phaseTriangle},
    {"cosP", phaseTriangle},
    {"SPQ", phaseTriangle},
    {"Pac", phaseTriangle},
    {"Qac", phaseTriangle},
    {"phiT", phaseTriangle},
    {"rt", plain<drawRightTriangle>},
    {"trig", plain<drawTrigTriangle>},
    {"t45", plain<drawTriangle4545>},
    {"t30", plain<drawTriangle3060>},
    {"triA", plain<drawTriangleArea>},
    {"triS", plain<drawTriangleSAS>},
    {"heron", plain<drawHeronTriangle>},
    {"rect", plain<drawRectangle>},
    {"square", plain<drawSquare>},
    {"paral", plain<drawParallelogram>},
    {"trap", plain<drawTrapezoid>},
    {"rhomb", plain<drawRhombus>},
    {"poly", plain<drawRegularPolygon>},
    {"circO", plain<drawCircumference>},
    {"circA", plain<drawCircleArea>},
    {"circD", plain<drawCircleDiameter>},
    {"arc", plain<drawCircleArc>},
    {"sector", plain<drawCircleSector>},
    {"segment", plain<drawCircleSegment>},
    {"vec1", plain<drawVectorComponents>},
    {"parI", plain<drawCurrentTriangle>},
    {"komp", installed},
    {"tfY", installed},
    {"tfD", installed},
    {"tfDbrudt", installed},
    {"tfPow", installed},
};

}  // namespace

std::string formulaFigure(const std::string& figureId, const std::map<std::string, double>& values,
                          const std::function<std::string(const std::string&)>& highlight, const Formula& formula)
{
    // Without a highlight function every quantity is drawn plainly.
    static const HighlightFn plainClass = [](const std::string&) { return std::string(); };
    // A std::function made from nullptr tests false here. Drawers call hl without testing it, as
    // drawTwoParallelResistors does, so they must be given a callable one. It stays alive until
    // the drawer returns, which matters to FormulaValues, as that keeps only a reference.
    const HighlightFn& hl = highlight ? highlight : plainClass;
    // Comparing a std::string with the table's text compares contents, so case and spaces count.
    // The values and the formula are passed on unchecked, and an exception from a drawer reaches
    // the caller.
    for (const auto& [id, draw] : drawers)
        if (figureId == id) return draw(figureId, values, hl, formula);
    // Nothing has been drawn or registered at this point, so an unknown id leaves the sheet's
    // figures as they were.
    return "";
}

void setFormulaFigureDrawer(const std::string& figureId, FormulaFigureDrawer draw)
{
    // find instead of operator[], which would add a key for an unknown id. A second call for the
    // same id replaces the first drawer, and an empty function makes the id draw nothing again.
    const auto it = installedDrawers().find(figureId);
    if (it != installedDrawers().end()) it->second = std::move(draw);
}

}  // namespace fl
