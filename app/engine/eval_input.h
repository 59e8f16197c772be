#pragma once
// The value of what a user types into a value field: a number with an optional SI prefix
// ("4,7k", "50µ"), or a small calculation such as "230/√3".

#include <string>

namespace app {

// The value of a typed field; NaN when it cannot be read or is not finite.
// *empty (when given) tells whether the trimmed text is empty.
double evalInput(const std::string& text, bool* empty = nullptr);

// evalInput for a field whose values are in unit ("W", "kW", "mm²"): a number may also be followed
// by that unit as written ("5,5 kW" in a kW field), and by a prefix and the unit where the unit
// takes a prefix (takesSiPrefix: "5,5 kW" in a W field). In a field in metres "25 m" is 25 m,
// not 25 milli. A number followed by another unit ("5500 W" in a kW field) is unreadable, and
// *otherUnit (when given) receives the unit typed. An empty unit reads as evalInput.
double evalInputIn(const std::string& text, const std::string& unit, bool* empty, std::string* otherUnit);

}  // namespace app
