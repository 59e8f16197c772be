/*
 * Walks the circuit tree to collect nodes, and turns nodes and computed values into the names,
 * signs, terms and number texts that calculation steps are written with. The collectors filter one
 * pre-order walk, except groupsBottomUp, which recurses itself to put inner groups first.
 * reactiveSign builds on coilsAndCapacitors and a map of values; negativeReactances wraps
 * isGroupReactance. The functions hold no state of their own: results are returned or appended to
 * lists the caller passes in.
 */
#include "circuit/sheets/node_visitors.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "circuit/model/names.h"
#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/reactive_character.h"
#include "core/snap_to_zero.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"

namespace fl {

NodeList allParts(const CNodePtr& root)
{
    NodeList out;
    forEachNode(root, [&](const CNodePtr& n) {
        if (n->id != "root" && (!n->isGroup || !n->children.empty())) out.push_back(n);
    });
    return out;
}

NodeList componentNodes(const CNodePtr& root)
{
    NodeList out;
    forEachNode(root, [&](const CNodePtr& n) {
        if (!n->isGroup) out.push_back(n);
    });
    return out;
}

void coilsAndCapacitors(const CNodePtr& node, NodeList& coils, NodeList& capacitors)
{
    // Appends without clearing, so the caller passes empty lists or gathers several subtrees in
    // the same two.
    forEachNode(node, [&](const CNodePtr& n) {
        if (n->isGroup) return;
        if (n->kind == "L") coils.push_back(n);
        if (n->kind == "C") capacitors.push_back(n);
    });
}

NodeList groupsBottomUp(const CNodePtr& root)
{
    NodeList out;
    // A std::function, because the lambda has to call itself. Pushing after the loop puts inner
    // groups first: a root holding A, which holds B, gives B, A, root.
    std::function<void(const CNodePtr&)> visit = [&](const CNodePtr& n) {
        for (const CNodePtr& child : n->children) visit(child);
        if (n->isGroup && !n->children.empty()) out.push_back(n);
    };
    if (root) visit(root);
    return out;
}

std::vector<std::string> i2rTerms(const CNodePtr& root)
{
    std::vector<std::string> out;
    forEachNode(root, [&](const CNodePtr& n) {
        if (n->isGroup) return;
        if (n->kind == "R" || coilHasOwnR(n)) out.push_back(currentVarName(n) + "**2*" + ohmicVarName(n));
    });
    return out;
}

bool isGroupReactance(const CNodePtr& root, const std::string& name)
{
    bool found = false;
    if (!root) return false;
    // Children are not checked, so an empty group matches too, although allParts leaves it out.
    forEachNode(root, [&](const CNodePtr& n) {
        // The root's reactance is X_tot, not "X_" + its empty name.
        if (n->isGroup && n->id != "root" && "X_" + n->name == name) found = true;
    });
    return found;
}

int reactiveSign(const CNodePtr& node, const VarMap& values, const ReactanceSigns& signs)
{
    if (!node->isGroup) return node->kind == "C" ? kCapacitive : node->kind == "L" ? kInductive : kOhmic;
    NodeList coils, capacitors;
    coilsAndCapacitors(node, coils, capacitors);
    if (coils.empty() && capacitors.empty()) return kOhmic;  // whatever rounding the values carry
    const bool root = node->id == "root";
    const double x = valueOrNan(values, root ? "X_tot" : "X_" + node->name);
    // The reactance against the impedance it is part of; without one, against R and X together.
    double scale = valueOrNan(values, root ? "Z" : "Z_" + node->name);
    // A missing R or X counts as 0 so that the other still gives a scale: R 3 and X 4 give 5, X -3
    // alone gives 3.
    if (!std::isfinite(scale)) {
        const double r = valueOrNan(values, root ? "R_tot" : "R_" + node->name);
        scale = std::hypot(std::isfinite(r) ? r : 0.0, std::isfinite(x) ? x : 0.0);
    }
    // The whole circuit whose φ came out 0 (cos φ 1) has Q = 0 too: ohmic by the same zero.
    if (root && (valueOrNan(values, "cosphi") == 1 || valueOrNan(values, "phi") == 0)) return kOhmic;
    const int character = reactiveCharacter(x, scale);
    // X_tot is taken with its own sign. A group's value may be stored positive for a capacitive
    // branch: X_A = 5 with -1 in signs gives 1 * -1 = -1.
    if (root) return character;
    const auto entry = signs.find(node->name);
    return character * (entry == signs.end() ? 1 : entry->second);
}

std::string reactanceName(const CNodePtr& node)
{
    int sign = 0;
    std::string name;
    return reactanceVarName(node, &sign, &name) ? name : std::string();
}

std::string parallelRef(const std::string& page)
{
    return "Parallel s. " + page;
}

std::string sumCurrentsRule(const NodeList& components, std::vector<CalcStep>& rules, const std::string& kind,
                            const std::string& target, const std::string& title)
{
    std::vector<std::string> names;
    for (const CNodePtr& n : components)
        if (n->kind == kind) names.push_back(currentVarName(n));
    if (names.empty()) return "";
    // No step defines target here, so the caller must go on with the returned name.
    if (names.size() == 1) return names.front();
    rules.push_back(CalcStep{target, app::joinStrings(names, "+"), title, "4", nullptr, rule::kirchhoff1});
    return target;
}

std::string polarText(double magnitude, double angle)
{
    return app::formatNumber(magnitude, 5) + "∠" + app::formatNumber(app::snapToZero(angle, 360), 5) + "°";
}

std::string complexText(double re, double im, int digits)
{
    // Both parts are snapped before the sign is chosen, so 1 and -0.5e-12 give "1 + i0", not a
    // minus before a zero.
    const double r = app::snapToZero(re, std::hypot(re, im));
    const double i = app::snapToZero(im, std::hypot(re, im));
    return app::formatNumber(r, digits) + (i < 0 ? " − i" : " + i") + app::formatNumber(std::fabs(i), digits);
}

void orderMinusLast(std::vector<std::string>& terms)
{
    std::stable_partition(terms.begin(), terms.end(), [](const std::string& t) { return !app::startsWith(t, "-"); });
}

std::string partName(const CNodePtr& node)
{
    if (node->id == "root" || node->isGroup) return groupName(node);
    // This is markup, so escaping it again would show the tags as text.
    return app::htmlValueSpan(node->name);
}

NegativeAllowed negativeReactances(const Circuit& circuit)
{
    const CNodePtr root = circuit.root;
    // Captures the root pointer instead of the circuit reference; the tree is walked anew for each
    // name asked about.
    return [root](const std::string& name) { return name == "X_tot" || isGroupReactance(root, name); };
}

}  // namespace fl
