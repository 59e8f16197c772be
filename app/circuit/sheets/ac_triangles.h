#pragma once
// The graphics block of an alternating-current result: voltage, resistance and power triangles
// side by side, then u and i over one period.

#include <string>

namespace fl {

// The whole circuit's numbers. X is signed (negative: capacitive); Q and phi are magnitudes.
struct AcTriangleValues {
    double R = 0;    // Ω
    double X = 0;    // Ω, X_L − X_C
    double Z = 0;    // Ω
    double I = 0;    // A
    double U = 0;    // V
    double P = 0;    // W
    double Q = 0;    // VAr
    double S = 0;    // VA
    double phi = 0;  // degrees
};

// Options of the block, for a caller that brings a figure of its own.
struct ValueText {
    bool ownVoltageTriangle = false;  // leave the built-in voltage triangle out
    std::string leadHtml;             // put first inside the block
    std::string resistanceCaption;    // "" gives "Modstandstrekant"
};

// The block followed by the wave plot; "" for a circuit without resistance or reactance, or
// without a power. Opposite sides and the phase shift carry the sign of X, labels do not.
std::string drawAcTriangles(const AcTriangleValues& values, const ValueText& options = ValueText());

}  // namespace fl
