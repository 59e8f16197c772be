#pragma once
// Voltage drop of a cable, single-phase or symmetric three-phase, checked against table G.52.1.

#include <map>
#include <string>

#include "tools/solvers/records.h"

namespace fl {

ToolOut dropSolve(const std::map<std::string, std::string>& fields, bool threePhase, const FieldUnits& units = {});

// The limit table with ✓/✗ for the percentage, and the note under it.
std::string dropLimitTable(double dUp);

}  // namespace fl
