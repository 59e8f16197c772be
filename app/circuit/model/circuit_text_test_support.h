#pragma once
// Circuits written as text in tests: "S{P{R,L},R}" builds a tree (ids in pre-order, root
// "root"); treeText prints kinds with ids, nameText prints names; circuitOfParts gives a large
// one with every value typed in, randomCircuitTree a random one.

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/model/names.h"
#include "core/store.h"

namespace fl::test {

inline CNodePtr parseNode(const std::string& text, std::size_t& pos)
{
    const std::string kind(1, text.at(pos++));
    if (kind != "S" && kind != "P") return newNode(kind);
    CNodePtr group = newGroup(kind, {});
    if (text.at(pos++) != '{') throw std::invalid_argument("expected { in " + text);
    while (text.at(pos) != '}') {
        group->children.push_back(parseNode(text, pos));
        if (text.at(pos) == ',') ++pos;
    }
    ++pos;
    return group;
}

// The mode the tests write as its stored text, "dc" or "ac".
inline CircuitMode modeNamed(const std::string& text)
{
    for (const CircuitMode mode : {CircuitMode::dc, CircuitMode::ac})
        if (text == circuitModeText(mode)) return mode;
    throw std::invalid_argument("no circuit mode " + text);
}

// The text's outer group becomes the root.
inline Circuit circuitOf(const std::string& text, const std::string& mode = "dc")
{
    Circuit c;
    c.mode = modeNamed(mode);
    std::size_t pos = 0;
    auto root = std::make_shared<CNode>();
    root->kind = text.substr(0, 1);
    root->id = "root";
    root->isGroup = true;
    pos = 2;
    while (text.at(pos) != '}') {
        root->children.push_back(parseNode(text, pos));
        if (text.at(pos) == ',') ++pos;
    }
    c.root = root;
    return c;
}

// Makes the text's circuit current and returns its root.
inline CNodePtr useCircuit(const std::string& text, const std::string& mode = "dc")
{
    setCurrentCircuit(circuitOf(text, mode));
    return currentCircuit().root;
}

// "S{R:n1,P:n3{R:n4,L:n5}}"; the root prints its kind alone.
inline std::string treeText(const CNodePtr& node)
{
    std::string out = node->kind;
    if (node->id != "root") out += ":" + node->id;
    if (!node->isGroup) return out;
    out += "{";
    for (std::size_t i = 0; i < node->children.size(); ++i) out += (i ? "," : "") + treeText(node->children[i]);
    return out + "}";
}

// "S{R1,A{R2,L1}}": groups print their name before the braces.
inline std::string nameText(const CNodePtr& node)
{
    if (!node->isGroup) return node->name;
    std::string out = node->id == "root" ? node->kind : node->kind + node->name;
    out += "{";
    for (std::size_t i = 0; i < node->children.size(); ++i) out += (i ? "," : "") + nameText(node->children[i]);
    return out + "}";
}

inline CNodePtr findByName(const CNodePtr& root, const std::string& name)
{
    CNodePtr hit;
    forEachNode(root, [&](const CNodePtr& node) {
        if (!hit && node->id != "root" && node->name == name) hit = node;
    });
    return hit;
}

// Fresh counters, no store mode, an empty in-memory store for the circuit keys.
inline void resetCircuitState()
{
    nextNodeId() = 1;
    storeMode().reset();
    app::dataStore().setPath("");
    app::dataStore().remove("kreds");
    app::dataStore().remove("kreds_ac");
    setCurrentCircuit(Circuit());
}

// A circuit of the given number of parts with every value typed in: resistors in groups of three
// in parallel, in series; alternating current, every second group's last part a coil and every
// third group's a capacitor.
inline Circuit circuitOfParts(int parts, bool ac)
{
    std::string tree = "S{";
    for (int made = 0, group = 0; made < parts; ++group) {
        const int size = std::min(3, parts - made);
        tree += made > 0 ? "," : "";
        tree += size == 1 ? "" : "P{";
        for (int k = 0; k < size; ++k, ++made) {
            std::string kind = "R";
            if (ac && k == size - 1 && group % 3 == 2)
                kind = "C";
            else if (ac && k == size - 1 && group % 2 == 1)
                kind = "L";
            tree += (k > 0 ? "," : "") + kind;
        }
        tree += size == 1 ? "" : "}";
    }
    Circuit circuit = circuitOf(tree + "}", ac ? "ac" : "dc");
    circuit.src["U"] = "230";
    if (ac) circuit.src["f"] = "50";
    assignNames(circuit);
    int r = 0;
    forEachNode(circuit.root, [&r](const CNodePtr& node) {
        if (node->isGroup) return;
        node->value = node->kind == "L" ? "0,1" : node->kind == "C" ? "100µ" : std::to_string(10 + ++r % 7 * 5);
    });
    return circuit;
}

// A random part of a circuit: a component, or a group of two to four parts, until left runs out.
inline std::string randomPart(std::mt19937& rng, const std::string& mode, int depth, int& left)
{
    const std::string kinds = mode == "ac" ? "RLC" : "R";
    if (left < 4 || depth >= 3 || rng() % 3 == 0) {
        --left;
        return std::string(1, kinds[rng() % kinds.size()]);
    }
    --left;
    std::string group = depth % 2 ? "S{" : "P{";
    const int parts = 2 + static_cast<int>(rng() % 3);
    for (int i = 0; i < parts; ++i) group += (i ? "," : "") + randomPart(rng, mode, depth + 1, left);
    return group + "}";
}

// A random circuit's tree of the given parts, the root counted, in series at the root: resistors
// in DC, resistors, coils and capacitors in AC.
inline std::string randomCircuitTree(std::mt19937& rng, const std::string& mode, int parts)
{
    int left = parts - 1;
    std::string tree = "S{";
    for (bool first = true; left > 0; first = false) tree += (first ? "" : ",") + randomPart(rng, mode, 1, left);
    return tree + "}";
}

}  // namespace fl::test
