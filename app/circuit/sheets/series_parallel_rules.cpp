#include "circuit/sheets/series_parallel_rules.h"

#include <cmath>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"

namespace fl {

namespace {

void complexRows(const CNodePtr& node, VarMap& values, const AngleNames* angles, std::vector<SheetStep>& steps,
                 const OpenNodes& open)
{
    if (!node->isGroup || node->children.empty()) return;
    if (node->id == "root" && node->children.size() == 1 && node->children.front()->isGroup) {
        const CNodePtr& only = node->children.front();
        values[currentVarName(only)] = valueOrZero(values, currentVarName(node));
        values[voltageVarName(only)] = valueOrZero(values, voltageVarName(node));
        complexRows(only, values, angles, steps, open);
        return;
    }
    if (!std::isfinite(valueOrNan(values, voltageVarName(node)))) return;
    const auto blocks = [&](const CNodePtr& c) { return open.count(c.get()) > 0; };
    FormulaList formulas;
    std::vector<EqStep> openRows;
    const bool series = node->kind == "S";
    std::vector<std::string> others;  // currents of the branches with an impedance
    NodeList shorts;                  // branches without one: I = U / 0 has no value
    // In a series group that blocks, the one member that blocks takes the whole voltage.
    NodeList blocking;
    for (const CNodePtr& c : node->children)
        if (blocks(c)) blocking.push_back(c);
    for (const CNodePtr& c : node->children) {
        const std::string i = currentVarName(c), u = voltageVarName(c), z = impedanceVarName(c);
        if (series) {
            formulas.emplace_back(i, currentVarName(node));
            if (!blocks(c))
                formulas.emplace_back(u, i + "*" + z);
            else if (blocking.size() == 1)
                formulas.emplace_back(u, voltageVarName(node));
        } else {
            formulas.emplace_back(u, voltageVarName(node));
            if (blocks(c)) {
                values[i] = 0;
                openRows.push_back(
                    EqStep{app::htmlValueSpan(i), "≈ <b>0 A</b>", partName(c) + " spærrer for strømmen"});
                continue;
            }
            if (valueOrNan(values, z) == 0) {
                shorts.push_back(c);
                continue;
            }
            formulas.emplace_back(i, u + "/" + z);
            others.push_back(i);
        }
    }
    // One short takes what the other branches leave of the group's current (Kirchhoff's 1st law).
    if (shorts.size() == 1)
        formulas.emplace_back(
            currentVarName(shorts.front()),
            currentVarName(node) + (others.empty() ? "" : "-(" + app::joinStrings(others, "+") + ")"));
    const std::string title =
        series ? "Serie (" + partName(node) + "): samme strøm gennem alle dele, og U = I · Z for hver del"
               : "Parallel (" + partName(node) + "): samme spænding over alle grene, og I = U / Z i hver gren";
    const StepBody intro = series && blocking.size() == 1
                               ? hintPart(
                                     "Med I ≈ 0 er U = I · Z ≈ 0 over de andre dele, så hele spændingen ligger "
                                     "over " +
                                     partName(blocking.front()) + ".")
                               : StepBody();
    formulaRow(steps, values, angles, title, "12", formulas, intro, series ? rule::partVoltage : rule::branchCurrent);
    if (!openRows.empty()) addToBody(steps.back(), equationPart(openRows));
    for (const CNodePtr& c : node->children) complexRows(c, values, angles, steps, open);
}

}  // namespace

void dcSeriesParallelRules(const CNodePtr& node, std::vector<CalcStep>& rules)
{
    if (!node->isGroup) return;
    for (const CNodePtr& c : node->children) {
        if (node->kind == "S")
            rules.push_back(
                CalcStep{currentVarName(c), currentVarName(node),
                         "Serie: strømmen er den samme gennem " + partName(c) + " som gennem " + partName(node), "3",
                         nullptr, rule::seriesCurrent});
        else
            rules.push_back(
                CalcStep{voltageVarName(c), voltageVarName(node),
                         "Parallel: spændingen over " + partName(c) + " er den samme som over " + partName(node), "4",
                         nullptr, rule::parallelVoltage});
    }
}

void formulaRow(std::vector<SheetStep>& steps, VarMap& values, const AngleNames* angles, const std::string& title,
                const std::string& page, const FormulaList& formulas, const StepBody& intro, const std::string& rule)
{
    StepBody body = intro;
    for (const auto& [target, expression] : formulas)
        body += calcWithSteps(target, expression, values, unitOf(target), angles).body();
    SheetStep step;
    step.title = title;
    step.ref = page;
    setBody(step, std::move(body));
    step.rule = rule;
    steps.push_back(std::move(step));
}

void complexSeriesParallelRows(const CNodePtr& root, VarMap& values, const AngleNames* angles,
                               std::vector<SheetStep>& steps, const OpenNodes* open)
{
    static const OpenNodes none;
    if (root) complexRows(root, values, angles, steps, open ? *open : none);
}

}  // namespace fl
