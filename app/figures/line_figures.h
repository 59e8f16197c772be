#pragma once
// A supply line as a small circuit: where the voltage drop happens, and why the conductor is
// twice as long as the cable.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Cell U, the line resistance RL with the drop dU (from RL·I when not given) and dUp, the
// load with UB, and the current I ("vd").
std::string drawVoltageDrop(const FigureValues& vars, const HighlightFn& hl);
// Out and back conductors with l and q between them and RL with rho below ("wire").
std::string drawWireResistance(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
