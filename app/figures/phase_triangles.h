#pragma once
// The phase triangles of alternating current: resistance (R, X, Z), voltage (U_R, U_X, U),
// power (P, Q, S) and the unit triangle (cos φ, sin φ, 1), all drawn by one routine, and the
// fourteen triangle illustrations of the formula collection.

#include "figures/drawer_helpers.h"

#include <map>
#include <string>

namespace fl {

// One side of a phase triangle.
struct TriSide {
    std::string label;  // SVG text runs, may be empty
    double value = 0;   // length; the opposite side's sign gives its direction (negative: down)
    std::string cls;    // text class; exactly "hl" also lays the highlight line over the side
};

// The triangle with φ at the origin, the adjacent side to the right and the opposite side up
// (or down), to scale while φ lies within 29.5°…60.5°; otherwise drawn at 30° or 60° with the
// caption saying so. The hypotenuse's value is not used. "" when the adjacent side is not
// positive, the opposite one not finite, or too small for an angle.
std::string drawPhiTriangle(TriSide adjacent, TriSide opposite, TriSide hypotenuse, std::string caption,
                            const std::string& angleCls);

// drawPhiTriangle of three named quantities with their units; downward negates the opposite
// value (a capacitor), its label keeps the value as read.
std::string drawSideTriangle(const std::map<std::string, double>& vars, const HighlightFn& hl, const char* adjName,
                             const char* oppName, const char* hypName, const char* adjUnit, const char* oppUnit,
                             const char* hypUnit, const std::string& caption, bool downward);

// The triangle illustration of a figure id: "ZRL", "ZRC", "ZRLC", "Zcoil", "URL", "URC",
// "URLC", "cosZ", "cosU", "cosP", "SPQ", "Pac", "Qac" or "phiT"; "" for any other id and
// whenever the triangle cannot be drawn.
std::string phaseTriangleFigure(const std::string& figureId, const std::map<std::string, double>& vars,
                                const HighlightFn& hl);

}  // namespace fl
