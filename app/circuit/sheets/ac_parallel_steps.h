#pragma once
// The rules of one parallel group in an alternating-current circuit: reactances, series
// branches, branch currents, the current triangle, powers, the members of series branches
// and, last, rules that run the triangle backwards.

#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/parallel_names.h"
#include "rules/rule_eval.h"

namespace fl {

// Rules in priority order. known is read for the branch signs only; signsOut, when given,
// is replaced by -1 for every capacitive series branch.
std::vector<CalcStep> acParallelSteps(const CNodePtr& group, const ParallelNames& names, const VarMap& known,
                                      ReactanceSigns* signsOut = nullptr);

}  // namespace fl
