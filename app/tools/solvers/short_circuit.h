#pragma once
// The largest short-circuit current in the group board and the smallest ones in the group
// board and at the appliance, with the breaker's instant-trip check.

#include <map>
#include <string>

#include "tools/solvers/records.h"

namespace fl {

ToolOut ikmaxSolve(const std::map<std::string, std::string>& fields, const FieldUnits& units = {});
// k_a: the breaker characteristic's trip factor (5, 10 or 20); ≤ 0 leaves the check out.
ToolOut ikminSolve(const std::map<std::string, std::string>& fields, double k_a, const FieldUnits& units = {});

}  // namespace fl
