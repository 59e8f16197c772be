#include "figures/circuit_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

bool known(double v)
{
    return std::isfinite(v);
}

struct OhmValues {
    double U, I, R, P;
};

// Ohm's law and the power law, each unknown from the first pair that gives it. Three passes
// are enough for any two given values.
OhmValues completeOhm(OhmValues v)
{
    for (int pass = 0; pass < 3; ++pass) {
        if (!known(v.U)) {
            if (known(v.I) && known(v.R))
                v.U = v.R * v.I;
            else if (known(v.P))
                v.U = known(v.I) ? v.P / v.I : known(v.R) ? std::sqrt(v.P * v.R) : nan;
            else
                v.U = nan;
        }
        if (!known(v.I)) {
            if (known(v.U) && known(v.R))
                v.I = v.U / v.R;
            else if (known(v.P))
                v.I = known(v.U) ? v.P / v.U : known(v.R) ? std::sqrt(v.P / v.R) : nan;
            else
                v.I = nan;
        }
        if (!known(v.R)) v.R = known(v.U) && known(v.I) ? v.U / v.I : nan;
        if (!known(v.P)) v.P = known(v.U) && known(v.I) ? v.U * v.I : nan;
    }
    return v;
}

}  // namespace

std::string drawSimpleCircuit(const FigureValues& vars, const HighlightFn& hl)
{
    const OhmValues v = completeOhm({varOf(vars, "U"), varOf(vars, "I"), varOf(vars, "R"), varOf(vars, "P")});
    PixFig fig{400, 200, {}};
    figPolyline(fig, {{130, 50}, {270, 50}, {270, 160}, {130, 160}, {130, 50}});
    figPlates(fig, 130, 105, app::svgQuantityLabel("U", v.U, "V"), hl("U"), "left");
    figResistor(fig, 270, 105, true, app::svgQuantityLabel("R", v.R, "Ω"),
                known(v.P) ? app::svgQuantityLabel("P", v.P, "W") : "", hl("R"), hlOrMut(hl, "P"));
    pixCurrentArrow(fig, 160, 50, 240, 50, app::svgQuantityLabel("I", v.I, "A"), hl("I"));
    return emitPixFig(fig, "Simpel strømkreds");
}

std::string drawBattery(const FigureValues& vars, const HighlightFn& hl, const std::string* formulaId)
{
    const bool cells = formulaId && *formulaId == "cells";
    const bool shortCircuit = formulaId && *formulaId == "ik";
    const double n = cells ? varOf(vars, "n") : 1;
    const double E = varOf(vars, "E"), RI = varOf(vars, "RI"), Ry = varOf(vars, "Ry"), Ik = varOf(vars, "Ik");
    double I = varOf(vars, "I"), Uy = varOf(vars, "Uy"), UI = varOf(vars, "UI");
    // The cells in series add up to one source and one inner resistance.
    const double Et = known(E) ? E * n : nan, RIt = known(RI) ? RI * n : nan;
    if (!known(I) && known(Et) && known(RIt) && known(Ry)) I = Et / (RIt + Ry);
    if (!known(Uy) && known(I) && known(Ry)) Uy = I * Ry;
    if (!known(UI) && known(I) && known(RIt)) UI = RIt * I;

    PixFig fig{480, 230, {}};
    // The title sits in the box's free bottom corner, clear of the inner resistance's label above.
    pixBox(fig, 40, 23, 200, 185, "");
    pixAddText(fig, 48, 196, cells ? "Batteri med " + app::formatNumber(n, 5) + " celler" : "Batteri", "start", "mut");
    figPolyline(fig, {{90, 65}, {370, 65}, {370, 180}, {90, 180}, {90, 65}});
    figPlates(fig, 90, 122, (cells ? "ΣE" : "E") + (known(Et) ? " = " + app::figureQuantity(Et, "V") : ""), hl("E"),
              "right");
    const std::string innerName =
        cells ? app::htmlToSvgText("ΣR<sub>I</sub>") + (known(RIt) ? " = " + app::figureQuantity(RIt, "Ω") : "")
              : app::svgQuantityLabel("RI", RI, "Ω");
    figResistor(fig, 165, 65, false, innerName, known(UI) ? app::svgQuantityLabel("UI", UI, "V") : "", hl("RI"),
                hlOrMut(hl, "UI"));
    pixNode(fig, 240, 65);
    pixNode(fig, 240, 180);
    if (shortCircuit) {
        // The right-hand side of the loop stays a bare wire: nothing limits the current but RI.
        pixAddText(fig, 380, 122, "Kortslutning", "start", "mut");
        pixCurrentArrow(fig, 262, 65, 348, 65, app::svgQuantityLabel("Ik", Ik, "A"), hl("Ik"));
    } else {
        figResistor(fig, 370, 122, true, app::svgQuantityLabel("Ry", Ry, "Ω"),
                    known(Uy) ? app::svgQuantityLabel("Uy", Uy, "V") : "", hl("Ry"), hlOrMut(hl, "Uy"));
        if (known(I)) pixCurrentArrow(fig, 262, 65, 348, 65, app::svgQuantityLabel("I", I, "A"), hl("I"));
    }
    return emitPixFig(fig, shortCircuit ? "Kortslutning: kun den indre modstand begrænser strømmen"
                                        : "Batteriet = en ideel spændingskilde E i serie med den indre modstand "
                                          "R<sub>I</sub>");
}

}  // namespace fl
