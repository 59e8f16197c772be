#include "figures/circle_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

constexpr double radiusAngle = 35;  // the radius is drawn to this point of the circle

bool positive(double rho)
{
    return std::isfinite(rho) && rho > 0;
}

// The whole circle of radius rho centred in the canvas; the data origin is its centre.
Fig circleCanvas(double rho, std::int32_t width, std::int32_t height, double marginX, double marginY)
{
    return fitView({{-rho, -rho}, {rho, rho}}, FitOpts{width, height, marginX, marginY});
}

std::string lineClass(const HighlightFn& hl, const char* name, const char* plain)
{
    return hl(name) == "hl" ? "hlL" : plain;
}

// The circle of radius r on a 380 x 270 canvas with its radius at 35°, the centre dot and the
// radius label pushed away from the bottom point; false when r is not a positive number.
bool radiusCircle(Fig& fig, const FigureValues& vars, const HighlightFn& hl, double marginY)
{
    const double rho = varOf(vars, "r");
    if (!positive(rho)) return false;
    fig = circleCanvas(rho, 380, 270, 70, marginY);
    figCircle(fig, {0, 0}, rho, "shape");
    const Pt tip = polarPt(rho, radiusAngle);
    figLine(fig, {0, 0}, tip, lineClass(hl, "r", "ln"));
    figNode(fig, {0, 0});
    figSideLabel(fig, {0, 0}, tip, valueLabel(vars, "r", ""), {0, -rho}, hl("r"), 0);
    return true;
}

}  // namespace

std::string drawCircumference(const FigureValues& vars, const HighlightFn& hl)
{
    Fig fig;
    if (!radiusCircle(fig, vars, hl, 34)) return "";
    const double rho = varOf(vars, "r");
    // The circumference itself is what is found: trace the whole circle in the highlight style.
    if (hl("O") == "hl") figCircle(fig, {0, 0}, rho, "hlArc");
    figTextAt(fig, {0, -rho}, valueLabel(vars, "O", ""), 0, 18, "middle", hl("O"));
    return emitFig(fig, figScaleCaption, 540);
}

std::string drawCircleArea(const FigureValues& vars, const HighlightFn& hl)
{
    Fig fig;
    if (!radiusCircle(fig, vars, hl, 30)) return "";
    const double rho = varOf(vars, "r");
    figTextAt(fig, {0, -0.45 * rho}, valueLabel(vars, "A", ""), 0, 0, "middle", hl("A"));
    return emitFig(fig, figScaleCaption, 540);
}

std::string drawCircleDiameter(const FigureValues& vars, const HighlightFn& hl)
{
    // A value for q makes it a conductor's cross-section, measured in mm.
    const bool conductor = std::isfinite(varOf(vars, "q"));
    const char* area = conductor ? "q" : "A";
    const std::string lengthUnit = conductor ? "mm" : "", areaUnit = conductor ? "mm²" : "";
    const double rho = varOf(vars, "d") / 2;
    if (!positive(rho)) return "";
    Fig fig = circleCanvas(rho, 380, 270, 70, 30);
    figCircle(fig, {0, 0}, rho, "shape");
    figLine(fig, {-rho, 0}, {rho, 0}, lineClass(hl, "d", "ln"));
    figTextAt(fig, {0, 0}, valueLabel(vars, "d", lengthUnit), 0, -13, "middle", hl("d"));
    figTextAt(fig, {0, -0.45 * rho}, valueLabel(vars, area, areaUnit), 0, 0, "middle", hl(area));
    return emitFig(fig, conductor ? "Lederens tværsnit (set forfra)" : figScaleCaption, 540);
}

std::string drawCircleArc(const FigureValues& vars, const HighlightFn& hl)
{
    const double rho = varOf(vars, "d") / 2, angle = varOf(vars, "V");
    if (!positive(rho) || !std::isfinite(angle)) return "";
    // Centred on the top; a full turn keeps a 1° gap so that it still reads as an arc.
    const double half = std::min(angle, 359.0) / 2, a1 = 90 - half, a2 = 90 + half;
    Fig fig = circleCanvas(rho, 380, 290, 70, 40);
    figCircle(fig, {0, 0}, rho, "thin");
    figLine(fig, {0, 0}, polarPt(rho, a1), "dash");
    figLine(fig, {0, 0}, polarPt(rho, a2), "dash");
    figLine(fig, {-rho, 0}, {rho, 0}, lineClass(hl, "d", "thin"));
    figTextAt(fig, {0, 0}, valueLabel(vars, "d", ""), 0, 14, "middle", hl("d"));
    figArc(fig, {0, 0}, rho, a1, a2, "arc", "hlArc");
    figAngleSweep(fig, {0, 0}, a1, a2, angleLabel("V", angle), "angt " + hl("V"), 28);
    // The arc is always drawn blue, so its length is too unless it is only shown for orientation.
    const std::string arcCls = hl("b");
    figTextAt(fig, {0, rho}, valueLabel(vars, "b", ""), 0, -16, "middle", arcCls.empty() ? "hl" : arcCls);
    return emitFig(fig, leadScaleCaption("Buen er tegnet med blåt · "), 540);
}

}  // namespace fl
