#pragma once
// The AC series-circuit calculator: R, a coil (L or XL, with its own RL) and a capacitor (C or
// XC) on a supply of U and f, worked step by step with the triangles and the waves.

#include <map>
#include <string>

#include "tools/solvers/records.h"

namespace fl {

// Field ids "U", "f", "R", "L", "XL", "RL", "C", "XC". On success values are I then Z; kind
// stays empty.
ToolOut acSolve(const std::map<std::string, std::string>& fields, const FieldUnits& units = {});

}  // namespace fl
