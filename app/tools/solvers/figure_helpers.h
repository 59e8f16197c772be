#pragma once
// What the calculator figures share besides solver_helpers.h: the label of a quantity with
// its value or a question mark, and text elements.

#include <string>
#include <vector>

#include "tools/solvers/solver_helpers.h"

namespace fl {

// The symbol, " = ", the value and the unit as SVG text runs; the symbol followed by " = ?"
// when the value is not finite.
std::string figLabel(const std::string& symbol, double value, const std::string& unit);

// Appends figText(x, y, text, anchor, classes) to the element list.
void pushFigText(std::vector<std::string>& elements, double x, double y, const std::string& text,
                 const std::string& anchor, const std::string& classes);

}  // namespace fl
