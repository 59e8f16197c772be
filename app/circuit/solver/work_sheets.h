#pragma once
// The two sheets for working a circuit by hand: the procedure (formulas in order, no numbers)
// and the exercise (givens, what to find and an empty table). Both solve the current circuit;
// exceptions of the solve pass on to the caller.

#include <string>

namespace fl {

std::string procedureSheet();
std::string exerciseSheet();

// The width and height a drawing of natural size width × height is shown at.
void sheetFigureSize(double width, double height, int* w, int* h);

}  // namespace fl
