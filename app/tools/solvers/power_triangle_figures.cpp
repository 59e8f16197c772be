/*
 * Draws power triangles as SVG figures from a map of named values, and registers the drawers under
 * the ids the formula illustrations use. For compensation, compTriangleFigure derives angles,
 * reactive and apparent powers from P and the two power factors, then hands them to
 * compTriangleSvg, which does the drawing. For a three-phase load, threePhaseTriangleFigure either
 * passes on to the star or delta drawing or finds S first, then P, then Q, and draws those.
 * Missing values travel as NaN, and a figure that cannot be drawn is an empty string.
 */
#include "tools/solvers/power_triangle_figures.h"

#include "core/math_constants.h"
#include "figures/text_room.h"

#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/formula_figure.h"
#include "figures/phase_triangles.h"
#include "figures/primitives.h"
#include "figures/text_room.h"
#include "rules/rule_eval.h"
#include "tools/solvers/star_delta_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {

namespace {

// Stands for a missing value throughout. NaN fails every ordered comparison and isfinite, so the
// callers need no separate flag.
const double nan = std::numeric_limits<double>::quiet_NaN();

double radians(double degrees)
{
    return degrees * fl::radiansPerDegree;
}
double degrees(double radians)
{
    return radians / fl::radiansPerDegree;
}

// The map's value when it is a finite number, else NaN.
double finiteOrNan(const std::map<std::string, double>& vars, const std::string& name)
{
    const double v = valueOrNan(vars, name);
    return std::isfinite(v) ? v : nan;
}

// S of the whole load: given, or from the line or the phase quantities.
double apparentPower(const std::map<std::string, double>& vars)
{
    // The first complete source wins, and a pair counts only when both halves are there. U_N 400
    // and I_N 10 give 400·√3·10 ≈ 6928.2 VA; U_F 230 and I_F 5 give 3·230·5 = 3450 VA.
    const double s = finiteOrNan(vars, "S");
    if (std::isfinite(s)) return s;
    const double uN = finiteOrNan(vars, "U_N"), iN = finiteOrNan(vars, "I_N");
    if (std::isfinite(uN) && std::isfinite(iN)) return uN * std::sqrt(3.0) * iN;
    const double uF = finiteOrNan(vars, "U_F"), iF = finiteOrNan(vars, "I_F");
    if (std::isfinite(uF) && std::isfinite(iF)) return 3 * uF * iF;
    return nan;
}

// P of the whole load: given, or S times the power factor (or the cosine of φ).
double activePower(const std::map<std::string, double>& vars, double s)
{
    // A given P is returned even when s is NaN, so the caller has to test both.
    const double p = finiteOrNan(vars, "P");
    if (std::isfinite(p)) return p;
    if (!std::isfinite(s)) return nan;
    const double cosphi = finiteOrNan(vars, "cosphi");
    if (std::isfinite(cosphi)) return cosphi * s;
    // φ is in degrees and is read only when cosphi is missing: 60 gives half of S.
    const double phi = finiteOrNan(vars, "phi");
    if (std::isfinite(phi)) return std::cos(radians(phi)) * s;
    return nan;
}

}  // namespace

std::string compTriangleSvg(const std::map<std::string, double>& vars)
{
    const double p = valueOrNan(vars, "P"), q1 = valueOrNan(vars, "Q1"), q2 = valueOrNan(vars, "Q2");
    const double phi1 = valueOrNan(vars, "phi1"), phi2 = valueOrNan(vars, "phi2");
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(p > 0) || !(q1 > 0)) return "";
    const double q2c = q2 < 0 ? 0 : q2;
    // o is the vertex of both angles, a the right angle, b the top before compensation and b2 the
    // top after it. With Q2 between 0 and Q1, b2 lies on the side a–b, so fitting the view to o, a
    // and b covers it too.
    const Pt o{0, 0}, a{p, 0}, b{p, q1}, b2{p, q2c};

    Fig fig = fitView({o, a, b}, FitOpts{460, 300, 125.0, 34.0});
    figPolygon(fig, {o, a, b}, "shape");
    // S₂ is drawn before Q_C, and the test picks the two lines out by that order.
    figLine(fig, o, b2, "hlL");
    figLine(fig, b2, b, "hlL");
    figPath(fig, a, o, b);
    figAngleArc(fig, o, a, b, "", "", 52);
    // At Q2 = 0 the point b2 falls on a: S₂ lies along P and there is no angle or leg left to
    // label.
    const bool after = q2 > 0;
    if (after) {
        figAngleArc(fig, o, a, b2, "", "", 30);
        figTextAt(fig, o, "φ₂ = " + app::figureQuantity(phi2, "°"), -8, 4, "end", "angt hl");
    }
    // Below the φ₂ text when there is one.
    figTextAt(fig, o, "φ₁ = " + app::figureQuantity(phi1, "°"), -8, after ? 22 : 4, "end", "angt mut");
    figSideLabel(fig, o, a, app::svgQuantityLabel("P", p, "W"), b, "", 0);
    figSideLabel(fig, o, b, app::svgQuantityLabel("S1", valueOrNan(vars, "S1"), "VA"), a, "mut", 0);
    // The middle of the stretch b2–b, which is what Q_C removes. With Q1 = 2040.4 and Q2 = 657.4
    // the label sits at height 1348.9.
    figTextAt(fig, {p, (q1 + q2c) / 2}, app::svgQuantityLabel("QC", valueOrNan(vars, "QC"), "VAr"), 10, 0, "start",
              "hl");
    // S₂ where its side ends, beside the right leg: the wedge under a flat S₂ has no room for it
    // once the sheet shows the labels larger.
    const Pt end = figMap(fig, b2);
    // Candidates in order of preference: level with the end of S₂, then 6 px below, 6 px above,
    // and so on out to 42 px, 15 spots in all.
    std::vector<LabelSpot> s2Spots{{{end.x + 10, end.y}, "start"}};
    for (double step = 6; step <= 42; step += 6) {
        s2Spots.push_back({{end.x + 10, end.y + step}, "start"});
        s2Spots.push_back({{end.x + 10, end.y - step}, "start"});
    }
    // Placed before Q₂'s label, whose search below has to keep clear of this one.
    figAddTextInRoom(fig, s2Spots, app::svgQuantityLabel("S2", valueOrNan(vars, "S2"), "VA"), "hl");
    if (after) {
        // Beside A–B2 at its middle, or as near to it along that side as keeps clear of S₂'s label.
        const Pt mid = figMap(fig, {p, q2 / 2}), top = figMap(fig, b2), base = figMap(fig, a);
        std::vector<LabelSpot> spots{{{mid.x + 10, mid.y}, "start"}};
        // Goes on while either direction still lies within the side, so no spot leaves A–B2. On a
        // side 100 px high the steps run from 6 to 48 px each way.
        for (double step = 6; mid.y - step >= top.y || mid.y + step <= base.y; step += 6) {
            if (mid.y - step >= top.y) spots.push_back({{mid.x + 10, mid.y - step}, "start"});
            if (mid.y + step <= base.y) spots.push_back({{mid.x + 10, mid.y + step}, "start"});
        }
        figAddTextInRoom(fig, spots, app::svgQuantityLabel("Q2", q2, "VAr"), "");
    }
    return emitFig(fig,
                   "Effekttrekanten før (grå) og efter kompensering (blå): kondensatorerne fjerner " +
                       app::htmlValueSpan("QC") + " af den reaktive effekt, så S og strømmen bliver mindre",
                   540);
}

std::string compTriangleFigure(const std::map<std::string, double>& vars, const HighlightFn&)
{
    const double p = valueOrNan(vars, "P");
    if (!(p > 0)) return "";
    // A missing cosphi1 makes φ₁ and then Q1 NaN, and cosphi1 = 1 makes Q1 zero; compTriangleSvg
    // answers both with an empty string.
    const double phi1 = degrees(std::acos(valueOrNan(vars, "cosphi1")));
    const double phi2 = degrees(std::acos(valueOrNan(vars, "cosphi2")));
    // For P = 2000 and cosphi1 = 0.7 this gives φ₁ ≈ 45.57°, Q1 ≈ 2040.4 and S1 ≈ 2857.1. QC is
    // passed on as given and not worked out from Q1 and Q2, so without it the label shows the
    // symbol alone.
    const std::map<std::string, double> drawn{
        {"P", p},
        {"Q1", p * std::tan(radians(phi1))},
        {"Q2", p * std::tan(radians(phi2))},
        {"phi1", phi1},
        {"phi2", phi2},
        {"S1", p / std::cos(radians(phi1))},
        {"S2", p / std::cos(radians(phi2))},
        {"QC", valueOrNan(vars, "QC")},
    };
    return compTriangleSvg(drawn);
}

std::string threePhaseTriangleFigure(const std::string& figureId, const std::map<std::string, double>& vars,
                                     const HighlightFn& highlight)
{
    const HighlightFn hl = highlight ? highlight : [](const std::string&) { return std::string(); };
    // The connection ids leave before S and P are looked up, so these drawings do not need a power
    // to be known.
    if (figureId == "tfY") return starDeltaFigure("Y", vars, hl, "");
    if (figureId == "tfD") return starDeltaFigure("D", vars, hl, "");
    if (figureId == "tfDbrudt") return starDeltaFigure(kDeltaLineBroken, vars, hl, "");
    const double s = apparentPower(vars);
    const double p = activePower(vars, s);
    if (!std::isfinite(s) || !std::isfinite(p)) return "";
    const double givenQ = finiteOrNan(vars, "Q");
    // A given Q is used even where it disagrees with S and P. Otherwise S = 5000 and P = 3000 give
    // 4000, and the max keeps a P slightly above S from turning the root into NaN.
    const double q = std::isfinite(givenQ) ? givenQ : std::sqrt(std::max(0.0, s * s - p * p));
    const TriSide sSide{app::svgQuantityLabel("S", s, "VA"), s, hl("S")};
    const TriSide qSide{app::svgQuantityLabel("Q", q, "VAr"), q, hl("Q")};
    const TriSide pSide{app::svgQuantityLabel("P", p, "W"), p, hl("P")};
    // The triangle drops " (i målestok)" itself when it has to draw another angle.
    return drawPhiTriangle(pSide, qSide, sSide, "Effekttrekant for hele den trefasede belastning (i målestok)", "mut");
}

void installPowerTriangleFigures()
{
    // "komp" has a single drawing, so the wrapper drops the id.
    setFormulaFigureDrawer("komp", [](const std::string&, const std::map<std::string, double>& vars,
                                      const HighlightFn& hl) { return compTriangleFigure(vars, hl); });
    // One drawer serves four ids and tells them apart by the id it is handed; "tfPow" is simply
    // the one that matches no connection.
    for (const char* id : {"tfPow", "tfY", "tfD", "tfDbrudt"}) setFormulaFigureDrawer(id, threePhaseTriangleFigure);
}

}  // namespace fl
