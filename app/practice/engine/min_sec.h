#pragma once
// Seconds as minutes and seconds, for the exam clock and the exam history.

#include <string>

namespace fl {

// "m:ss" of the seconds rounded half away from zero; negative and NaN give "0:00". The minutes
// have no upper bound.
std::string formatMinSec(double seconds);

}  // namespace fl
