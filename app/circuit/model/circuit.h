#pragma once
// The series/parallel circuit tree, the one current circuit of the program, node creation,
// the tree walks and the two kind tables.

#include <complex>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// Layout size of a node: width, height and the height of the wire through it.
struct NodeSize {
    double w = 0;
    double h = 0;
    double axis = 0;
};

// One node: a component ("R", "L", "C", "A", "V") or a group ("S" series, "P" parallel).
struct CNode {
    std::string kind;
    std::string id;  // "root", or "n" and a number
    bool isGroup = false;
    std::vector<std::shared_ptr<CNode>> children;
    std::string value;  // as typed: a number, "=R1", or empty for an unknown
    std::string knownU;
    std::string knownI;
    std::string knownP;
    std::string ownR;      // coil winding or meter resistance: empty, "?" or a value
    std::string knownR;    // a group's given resistance or impedance
    std::string name;      // "R1", "A"; set by assignNames, kept in the circuit's JSON
    std::string origKind;  // the meter kind of a meter turned into a resistor for a solve
    NodeSize box;
    NodeSize inner;
    std::complex<double> impedance;
};

using CNodePtr = std::shared_ptr<CNode>;

// Direct or alternating current; its stored text is circuitModeText (circuit/model/circuit_json.h).
enum class CircuitMode { dc, ac };

struct Circuit {
    CircuitMode mode = CircuitMode::dc;
    std::map<std::string, std::string> src = {{"U", ""}, {"f", "50"}, {"I", ""}, {"P", ""},
                                              {"R", ""}, {"cos", ""}, {"Z", ""}};
    CNodePtr root;           // copies share the tree; cloneCircuit copies it
    std::string sel;         // id of the selected node, or empty
    bool transient = false;  // a meter-free copy of the tree is swapped in for a solve
};

// Kind to Danish display name ("R" "Modstand", ... "P" "Parallelgruppe").
extern const std::map<std::string, std::string>& kindNames;
// Component kind to unit ("R" "Ω", "L" "H", "C" "F", "A" "A", "V" "V").
extern const std::map<std::string, std::string>& kindUnits;

// The number of the next node id; only grows.
int& nextNodeId();

// The current circuit; loaded from the user-data store on first use.
Circuit& currentCircuit();
// Makes the current circuit a copy of circuit (sharing its tree); does not save.
void setCurrentCircuit(const Circuit& circuit);
// Whether the current circuit has been loaded or set since start-up.
bool currentCircuitLoaded();

CNodePtr newNode(const std::string& kind);
CNodePtr newGroup(const std::string& kind, std::vector<CNodePtr> children);
// A direct-current circuit whose root series group holds one new resistor.
Circuit newCircuit();

CNodePtr cloneTree(const CNodePtr& node);
Circuit cloneCircuit(const Circuit& circuit);

using TreeVisitor = std::function<void(const CNodePtr& node, const CNodePtr& parent)>;
// Pre-order with the parent. A group's members are walked from a copy of its list taken
// after its own visit, so a visitor may change the list of the node it visits.
void walkTree(const CNodePtr& node, const TreeVisitor& visitor, const CNodePtr& parent = nullptr);
// Pre-order over every node, root included.
void forEachNode(const CNodePtr& root, const std::function<void(const CNodePtr&)>& visitor);

// First node of circuit with that id: (node, parent), parent empty for the root.
bool findSelected(const Circuit& circuit, const std::string& id, std::pair<CNodePtr, CNodePtr>* found);

bool isMeter(const CNodePtr& node);

// Gives back the circuit that was current on every way out; the shown circuit, when given, is
// current meanwhile.
class CurrentCircuitScope {
public:
    CurrentCircuitScope() : saved_(currentCircuit()) {}
    explicit CurrentCircuitScope(const Circuit& shown) : saved_(currentCircuit()) { setCurrentCircuit(shown); }
    ~CurrentCircuitScope() { setCurrentCircuit(saved_); }
    CurrentCircuitScope(const CurrentCircuitScope&) = delete;
    CurrentCircuitScope& operator=(const CurrentCircuitScope&) = delete;

private:
    Circuit saved_;
};

}  // namespace fl
