#pragma once
// The rule list of a direct-current circuit: resistances in series and parallel, Ohm's law,
// one current in series and one voltage in parallel, Kirchhoff's laws and the power law.

#include <vector>

#include "rules/rule_eval.h"

namespace fl {

// Every relation of the current circuit (named), in priority order; reads no values.
std::vector<CalcStep> dcSteps();

}  // namespace fl
