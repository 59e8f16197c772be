#pragma once
// The current triangle of a parallel RLC circuit as the formula collection draws it: U
// straight up, I_R along U, I_L to the right, I_C to the left, I closing the triangle.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Phasor diagram of I_R, I_L and I_C ("parI"); with neither I_L nor I_C known the reactive
// current follows from I and I_R. "" when fewer than two currents are drawn.
std::string drawCurrentTriangle(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
