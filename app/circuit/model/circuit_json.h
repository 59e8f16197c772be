#pragma once
// The JSON form of a circuit (store, saved circuits, clipboard, tasks) and the storage of
// the current circuit under "kreds" (direct current) and "kreds_ac" (alternating current).

#include <string>

#include "circuit/model/circuit.h"
#include "core/json.h"

namespace fl {

// Limits on a circuit, the same for the reader and the editor: deeper or larger trees are not
// circuits. Depth and node count include the root. The node limit keeps the drawing of the
// editor and of the sheets near a fifth of a second; a larger tree draws slower in proportion.
constexpr int maxCircuitDepth = 64;
constexpr int maxCircuitNodes = 101;

// Empty when the tree (root included) is within the limits above, else the Danish reason.
std::string circuitLimitMessage(const CNodePtr& root);

app::Json circuitToJson(const Circuit& circuit);
app::Json nodeToJson(const CNodePtr& node);
// False (circuit and nextNodeId untouched) when the value is not a circuit: not an object
// with an object "src" and an object "root" holding an array "ch", or a tree with an
// unknown kind, a second "root" id, a member list on a component or none on a group, or
// beyond the limits above. A node whose id an earlier node already has gets a fresh one.
bool circuitFromJson(const app::Json& json, Circuit& circuit);
// Whether circuitFromJson would read the value; touches nothing (any thread).
bool circuitJsonFits(const app::Json& json);
// Reads a node and its subtree; members of the wrong type read as empty texts.
CNodePtr nodeFromJson(const app::Json& json);

// The stored circuit of the store mode, or a new one. A stored value that is no circuit is
// first kept aside under the key + "_ulaest" (a free variant of it) and a notice is left.
Circuit loadCircuit();
// The stored circuit of the type ("dc" or "ac") as loadCircuit reads it; the store mode
// is left as it was.
Circuit storedCircuit(const std::string& mode);
// The notice of the last circuit kept aside, once; empty when there is none.
std::string takeCircuitLoadNotice();
// Stores the current circuit under storeKey(), unless it is transient.
void saveCurrentCircuit();
// "ac" when mode is exactly "ac", else "dc": keeps the old circuit and loads the stored one.
void setCircuitMode(const std::string& mode);
// Empty until the first setCircuitMode, then "dc" or "ac".
std::string& storeMode();
// "kreds_ac" in "ac" mode, "kreds" otherwise.
std::string storeKey();

}  // namespace fl
