#pragma once
// The rule list of a direct-current circuit: resistances in series and parallel, Ohm's law,
// one current in series and one voltage in parallel, Kirchhoff's laws and the power law.

#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

// Every relation of circuit (named), in priority order. With known values, a part
// that a typed 0 Ω shorts (a resistor of 0 Ω, a parallel group with such a branch, a series
// group of them) gets U = 0 in place of the rules that divide by its resistance.
std::vector<CalcStep> dcSteps(const Circuit& circuit, const VarMap* known = nullptr);

}  // namespace fl
