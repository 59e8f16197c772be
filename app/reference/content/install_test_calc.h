#pragma once
// The calculator of the installation-test page: the largest permitted earth resistance of a TT
// installation (R_e = U_L / IΔn) and the voltage drop from the supply point to an outlet,
// checked against 3 % for lighting and 5 % for other groups.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> installTestFields;

// fields: "U_L", "I_dn", "U0", "U1" -> typed text, each read in its field's unit ("30 mA" in the A
// field). Each calculation runs when both of its fields are given. Never throws: bad input comes
// back as the message with ok false.
ToolOut installTestSolve(const std::map<std::string, std::string>& fields, bool lighting);

}  // namespace fl
