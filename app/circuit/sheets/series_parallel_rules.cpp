#include "circuit/sheets/series_parallel_rules.h"

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"

namespace fl {

namespace {

void complexRows(const CNodePtr& node, VarMap& values, const AngleNames* angles, std::vector<SheetStep>& steps)
{
    if (!node->isGroup || node->children.empty()) return;
    if (node->id == "root" && node->children.size() == 1 && node->children.front()->isGroup) {
        const CNodePtr& only = node->children.front();
        values[currentVarName(only)] = valueOrZero(values, currentVarName(node));
        values[voltageVarName(only)] = valueOrZero(values, voltageVarName(node));
        complexRows(only, values, angles, steps);
        return;
    }
    FormulaList formulas;
    const bool series = node->kind == "S";
    std::vector<std::string> others;  // currents of the branches with an impedance
    NodeList shorts;                  // branches without one: I = U / 0 has no value
    for (const CNodePtr& c : node->children) {
        const std::string i = currentVarName(c), u = voltageVarName(c), z = impedanceVarName(c);
        if (series) {
            formulas.emplace_back(i, currentVarName(node));
            formulas.emplace_back(u, i + "*" + z);
        } else {
            formulas.emplace_back(u, voltageVarName(node));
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
    formulaRow(steps, values, angles, title, "12", formulas, {}, series ? rule::partVoltage : rule::branchCurrent);
    for (const CNodePtr& c : node->children) complexRows(c, values, angles, steps);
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
                               std::vector<SheetStep>& steps)
{
    if (root) complexRows(root, values, angles, steps);
}

}  // namespace fl
