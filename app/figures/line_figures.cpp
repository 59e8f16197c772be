#include "figures/line_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <cmath>

namespace fl {

std::string drawVoltageDrop(const FigureValues& vars, const HighlightFn& hl)
{
    const double U = varOf(vars, "U"), UB = varOf(vars, "UB"), I = varOf(vars, "I"), RL = varOf(vars, "RL"),
                 dUp = varOf(vars, "dUp");
    double dU = varOf(vars, "dU");
    if (!std::isfinite(dU) && std::isfinite(I) && std::isfinite(RL)) dU = RL * I;

    PixFig fig{480, 205, {}};
    figPolyline(fig, {{130, 55}, {360, 55}, {360, 165}, {130, 165}, {130, 55}});
    figPlates(fig, 130, 110, std::isfinite(U) ? app::svgQuantityLabel("U", U, "V") : app::svgSymbol("U"), hl("U"),
              "left");
    std::string dropText = std::isfinite(dU) ? app::svgQuantityLabel("dU", dU, "V") : "";
    if (std::isfinite(dUp)) dropText += "  (" + app::figureQuantity(dUp, "%") + ")";
    const std::string dropCls = hlAny(hl, {"dU", "dUp"});
    figResistor(fig, 250, 55, false, std::isfinite(RL) ? app::svgQuantityLabel("RL", RL, "Ω") : "Ledning", dropText,
                hl("RL"), dropCls.empty() ? "mut" : dropCls);
    figResistor(fig, 360, 110, true, "Belastning", std::isfinite(UB) ? app::svgQuantityLabel("UB", UB, "V") : "", "",
                hlOrMut(hl, "UB"));
    // On the return wire: along the top its label would run into the line resistance's.
    if (std::isfinite(I)) pixCurrentArrow(fig, 290, 165, 200, 165, app::svgQuantityLabel("I", I, "A"), hl("I"));
    return emitPixFig(fig, "Spændingsfaldet ΔU sker i ledningen – resten (U<sub>B</sub>) når frem til belastningen");
}

std::string drawWireResistance(const FigureValues& vars, const HighlightFn& hl)
{
    const double halfLength = varOf(vars, "l") / 2;
    PixFig fig{460, 190, {}};
    figPolyline(fig, {{120, 60}, {360, 60}});
    figPolyline(fig, {{120, 130}, {360, 130}});
    figPolyline(fig, {{120, 60}, {120, 130}});
    figPlates(fig, 120, 95, "U", "", "left");
    figResistor(fig, 360, 95, true, "Belastning", "", "", "mut");
    figPolyline(fig, {{360, 60}, {360, 72}});
    figPolyline(fig, {{360, 130}, {360, 118}});
    pixAddText(fig, 240, 44,
               "kabel: " + app::figureQuantity(halfLength, "m") + " frem + " + app::figureQuantity(halfLength, "m") +
                   " tilbage",
               "middle", "mut");
    pixAddText(fig, 240, 95, valueLabel(vars, "l", "m") + "  ·  " + valueLabel(vars, "q", "mm²"), "middle",
               hlAny(hl, {"l", "q"}));
    pixAddText(fig, 240, 152, valueLabel(vars, "RL", "Ω") + "   (" + valueLabel(vars, "rho", "Ω·mm²/m") + ")", "middle",
               hlAny(hl, {"RL", "rho"}));
    return emitPixFig(fig, "Strømmen løber gennem begge ledere, derfor er lederlængden l = 2 × kabellængden");
}

}  // namespace fl
