#pragma once
// Active power of the resistors and lossy coils that sit directly in a series group of a
// solved alternating-current circuit, where it is not yet known.

#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

// One step per such part of circuit, in pre-order; engine failures pass through.
std::vector<SheetStep> collectNodes(const Circuit& circuit, VarMap& vars, const AngleNames* angleNames);

}  // namespace fl
