#include "figures/meter_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

namespace fl {

std::string drawVoltmeterSeriesResistor(const FigureValues& vars, const HighlightFn& hl)
{
    const double U = varOf(vars, "U"), UV = varOf(vars, "UV"), RV = varOf(vars, "RV"), RF = varOf(vars, "RF");
    const double meterCurrent = UV / RV;
    PixFig fig{460, 210, {}};
    figPolyline(fig, {{130, 55}, {310, 55}, {310, 165}, {130, 165}, {130, 55}});
    figPlates(fig, 130, 110, app::svgQuantityLabel("U", U, "V"), hl("U"), "left");
    // The series resistor takes what the meter's range leaves of U.
    figResistor(fig, 220, 55, false, app::svgQuantityLabel("RF", RF, "Ω"), app::svgQuantityLabel("UF", U - UV, "V"),
                hl("RF"), "mut");
    figMeter(fig, 310, 110, "V",
             {{app::svgQuantityLabel("UV", UV, "V"), hl("UV")}, {app::svgQuantityLabel("RV", RV, "Ω"), hl("RV")}},
             "right");
    pixAddText(fig, 220, 185, "I = " + app::figureQuantity(meterCurrent, "A"), "middle", "mut");
    return emitPixFig(fig, "Formodstanden sidder i serie med voltmeteret");
}

std::string drawAmmeterShunt(const FigureValues& vars, const HighlightFn& hl)
{
    const double I = varOf(vars, "I"), IA = varOf(vars, "IA"), UA = varOf(vars, "UA"), Rsh = varOf(vars, "Rsh");
    PixFig fig{480, 225, {}};
    figPolyline(fig, {{100, 70}, {180, 70}, {330, 70}, {410, 70}, {410, 200}, {100, 200}, {100, 70}});
    figPolyline(fig, {{180, 70}, {180, 135}, {330, 135}, {330, 70}});
    pixNode(fig, 180, 70);
    pixNode(fig, 330, 70);
    figMeter(fig, 255, 70, "A",
             {{app::svgQuantityLabel("IA", IA, "A"), hl("IA")}, {app::svgQuantityLabel("UA", UA, "V"), hl("UA")}},
             "above");
    // The shunt carries what the meter's range leaves of I.
    figResistor(fig, 255, 135, false, app::svgQuantityLabel("Rsh", Rsh, "Ω"), app::svgQuantityLabel("Ish", I - IA, "A"),
                hl("Rsh"), "mut");
    figPlates(fig, 100, 135, "", "", "left");
    figResistor(fig, 410, 135, true, "Belastning", "", "", "mut");
    pixCurrentArrow(fig, 112, 70, 168, 70, app::svgQuantityLabel("I", I, "A"), hl("I"));
    return emitPixFig(fig, "Shunten sidder parallelt med amperemeteret og tager resten af strømmen");
}

}  // namespace fl
