#pragma once
// Advice on what to type when some quantities of a circuit could not be found.

#include <string>
#include <vector>

namespace fl {

// One or two hint sentences for the missing names, or the general one; never empty.
std::string missingValueHints(const std::vector<std::string>& missing);

}  // namespace fl
