#pragma once
// The value of what a user types into a value field: a number with an optional SI prefix
// ("4,7k", "50µ"), or a small calculation such as "230/√3".

#include <string>

namespace app {

// The value of a typed field; NaN when it cannot be read or is not finite.
// *empty (when given) tells whether the trimmed text is empty.
double evalInput(const std::string& text, bool* empty = nullptr);

}  // namespace app
