#pragma once
// The value of what a user types into a value field: a number with an optional SI prefix
// ("4,7k", "50µ"), or a small calculation such as "230/√3".

#include <string>

namespace app {

// The value of a typed field; NaN when it cannot be read or is not finite.
// *empty (when given) tells whether the trimmed text is empty.
double evalInput(const std::string& text, bool* empty = nullptr);

// evalInput for a field whose values are in unit ("W"): a value may also be followed by that
// unit, with or without a prefix ("5,5 kW", "5500 W"). A value followed by another unit is
// unreadable, and *otherUnit (when given) receives the unit typed. An empty unit reads as evalInput.
double evalInputIn(const std::string& text, const std::string& unit, bool* empty, std::string* otherUnit);

}  // namespace app
