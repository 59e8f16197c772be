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
    if (!ac) return CircuitTopology::dc;
    if (parallelGroup) return CircuitTopology::parallel;
    return hasSubgroup ? CircuitTopology::mixed : CircuitTopology::series;
}

// Given quantities the search must reproduce, under the names the evaluation writes.
std::vector<KnownTarget> buildTargets(const Problem& p)
{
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
    Problem& s = read.problem.emplace(circuit, meters);
    auto refuse = [](const std::string& message) {
        ProblemRead refused;
        refused.message = message;
        return refused;
    };

    // Shape and topology.
    if (!s.circuit.root || s.circuit.root->children.empty()) return refuse(noPartsMessage());
    bool reactive = false, hasSubgroup = false;
    forEachNode(s.circuit.root, [&](const CNodePtr& node) {
        if (!node->isGroup && (node->kind == "L" || node->kind == "C")) reactive = true;
        if (node->isGroup && node->id != "root") hasSubgroup = true;
    });
    if (!s.ac && reactive) return refuse(reactivePartsInDcMessage());
    s.parallelGroup = s.ac ? singleParallelRoot(s.circuit) : nullptr;
    s.topology = topologyOf(s.ac, s.parallelGroup, hasSubgroup);

    // Givens.
    s.givens = readCircuitGivens(s.circuit, s.ac, s.topology, s.parallelGroup, s.meters.get());
    const VarMap& known = s.givens.known;
    if (s.ac && known.count("Z")) s.givenZ = known.at("Z");
    const std::string problem = checkGivens(s.givens, s.ac);
    if (!problem.empty()) return refuse(problem);

    // Angles and unknown components.
    s.angles = {"phi"};
    forEachNode(s.circuit.root, [&](const CNodePtr& node) { s.angles.insert("phi_" + node->name); });
    for (const auto& pair : s.givens.equalPairs) s.aliases.push_back(pair.first);
    auto isOpen = [&](const std::string& name) { return !finiteIn(known, name) && !listHas(s.aliases, name); };
    forEachNode(s.circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (isOpen(node->name)) s.unknowns.push_back(node->name);
        if (s.ac && coilHasOwnR(node) && isOpen("R_" + node->name)) s.unknowns.push_back("R_" + node->name);
    });

    // The impedance-only case, the search unknowns and the measured values they must reproduce.
    s.impedanceOnly =
        s.ac && !finiteIn(known, "U") && !finiteIn(known, "I") && !finiteIn(known, "P") && finiteIn(known, "Z");
    s.searchUnknowns = s.unknowns;
    if (!finiteIn(known, "U") && !s.impedanceOnly) s.searchUnknowns.push_back("U");
    s.work = known;
    if (s.impedanceOnly) s.work["U"] = 100;
    if (!s.searchUnknowns.empty()) s.targets = buildTargets(s);
    return read;
}

}  // namespace fl
