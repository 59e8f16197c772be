#pragma once
// One vector with its x and y components and its direction angle, on a grid to scale.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Completes x, y, v and V (degrees) from the pair the formula gives ("vec1"); "" when
// neither (x, y) nor (v, V) gives a point.
std::string drawVectorComponents(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
