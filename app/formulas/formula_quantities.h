#pragma once
// What each quantity of a formula is, by the range rules of core/value_ranges.h: a formula page
// holds a typed value and a worked one to the range of the calculator field of that quantity.

#include <optional>
#include <vector>

#include "core/value_ranges.h"
#include "formulas/formula.h"

namespace fl {

// The quantity a formula variable is, found by its symbol and unit; none for one no calculator
// field takes (an angle, a side of a triangle, a reactive power, a value of a sine that is
// negative half the time).
std::optional<Quantity> formulaQuantity(const FormulaVar& var);

// Each variable of the formula that is a quantity, in the formula's order.
std::vector<FieldQuantity> formulaFieldQuantities(const Formula& formula);

}  // namespace fl
