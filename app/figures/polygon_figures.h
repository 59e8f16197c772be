#pragma once
// Polygon illustrations of the geometry formulas, drawn to scale from the solved values:
// rectangle, right triangle, parallelogram, rhombus, triangle from three sides and regular
// polygon. The sought quantity is highlighted, derived values are muted. Each returns the
// figure's HTML, or "" when the values give no polygon.

#include "figures/drawer_helpers.h"

#include <map>
#include <string>

namespace fl {

// Sides a (bottom) and b (right), the area A inside.
std::string drawRectangle(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Legs a (horizontal) and b (vertical), hypotenuse c.
std::string drawRightTriangle(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Base g, height h (dropped from the top-left corner), area A.
std::string drawParallelogram(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Diagonals d1 (horizontal) and d2 (vertical); the area A is in the caption.
std::string drawRhombus(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Sides a, b, c with the three angles and the area A; "" when they make no triangle.
std::string drawHeronTriangle(const std::map<std::string, double>& vars, const HighlightFn& hl);
// n corners (a whole number 3…60, else ""), side x (1 when not given), the interior angle V
// and the area A or the angle sum Vs in the middle.
std::string drawRegularPolygon(const std::map<std::string, double>& vars, const HighlightFn& hl);

}  // namespace fl
