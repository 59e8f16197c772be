#include "figures/circle_part_figures.h"

#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

struct PartStyle {
    const char* kind;  // figArc kind that closes the filled part
    bool dashedRadii;  // the segment shows the radii it is cut by
    double angleRadiusPx;
    const char* lead;  // caption text before the scale caption
};

std::string drawCirclePart(const FigureValues& vars, const HighlightFn& hl, const PartStyle& style)
{
    const double r = varOf(vars, "r"), angle = varOf(vars, "V");
    if (!(std::isfinite(r) && r > 0) || !std::isfinite(angle)) return "";
    // Symmetric about the upward vertical; a full turn keeps a hairline gap at the bottom.
    const double h = std::min(359.5, angle) / 2, a1 = 90 - h, a2 = 90 + h;
    const Pt end1 = polarPt(r, a1), end2 = polarPt(r, a2);
    Fig fig = fitView({{-r, -r}, {r, r}}, FitOpts{380, 290, 70, 40});
    figCircle(fig, {0, 0}, r, "thin");
    figArc(fig, {0, 0}, r, a1, a2, style.kind, "shape");
    if (style.dashedRadii) {
        figLine(fig, {0, 0}, end1, "dash");
        figLine(fig, {0, 0}, end2, "dash");
    }
    figAngleSweep(fig, {0, 0}, a1, a2, angleLabel("V", angle), "angt " + hl("V"), style.angleRadiusPx);
    // The radius is named by its outer half, clear of the angle's label near the vertex.
    figSideLabel(fig, polarPt(r / 2, a1), end1, valueLabel(vars, "r", ""), end2, hl("r"), 0);
    figTextAt(fig, {0, r}, valueLabel(vars, "A", ""), 0, -16, "middle", hl("A"));
    return emitFig(fig, leadScaleCaption(style.lead), 540);
}

}  // namespace

std::string drawCircleSector(const FigureValues& vars, const HighlightFn& hl)
{
    return drawCirclePart(vars, hl, {"sector", false, 28, "Udsnittet er farvet · "});
}

std::string drawCircleSegment(const FigureValues& vars, const HighlightFn& hl)
{
    return drawCirclePart(vars, hl, {"segment", true, 22, "Afsnittet (mellem buen og korden) er farvet · "});
}

}  // namespace fl
