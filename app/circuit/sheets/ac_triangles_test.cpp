/*
 * Checks the triangle block both as HTML text and as the SVG figures registered while it is drawn.
 * circuit builds matching numbers from a resistance and a signed reactance, and figuresOf returns
 * the registered figures in drawing order: voltage, resistance, power, waves. A SheetImages object
 * has to be alive while drawing wherever the figures are read afterwards.
 */
#include "circuit/sheets/ac_triangles.h"

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/math_constants.h"
#include "core/registries.h"
#include "core/symbols.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace fl;

namespace {

// A consistent circuit: R and signed X at 1 A on U = Z.
AcTriangleValues circuit(double r, double x)
{
    // X keeps its sign while Q and phi are made magnitudes, as AcTriangleValues asks. For
    // circuit(3, 4) this gives Z = 5, U = 10, P = 12, Q = 16, S = 20 and phi about 53.13°.
    AcTriangleValues v;
    v.R = r;
    v.X = x;
    v.Z = std::hypot(r, x);
    v.I = 2;
    v.U = v.I * v.Z;
    v.P = v.I * v.I * r;
    v.Q = v.I * v.I * std::fabs(x);
    v.S = v.U * v.I;
    v.phi = std::atan(std::fabs(x) / r) * 180 / fl::pi;
    return v;
}

// The SVG documents registered by the call, in order.
std::vector<std::string> figuresOf(const AcTriangleValues& v, const ValueText& options = ValueText())
{
    // The collection must outlive both the drawing and the reading; the figures are returned as a
    // copy because it closes at the end of the function.
    const fl::SheetImages images;
    drawAcTriangles(v, options);
    return openSheetImages().figures();
}

}  // namespace

TEST(AcTriangles, NothingWithoutResistanceReactanceOrPower)
{
    DisplaySettingsScope display;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AcTriangleValues noP = circuit(3, 4);
    noP.P = nan;
    // A reactance of 5e-10 Ω beside 3 Ω counts as none, with either sign, so rounding left over
    // from cancelling reactances draws nothing.
    for (const AcTriangleValues& v : {circuit(3, 0), circuit(3, 5e-10), circuit(3, -5e-10), circuit(0, 4), noP}) {
        EXPECT_EQ(drawAcTriangles(v), "");
    }
}

TEST(AcTriangles, InductiveBlockHasThreeTrianglesAndTheWaves)
{
    DisplaySettingsScope display;
    const fl::SheetImages images;
    const std::string html = drawAcTriangles(circuit(3, 4));
    EXPECT_EQ(html.rfind("<div class=\"figs\">", 0), 0u);
    EXPECT_TRUE(has(html, "Spændingstrekant (U<sub>R</sub> = I · R, U<sub>X</sub> = I · X)"));
    EXPECT_TRUE(has(html, "Modstandstrekant"));
    EXPECT_TRUE(has(html, "Effekttrekant"));
    EXPECT_TRUE(has(html, "strømmen kommer efter spændingen (induktiv). Højderne er ikke i målestok."));
    // The wave plot follows the closed block.
    EXPECT_LT(html.find("</div>"), html.find("Spænding u og strøm i over én periode"));
    const auto figures = openSheetImages().figures();
    ASSERT_EQ(figures.size(), 4u);
    // Index 1 is the resistance triangle, drawn after the voltage triangle.
    EXPECT_TRUE(has(figures[1], app::htmlToSvgText("X<sub>L</sub> − X<sub>C</sub>") + " = 4 Ω"));
}

TEST(AcTriangles, CapacitiveSidesPointDownAndLabelsStayMagnitudes)
{
    DisplaySettingsScope display;
    const auto up = figuresOf(circuit(3, 4));
    const auto down = figuresOf(circuit(3, -4));
    ASSERT_EQ(down.size(), 4u);
    EXPECT_TRUE(has(down[1], app::htmlToSvgText("X<sub>C</sub> − X<sub>L</sub>") + " = 4 Ω"));
    EXPECT_FALSE(has(down[1], "−4"));
    // At 2 A the 4 Ω reactance gives 2 · 4 = 8 V and 2² · 4 = 16 VAr, both printed without a
    // minus.
    EXPECT_TRUE(has(down[0], app::htmlToSvgText("U<sub>X</sub>") + " = 8 V"));
    EXPECT_TRUE(has(down[2], "16 VAr"));
    // Every triangle is drawn on the other side of its adjacent side: the pictures differ.
    for (int k = 0; k < 3; ++k) EXPECT_NE(up[k], down[k]) << k;
    // figuresOf has closed its own collections, so this drawing needs a new one.
    const fl::SheetImages images;
    EXPECT_TRUE(has(drawAcTriangles(circuit(3, -4)), "strømmen kommer før spændingen (kapacitiv)"));
}

TEST(AcTriangles, OwnVoltageTriangleAndCaption)
{
    DisplaySettingsScope display;
    ValueText options;
    options.ownVoltageTriangle = true;
    options.leadHtml = "<p>mit</p>";
    options.resistanceCaption = "Modstandstrekant (ækvivalent R og X)";
    const fl::SheetImages images;
    const std::string html = drawAcTriangles(circuit(3, 4), options);
    EXPECT_EQ(html.rfind("<div class=\"figs\"><p>mit</p>", 0), 0u);
    EXPECT_FALSE(has(html, "Spændingstrekant"));
    EXPECT_TRUE(has(html, "Modstandstrekant (ækvivalent R og X)"));
    // Resistance triangle, power triangle and wave plot remain; the lead HTML adds no image.
    EXPECT_EQ(count(html, "<img "), 3);
}

TEST(AcTriangles, NoCurrentLeavesOnlyResistanceTriangleAndWaves)
{
    DisplaySettingsScope display;
    AcTriangleValues v = circuit(3, 4);
    // P = 0 is still finite, so drawAcTriangles does not return early. The triangles with only
    // zero sides vanish one by one, caption included, while R, X, Z and phi still give the other
    // two figures.
    v.I = v.U = v.P = v.Q = v.S = 0;
    const fl::SheetImages images;
    const std::string html = drawAcTriangles(v);
    EXPECT_FALSE(has(html, "Spændingstrekant"));
    EXPECT_FALSE(has(html, "Effekttrekant"));
    EXPECT_TRUE(has(html, "Modstandstrekant"));
    EXPECT_EQ(count(html, "<img "), 2);
}
