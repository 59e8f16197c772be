#pragma once
// The interactive AC demonstration: R, L and C in series or in parallel on a sine voltage,
// worked directly in floating point, and its phasor diagrams.

#include <string>

namespace fl {

struct AcDemoParams {
    std::string mode = "S";  // "S" series; anything else parallel
    double U = 230;          // V
    double f = 50;           // Hz
    double R = 50;           // Ω; 0 removes the resistor
    double L = 150;          // mH; 0 or less removes the coil
    double C = 40;           // µF; 0 or less removes the capacitor
};

// The phase text, a resonance notice, the values, the waves and the power triangle; a bad
// message box alone when the circuit has no impedance (series) or no branch (parallel). With
// withPhasors the phasor diagrams at ωt = 0 close the figure block.
std::string acDemo(const AcDemoParams& params, bool withPhasors = false);

// Series: the component voltages with the current horizontal; parallel: the branch currents
// with the voltage vertical; everything turned by omegaT degrees. "" when there is nothing to draw.
std::string acPhasors(const AcDemoParams& params, double omegaT = 0);

}  // namespace fl
