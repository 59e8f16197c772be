#pragma once
// The values every pocket calculator shares: the one "ans", the rounding of tiny values for
// display, and the text a calculator result takes in an answer field.

#include <string>

namespace app {

// The value of "ans" in every calculator panel of the run; 0 at start.
double& lastAnswer();

// The text a result takes in an answer field. An answer expected in micro units
// (scale exactly 1e-6) gets the number of micro units and "µ" for |v| < 0.01; otherwise six
// significant digits with the decimal comma when that setting is on. Below 1e-12 it is 0, as shown.
std::string calcAnswerText(double v, double scale);

}  // namespace app
