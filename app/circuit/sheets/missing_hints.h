#pragma once
// Advice on what to type when some quantities of a circuit could not be found, and the
// causes of a calculation that stopped.

#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "engine/eval.h"

namespace fl {

// One or two hint sentences for the missing names, or the general one; never empty. The
// advice to type U or I is given only when neither is among the given names.
std::string missingValueHints(const Circuit& circuit, const std::vector<std::string>& missing,
                              const std::set<std::string>& givenNames);

// One sentence for each component of circuit whose value is 0, saying why the
// numbers have no answer ("R1 er 0 Ω – kortslutning …"); empty when there is none.
std::string zeroValueCauses(const Circuit& circuit, const VarMap& values);

}  // namespace fl
