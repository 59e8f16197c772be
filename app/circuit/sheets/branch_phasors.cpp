/*
 * Builds the current phasor diagram of a parallel group, with U as the vertical reference.
 * branchPhasorList turns each branch current into an arrow with a label, and adds an angle note
 * where a branch mixes resistance and reactance. branchCurrentPhasors passes it the figure's own
 * label and note lists, then sets the reference, the closing current and the caption. One arrow
 * without finite coordinates cancels the whole figure.
 */
#include "circuit/sheets/branch_phasors.h"

#include <cmath>

#include "circuit/model/var_names.h"
#include "core/format.h"
#include "core/symbols.h"
#include "figures/vector_diagram.h"

namespace fl {

bool branchPhasorList(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs,
                      std::vector<Pt>& phasors, std::vector<std::string>& labels, std::vector<AngleMark>& notes)
{
    for (const CNodePtr& c : group->children) {
        // Meters get no arrow, so positions in phasors can differ from positions among the
        // children.
        if (isMeter(c)) continue;
        const std::string current = currentVarName(c);
        const double i = valueOrNan(values, current);
        Pt p;
        if (!c->isGroup && c->kind == "R") {
            p = {0, i};
        } else if (!c->isGroup && c->kind == "C") {
            p = {-i, 0};
        } else if (!c->isGroup && c->kind == "L" && !coilHasOwnR(c)) {
            p = {i, 0};
        } else {
            // Groups and lossy coils land here. Their arrow is built from the in-phase part Iw and
            // the quadrature part Ib, with the sign from signs, or + when there is no entry: Iw =
            // 3, Ib = 4 and sign -1 give (-4, 3), up and to the left.
            const std::string& m = c->name;
            const auto entry = signs.find(m);
            const double iw = valueOrNan(values, "Iw_" + m);
            const double ib = (entry == signs.end() ? 1 : entry->second) * valueOrNan(values, "Ib_" + m);
            const double phi = valueOrNan(values, "phi_" + m);
            const double cosphi = valueOrNan(values, "cosphi_" + m);
            p = {ib, iw};
            // An arrow of practically no length has no direction, so it gets no angle note.
            if (std::isfinite(phi) && std::isfinite(cosphi) && std::isfinite(iw) && std::isfinite(ib) &&
                std::hypot(iw, ib) > 1e-12)
                notes.push_back({static_cast<std::int32_t>(phasors.size()),
                                 app::svgSymbol("phi_" + m) + " = " + app::figureQuantity(std::fabs(phi), "°") +
                                     "\ncos " + app::svgSymbol("phi_" + m) + " = " + app::formatNumber(cosphi, 4)});
        }
        // The lists may be partly filled on this return, so a caller must drop them.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        phasors.push_back(p);
        // A mixed branch can be drawn from Iw and Ib even when its total current is unknown; its
        // label is then the bare symbol.
        labels.push_back(std::isfinite(i) ? app::svgQuantityLabel(current, i, "A") : app::svgSymbol(current));
    }
    return true;
}

void markPhasorResult(VectorFig& fig, const VarMap& values, const std::string& result, const std::string& unit)
{
    fig.resultLabel = app::svgQuantityLabel(result, valueOrNan(values, result), unit);
    fig.resultClass = "hl";
    fig.angleLabel = "φ = " + app::figureQuantity(valueOrNan(values, "phi"), "°");
    fig.angleClass = "hl";
    fig.phasorMode = true;
    fig.grid = true;
    fig.unit = unit;
}

std::string branchCurrentPhasors(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs)
{
    std::vector<Pt> phasors;
    VectorFig fig;
    if (!branchPhasorList(values, group, signs, phasors, fig.labels, fig.angleMarks)) return "";
    // 90° matches the arrows' coordinates, where y runs along U.
    fig.refAngle = 90;
    fig.refLabel = "U";
    markPhasorResult(fig, values, "I", "A");
    fig.caption =
        "Vektordiagram: U ligger lodret. Strømmen i en modstand er i fase med U, i en spole er den 90° efter "
        "(mod højre), i en kondensator 90° før (mod venstre). Pilene lagt efter hinanden giver den samlede "
        "strøm I (blå).";
    if (!fig.angleMarks.empty())
        fig.caption +=
            " En gren med både modstand og reaktans (fx en spole med egen modstand) ligger imellem: dens "
            "vinkel φ til U er tegnet ved pilen, og cos φ = R / Z for grenen.";
    return figVectorDiagram(phasors, fig);
}

}  // namespace fl
