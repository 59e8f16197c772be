/*
 * Checks the demonstration against values worked out separately in each test from the circuit
 * formulas. The expected numbers are first pinned to hand-sized decimals, then looked for in the
 * HTML or in the drawn figure after formatting. Further tests sit close to the limits for
 * resonance and for being in phase, and cover circuits with parts missing.
 */
#include "tools/solvers/ac_demo.h"

#include "core/format.h"
#include "core/math_constants.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/symbols.h"
#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace fl;

namespace {

// Expected cells go through the application's own formatter, so a test checks the value and its
// unit without repeating the rounding rules.
std::string val(double value, const char* unit)
{
    return "<span class=\"val\">" + app::formatQuantity(value, unit) + "</span>";
}

// The arguments run R, L, C, f, U, while the struct runs U, f, R, L, C. The parts come first
// because they vary most here, and frequency and voltage can be left out.
AcDemoParams params(const char* mode, double r, double l, double c, double f = 50, double u = 230)
{
    AcDemoParams p;
    p.mode = mode;
    p.U = u;
    p.f = f;
    p.R = r;
    p.L = l;
    p.C = c;
    return p;
}

}  // namespace

TEST(AcDemo, InitialSeriesRecord)
{
    DisplaySettingsScope display;
    const fl::SheetImages images;
    const AcDemoParams p;  // series, 230 V, 50 Hz, 50 Ω, 150 mH, 40 µF
    const double w = 2 * pi * 50, xl = w * 0.15, xc = 1 / (w * 40e-6), x = xl - xc;
    // Plain atan is enough because R is positive; x is negative here, so phi comes out negative.
    const double z = std::sqrt(50 * 50 + x * x), i = 230 / z, phi = std::atan(x / 50) * 180 / pi;
    const double f0 = 1 / (2 * pi * std::sqrt(0.15 * 40e-6));
    // These pins test the expected values themselves, so a slip in the formulas above cannot pass
    // unnoticed through the comparisons below.
    EXPECT_NEAR(xl, 47.12, 5e-3);
    EXPECT_NEAR(xc, 79.58, 5e-3);
    EXPECT_NEAR(z, 59.61, 5e-3);
    EXPECT_NEAR(phi, -32.99, 5e-3);
    EXPECT_NEAR(i, 3.858, 5e-4);
    EXPECT_NEAR(f0, 64.97, 5e-3);

    const std::string html = acDemo(p);
    // rfind with position 0 can match only at the start, so the result 0 means that the HTML
    // begins with this text.
    EXPECT_EQ(
        html.rfind("<div class=\"note\">Kapacitiv: strømmen kommer " + app::formatQuantity(-phi, "°") +
                       " før spændingen · resonansfrekvens f<sub>0</sub> = " + app::formatQuantity(f0, "Hz") + "</div>",
                   0),
        0u);
    EXPECT_FALSE(has(html, "Resonans!"));
    // Cells are looked for by value and not by row. The angle is expected as -phi, because the
    // list shows its size without the sign.
    for (const std::string& cell :
         {val(xl, "Ω"), val(xc, "Ω"), val(z, "Ω"), val(i, "A"), val(-phi, "°"), val(std::cos(phi * pi / 180), ""),
          val(230 * i, "VA"), val(i * 50, "V"), val(i * xl, "V"), val(i * xc, "V"), val(f0, "Hz")}) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(has(html, cell));
    }
    EXPECT_FALSE(has(html, "class=\"val hl\""));
    EXPECT_TRUE(has(html, "<div class=\"figs\">"));
    EXPECT_TRUE(has(html, "Effekttrekant"));
    EXPECT_FALSE(has(html, "Spændingerne som vektorer"));  // the page shows the phasors apart
    EXPECT_TRUE(has(acDemo(p, true), "Spændingerne som vektorer"));
}

TEST(AcDemo, InitialParallelRecord)
{
    DisplaySettingsScope display;
    const AcDemoParams p = params("P", 50, 150, 40);
    const double w = 2 * pi * 50, xl = w * 0.15;
    // The admittances are 0.02 for R, 0.01257 for C and 0.02122 for L. The coil outweighs the
    // capacitor, so the same parts that were capacitive in series are inductive here.
    const double g = 1 / 50.0, bc = w * 40e-6, bl = 1 / xl;
    const double y = std::hypot(g, bc - bl), phi = std::atan2(bl - bc, g) * 180 / pi;
    EXPECT_NEAR(y, 0.02179, 5e-6);
    EXPECT_NEAR(1 / y, 45.89, 5e-3);
    EXPECT_NEAR(phi, 23.40, 5e-3);
    EXPECT_NEAR(230 * y, 5.012, 5e-4);
    const std::string html = acDemo(p);
    EXPECT_TRUE(has(html, "Induktiv: strømmen kommer " + app::formatQuantity(phi, "°") + " efter spændingen"));
    // The branch currents are 230 V over each part: 4.6 A is 230 / 50 for the resistor.
    for (const std::string& cell :
         {val(1 / y, "Ω"), val(230 * y, "A"), val(4.6, "A"), val(230 / xl, "A"), val(w * 230 * 40e-6, "A")}) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(has(html, cell));
    }
    EXPECT_TRUE(has(html, app::htmlValueSpan("I_R").substr(16)));
}

TEST(AcDemo, ResonanceNoticeInsideThreePercent)
{
    DisplaySettingsScope display;
    const double f0 = 1 / (2 * pi * std::sqrt(0.15 * 40e-6));
    struct Case {
        double f;
        bool notice;
    };
    // The frequencies lie 2.9% off for a notice and 4% off for none, on both sides of f0, so
    // rounding at the 3% limit itself cannot upset the test.
    const Case cases[] = {{f0, true}, {0.971 * f0, true}, {1.029 * f0, true}, {0.96 * f0, false}, {1.04 * f0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const std::string series = acDemo(params("S", 50, 150, 40, c.f));
        EXPECT_EQ(has(series,
                      "<div class=\"msg ok-box\"><b>Resonans!</b> X<sub>L</sub> ≈ X<sub>C</sub>. I serie er Z = "
                      "R mindst, så strømmen er størst.</div>"),
                  c.notice);
        // The limit is the same in parallel, but the text differs, since the current is then at
        // its lowest.
        const std::string parallel = acDemo(params("P", 50, 150, 40, c.f));
        EXPECT_EQ(has(parallel, "I parallel er strømmen mindst.</div>"), c.notice);
    }
}

TEST(AcDemo, DegenerateCircuits)
{
    DisplaySettingsScope display;
    EXPECT_EQ(acDemo(params("S", 0, 0, 0)),
              app::htmlMessageBox("Kortslutning: uden R, L og C er der ingen modstand.", true));
    EXPECT_EQ(acDemo(params("P", 0, 0, 0)),
              app::htmlMessageBox("Der er ingen grene – sæt mindst én komponent over 0.", true));
    EXPECT_EQ(acDemo(params("X", 0, 0, 0)),  // anything but "S" is parallel
              app::htmlMessageBox("Der er ingen grene – sæt mindst én komponent over 0.", true));
    // The phasor function gives an empty string where the demonstration gives a message box.
    EXPECT_EQ(acPhasors(params("S", 0, 0, 0)), "");
    EXPECT_EQ(acPhasors(params("P", 0, 0, 0)), "");
}

TEST(AcDemo, OnlyResistanceIsInPhase)
{
    DisplaySettingsScope display;
    const std::string html = acDemo(params("S", 50, 0, 0));
    EXPECT_EQ(html.rfind("<div class=\"note\">Ohmsk / resonans: strøm og spænding er i fase</div>", 0), 0u);
    EXPECT_FALSE(has(html, "f<sub>0</sub>"));
    EXPECT_FALSE(has(html, "Effekttrekant"));  // no angle, no triangle
    // The absent coil and capacitor are listed with a reactance of 0 Ω instead of being left out.
    EXPECT_TRUE(has(html, val(0, "Ω")));
    // R = 0 in parallel removes the branch instead of shorting the supply.
    const std::string parallel = acDemo(params("P", 0, 150, 0));
    // With the coil alone, g is 0 and the angle is atan2(bl, 0), exactly 90°.
    EXPECT_TRUE(has(parallel, "Induktiv: strømmen kommer 90° efter spændingen"));
}

TEST(AcDemo, HalfADegreeIsAlreadyAPhase)
{
    DisplaySettingsScope display;
    // X/R = tan(0,5°) in series: exactly on the bound; a hair below stays in phase.
    const double xl = 100 * std::tan(0.5 * pi / 180);
    // Solves XL = 2πfL for L at 50 Hz and converts to mH: XL is about 0.873 Ω and L about 2.78 mH.
    const double lmH = xl / (2 * pi * 50) * 1000;
    // The factor lifts the angle just past 0.5°, so rounding cannot put it below the limit.
    EXPECT_TRUE(has(acDemo(params("S", 100, lmH * 1.000001, 0)), "Induktiv:"));
    // This gives about 0.4999°, which still counts as in phase.
    EXPECT_TRUE(has(acDemo(params("S", 100, lmH * 0.9998, 0)), "i fase"));
}

TEST(AcPhasors, SeriesAndParallelDiagrams)
{
    DisplaySettingsScope display;
    // The labels are checked in the figure kept by the sheet images, not in the returned HTML.
    // back() needs a diagram to have been drawn first.
    const auto lastSvg = [] { return fl::openSheetImages().figures().back(); };
    const double w = 2 * pi * 50, xl = w * 0.15, xc = 1 / (w * 40e-6);
    const double z = std::hypot(50, xl - xc), i = 230 / z, phi = std::atan2(xl - xc, 50) * 180 / pi;

    const fl::SheetImages images;
    const std::string series = acPhasors(AcDemoParams());
    EXPECT_TRUE(has(series, "Spændingerne som vektorer (strømmen I vandret)"));
    std::string svg = lastSvg();
    EXPECT_TRUE(has(svg, "φ = " + app::formatQuantity(phi, "°")));
    // The three part voltages and the supply of 230 V, which labels the resultant.
    for (double v : {i * 50, i * xl, i * xc, 230.0}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(has(svg, app::formatNumber(v, 5)));
    }

    // 0.02 is 1 / 50, the conductance of the resistor.
    const double bl = 1 / xl, bc = w * 40e-6, y = std::hypot(0.02, bc - bl);
    const std::string parallel = acPhasors(params("P", 50, 150, 40));
    EXPECT_TRUE(has(parallel, "Strømmene som vektorer (U lodret)"));
    svg = lastSvg();
    EXPECT_TRUE(has(svg, "φ = " + app::formatQuantity(std::atan2(bl - bc, 0.02) * 180 / pi, "°")));
    // 230 * y is the total current, about 5.01 A, which labels the resultant in parallel.
    for (double v : {4.6, 230 / xl, w * 230 * 40e-6, 230 * y}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(has(svg, app::formatNumber(v, 5)));
    }

    // R = 0 in series: UL and UC only, on the vertical, φ = −90°.
    acPhasors(params("S", 0, 150, 40));
    svg = lastSvg();
    // x is about -32.46 with R = 0, so atan2 gives -90°; the diagram label keeps the sign that the
    // phase text drops.
    EXPECT_TRUE(has(svg, "φ = " + app::formatQuantity(-90, "°")));
    // UR is 0 V here, and a zero part gets neither a vector nor a label.
    EXPECT_FALSE(has(svg, app::svgSymbol("UR")));
    EXPECT_TRUE(has(svg, app::svgSymbol("UL")));
    // Only R in series still draws its one vector.
    EXPECT_NE(acPhasors(params("S", 50, 0, 0)), "");
}
