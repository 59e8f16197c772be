#pragma once
// Powers of the branches of every parallel group of a solved alternating-current circuit:
// cos φ, φ, P, Q and S per branch, and for the parallel group that is the whole circuit a
// step that adds the branches' P and Q and shows why S does not add up.

#include <vector>

#include "circuit/sheets/node_visitors.h"
#include "rules/rule_eval.h"

namespace fl {

// Reads circuit and adds every branch value it computes to vars. A branch whose
// evaluation fails gets no step and leaves vars as it was; the other branches go on.
std::vector<SheetStep> meterNodes(const Circuit& circuit, VarMap& vars, const AngleNames& angleNames,
                                  const ReactanceSigns& signs);

}  // namespace fl
