/*
 * Keeps the program's one current circuit and creates, copies and searches node trees. The circuit
 * lives in a function-local static that is filled from the store on first use, unless
 * setCurrentCircuit has filled it before. New nodes take their ids from one shared counter, and
 * forEachNode and findSelected both run on walkTree. Nodes are held by shared pointers, so copying
 * a Circuit shares its tree, and only cloneTree and cloneCircuit give an independent one.
 */
#include "circuit/model/circuit.h"

#include "circuit/model/circuit_json.h"
#include "core/strings.h"

namespace fl {

namespace {

const std::map<std::string, std::string>& kindNameTable()
{
    // Built on the first call, so the references kindNames and kindUnits below bind to finished
    // maps.
    static const std::map<std::string, std::string> table = {
        {"R", "Modstand"},  {"L", "Spole"},       {"C", "Kondensator"},    {"A", "Amperemeter"},
        {"V", "Voltmeter"}, {"S", "Seriegruppe"}, {"P", "Parallelgruppe"},
    };
    return table;
}

const std::map<std::string, std::string>& kindUnitTable()
{
    static const std::map<std::string, std::string> table = {
        {"R", "Ω"}, {"L", "H"}, {"C", "F"}, {"A", "A"}, {"V", "V"},
    };
    return table;
}

struct CurrentState {
    Circuit circuit;
    bool loaded = false;
};

CurrentState& currentState()
{
    static CurrentState state;
    return state;
}

std::string takeNodeId()
{
    int& next = nextNodeId();
    // The number is used first and then raised: with next at 1 the id is "n1" and the next one is
    // "n2".
    return "n" + app::intToString(next++);
}

}  // namespace

const std::map<std::string, std::string>& kindNames = kindNameTable();
const std::map<std::string, std::string>& kindUnits = kindUnitTable();

int& nextNodeId()
{
    static int next = 1;
    return next;
}

Circuit& currentCircuit()
{
    CurrentState& state = currentState();
    if (!state.loaded) {
        state.circuit = loadCircuit();
        // Set only after loadCircuit has returned, so a load that throws is tried again on the
        // next call.
        state.loaded = true;
    }
    return state.circuit;
}

void setCurrentCircuit(const Circuit& circuit)
{
    CurrentState& state = currentState();
    state.circuit = circuit;
    // Without this, the next currentCircuit() would load from the store and overwrite the circuit
    // just set.
    state.loaded = true;
}

bool currentCircuitLoaded()
{
    return currentState().loaded;
}

CNodePtr newNode(const std::string& kind)
{
    auto node = std::make_shared<CNode>();
    node->kind = kind;
    node->id = takeNodeId();
    return node;
}

CNodePtr newGroup(const std::string& kind, std::vector<CNodePtr> children)
{
    auto node = std::make_shared<CNode>();
    node->kind = kind;
    node->id = takeNodeId();
    node->isGroup = true;
    node->children = std::move(children);
    return node;
}

Circuit newCircuit()
{
    Circuit circuit;
    auto root = std::make_shared<CNode>();
    root->kind = "S";
    // The root has a fixed id and takes no number; the drawing recognises it by this id and gives
    // it no frame.
    root->id = "root";
    root->isGroup = true;
    root->children.push_back(newNode("R"));
    circuit.root = std::move(root);
    return circuit;
}

CNodePtr cloneTree(const CNodePtr& node)
{
    if (!node) return nullptr;
    auto copy = std::make_shared<CNode>(*node);
    // The copied list still points to the original's children, so it is emptied and refilled with
    // clones. Ids are copied too, so a selection finds the matching node in the clone.
    copy->children.clear();
    copy->children.reserve(node->children.size());
    for (const auto& child : node->children) copy->children.push_back(cloneTree(child));
    return copy;
}

Circuit cloneCircuit(const Circuit& circuit)
{
    Circuit copy = circuit;
    copy.root = cloneTree(circuit.root);
    return copy;
}

void walkTree(const CNodePtr& node, const TreeVisitor& visitor, const CNodePtr& parent)
{
    if (!node) return;
    visitor(node, parent);
    if (!node->isGroup) return;
    // The copied pointers also keep a member alive until its turn if a visitor removes it from the
    // group.
    const std::vector<CNodePtr> members = node->children;
    for (const auto& member : members) walkTree(member, visitor, node);
}

void forEachNode(const CNodePtr& root, const std::function<void(const CNodePtr&)>& visitor)
{
    walkTree(
        root, [&visitor](const CNodePtr& node, const CNodePtr&) { visitor(node); }, nullptr);
}

bool findSelected(const Circuit& circuit, const std::string& id, std::pair<CNodePtr, CNodePtr>* found)
{
    bool hit = false;
    walkTree(circuit.root, [&](const CNodePtr& node, const CNodePtr& parent) {
        // The walk cannot be stopped early, so hit makes later nodes with the same id pass
        // unnoticed. Without a match, found is left untouched.
        if (hit || node->id != id) return;
        hit = true;
        if (found) *found = {node, parent};
    });
    return hit;
}

bool isMeter(const CNodePtr& node)
{
    return node && (node->kind == "A" || node->kind == "V");
}

}  // namespace fl
