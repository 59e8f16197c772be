#include "reference/content/meter_placement.h"

#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

namespace fl {

std::string meterPlacementFigure()
{
    PixFig fig{680, 230, {}};
    figPolyline(fig, {{120, 60}, {560, 60}, {560, 170}, {120, 170}, {120, 60}});
    figPlates(fig, 120, 115, "U", "", "left");
    figResistor(fig, 340, 60, false, app::svgSymbol("R"), "", "", "mut");
    figMeter(fig, 490, 60, "A", {{"i serie", "mut"}}, "above");
    // The voltmeter's own branch, from left of the resistor under it and back up.
    figPolyline(fig, {{280, 60}, {280, 135}, {400, 135}, {400, 60}});
    // Its label goes above it: to the right it would run across the branch wire at x 400.
    figMeter(fig, 340, 135, "V", {{"parallelt", "mut"}}, "above");
    pixAddText(fig, 340, 200, "Amperemeteret sidder i serie – hele strømmen går igennem det.", "middle", "mut");
    pixAddText(fig, 340, 218, "Voltmeteret sidder parallelt over det, man måler over.", "middle", "mut");
    return emitPixFig(fig, "");
}

}  // namespace fl
