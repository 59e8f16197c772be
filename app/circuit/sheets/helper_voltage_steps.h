#pragma once
// The sheet of an alternating-current circuit that is one parallel group of simple branches,
// written branch by branch. Without U (and without Z) the circuit is first worked at a helper
// voltage U_h = 100 V to find Z, and U then follows from the given current.

#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/node_visitors.h"
#include "rules/rule_eval.h"

namespace fl {

struct ParallelOut {
    std::vector<SheetStep> steps;  // found and inputs empty
    ReactanceSigns signs;          // -1 for each capacitive series branch
};

// Extends values with everything found on the real voltage; of the helper-voltage work only
// Z reaches the map. Failures of the engine pass through.
ParallelOut helperVoltageSteps(VarMap& values, const CNodePtr& group, const AngleNames* angles = nullptr);

}  // namespace fl
