#pragma once
// The right triangle (C = 90°) from two given quantities, at least one of them a side.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units: the page shows them, the solver
// reads them.
extern const std::vector<ToolField> triangleFields;

// fields: "a", "b", "c", "A", "B" -> typed text. Never throws.
ToolOut triangleSolve(const std::map<std::string, std::string>& fields);

}  // namespace fl
