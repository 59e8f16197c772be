#pragma once
// The resistor of the colour-code calculator as a small SVG picture, and the multiplier ring
// looked up by its power of ten.

#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"

namespace fl {

// A 240 × 80 resistor: two leads, the body and one band per colour in reading order. The last
// band stands apart at the tolerance end; an empty or "none" colour keeps its place but draws
// nothing.
std::string resistorSvg(const std::vector<std::string>& bands);

// The first row of multiplierColours whose exponent equals the given one exactly, or null.
const ColourCode* colourByMultiplier(double exponent);

}  // namespace fl
