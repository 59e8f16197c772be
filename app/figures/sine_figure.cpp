/*
 * Draws a sine voltage by filling a WavePlot with two level lines and one curve for figWavePlot;
 * the values reach the labels, never the heights.
 */
#include "figures/sine_figure.h"

#include "figures/wave_plot.h"

#include <cmath>

namespace fl {

std::string drawSineEffectiveValue(const FigureValues& vars, const HighlightFn& hl)
{
    // The effective line then stands at 85/√2 ≈ 60.1 px.
    constexpr double amplitude = 85;  // pixels
    WavePlot plot;
    plot.levels = {{amplitude, valueLabel(vars, "Umax", "V"), hl("Umax")},
                   {amplitude / std::sqrt(2.0), valueLabel(vars, "Ueff", "V"), hl("Ueff")}};
    plot.phi = 0;
    plot.caption = "Sinuskurve – effektværdien er 0,707 · maksimalværdien";
    return figWavePlot({{amplitude, 0, "w1", "u"}}, plot);
}

}  // namespace fl
