/*
 * Turns one record of mode, U, f, R, L and C into HTML with values and figures. solveCircuit does
 * the arithmetic, and both public functions start from it, so the numbers and the phasors agree
 * for the same record. acDemo lists the results and draws the waves and the power triangle, while
 * acPhasors makes a vector of each nonzero part and turns them all by one angle. No circuit is
 * kept between calls; the phasors can be drawn alone for a new angle.
 */
#include "tools/solvers/ac_demo.h"

#include "core/format.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/phase_triangles.h"
#include "figures/vector_diagram.h"
#include "figures/wave_plot.h"
#include "tools/solvers/records.h"

#include <cmath>
#include <vector>

namespace fl {

namespace {

// Everything the demonstration and its phasors work out from one record.
struct AcDemoCircuit {
    // Selects how z, phi and part are worked out, and later which names and units go with part.
    bool series = true;
    bool valid = false;  // false: no impedance (series) or no branch (parallel)
    double omega = 0, xl = 0, xc = 0;
    double z = 0, i = 0, phi = 0;  // phi in degrees, positive when the current lags
    double part[3] = {0, 0, 0};    // UR, UL, UC in series; I_R, I_L, I_C in parallel
    bool hasF0 = false;
    double f0 = 0;
};

AcDemoCircuit solveCircuit(const AcDemoParams& p)
{
    AcDemoCircuit c;
    c.series = p.mode == "S";
    c.omega = twoPi * p.f;
    // L comes in mH and C in µF; the formulas need henry and farad.
    const double lH = p.L / 1000, cF = p.C * 1e-6;
    // A part that is absent gets reactance 0, which also avoids dividing by a zero capacitance.
    c.xl = p.L > 0 ? c.omega * lH : 0;
    c.xc = p.C > 0 ? 1 / (c.omega * cF) : 0;
    if (p.L > 0 && p.C > 0) {
        c.hasF0 = true;
        c.f0 = 1 / (twoPi * std::sqrt(lH * cF));
    }
    if (c.series) {
        const double x = c.xl - c.xc;
        c.z = std::hypot(p.R, x);
        c.phi = std::atan2(x, p.R) / fl::radiansPerDegree;
        // The negated test also catches NaN, which fails every comparison. The early return leaves
        // valid false and i at 0.
        if (!(c.z >= 1e-9)) return c;
        c.i = p.U / c.z;
        c.part[0] = c.i * p.R;
        c.part[1] = c.i * c.xl;
        c.part[2] = c.i * c.xc;
    } else {
        // A missing branch has conductance or susceptance 0. In parallel, R = 0 therefore means no
        // resistor, while in series it means no resistance.
        const double g = p.R > 0 ? 1 / p.R : 0;
        const double bc = p.C > 0 ? c.omega * cF : 0;
        const double bl = p.L > 0 ? 1 / c.xl : 0;
        const double y = std::hypot(g, bc - bl);
        if (!(y >= 1e-12)) return c;
        c.z = 1 / y;
        // The order is bl - bc, the reverse of the difference in y, so that a dominant coil gives
        // a positive phi as in series.
        c.phi = std::atan2(bl - bc, g) / fl::radiansPerDegree;
        c.i = y * p.U;
        c.part[0] = p.R > 0 ? p.U / p.R : 0;
        c.part[1] = p.L > 0 ? p.U / c.xl : 0;
        c.part[2] = p.C > 0 ? c.omega * p.U * cF : 0;
    }
    c.valid = true;
    return c;
}

std::string phaseText(double phi)
{
    // Angles under half a degree count as in phase; exactly 0.5 does not. The sign is dropped from
    // the printed angle because the words for before and after carry it.
    if (std::fabs(phi) < 0.5) return "Ohmsk / resonans: strøm og spænding er i fase";
    const std::string angle = app::formatQuantity(std::fabs(phi), "°");
    return phi > 0 ? "Induktiv: strømmen kommer " + angle + " efter spændingen"
                   : "Kapacitiv: strømmen kommer " + angle + " før spændingen";
}

std::string resonanceNotice(const AcDemoParams& p, const AcDemoCircuit& c)
{
    // The distance is relative to f0: with f0 = 64.97 Hz the notice shows between about 63.0 and
    // 66.9 Hz. hasF0 is tested first, since f0 is 0 without both L and C.
    if (!c.hasF0 || !(std::fabs(p.f - c.f0) / c.f0 < 0.03)) return "";
    return std::string("<div class=\"msg ok-box\"><b>Resonans!</b> X<sub>L</sub> ≈ X<sub>C</sub>. ") +
           (c.series ? "I serie er Z = R mindst, så strømmen er størst." : "I parallel er strømmen mindst.") + "</div>";
}

}  // namespace

std::string acDemo(const AcDemoParams& params, bool withPhasors)
{
    const AcDemoCircuit c = solveCircuit(params);
    if (!c.valid)
        return app::htmlMessageBox(c.series ? "Kortslutning: uden R, L og C er der ingen modstand."
                                            : "Der er ingen grene – sæt mindst én komponent over 0.",
                                   true);
    // The listed phi and Q are magnitudes; the direction is told by the phase text and by the side
    // on which the triangle is drawn.
    const double absPhi = std::fabs(c.phi);
    const double cosphi = std::cos(absPhi * fl::radiansPerDegree);
    const double s = params.U * c.i;
    // The default record gives S of about 887 VA, P about 744 W and Q about 483 VAr.
    const double p = s * cosphi;
    const double q = s * std::sin(absPhi * fl::radiansPerDegree);

    std::vector<ResultRow> rows{{"XL", c.xl, "Ω", false}, {"XC", c.xc, "Ω", false},      {"Z", c.z, "Ω", false},
                                {"I", c.i, "A", false},   {"cosphi", cosphi, "", false}, {"phi", absPhi, "°", false},
                                {"P", p, "W", false},     {"Q", q, "VAr", false},        {"S", s, "VA", false}};
    const char* partNames[3] = {"UR", "UL", "UC"};
    const char* branchNames[3] = {"I_R", "I_L", "I_C"};
    for (int k = 0; k < 3; ++k)
        rows.emplace_back(c.series ? partNames[k] : branchNames[k], c.part[k], c.series ? "V" : "A", false);
    if (c.hasF0) rows.emplace_back("f_0", c.f0, "Hz", false);

    std::string out = "<div class=\"note\">" + phaseText(c.phi);
    if (c.hasF0) out += " · resonansfrekvens f<sub>0</sub> = " + app::formatQuantity(c.f0, "Hz");
    out += "</div>" + resonanceNotice(params, c) + app::htmlKvGrid(rows);

    WavePlot plot;
    plot.phi = c.phi;
    plot.caption = "Spænding u og strøm i (højderne er ikke i målestok)";
    // The heights 80 and 52 are the same for every circuit; what varies is the phase of the
    // current.
    out += "<div class=\"figs\">" + figWavePlot({{80, 0, "w1", "u"}, {52, c.phi, "w2", "i"}}, plot);
    // The label keeps the positive Q, but the drawn side turns negative when the current leads, so
    // a capacitive triangle points the other way.
    out += drawPhiTriangle({app::svgQuantityLabel("P", p, "W"), p, ""},
                           {app::svgQuantityLabel("Q", q, "VAr"), c.phi >= 0 ? q : -q, ""},
                           {app::svgQuantityLabel("S", s, "VA"), s, ""}, "Effekttrekant", "mut");
    if (withPhasors) out += acPhasors(params, 0);
    return out + "</div>";
}

// Builds unturned vectors along the axes, then rotates them, so the labels keep the plain
// magnitudes at every angle. In series the default parts 192.9, 181.8 and 307.0 V add up to a
// vector of length 230 V, which is the U label.
std::string acPhasors(const AcDemoParams& params, double omegaT)
{
    const AcDemoCircuit c = solveCircuit(params);
    if (!c.valid) return "";
    // Series: UR along I, UL 90° ahead, UC 90° behind. Parallel: I_R along U (up), I_L behind
    // it (right), I_C ahead of it (left).
    const Pt seriesDirs[3] = {{1, 0}, {0, 1}, {0, -1}};
    const Pt parallelDirs[3] = {{0, 1}, {1, 0}, {-1, 0}};
    const char* names[3] = {"UR", "UL", "UC"};
    const char* branchNames[3] = {"I_R", "I_L", "I_C"};
    const double turn = omegaT * fl::radiansPerDegree;
    std::vector<Pt> vectors;
    VectorFig fig;
    for (int k = 0; k < 3; ++k) {
        const double v = c.part[k];
        // Skipping here leaves out both vector and label, so the two lists stay matched by index.
        if (v == 0) continue;
        const Pt d = c.series ? seriesDirs[k] : parallelDirs[k];
        const Pt p{v * d.x, v * d.y};
        // Rotation counterclockwise by turn: at 90° the direction (1, 0) becomes (0, 1).
        vectors.push_back({p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)});
        fig.labels.push_back(c.series ? app::svgQuantityLabel(names[k], v, "V")
                                      : app::svgQuantityLabel(branchNames[k], v, "A"));
    }
    fig.resultLabel = c.series ? app::svgQuantityLabel("U", params.U, "V") : app::svgQuantityLabel("I", c.i, "A");
    fig.resultClass = "hl";
    fig.angleLabel = "φ = " + app::formatQuantity(c.phi, "°");
    fig.angleClass = "hl";
    fig.phasorMode = true;
    fig.grid = true;
    fig.unit = c.series ? "V" : "A";
    fig.refAngle = (c.series ? 0 : 90) + omegaT;
    if (!c.series) fig.refLabel = "U";
    fig.caption = c.series ? "Spændingerne som vektorer (strømmen I vandret)" : "Strømmene som vektorer (U lodret)";
    return figVectorDiagram(vectors, fig);
}

}  // namespace fl
