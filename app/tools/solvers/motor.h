#pragma once
// The induction motor's name plate: the input form, the drawing and the solver.

#include <map>
#include <string>
#include <vector>

#include "figures/drawer_helpers.h"
#include "rules/rule_eval.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// The three groups of fields, each row with its range; only U_N's label and start text depend on
// the supply.
std::vector<ToolFieldGroup> motorForm(bool threePhase);

// The 660 × 276 drawing of supply, motor and shaft with every quantity labelled.
std::string motorSvg(const std::map<std::string, double>& values, const HighlightFn& cls, bool threePhase,
                     bool starDelta);

// The typed fields read in the units of the form, so "5,5 kW" is read in the field of watts.
ToolInputs motorInputs(const std::map<std::string, std::string>& fields, bool threePhase);

// The rules of the name plate, in priority order.
std::vector<CalcStep> motorSteps(bool threePhase, bool starDelta);

ToolOut motorSolve(const std::map<std::string, std::string>& fields, bool threePhase, bool starDelta);

}  // namespace fl
