#pragma once
// One period of a sine voltage with dashed lines at its maximum and its effective value.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Schematic: the lines always stand at 1 and 1/√2 of the amplitude; only the labels carry
// Umax and Ueff ("eff").
std::string drawSineEffectiveValue(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
