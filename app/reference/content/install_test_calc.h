#pragma once
// The calculator of the installation-test page: the largest permitted earth resistance of a TT
// installation (R_e = U_L / IΔn) and the voltage drop from the supply point to an outlet,
// checked against 3 % for lighting and 5 % for other groups.

#include <map>
#include <string>

#include "tools/solvers/records.h"

namespace fl {

// fields: "U_L", "I_dn", "U0", "U1" -> typed text. Each calculation runs when both of its
// fields are given; units (id -> unit) are the fields' ("30 mA" in the A field). Never throws: bad
// input comes back as the message with ok false.
ToolOut installTestSolve(const std::map<std::string, std::string>& fields, bool lighting,
                         const FieldUnits& units = {{"U_L", "V"}, {"I_dn", "A"}, {"U0", "V"}, {"U1", "V"}});

}  // namespace fl
