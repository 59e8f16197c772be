#include "circuit/solver/equal_groups.h"

#include <algorithm>
#include <cmath>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/ac_parallel_steps.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/parallel_names.h"
#include "circuit/sheets/sheet_text.h"
#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

// Whether a leaf of group is named name, or is a lossy coil whose own resistance is name.
bool holdsName(const CNodePtr& group, const std::string& name)
{
    bool hit = false;
    forEachNode(group, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (node->name == name || (coilHasOwnR(node) && "R_" + node->name == name)) hit = true;
    });
    return hit;
}

// Returns the first group that holds the whole list, or null when the names are spread over
// several groups. An empty list would match the first group, so the caller tests for that itself.
CNodePtr groupHoldingAll(const std::vector<CNodePtr>& groups, const std::vector<std::string>& names)
{
    for (const CNodePtr& group : groups)
        if (std::all_of(names.begin(), names.end(), [&](const std::string& n) { return holdsName(group, n); }))
            return group;
    return nullptr;
}

// The list must not be empty, as the first group serves as the pattern for the others. Plain
// components and series groups are refused, because the group is later worked as a parallel
// connection.
bool sameShape(const std::vector<CNodePtr>& groups, const VarMap& values)
{
    for (const CNodePtr& child : groups)
        if (!child->isGroup || child->kind != "P") return false;
    const std::string first = groupSignature(groups.front(), values);
    for (const CNodePtr& child : groups)
        if (groupSignature(child, values) != first) return false;
    return true;
}

}  // namespace

// Builds the text recursively: a leaf gives its kind and value, a lossy coil adds its own
// resistance, and a group joins its children's texts. Sorting those texts makes P{R,L} and P{L,R}
// equal when the values agree. With 8 digits, 100 and 100.00001 still differ.
std::string groupSignature(const CNodePtr& node, const VarMap& values)
{
    if (!node->isGroup) {
        std::string text = node->kind + ":" + app::formatNumber(valueOrNan(values, node->name), 8);
        if (coilHasOwnR(node)) text += "/" + app::formatNumber(valueOrNan(values, "R_" + node->name), 8);
        return text;
    }
    std::vector<std::string> parts;
    for (const CNodePtr& child : node->children) parts.push_back(groupSignature(child, values));
    std::sort(parts.begin(), parts.end());
    return node->kind + "(" + app::joinStrings(parts, ",") + ")";
}

bool equalGroupsSteps(const Circuit& circuit, const VarMap& values, const std::vector<std::string>& unknowns,
                      const EqualPairs& equalPairs, const std::set<std::string>& givenNames,
                      std::vector<SheetStep>& rows)
{
    const CNodePtr& root = circuit.root;
    // A missing root gives an empty list, which the test on n then declines.
    const std::vector<CNodePtr> groups = root ? root->children : std::vector<CNodePtr>();
    const int n = static_cast<int>(groups.size());
    if (n < 2 || !givenNames.count("U") || !givenNames.count("I")) return false;
    if (!sameShape(groups, values)) return false;
    std::vector<std::string> k;
    // U has to be given here, so it is not something to look for inside a group; if nothing else
    // is unknown, k is empty and the circuit is declined.
    for (const std::string& name : unknowns)
        if (name != "U") k.push_back(name);
    const CNodePtr g = k.empty() ? nullptr : groupHoldingAll(groups, k);
    if (!g) return false;
    auto isUnknown = [&](const std::string& name) { return std::find(k.begin(), k.end(), name) != k.end(); };

    // 2. The group's known parts, without the unknowns, so the steps work them out.
    VarMap w;
    for (const char* name : {"f", "U", "I"}) w[name] = valueOrNan(values, name);
    forEachNode(g, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        // A coil's value and its own resistance are tested separately, so one can be unknown while
        // the other is still supplied.
        if (!isUnknown(node->name)) w[node->name] = valueOrNan(values, node->name);
        if (coilHasOwnR(node) && !isUnknown("R_" + node->name))
            w["R_" + node->name] = valueOrNan(values, "R_" + node->name);
    });

    // 3.–4. The voltage divides equally, the current is the same.
    const Calc su = calcWithSteps(voltageVarName(g), "U/" + app::intToString(n), w, "V");
    const Calc si = calcWithSteps(currentVarName(g), "I", w, "A");
    std::vector<std::string> names;
    for (const CNodePtr& child : groups) names.push_back(child->name);
    SheetStep first{"Grupperne " + app::joinStrings(names, " og ") + " er ens", "", "", "", "", rule::equalParts};
    setBody(first, hintPart("Grupperne sidder i serie, så den samme strøm I løber gennem dem alle. De er ens, så de "
                            "har samme impedans – og derfor får de samme spænding, og spændingerne er i fase. "
                            "Kildespændingen deles altså ligeligt:") +
                       su.body() + si.body() +
                       hintPart("Nu kendes både spændingen over og strømmen gennem gruppe " + g->name +
                                ", så den kan regnes som en almindelig parallelforbindelse (Parallel s. 5–9)."));

    // 5. The group as a parallel connection.
    AngleNames angles = {"phi"};
    forEachNode(root, [&](const CNodePtr& node) { angles.insert("phi_" + node->name); });
    const std::vector<CalcStep> rules = acParallelSteps(g, branchPowerSteps(g), w, nullptr);
    StepOut v = evalStep(rules, w, &angles, negativeReactances(circuit), true);

    // 6. The explanation must give what the search found.
    for (const std::string& name : k) {
        // The unknown was kept out of w, so a value found there comes from the steps. With 115 V,
        // 2.3 A and R2 = 100 Ω, R2 takes 1.15 A, which leaves 1.15 A for R1 and gives 100 Ω.
        const double mine = valueOrNan(w, name);
        const double found = valueOrNan(values, name);
        if (!equalToLastDigits(mine, found)) return false;
    }

    // 7. The group's rows up to the last that finds an unknown.
    std::vector<SheetStep> out = {first};
    // Starting at -1 makes the copy below empty when no step finds an unknown. With last = 3, the
    // rows 0 to 3 are copied and later ones dropped.
    int last = -1;
    for (int i = 0; i < static_cast<int>(v.steps.size()); ++i)
        if (isUnknown(v.steps[i].found)) last = i;
    out.insert(out.end(), v.steps.begin(), v.steps.begin() + (last + 1));

    // 8. The other groups are equal by the task's references.
    if (!equalPairs.empty()) {
        appendStep(out, "De andre grupper er ens med gruppe " + g->name, "",
                   equalRefTable(equalPairs, values, "opgivet: samme værdi"), "");
    }
    // The caller's rows are replaced here, after the last point that can decline, so a false
    // return leaves them as they were.
    rows = std::move(out);
    return true;
}

}  // namespace fl
