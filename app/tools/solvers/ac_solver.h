#pragma once
// The AC series-circuit calculator: R, a coil (L or XL, with its own RL) and a capacitor (C or
// XC) on a supply of U and f, worked step by step with the triangles and the waves.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> acFields;

// fields: the id of each of acFields -> typed text. On success values are I then Z; kind stays
// empty.
ToolOut acSolve(const std::map<std::string, std::string>& fields);

}  // namespace fl
