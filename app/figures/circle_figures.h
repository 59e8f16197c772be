#pragma once
// Circles drawn to scale beside the circle formulas: circumference, area from the radius,
// area or conductor cross-section from the diameter, and an arc of given angle.
//
// Each drawer returns the figure's HTML, or "" when the radius (diameter) is not a positive
// number, or, for the arc, its angle is missing.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Radius r with the circumference O ("circO").
std::string drawCircumference(const FigureValues& vars, const HighlightFn& hl);
// Radius r with the area A inside the circle ("circA").
std::string drawCircleArea(const FigureValues& vars, const HighlightFn& hl);
// Diameter d with the area A, or with q as a conductor's cross-section in mm² when q has a
// value ("circD").
std::string drawCircleDiameter(const FigureValues& vars, const HighlightFn& hl);
// Diameter d, the arc b of angle V centred on the top of the circle ("arc"); angles of 359°
// and more are drawn as 359° so that the arc never closes.
std::string drawCircleArc(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
