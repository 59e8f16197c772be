#pragma once
// The sheet of a mixed alternating-current circuit, worked with complex numbers from the
// inside out: reactances, every group (series by adding R and signed X, parallel by adding
// admittances), the whole circuit by Ohm's law, the group rules and the power triangle.
// A circuit that is one parallel group with a known U is instead worked branch by branch
// from the voltage.

#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

struct MixedSteps {
    std::vector<SheetStep> steps;
    bool branchesFromVoltage = false;  // a main parallel group and a finite U
    CNodePtr mainParallel;             // the root's only child when it is a parallel group
    bool stopped = false;              // a branch without impedance: the last step holds the stop box
    std::string stopText;              // the sheet's opening box when the numbers have an answer it cannot show
    std::vector<CNodePtr> blocked;     // parallel groups at resonance that block the current, in order found
};

// Works circuit from values (component values, f, and U or I) and adds every
// value it finds. A given I next to a known U is checked, not overwritten. Throws
// "Angiv kildespændingen U eller den samlede strøm I." when neither is known; failures of
// the engine pass through.
MixedSteps acMixedSteps(const Circuit& circuit, VarMap& known, const AngleNames* angles);

}  // namespace fl
