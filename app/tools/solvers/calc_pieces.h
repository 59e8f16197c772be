#pragma once
// Small pieces the transformer, motor and three-phase calculators share: the lines that
// report given values which do not fit a rule, and a transformer winding.

#include <string>
#include <vector>

#include "circuit/sheets/calc_step.h"

namespace fl {

// One line per rule, joined with "<br>": title, the value given and what the formula gives.
std::string mismatchText(const std::vector<CalcStepEx>& rules);
// The motor calculator's shorter line for one rule.
std::string motorMismatchLine(const CalcStepEx& rule);

// A winding of seven half circles of radius 10 from (x, 80) down to (x, 220); sweep 1 bulges
// to the right, 0 to the left.
std::string coilPath(double x, int sweep);

}  // namespace fl
