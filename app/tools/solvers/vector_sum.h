#pragma once
// Plane vectors given by length and angle, added by their components.

#include <string>
#include <utility>
#include <vector>

#include "tools/solvers/records.h"

namespace fl {

// rows: (length text, angle text in degrees) in the page's order; rows with both blank are skipped.
ToolOut vectorSolve(const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace fl
