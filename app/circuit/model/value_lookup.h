#pragma once
// Looking up a circuit quantity in a variable map: a missing value is NaN.

#include <map>
#include <string>

namespace fl {

// The mapped value; NaN when values is null or lacks the name.
double valueOrNaN(const std::map<std::string, double>* values, const std::string& name);

}  // namespace fl
