#pragma once
// The hint shown when a circuit has too few known values to get started.

#include <map>
#include <string>
#include <vector>

namespace fl {

// Up to three sentences: which component values are unknown, whether a source voltage or
// current is missing, and what a task could give instead. Empty when nothing is missing.
std::string unknownsHint(const std::vector<std::string>& unknownComponents, const std::map<std::string, double>& known,
                         bool ac);

}  // namespace fl
