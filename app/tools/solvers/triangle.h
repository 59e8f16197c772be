#pragma once
// The right triangle (C = 90°) from two given quantities, at least one of them a side.

#include <map>
#include <string>

#include "tools/solvers/records.h"

namespace fl {

// fields: "a", "b", "c", "A", "B" -> typed text. Never throws.
ToolOut triangleSolve(const std::map<std::string, std::string>& fields, const FieldUnits& units = {});

}  // namespace fl
