#pragma once
// Voltage drop of a cable, single-phase or symmetric three-phase, checked against table G.52.1.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them. The supply's field and cos φ's start follow the system.
std::vector<ToolField> dropFields(bool threePhase);

// fields: the ids of dropFields(threePhase) -> typed text.
ToolOut dropSolve(const std::map<std::string, std::string>& fields, bool threePhase);

// The limit table with ✓/✗ for the percentage, and the note under it.
std::string dropLimitTable(double dUp);

}  // namespace fl
