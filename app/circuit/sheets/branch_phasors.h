#pragma once
// The current phasor diagram of a parallel circuit: U straight up, each branch current an
// arrow, laid head to tail and closed by the total current I.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/node_visitors.h"
#include "figures/fig.h"
#include "rules/rule_eval.h"

namespace fl {

// The branch phasors (x to the right, y along U) and the angle notes of the mixed branches;
// false when a phasor is not finite.
bool branchPhasorList(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs,
                      std::vector<Pt>& phasors, std::vector<std::string>& labels, std::vector<AngleMark>& notes);

// The diagram's closing phasor, the named result in its unit, marked with φ on a grid: the look
// every phasor diagram of a circuit sheet shares.
void markPhasorResult(VectorFig& fig, const VarMap& values, const std::string& result, const std::string& unit);
// The figure HTML, or "" when a branch current cannot be drawn.
std::string branchCurrentPhasors(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs);

}  // namespace fl
