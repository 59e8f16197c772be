/*
 * Turns the finished numbers of an alternating-current circuit into HTML with up to three
 * right-angled triangles in one block, followed by a plot of u and i. drawAcTriangles decides
 * whether there is anything to draw and derives one sign from the circuit's character. The helpers
 * apply that sign to the opposite sides and to the phase shift, while the labels are built from
 * magnitudes.
 */
#include "circuit/sheets/ac_triangles.h"

#include "circuit/sheets/reactive_character.h"
#include "core/format.h"
#include "core/symbols.h"
#include "figures/phase_triangles.h"
#include "figures/wave_plot.h"

#include <cmath>

namespace fl {

namespace {

std::string voltageTriangle(const AcTriangleValues& v, double sign)
{
    const double uR = v.I * v.R;
    // The label needs a magnitude, and the direction comes from sign alone: X = -4 Ω at 2 A is
    // labelled 8 V and drawn with a side of -8.
    const double uX = v.I * std::fabs(v.X);
    return drawPhiTriangle({app::svgQuantityLabel("U_R", uR, "V"), uR, ""},
                           {app::htmlToSvgText("U<sub>X</sub>") + " = " + app::figureQuantity(uX, "V"), sign * uX, ""},
                           {app::svgQuantityLabel("U", v.U, "V"), v.U, ""},
                           "Spændingstrekant (U<sub>R</sub> = I · R, U<sub>X</sub> = I · X)", "mut");
}

std::string resistanceTriangle(const AcTriangleValues& v, double sign, const std::string& caption)
{
    // The larger reactance is named first, so the expression matches the positive number printed
    // after it.
    const std::string opposite = sign > 0 ? "X<sub>L</sub> − X<sub>C</sub>" : "X<sub>C</sub> − X<sub>L</sub>";
    const double x = std::fabs(v.X);
    return drawPhiTriangle({app::svgQuantityLabel("R", v.R, "Ω"), v.R, ""},
                           {app::htmlToSvgText(opposite) + " = " + app::figureQuantity(x, "Ω"), sign * x, ""},
                           {app::svgQuantityLabel("Z", v.Z, "Ω"), v.Z, "hl"},
                           caption.empty() ? "Modstandstrekant" : caption, "mut");
}

std::string powerTriangle(const AcTriangleValues& v, double sign)
{
    return drawPhiTriangle({app::svgQuantityLabel("P", v.P, "W"), v.P, "hl"},
                           {app::svgQuantityLabel("Q", v.Q, "VAr"), sign * v.Q, "hl"},
                           {app::svgQuantityLabel("S", v.S, "VA"), v.S, "hl"}, "Effekttrekant", "mut");
}

std::string wavePlot(const AcTriangleValues& v, double sign)
{
    WavePlot plot;
    plot.phi = sign * v.phi;
    plot.caption =
        std::string("Spænding u og strøm i over én periode – ") +
        (sign > 0 ? "strømmen kommer efter spændingen (induktiv)" : "strømmen kommer før spændingen (kapacitiv)") +
        ". Højderne er ikke i målestok.";
    // u has phase 0 and i is shifted by the signed angle. The heights 80 and 52 are fixed and do
    // not follow U and I, as the caption tells the reader.
    return figWavePlot({{80, 0, "w1", "u"}, {52, sign * v.phi, "w2", "i"}}, plot);
}

}  // namespace

std::string drawAcTriangles(const AcTriangleValues& values, const ValueText& options)
{
    const int character = reactiveCharacter(values.X, values.Z);
    // Written as !(R > 0) so that a NaN resistance also ends here, along with zero.
    if (!(values.R > 0) || character == kOhmic || !std::isfinite(values.P)) return "";
    // The character doubles as a factor from here on: positive for inductive, negative for
    // capacitive.
    const double sign = character;
    std::string out = "<div class=\"figs\">" + options.leadHtml;
    if (!options.ownVoltageTriangle) out += voltageTriangle(values, sign);
    out += resistanceTriangle(values, sign, options.resistanceCaption);
    out += powerTriangle(values, sign);
    out += "</div>";
    return out + wavePlot(values, sign);
}

}  // namespace fl
