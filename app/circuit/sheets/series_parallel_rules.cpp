/*
 * Works out how voltage and current pass from a series or parallel group to its members, as
 * equations for direct current and as finished sheet steps for impedances. dcSeriesParallelRules
 * lists the equations of one group, while complexSeriesParallelRows walks the tree through
 * complexRows, which turns a group into one step with formulaRow. The walk goes from the root
 * down, because a group's formulas write the values its members start from. The impedances and the
 * root's voltage and current must therefore be in the map beforehand.
 */
#include "circuit/sheets/series_parallel_rules.h"

#include <algorithm>
#include <cmath>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/resonance.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"

namespace fl {

namespace {

// The lists are keyed by node address, so a copy of a node with the same name would not be found.
bool holds(const std::map<const CNode*, NodeList>& lists, const CNodePtr& group, const CNodePtr& member)
{
    const auto it = lists.find(group.get());
    return it != lists.end() && std::find(it->second.begin(), it->second.end(), member) != it->second.end();
}

const NodeList* listOf(const std::map<const CNode*, NodeList>& lists, const CNodePtr& group)
{
    // The result points into lists and lives no longer than they do; null means the group has no
    // entry.
    const auto it = lists.find(group.get());
    return it == lists.end() ? nullptr : &it->second;
}

void complexRows(const CNodePtr& node, VarMap& values, const AngleNames* angles, std::vector<SheetStep>& steps,
                 const ResonantSplits& splits)
{
    if (!node->isGroup || node->children.empty()) return;
    // A root that holds nothing but one group gets no step of its own. The group takes over the
    // root's voltage and current and is worked in its place.
    if (node->id == "root" && node->children.size() == 1 && node->children.front()->isGroup) {
        const CNodePtr& only = node->children.front();
        values[currentVarName(only)] = valueOrZero(values, currentVarName(node));
        values[voltageVarName(only)] = valueOrZero(values, voltageVarName(node));
        complexRows(only, values, angles, steps, splits);
        return;
    }
    const bool series = node->kind == "S";
    const std::string groupU = voltageVarName(node), groupI = currentVarName(node);
    // A series group's laws start from its current, a parallel group's from its voltage.
    if (!std::isfinite(valueOrNan(values, groupU)) || (series && !std::isfinite(valueOrNan(values, groupI)))) return;
    const auto blocks = [&](const CNodePtr& c) { return splits.open.count(c.get()) > 0; };
    const NodeList* untold = listOf(splits.untold, node);
    const NodeList* equal = listOf(splits.equal, node);
    // Two equal members of group A give "/2", so each is worked as U_A/2 in series or I_A/2 in
    // parallel.
    const std::string equalShare = equal ? "/" + std::to_string(equal->size()) : "";
    FormulaList formulas;
    std::vector<EqStep> openRows;
    std::vector<std::string> others;  // currents of the branches with an impedance
    NodeList shorts;                  // branches without one: I = U / 0 has no value
    // In a series group that blocks, the one member that blocks takes the whole voltage.
    NodeList blocking;
    // Members in the untold or equal list are left out, since those lists already settle what is
    // said of their voltage.
    for (const CNodePtr& c : node->children)
        if (blocks(c) && !holds(splits.untold, node, c) && !holds(splits.equal, node, c)) blocking.push_back(c);
    for (const CNodePtr& c : node->children) {
        const std::string i = currentVarName(c), u = voltageVarName(c), z = impedanceVarName(c);
        const bool unknownShare = holds(splits.untold, node, c);
        if (series) {
            // The current goes in first, because the formulas are worked in order and i*z below
            // reads it.
            formulas.emplace_back(i, groupI);
            // The current is still known, but no formula can give this member's share of the
            // voltage.
            if (unknownShare) continue;
            if (holds(splits.equal, node, c))
                formulas.emplace_back(u, groupU + equalShare);
            else if (!blocks(c))
                formulas.emplace_back(u, i + "*" + z);
            else if (blocking.size() == 1)
                formulas.emplace_back(u, groupU);
            continue;
        }
        formulas.emplace_back(u, groupU);
        if (unknownShare) continue;
        if (holds(splits.equal, node, c)) {
            if (std::isfinite(valueOrNan(values, groupI))) formulas.emplace_back(i, groupI + equalShare);
            continue;
        }
        if (blocks(c)) {
            // Written straight to the map, as no formula is worked for this branch. Being finite,
            // it also lets a series group in the branch be worked further down.
            values[i] = 0;
            openRows.push_back(EqStep{app::htmlValueSpan(i), "≈ <b>0 A</b>", partName(c) + " spærrer for strømmen"});
            continue;
        }
        if (valueOrNan(values, z) == 0) {
            // Set aside until the loop is done, because the formula for a lone short reads the
            // other branches' currents. With two shorts neither gets a current, as nothing tells
            // how they divide it.
            shorts.push_back(c);
            continue;
        }
        formulas.emplace_back(i, u + "/" + z);
        // Collected for the short's formula: with R1 and C1 beside it in group A it becomes
        // I_A-(I_R1+I_C1).
        others.push_back(i);
    }
    // One short takes what the other branches leave of the group's current (Kirchhoff's 1st law).
    if (shorts.size() == 1 && std::isfinite(valueOrNan(values, groupI)))
        formulas.emplace_back(currentVarName(shorts.front()),
                              groupI + (others.empty() ? "" : "-(" + app::joinStrings(others, "+") + ")"));
    const std::string title =
        series ? "Serie (" + partName(node) + "): samme strøm gennem alle dele, og U = I · Z for hver del"
               : "Parallel (" + partName(node) + "): samme spænding over alle grene, og I = U / Z i hver gren";
    std::string intro;
    if (series && (blocking.size() == 1 || untold || equal)) {
        // True when the group has members beyond the listed ones, or beyond the one that blocks:
        // three members with two untold leave one at U ≈ 0.
        const bool othersLeft = node->children.size() > (untold ? untold->size() : equal ? equal->size() : 1);
        if (othersLeft) intro = "Med I ≈ 0 er U = I · Z ≈ 0 over de andre dele";
        if (blocking.size() == 1 && !untold && !equal)
            intro += (othersLeft ? ", så hele spændingen ligger over " : "Hele spændingen ligger over ") +
                     partName(blocking.front()) + ".";
        else if (othersLeft)
            intro += ". ";
    }
    if (untold) intro += untoldSplitText(node, *untold);
    if (equal) intro += equalSplitText(node, *equal);
    formulaRow(steps, values, angles, title, "12", formulas, intro.empty() ? StepBody() : hintPart(intro),
               series ? rule::partVoltage : rule::branchCurrent);
    // steps.back() is the step formulaRow has just pushed, so this must stay between that call and
    // the recursion, which pushes further steps.
    if (!openRows.empty()) addToBody(steps.back(), equationPart(openRows));
    for (const CNodePtr& c : node->children) complexRows(c, values, angles, steps, splits);
}

}  // namespace

// States one law per member, the quantity it shares with the group, and does not go deeper: a
// group among the members needs a call of its own.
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
    // List order matters, since a result is stored in values for the formulas after it: I_R1 = I_A
    // first, then U_R1 = I_R1*Z_R1. All of them share one step, which is pushed even when the list
    // is empty.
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
                               std::vector<SheetStep>& steps, const ResonantSplits* splits)
{
    // Stands in for a null splits: with empty lists no member blocks, and none has an undecided or
    // equal share.
    static const ResonantSplits none;
    if (root) complexRows(root, values, angles, steps, splits ? *splits : none);
}

}  // namespace fl
