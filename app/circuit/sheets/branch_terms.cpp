/*
 * Turns the members of a branch into the text of sums that are evaluated later, and answers
 * questions about the shape of the circuit tree. The sums are built from variable names alone;
 * only branchReactanceSign looks at values. Its result, -1 or +1, is the kind of sign
 * memberReactanceSum takes to keep a capacitive branch's reactance positive.
 */
#include "circuit/sheets/branch_terms.h"

#include <algorithm>
#include <cmath>

#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "core/math_constants.h"
#include "core/strings.h"
#include "rules/rule_eval.h"

namespace fl {

namespace {

// Σ f(value of each node); NaN as soon as a value is missing or not finite.
template <typename F>
double sumOver(const NodeList& nodes, const VarMap& values, F f)
{
    double sum = 0;
    for (const CNodePtr& n : nodes) {
        const double v = valueOrNan(values, n->name);
        // Only the stored value is tested, not f's result: a capacitance of 0 gives an infinite
        // reactance, which outweighs any finite sum of coils.
        if (!std::isfinite(v)) return std::nan("");
        sum += f(v);
    }
    return sum;
}

}  // namespace

int branchReactanceSign(const CNodePtr& branch, const VarMap& values)
{
    NodeList coils, capacitors;
    coilsAndCapacitors(branch, coils, capacitors);
    // A branch with one kind of component, or neither, is settled before f is read, so it needs no
    // values.
    if (capacitors.empty()) return 1;
    if (coils.empty()) return -1;
    const double w = twoPi * valueOrNan(values, "f");
    // Written as a negation so that NaN, from a missing f, is caught together with zero and
    // negative frequencies.
    if (!(w > 0)) return 1;
    const double xl = sumOver(coils, values, [w](double l) { return w * l; });
    const double xc = sumOver(capacitors, values, [w](double c) { return 1 / (w * c); });
    if (std::isnan(xl) || std::isnan(xc)) return 1;
    // Equal reactances give +1.
    return xc > xl ? -1 : 1;
}

std::string sumOfTerms(std::vector<std::string> terms)
{
    if (terms.empty()) return "0";
    orderMinusLast(terms);
    std::string out = terms.front();
    for (std::size_t i = 1; i < terms.size(); ++i) {
        // A term beginning with "-" brings its own operator; a "+" before it would give "+-".
        if (terms[i].empty() || terms[i][0] != '-') out += "+";
        out += terms[i];
    }
    return out;
}

std::string signedTermSum(const std::vector<SignedTerm>& terms)
{
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        // A sign of 0 counts as added, like a positive one.
        if (terms[i].sign < 0)
            out += "-";
        else if (i > 0)
            out += "+";
        out += terms[i].text;
    }
    return out;
}

std::string memberOhmicSum(const CNodePtr& branch)
{
    std::vector<std::string> names;
    for (const CNodePtr& c : branch->children) {
        std::string r = ohmicVarName(c);
        if (!r.empty()) names.push_back(std::move(r));
    }
    return names.empty() ? "0" : app::joinStrings(names, "+");
}

bool branchWithoutResistance(const CNodePtr& branch)
{
    // Compares the text, not a value: "0" comes back only when no member has an ohmic name, so a
    // resistor whose value is 0 still counts as resistance.
    return branch->isGroup && memberOhmicSum(branch) == "0";
}

std::string memberReactanceSum(const CNodePtr& branch, int branchSign)
{
    std::vector<SignedTerm> terms;
    for (const CNodePtr& c : branch->children) {
        int sign = 0;
        std::string x;
        // With branchSign -1, X_L1 (+1) and X_C1 (-1) swap signs, and the sort below then gives
        // X_C1-X_L1.
        if (reactanceVarName(c, &sign, &x)) terms.push_back(SignedTerm{sign * branchSign, x});
    }
    std::stable_sort(terms.begin(), terms.end(),
                     [](const SignedTerm& a, const SignedTerm& b) { return a.sign > b.sign; });
    return terms.empty() ? "0" : signedTermSum(terms);
}

std::string elementCode(const CNodePtr& node)
{
    if (node->isGroup) return "G";
    if (node->kind == "L") return coilHasOwnR(node) ? "Lr" : "L";
    return node->kind;
}

bool allPlainLeaves(const CNodePtr& group)
{
    for (const CNodePtr& child : group->children)
        if (child->isGroup || coilHasOwnR(child)) return false;
    return true;
}

CNodePtr singleParallelRoot(const Circuit& circuit)
{
    const CNodePtr& root = circuit.root;
    if (!root || root->children.size() != 1) return nullptr;
    const CNodePtr& group = root->children.front();
    if (!group->isGroup || group->kind != "P") return nullptr;
    // A component passes as it is; a group must be a series group without groups inside, so the
    // tree is at most two levels deep below the parallel group.
    for (const CNodePtr& branch : group->children) {
        if (!branch->isGroup) continue;
        if (branch->kind != "S") return nullptr;
        for (const CNodePtr& member : branch->children)
            if (member->isGroup) return nullptr;
    }
    return group;
}

}  // namespace fl
