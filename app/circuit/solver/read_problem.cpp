/*
 * Turns a circuit into the problem the later solve phases work on, or into a message saying why it
 * cannot be solved. The steps build on each other: the shape gives the topology, the topology is
 * needed to read the givens, and the givens decide which parts are unknown. From those come the
 * search unknowns and, last, the measured values a search must reproduce.
 */
#include "circuit/solver/solve_phases.h"

#include <string>
#include <vector>

#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/problem_fits.h"
#include "circuit/solver/solve_texts.h"
#include "core/text_pattern.h"

namespace fl {

namespace {

CircuitTopology topologyOf(bool ac, const CNodePtr& parallelGroup, bool hasSubgroup)
{
    // The parallel group is tested before hasSubgroup, so a circuit with both counts as parallel,
    // not mixed.
    if (!ac) return CircuitTopology::dc;
    if (parallelGroup) return CircuitTopology::parallel;
    return hasSubgroup ? CircuitTopology::mixed : CircuitTopology::series;
}

// Given quantities the search must reproduce, under the names the evaluation writes.
std::vector<KnownTarget> buildTargets(const Problem& p)
{
    // The ones are placeholders that let the circuit be evaluated. Only the names the evaluation
    // writes are used, to tell which typed quantities can be compared; its figures are thrown
    // away.
    VarMap trial = p.work;
    for (const auto& name : p.searchUnknowns) trial[name] = 1.0;
    for (const auto& name : p.aliases) trial[name] = 1.0;
    const VarMap evaluated = evaluateCircuit(p.circuit, trial, p.ac);
    static const app::TextPattern ownCoilR("R_L[0-9]+");
    std::vector<KnownTarget> targets;
    for (const std::string& name : p.givens.givenNames) {
        if (listHas(p.searchUnknowns, name) || name == "U" || name == "f" || p.givens.byName.count(name) ||
            ownCoilR.matches(name) || !evaluated.count(name))
            continue;
        targets.push_back({name, p.givens.known.at(name)});
    }
    return targets;
}

}  // namespace

ProblemRead readProblem(const Circuit& circuit, const std::shared_ptr<MeterInfo>& meters)
{
    ProblemRead read;
    Problem& problem = read.problem.emplace(circuit, meters);
    // Builds a fresh result, so a refusal never carries the half-filled problem along.
    auto refuse = [](const std::string& message) {
        ProblemRead refused;
        refused.message = message;
        return refused;
    };

    // Shape and topology.
    if (!problem.circuit.root || problem.circuit.root->children.empty()) return refuse(noPartsMessage());
    bool reactive = false, hasSubgroup = false;
    forEachNode(problem.circuit.root, [&](const CNodePtr& node) {
        if (!node->isGroup && (node->kind == "L" || node->kind == "C")) reactive = true;
        // The root is itself a group, so it is left out; otherwise every circuit would seem to
        // have a subgroup.
        if (node->isGroup && node->id != "root") hasSubgroup = true;
    });
    if (!problem.ac && reactive) return refuse(reactivePartsInDcMessage());
    problem.parallelGroup = problem.ac ? singleParallelRoot(problem.circuit) : nullptr;
    problem.topology = topologyOf(problem.ac, problem.parallelGroup, hasSubgroup);

    // Givens.
    problem.givens =
        readCircuitGivens(problem.circuit, problem.ac, problem.topology, problem.parallelGroup, problem.meters.get());
    const VarMap& known = problem.givens.known;
    if (problem.ac && known.count("Z")) problem.givenZ = known.at("Z");
    const std::string refusal = checkGivens(problem.givens, problem.ac);
    if (!refusal.empty()) return refuse(refusal);

    // Angles and unknown components.
    problem.angles = {"phi"};
    forEachNode(problem.circuit.root, [&](const CNodePtr& node) { problem.angles.insert("phi_" + node->name); });
    // The first of each pair takes its value from the second, so it is not searched for. For a
    // pair (R2, R1) with neither typed, only R1 becomes an unknown.
    for (const auto& pair : problem.givens.equalPairs) problem.aliases.push_back(pair.first);
    auto isOpen = [&](const std::string& name) { return !finiteIn(known, name) && !listHas(problem.aliases, name); };
    forEachNode(problem.circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (isOpen(node->name)) problem.unknowns.push_back(node->name);
        if (problem.ac && coilHasOwnR(node) && isOpen("R_" + node->name)) problem.unknowns.push_back("R_" + node->name);
    });

    // The impedance-only case, the search unknowns and the measured values they must reproduce.
    problem.impedanceOnly =
        problem.ac && !finiteIn(known, "U") && !finiteIn(known, "I") && !finiteIn(known, "P") && finiteIn(known, "Z");
    problem.searchUnknowns = problem.unknowns;
    // An untyped source voltage is one more unknown: with R1 and L1 open as well there are three,
    // and firstPlan searches only if at least three targets exist.
    if (!finiteIn(known, "U") && !problem.impedanceOnly) problem.searchUnknowns.push_back("U");
    problem.work = known;
    if (problem.impedanceOnly) problem.work["U"] = 100;
    // Has to come last, as buildTargets reads work, aliases and searchUnknowns.
    if (!problem.searchUnknowns.empty()) problem.targets = buildTargets(problem);
    return read;
}

}  // namespace fl
