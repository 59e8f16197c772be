#pragma once
// A part of a circle drawn to scale: the sector of a central angle and the segment between
// its arc and chord, opening upwards, with the angle, the radius and the area marked.
//
// "" when r is not a positive number or V is missing.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Sector of radius r and angle V with its area A ("sector").
std::string drawCircleSector(const FigureValues& vars, const HighlightFn& hl);
// Segment of radius r and angle V with its area A ("segment").
std::string drawCircleSegment(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
