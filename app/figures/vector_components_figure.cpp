#include "figures/vector_components_figure.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/vector_diagram.h"

#include <cmath>

namespace fl {

std::string drawVectorComponents(const FigureValues& vars, const HighlightFn& hl) {
    double x = varOf(vars, "x"), y = varOf(vars, "y"), v = varOf(vars, "v"), V = varOf(vars, "V");
    if (!std::isfinite(x)) x = std::cos(degToRad(V)) * v;
    if (!std::isfinite(y)) y = std::sin(degToRad(V)) * v;
    if (!std::isfinite(v)) v = std::hypot(x, y);
    if (!std::isfinite(V)) V = std::atan2(y, x) * 180 / 3.14159265358979323846;
    if (!std::isfinite(x) || !std::isfinite(y)) return "";

    VectorFig spec;
    spec.rightTriangle = true;
    spec.grid = true;
    spec.xLegLabel = app::svgQuantityLabel("x", x, "");
    spec.xLegClass = hl("x");
    spec.yLegLabel = app::svgQuantityLabel("y", y, "");
    spec.yLegClass = hl("y");
    spec.resultLabel = app::svgQuantityLabel("v", v, "");
    spec.resultClass = hl("v");
    spec.angleLabel = angleLabel("V", V);
    spec.angleClass = hl("V");
    spec.caption = figScaleCaption;
    return figVectorDiagram({{x, y}}, spec);
}

}  // namespace fl
