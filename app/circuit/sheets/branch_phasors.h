#pragma once
// The current phasor diagram of a parallel circuit: U straight up, each branch current an
// arrow, laid head to tail and closed by the total current I.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/calc_step.h"
#include "circuit/sheets/node_visitors.h"
#include "figures/fig.h"

namespace fl {

// The branch phasors (x to the right, y along U) and the angle notes of the mixed branches;
// false when a phasor is not finite.
bool branchPhasorList(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs,
                      std::vector<Pt>& phasors, std::vector<std::string>& labels, std::vector<AngleMark>& notes);

// The figure HTML, or "" when a branch current cannot be drawn.
std::string branchCurrentPhasors(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs);

}  // namespace fl
