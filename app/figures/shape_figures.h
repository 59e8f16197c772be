#pragma once
// Shape illustrations of the geometry formulas, drawn to scale from the solved values: square,
// the 30-60-90 and 45-45-90 triangles, trapezoid, triangle with its height, triangle from two
// sides and their angle, and the right triangle of the trigonometric ratios. Lengths a formula
// does not give are worked out for the drawing. Each returns the figure's HTML, or "" when the
// values give no shape.

#include "figures/drawer_helpers.h"

#include <map>
#include <string>

namespace fl {

// Side a, the area A inside.
std::string drawSquare(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Shortest leg a, longest leg b, hypotenuse c; the missing ones from a : b : c = 1 : √3 : 2.
std::string drawTriangle3060(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Legs x, hypotenuse y = √2·x.
std::string drawTriangle4545(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Top a, bottom b, height h, area A.
std::string drawTrapezoid(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Base g, height h from the apex, area A.
std::string drawTriangleArea(const std::map<std::string, double>& vars, const HighlightFn& hl);
// Sides a and b with the angle C (degrees) between them, the third side worked out, area A.
std::string drawTriangleSAS(const std::map<std::string, double>& vars, const HighlightFn& hl);
// The angle V with the opposite leg "mod", the adjacent leg "hos" and the hypotenuse "hyp";
// "" when a leg comes out not positive (for instance mod longer than hyp).
std::string drawTrigTriangle(const std::map<std::string, double>& vars, const HighlightFn& hl);

}  // namespace fl
