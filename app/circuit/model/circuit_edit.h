#pragma once
// The editing commands of the circuit page and the normalisation that keeps the tree minimal.

#include <string>

#include "circuit/model/circuit.h"

namespace fl {

// One command on the selected node of the current circuit: "up", "del", "ser" (add kind in
// series) or any other text (add kind in parallel). Neither names nor saves. An addition that
// would take the circuit past the limits the reader accepts is not made: the circuit stays
// as it was and the Danish reason is returned; otherwise the result is empty.
std::string editCircuit(const std::string& command, const std::string& kind);

// A "fix:" link's payload applied: "src|key|text" or "comp|id|text" written into the current
// circuit, which is saved. A payload that names no source key it can carry, or no node,
// changes and saves nothing.
void applyFixLink(const std::string& payload);

// Collapses one-member groups (not the root) and splices member groups of the same kind;
// returns the node that takes the place of node.
CNodePtr normalizeTree(CNodePtr node);

}  // namespace fl
