/*
 * Applies one edit command or link payload to the current circuit, a tree whose groups are series
 * (S) or parallel (P). An edit first changes the tree around the selected node, which may leave
 * nested or one-member groups for normalizeTree to remove. Only then are the selection and the
 * limits checked, so both are judged on the tree that would be kept.
 */
#include "circuit/model/circuit_edit.h"

#include <algorithm>
#include <set>
#include <vector>

#include "circuit/model/circuit_json.h"
#include "core/strings.h"

namespace fl {

namespace {

std::vector<CNodePtr>::iterator placeIn(const CNodePtr& parent, const CNodePtr& node)
{
    return std::find(parent->children.begin(), parent->children.end(), node);
}

void deleteSelected(Circuit& c, const CNodePtr& node, const CNodePtr& parent)
{
    if (!parent) {
        node->children.clear();
        c.sel.clear();
        return;
    }
    auto at = placeIn(parent, node);
    if (at != parent->children.end()) parent->children.erase(at);
    // The parent may itself collapse later: deleting n2 from S{P:n1{n2,n3},n4} selects n1, n3 then
    // takes its place, and editCircuit clears the selection.
    c.sel = parent->id == "root" ? std::string() : parent->id;
}

void addComponent(Circuit& c, const CNodePtr& node, const CNodePtr& parent, const std::string& command,
                  const std::string& kind)
{
    CNodePtr added = newNode(kind);
    const std::string groupKind = command == "ser" ? "S" : "P";
    if (!parent) {
        // The root has no parent in which to wrap it, so its members move into a series group
        // beside the new part: S{R,R} becomes S{P{S{R,R},R}}.
        if (groupKind == "P" && !node->children.empty()) {
            CNodePtr series = newGroup("S", std::move(node->children));
            node->children.clear();
            node->children.push_back(newGroup("P", {series, added}));
        } else {
            node->children.push_back(added);
        }
    } else {
        auto at = placeIn(parent, node);
        // If the selection is itself a group of the wanted kind, the wrapper made below absorbs
        // its members during normalisation and its id disappears.
        if (parent->kind == groupKind) {
            parent->children.insert(at == parent->children.end() ? at : at + 1, added);
        } else if (at != parent->children.end()) {
            *at = newGroup(groupKind, {node, added});
        }
    }
    c.sel = added->id;
}

}  // namespace

std::string editCircuit(const std::string& command, const std::string& kind)
{
    Circuit& c = currentCircuit();
    std::pair<CNodePtr, CNodePtr> found;
    if (c.sel.empty() || !findSelected(c, c.sel, &found)) return "";
    const auto& [node, parent] = found;

    if (command == "up") {
        c.sel = parent ? parent->id : "root";
        return "";
    }
    const bool adding = command != "del";
    // The tree is changed in place; an addition past the limits puts this copy back.
    const Circuit before = adding ? cloneCircuit(c) : Circuit();
    if (adding)
        addComponent(c, node, parent, command, kind);
    else
        deleteSelected(c, node, parent);

    c.root = normalizeTree(c.root);
    c.root->id = "root";
    if (!c.sel.empty() && !findSelected(c, c.sel, nullptr)) c.sel.clear();
    if (!adding) return "";
    std::string refusal = circuitLimitMessage(c.root);
    // This swaps in the cloned nodes, so a CNodePtr taken before the edit no longer points into
    // the circuit.
    if (!refusal.empty()) c = before;
    return refusal;
}

CNodePtr normalizeTree(CNodePtr node)
{
    if (!node || !node->isGroup) return node;
    std::vector<CNodePtr> members;
    members.reserve(node->children.size());
    for (const auto& child : node->children) {
        // Children go first because a collapse can expose a group of this node's kind: in
        // P{S{P{R,R}},R} the S gives way to its inner P, whose members are then spliced in.
        CNodePtr result = normalizeTree(child);
        if (result->isGroup && result->kind == node->kind)
            members.insert(members.end(), result->children.begin(), result->children.end());
        else
            members.push_back(std::move(result));
    }
    node->children = std::move(members);
    if (node->id != "root" && node->children.size() == 1) return node->children.front();
    return node;
}

void applyFixLink(const std::string& payload)
{
    const std::vector<std::string> fields = app::splitString(payload, '|');
    // Fields after the third are ignored.
    if (fields.size() < 3) return;
    Circuit& circuit = currentCircuit();
    if (fields[0] == "src") {
        // Only the source fields the page shows; any other key would be stored for nothing.
        static const std::set<std::string> sourceKeys = {"U", "f", "I", "P", "R", "cos", "Z"};
        if (!sourceKeys.count(fields[1])) return;
        circuit.src[fields[1]] = fields[2];
        saveCurrentCircuit();
        return;
    }
    if (fields[0] != "comp" || !circuit.root) return;
    bool found = false;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        // Groups are skipped, so "comp|root|5" changes nothing.
        if (node->id != fields[1] || node->isGroup) return;
        node->value = fields[2];
        found = true;
    });
    if (found) saveCurrentCircuit();
}

}  // namespace fl
