#pragma once
// What each quantity of a formula is, by the range rules of core/value_ranges.h: a formula page
// holds a typed value and a worked one to the range of the calculator field of that quantity.

#include <optional>
#include <vector>

#include "core/value_ranges.h"
#include "formulas/formula.h"

namespace fl {

// The quantity a variable of the formula is, found by the formula and the symbol (the geometry's
// lengths and angles, whose unit tells nothing), else by its symbol and unit; every variable of
// the collection is one, each with its range.
std::optional<Quantity> formulaQuantity(const Formula& formula, const FormulaVar& var);

// Each variable of the formula that is a quantity, in the formula's order.
std::vector<FieldQuantity> formulaFieldQuantities(const Formula& formula);

}  // namespace fl
