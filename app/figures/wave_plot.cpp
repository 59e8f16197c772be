/*
 * Builds the plot as one string of SVG elements and wraps it in HTML at the end. Angles become x
 * through one shared mapping (0° at 46, 360° at 430), and heights are subtracted from the zero
 * line because SVG y grows downwards. Later elements paint over earlier ones: axes, levels,
 * curves, then the phase mark.
 */
#include "figures/wave_plot.h"

#include "core/format.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/diagram_layout.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <cmath>

namespace fl {

namespace {

constexpr double zeroY = 128;  // the time axis
double xOf(double deg)
{
    return waveX(46, 430, deg);
}

std::string curvePath(const WaveCurve& c)
{
    std::string d;
    // The step must divide 360, or the curve would stop short of the right end.
    for (int deg = 0; deg <= 360; deg += 3) {
        d += deg == 0 ? "M" : " L";
        d += fmtPoint({xOf(deg), zeroY - c.amp * std::sin(degToRad(deg - c.phase))});
    }
    return svgElement("path", c.cls, {{"d", d}});
}

}  // namespace

std::string figWavePlot(const std::vector<WaveCurve>& curves, const WavePlot& plot)
{
    std::string body = lineElement({46, zeroY}, {440, zeroY}, "axis") + lineElement({46, 28}, {46, 228}, "axis");
    for (int deg = 90; deg <= 360; deg += 90)
        body += figText(xOf(deg), 232, app::intToString(deg) + "°", "middle", "mut");
    for (const WaveLevel& level : plot.levels) {
        body += lineElement({46, zeroY - level.value}, {430, zeroY - level.value}, "dash");
        body += figText(430, zeroY - level.value - 10, level.label, "end", level.cls);
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const WaveCurve& c = curves[i];
        body += curvePath(c);
        // Just right of and above the curve's first peak.
        if (!c.label.empty())
            body += figText(xOf(c.phase + 90) + 10, zeroY - c.amp - 10, c.label, "start",
                            "t" + app::intToString(static_cast<int>(i) + 1));
    }
    // The mark reads curves[0] and curves[1], hence the size check. xB follows phi, not
    // curves[1].phase, so the line meets the second peak only when the two agree: phi = 30 gives
    // xB = 174, 32 right of xA.
    if (std::fabs(plot.phi) > 3 && curves.size() >= 2) {
        const double xA = xOf(90), xB = xOf(plot.phi + 90);
        body += lineElement({xA, zeroY - curves[0].amp}, {xA, 26}, "thin");
        body += lineElement({xB, zeroY - curves[1].amp}, {xB, 26}, "thin");
        body += lineElement({xA, 26}, {xB, 26}, "ang");
        body += figText((xA + xB) / 2, 14, "φ = " + app::figureQuantity(std::fabs(plot.phi), "°"), "middle", "angt");
    }
    return app::htmlSvgFigure(body, 460, 240, plot.caption, 540);
}

}  // namespace fl
