#include "circuit/solver/step_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/ac_parallel_steps.h"
#include "circuit/sheets/ac_series_steps.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/dc_steps.h"
#include "circuit/sheets/helper_voltage_steps.h"
#include "circuit/sheets/mixed_steps.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/parallel_names.h"
#include "circuit/sheets/resonance.h"
#include "circuit/sheets/sheet_text.h"
#include "circuit/solver/solve_texts.h"
#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "engine/parser.h"
#include "formulas/examples.h"

namespace fl {

namespace {

bool known(const VarMap& values, const std::string& name)
{
    return std::isfinite(valueOrNan(values, name));
}

std::vector<CalcStep> equalRefSteps(const EqualPairs& pairs)
{
    std::vector<CalcStep> steps;
    for (const auto& [a, b] : pairs)
        steps.push_back(
            {a, b, app::htmlValueSpan(a) + " har samme værdi som " + app::htmlValueSpan(b) + " (opgivet i opgaven)", "",
             nullptr});
    return steps;
}

// Leaves whose value, or a lossy coil's own resistance, is not known; pre-order.
std::vector<std::string> unknownLeaves(const Circuit& circuit, const VarMap& values)
{
    std::vector<std::string> out;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (!known(values, node->name) || (coilHasOwnR(node) && !known(values, "R_" + node->name)))
            out.push_back(node->name);
    });
    return out;
}

// "Z", "I", "U", then every leaf and every lossy coil's own resistance.
std::vector<std::string> leafNames(const Circuit& circuit)
{
    std::vector<std::string> names = {"Z", "I", "U"};
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        names.push_back(node->name);
        if (coilHasOwnR(node)) names.push_back("R_" + node->name);
    });
    return names;
}

// Resistance, voltage and current of every node but an empty group.
std::vector<std::string> dcNames(const Circuit& circuit)
{
    std::vector<std::string> names;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup && node->children.empty()) return;
        names.push_back(resistanceVarName(node));
        names.push_back(voltageVarName(node));
        names.push_back(currentVarName(node));
    });
    return names;
}

std::vector<std::string> absentNames(const std::vector<std::string>& names, const VarMap& values)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (!seen.insert(name).second) continue;
        if (!values.count(name)) out.push_back(name);
    }
    return out;
}

// A typed voltage over a branch of the parallel block: the same as U, so it is checked (or gives U).
std::vector<CalcStep> branchVoltageRules(const CNodePtr& block, const VarMap& values)
{
    std::vector<CalcStep> rules;
    for (const CNodePtr& c : block->children) {
        const std::string u = voltageVarName(c);
        if (known(values, u))
            rules.push_back({u, "U",
                             "Parallel: samme spænding over alle grene, også over " + app::htmlValueSpan(c->name), "4",
                             nullptr});
    }
    return rules;
}

void parseRules(std::vector<CalcStep>& rules)
{
    for (CalcStep& rule : rules) rule.node = parseExpr(rule.expr);
}

// Every typed value that the circuit was not worked from, against the value worked out: one
// that agrees to the arithmetic's last digits is kept, any other becomes a check row.
// from: the source value it was worked from besides its parts, "U" or "I".
void givenChecks(const VarMap& given, const std::set<std::string>& inputs, const std::string& from, StepPlan& plan)
{
    for (const auto& [name, g] : given) {
        const double c = valueOrNan(plan.values, name);
        if (inputs.count(name) || !std::isfinite(g) || !std::isfinite(c)) continue;
        if (std::fabs(g - c) <= 1e-9 * std::max(std::fabs(g), std::fabs(c))) {
            plan.values[name] = g;
            continue;
        }
        CalcStepEx check;
        check.var = name;
        check.title = workedFromTitle({from});
        check.given = g;
        check.computed = c;
        plan.checks.push_back(std::move(check));
    }
}

// A part the typed values make 0 Ω: a resistor or ideal coil of 0, a series group of such parts,
// a parallel group with such a branch.
bool zeroImpedance(const CNodePtr& node, const VarMap& values)
{
    if (!node->isGroup) {
        if (node->kind == "R") return valueOrNan(values, node->name) == 0;
        if (node->kind == "L")
            return valueOrNan(values, node->name) == 0 &&
                   (!coilHasOwnR(node) || valueOrNan(values, "R_" + node->name) == 0);
        return false;
    }
    if (node->children.empty()) return false;
    const auto zero = [&](const CNodePtr& c) { return zeroImpedance(c, values); };
    return node->kind == "S" ? std::all_of(node->children.begin(), node->children.end(), zero)
                             : std::any_of(node->children.begin(), node->children.end(), zero);
}

// Way A: a parallel circuit with every component known and U or I, on the helper voltage.
bool helperVoltageWay(const Circuit& circuit, StepPlan& plan, const CNodePtr& block, VarMap values,
                      const AngleNames& angles, const EqualPairs& pairs)
{
    try {
        for (const auto& [a, b] : pairs)
            if (!known(values, a) && known(values, b)) values[a] = values[b];
        if (!unknownLeaves(circuit, values).empty()) return false;
        const std::vector<CalcStep> voltageRules = branchVoltageRules(block, values);
        const VarMap given = values;
        ParallelOut h = helperVoltageSteps(values, block, &angles);
        for (const CalcStep& rule : voltageRules) values[rule.var] = given.at(rule.var);  // checked, not replaced
        std::vector<SheetStep> rows;
        if (!pairs.empty())
            appendStep(rows, "Ens komponenter (opgivet i opgaven)", "", equalRefTable(pairs, values, ""),
                       rule::equalParts);
        rows.insert(rows.end(), h.steps.begin(), h.steps.end());
        std::vector<CalcStep> checkRules = equalRefSteps(pairs);
        const std::vector<CalcStep> parallelRules = acParallelSteps(block, wholeCircuitNames(), values, nullptr);
        checkRules.insert(checkRules.end(), parallelRules.begin(), parallelRules.end());
        checkRules.insert(checkRules.end(), voltageRules.begin(), voltageRules.end());
        parseRules(checkRules);
        std::vector<CalcStepEx> checks = stepValues(checkRules, values);

        plan.missing = absentNames(leafNames(circuit), values);
        plan.values = std::move(values);
        plan.rows = std::move(rows);
        plan.checks = std::move(checks);
        plan.parallel = true;
        plan.sheet.notSeries = true;
        plan.sheet.parallelRoot = true;
        plan.sheet.noBranchPowers = true;
        plan.sheet.group = block;
        plan.sheet.signs = std::move(h.signs);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Way B: a mixed circuit, worked with complex numbers once every component and U or I are known.
void mixedWay(const Circuit& circuit, StepPlan& plan, VarMap values, const AngleNames& angles)
{
    std::vector<std::string> unknown = unknownLeaves(circuit, values);
    if (!unknown.empty() || (!known(values, "U") && !known(values, "I"))) {
        plan.stuck = true;
        plan.unknownComponents = std::move(unknown);
        return;
    }
    // Worked from the components and U (I when U is not given), as the other ways do; every
    // other given value becomes a check row.
    const VarMap given = values;
    std::set<std::string> inputs = {"f", known(values, "U") ? "U" : "I"};
    for (const std::string& name : leafNames(circuit)) inputs.insert(name);
    inputs.erase(known(values, "U") ? "I" : "U");
    inputs.erase("Z");
    for (auto it = values.begin(); it != values.end();) it = inputs.count(it->first) ? std::next(it) : values.erase(it);
    MixedSteps m = acMixedSteps(circuit, values, &angles);
    for (const char* name : {"Z", "I", "U"})
        if (!known(values, name)) plan.missing.push_back(name);
    plan.values = std::move(values);
    if (!m.stopped) givenChecks(given, inputs, known(given, "U") ? "U" : "I", plan);
    plan.rows = std::move(m.steps);
    plan.stopped = m.stopped;
    plan.sheet.stopText = std::move(m.stopText);
    plan.sheet.blocked = std::move(m.blocked);
    plan.sheet.notSeries = true;
    plan.sheet.mixedParallel = m.branchesFromVoltage;
    plan.sheet.group = m.mainParallel;
}

// Way C: the rule list of the topology, worked out by evalStep.
void ruleWay(const Circuit& circuit, StepPlan& plan, CircuitTopology topology, const CNodePtr& block, VarMap values,
             const AngleNames& angles, const EqualPairs& pairs)
{
    std::vector<CalcStep> writerRules;
    if (topology == CircuitTopology::dc) {
        writerRules = dcSteps(circuit, &values);
    } else if (topology == CircuitTopology::series) {
        writerRules = acSeriesSteps(circuit);
        if (acTotalsSteps(circuit).rName.empty() && !values.count("cosphi")) values["cosphi"] = 0;
    } else {
        ReactanceSigns signs;
        writerRules = acParallelSteps(block, wholeCircuitNames(), values, &signs);
        plan.parallel = true;
        plan.sheet.notSeries = true;
        plan.sheet.parallelRoot = true;
        plan.sheet.group = block;
        plan.sheet.signs = std::move(signs);
        bool resistorChild = false;
        for (const CNodePtr& child : block->children) resistorChild = resistorChild || child->kind == "R";
        if (allPlainLeaves(block) && !resistorChild && !values.count("cosphi")) values["cosphi"] = 0;
    }
    std::vector<CalcStep> rules = equalRefSteps(pairs);
    rules.insert(rules.end(), writerRules.begin(), writerRules.end());
    if (topology == CircuitTopology::parallel) {
        const std::vector<CalcStep> voltageRules = branchVoltageRules(block, values);
        rules.insert(rules.end(), voltageRules.begin(), voltageRules.end());
    } else if (topology == CircuitTopology::series) {
        for (const CNodePtr& c : circuit.root->children)
            if (known(values, currentVarName(c)))
                rules.push_back({currentVarName(c), "I",
                                 "Serie: samme strøm gennem alle dele, også gennem " + app::htmlValueSpan(c->name), "3",
                                 nullptr});
    }
    StepOut v = evalStep(rules, values, &angles, negativeReactances(circuit), true);

    if (topology == CircuitTopology::parallel && known(values, "Ib") && values["Ib"] < 0) {
        for (SheetStep& row : v.steps) {
            if (row.found != "Ib") continue;
            addToBody(row, workedParagraph(app::htmlValueSpan("Ib") +
                                           " er minus, fordi den kapacitive strøm er større end den induktive – "
                                           "kredsen er kapacitiv (strømmen er før U). I strømtrekanten bruges "
                                           "talværdien " +
                                           app::figureQuantity(-values["Ib"], "A") + "."));
            break;
        }
    }
    plan.rows = std::move(v.steps);
    plan.stopped = v.stopped;
    if (!v.stopped) plan.checks = stepValues(v.rules, values);
    plan.missing = absentNames(topology == CircuitTopology::dc ? dcNames(circuit) : leafNames(circuit), values);
    plan.values = std::move(values);
}

}  // namespace

StepBody equalRefTable(const EqualPairs& pairs, const VarMap& values, const std::string& note)
{
    std::vector<EqStep> rows;
    for (const auto& [a, b] : pairs)
        rows.push_back(
            {app::htmlValueSpan(a),
             app::htmlValueSpan(b) + " = <b>" + app::figureQuantity(valueOrNan(values, b), equalRefUnit(a, b)) + "</b>",
             note, false});
    return equationPart(rows);
}

std::string equalRefUnit(const std::string& a, const std::string& b)
{
    std::string unit = unitOf(b);
    if (unit.empty() && !a.empty()) {
        const auto it = kindUnits.find(a.substr(0, 1));
        if (it != kindUnits.end()) unit = it->second;
    }
    return unit;
}

StepPlan equalComponentsSteps(const Circuit& circuit, CircuitTopology topology, const CNodePtr& block, VarMap values,
                              const AngleNames& angles, const EqualPairs& equalPairs)
{
    if (topology != CircuitTopology::mixed && known(values, "U")) {
        VarMap resolved = values;
        for (const auto& [a, b] : equalPairs)
            if (!known(resolved, a) && known(resolved, b)) resolved[a] = resolved[b];
        if (unknownLeaves(circuit, resolved).empty()) {
            // Every part and U are known: the circuit is worked from them alone, as the mixed way
            // does, and every other typed value is checked against what they give.
            const VarMap given = values;
            std::set<std::string> inputs = {"f", "U"};
            for (const std::string& name : leafNames(circuit)) inputs.insert(name);
            for (const auto& pair : equalPairs) inputs.insert(pair.first);
            inputs.erase("I");
            inputs.erase("Z");
            for (auto it = values.begin(); it != values.end();)
                it = inputs.count(it->first) ? std::next(it) : values.erase(it);
            StepPlan plan;
            if (topology != CircuitTopology::dc && sourceResonance(circuit, resolved) != SourceResonance::none) {
                // A group at resonance blocks or shorts the source: worked with complex numbers, which
                // say so and work what it leaves.
                mixedWay(circuit, plan, resolved, angles);
                return plan;
            }
            bool helper = false;
            if (topology == CircuitTopology::parallel && block)
                helper = helperVoltageWay(circuit, plan, block, values, angles, equalPairs);
            if (!helper) {
                plan = StepPlan();
                ruleWay(circuit, plan, topology, block, std::move(values), angles, equalPairs);
            }
            if (!plan.stopped) givenChecks(given, inputs, "U", plan);
            return plan;
        }
    }
    StepPlan plan;
    if (topology == CircuitTopology::parallel && block && !known(values, "U") && known(values, "I") &&
        zeroImpedance(block, values)) {
        // A branch of 0 Ω takes the whole current and U = 0: no helper voltage has a value, so the
        // group is worked with complex numbers from I, as a mixed circuit is.
        for (const auto& [a, b] : equalPairs)
            if (!known(values, a) && known(values, b)) values[a] = values[b];
        mixedWay(circuit, plan, std::move(values), angles);
        return plan;
    }
    if (topology == CircuitTopology::parallel && block && (known(values, "U") || known(values, "I"))) {
        StepPlan helper;
        if (helperVoltageWay(circuit, helper, block, values, angles, equalPairs)) return helper;
    }
    if (topology == CircuitTopology::mixed) {
        mixedWay(circuit, plan, std::move(values), angles);
        return plan;
    }
    ruleWay(circuit, plan, topology, block, std::move(values), angles, equalPairs);
    return plan;
}

}  // namespace fl
