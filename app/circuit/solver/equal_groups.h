#pragma once
// A series of equal parallel groups with U and I given: the source voltage divides equally,
// and the group holding the unknowns is worked as an ordinary parallel connection.

#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/solver/step_plan.h"
#include "rules/rule_eval.h"

namespace fl {

// Equal for two nodes built alike from values that agree to 8 significant digits.
std::string groupSignature(const CNodePtr& node, const VarMap& values);

// Writes the explanation into rows and returns true when the circuit has that shape and the
// explanation reproduces the searched values; otherwise rows stay untouched.
bool equalGroupsSteps(const Circuit& circuit, const VarMap& values, const std::vector<std::string>& unknowns,
                      const EqualPairs& equalPairs, const std::set<std::string>& givenNames,
                      std::vector<SheetStep>& rows);

}  // namespace fl
