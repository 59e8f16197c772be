#pragma once
// The largest short-circuit current in the group board and the smallest ones in the group
// board and at the appliance, with the breaker's instant-trip check.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// Each calculator's fields in its page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> ikmaxFields;
extern const std::vector<ToolField> ikminFields;

// fields: the ids of ikmaxFields -> typed text.
ToolOut ikmaxSolve(const std::map<std::string, std::string>& fields);
// fields: the ids of ikminFields -> typed text. k_a: the breaker characteristic's trip factor (5, 10
// or 20); ≤ 0 leaves the check out.
ToolOut ikminSolve(const std::map<std::string, std::string>& fields, double k_a);

}  // namespace fl
