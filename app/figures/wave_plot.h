#pragma once
// Sine curves over one period (0° to 360°) on a fixed 460 x 240 pixel canvas, with dashed
// levels and a mark of the phase angle between the first two curves.

#include <string>
#include <vector>

namespace fl {

struct WaveCurve {
    double amp = 0;     // pixels above the zero line
    double phase = 0;   // degrees; the curve is amp·sin(θ − phase)
    std::string cls;    // stroke class, "w1" or "w2"
    std::string label;  // may be empty; tspan runs allowed
};

struct WaveLevel {
    double value = 0;  // pixels above the zero line
    std::string label;
    std::string cls;  // class of the label
};

struct WavePlot {
    std::vector<WaveLevel> levels;
    double phi = 0;  // phase angle to mark, degrees; marked when |phi| > 3 and two curves
    std::string caption;
};

// The figure's HTML, shown at most 540 wide.
std::string figWavePlot(const std::vector<WaveCurve>& curves, const WavePlot& plot);

}  // namespace fl
