/*
 * Pins down the exact text and geometry of the shared calculator fragments. Strings are compared
 * whole where the wording matters, and figures are checked by the coordinates written into their
 * SVG. The tests that depend on the global palette or number format set it themselves first. The
 * triangle test runs its steps on one map, because a later step reads values left there by earlier
 * ones.
 */
#include "tools/solvers/calc_pieces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/config.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/palette.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "figures/fig_style.h"

namespace {

TEST(CalcPieces, MismatchLinesAreJoinedWithOneBreakBetween)
{
    fl::CalcStepEx a;
    a.title = "Regel a";
    a.var = "n";
    a.given = 5;
    a.computed = 10;
    fl::CalcStepEx b = a;
    b.title = "Regel b";
    const std::string one = fl::mismatchText({a});
    EXPECT_EQ(one, "Regel a: " + app::htmlValueSpan("n") + " = 5, men formlen giver 10");
    // The one-rule text is reused as the start of the expected two-rule text, which shows that no
    // break trails the last line.
    const std::string two = fl::mismatchText({a, b});
    EXPECT_EQ(two, one + "<br>Regel b: " + app::htmlValueSpan("n") + " = 5, men formlen giver 10");
    EXPECT_EQ(fl::mismatchText({}), "");
    EXPECT_EQ(fl::motorMismatchLine(a), "Regel a: " + app::htmlValueSpan("n") + " = 5, formlen giver 10");
}

TEST(CalcPieces, CoilRunsSevenHalfCirclesDown)
{
    const std::string coil = fl::coilPath(300, 1);
    EXPECT_NE(coil.find("d=\"M300 80 a10 10 0 0 1 0 20"), std::string::npos);
    std::size_t arcs = 0;
    // Resumes one character past each match, so every arc is counted once.
    for (auto at = coil.find(" a10"); at != std::string::npos; at = coil.find(" a10", at + 1)) ++arcs;
    EXPECT_EQ(arcs, 7u);  // 80 + 7 · 20 = 220
    // The searched digits are the end of the rotation, large-arc and sweep values; with sweep 0
    // the last of them can never be 1.
    EXPECT_EQ(fl::coilPath(344, 0).find(" 0 0 1 "), std::string::npos);
}

// The four corners of a box in the order they are written: "x,y x,y x,y x,y ".
std::string corners(const std::string& polygon)
{
    const auto at = polygon.find("points=\"");
    // The 8 is the length of the attribute name, equals sign and opening quote, so the result
    // starts at the first coordinate and stops before the closing quote.
    return at == std::string::npos ? "" : polygon.substr(at + 8, polygon.find('"', at + 8) - at - 8);
}

TEST(CalcPieces, LoadBoxLiesAlongItsWire)
{
    // Set before drawing, because the expected stroke colour is read from the same palette.
    app::currentPalette() = app::lightPalette();
    struct Case {
        double x1, y1, x2, y2;
        const char* points;
    };
    // The sloped wire has its midpoint at (15, 20), so corner (24, 9) gives x = 24 · 0,6 − 9 · 0,8
    // + 15 = 22,2 and y = 24 · 0,8 + 9 · 0,6 + 20 = 44,6. Reversing the horizontal wire covers the
    // same rectangle but starts from the opposite corner.
    const Case cases[] = {
        {100, 50, 100, 150, "91,124 109,124 109,76 91,76 "},
        {0, 0, 100, 0, "74,9 74,-9 26,-9 26,9 "},
        {100, 0, 0, 0, "26,-9 26,9 74,9 74,-9 "},
        // 3-4-5 wire: along (0,6, 0,8), across (−0,8, 0,6)
        {0, 0, 30, 40, "22.2,44.6 36.6,33.8 7.8,-4.6 -6.6,6.2 "},
        {5, 5, 5, 5, "-4,29 14,29 14,-19 -4,-19 "},  // no length: upright
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2));
        // Starts with an element already present, to show that the box is appended and nothing is
        // replaced.
        std::vector<std::string> el{"first"};
        fl::componentBox(el, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(el.size(), 3u);
        EXPECT_EQ(el[0], "first");
        EXPECT_EQ(el[1].rfind("<line fill=\"none\" stroke=\"" + app::currentPalette().text +
                                  "\" stroke-width=\"3\" stroke-linejoin=\"round\" x1=",
                              0),
                  0u);
        EXPECT_EQ(el[2].rfind("<polygon", 0), 0u);
        EXPECT_EQ(corners(el[2]), c.points);
    }
}

TEST(CalcPieces, LabelRowSpacesLabelsAndMarksMissingValues)
{
    app::appConfig().decimalComma = true;
    app::appConfig().rounding = app::RoundingMode::precise;
    std::vector<std::string> el;
    // P_1 has a value, s is stored as NaN and eta is absent, so the row covers all three cases.
    const std::map<std::string, double> values{{"P_1", 1500}, {"s", NAN}};
    const fl::HighlightFn hl = [](const std::string& s) { return s == "P_1" ? std::string() : std::string("hl"); };
    fl::labelRow(el, values, hl, 190, {{"P_1", "W"}, {"eta", ""}, {"s", "%"}});
    ASSERT_EQ(el.size(), 3u);
    EXPECT_EQ(el[0], fl::figText(95, 190, app::svgQuantityLabel("P_1", 1500, "W"), "middle", ""));
    EXPECT_NE(el[0].find(" = 1500 W"), std::string::npos);
    EXPECT_EQ(el[1], fl::figText(251, 190, app::svgSymbol("eta") + " = ?", "middle", "hl"));
    EXPECT_EQ(el[2], fl::figText(407, 190, app::svgSymbol("s") + " = ?", "middle", "hl"));  // NaN counts as missing
}

TEST(CalcPieces, TriangleStepStoresTheValueAndKeepsTheWorking)
{
    std::vector<app::PlainStep> steps;
    fl::VarMap values{{"a", 3}, {"b", 4}};
    // sqrt(9 + 16) gives 5, stored under c beside the givens.
    fl::triangleStep(steps, values, nullptr, "Hypotenusen", "c", "sqrt(a**2+b**2)", "");
    const fl::AngleNames angles{"A", "B"};
    // The angle is expected in degrees: atan(3/4) is about 36,87.
    fl::triangleStep(steps, values, &angles, "Vinkel A", "A", "atan(a/b)", "°");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].title, "Hypotenusen");
    EXPECT_DOUBLE_EQ(values.at("c"), 5);
    EXPECT_NEAR(values.at("A"), std::atan(0.75) * 180 / fl::pi, 1e-9);
    EXPECT_NE(steps[0].body.find("class=\"eqs\""), std::string::npos) << steps[0].body;
    // The root of −3 has no real value; the count below shows that the failed step left no entry.
    EXPECT_THROW(fl::triangleStep(steps, values, nullptr, "x", "d", "sqrt(0-a)", ""), std::exception);
    EXPECT_EQ(steps.size(), 2u);
}

}  // namespace
