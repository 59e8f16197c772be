#pragma once
// The two sheets for working a circuit by hand: the procedure (formulas in order, no numbers)
// and the exercise (givens, what to find and an empty table). Both solve the circuit given;
// exceptions of the solve pass on to the caller.

#include <string>

#include "circuit/model/circuit.h"
#include "core/sheet_text.h"

namespace fl {

SheetText procedureSheet(const Circuit& circuit);
std::string exerciseSheet(const Circuit& circuit);

// The width and height a drawing of natural size width × height is shown at.
void sheetFigureSize(double width, double height, int* w, int* h);

}  // namespace fl
