// The worked solution of every illustrated formula carries its figure, with the quantity found
// highlighted.
#include "worked/solution.h"

#include "core/format.h"
#include "core/registries.h"
#include "figures/figure_catalogue.h"
#include "figures/illustration_test_support.h"
#include "formulas/formula.h"
#include "formulas/sample_values_test_support.h"

#include <gtest/gtest.h>

#include <exception>
#include <random>
#include <set>
#include <string>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

// Sample values of the formula whose counts (corners, cells) are whole numbers, as a user's are.
VarMap wholeCountSample(const Formula& f, std::mt19937& gen)
{
    VarMap values = fl::testing::sampleValues(f, gen);
    const std::string& main = f.forms.front().first;
    if (!values.count("n") || main == "n") return values;
    values["n"] = std::uniform_int_distribution<int>(3, 12)(gen);
    values.erase(main);
    values[main] = fl::testing::mainValue(f, values);
    return values;
}

// The illustration of a worked solution (image and caption), "" when it has none.
std::string figureBlockOf(const std::string& html)
{
    const auto at = html.find("<div class=\"spoiler\"><p class=\"fig\"><img src=\"f:");
    return at == std::string::npos ? "" : html.substr(at, html.find("</div>", at) - at);
}

}  // namespace

// Every formula with an illustration, solved for each quantity it can be solved for, shows
// its figure with the quantity found highlighted. Sample values that make no figure (a leg
// longer than its hypotenuse, a polygon of 7,3 corners) are drawn again.
TEST_F(FigureTest, EveryWorkedSolutionShowsItsIllustration)
{
    // Solved for these, the figure does not show the quantity found: the cell count stands only
    // in the frame's title and the corner count in the caption, S and the angle of "Pac"/"Qac"
    // are derived (muted), the rhombus gives its area in the caption, and the three-phase power
    // triangle shows only P, Q and S, not the line or phase values nor the power factor, and
    // the star and delta drawings show the connection, not the power of a fault.
    const std::set<std::pair<std::string, std::string>> notDrawn{
        {"cells", "n"},     {"polyV", "n"},    {"polyS", "n"},     {"Pac", "U"},       {"Pac", "I"},
        {"Pac", "cosphi"},  {"Qac", "U"},      {"Qac", "I"},       {"rhomb", "A"},     {"tfP", "U_N"},
        {"tfP", "I_N"},     {"tfP", "cosphi"}, {"tfQ", "U_N"},     {"tfQ", "I_N"},     {"tfQ", "phi"},
        {"tfPf", "U_F"},    {"tfPf", "I_F"},   {"tfPf", "cosphi"}, {"tfFY", "P_fejl"}, {"tfFD1", "P_fejl"},
        {"tfFD2", "P_fejl"}};
    // These show some given values only inside a sum, a difference or a derived value (ΣE,
    // X_L − X_C, R + R_L, S = U·I, the angle of cos φ), or not at all (the line values of a
    // power triangle, the power of a faulty star or delta).
    const std::set<std::string> combinedValues{"cells", "ZRLC", "Zcoil", "URLC", "Pac",  "Qac",   "pcos",
                                               "kompQ", "tfP",  "tfQ",   "tfPf", "tfFY", "tfFD1", "tfFD2"};
    // The power triangle needs P or cos φ, which the formula of S alone does not hold.
    const std::set<std::string> noFigure{"tfS"};
    std::mt19937 gen(20240611);
    std::set<std::string> drawnIds;
    for (const Formula& f : formulas()) {
        if (f.figure.empty() || !hasFormulaFigure(f.figure)) continue;
        for (const auto& [unknown, form] : f.forms) {
            SCOPED_TRACE(f.id + " for " + unknown);
            bool shown = false;
            for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
                VarMap known = wholeCountSample(f, gen);
                known.erase(unknown);
                const fl::SheetImages images;
                std::string html;
                try {
                    html = formulaSolution(f, known, {}, unknown).sheet.html();
                } catch (const std::exception&) {
                    continue;  // no real answer for these values
                }
                const std::string figure = figureBlockOf(html);
                shown = !figure.empty();
                if (!shown) continue;
                if (!combinedValues.count(f.id))
                    for (const auto& [symbol, value] : known) {
                        const std::string number = app::formatNumber(value, 5);
                        EXPECT_TRUE(containsText(lastSvg(), number) || containsText(figure, number)) << symbol;
                    }
                if (!notDrawn.count({f.id, unknown})) {
                    EXPECT_TRUE(containsText(lastSvg(), highlightedText)) << lastSvg();
                }
            }
            if (noFigure.count(f.id)) {
                EXPECT_FALSE(shown);
            } else {
                EXPECT_TRUE(shown);
                drawnIds.insert(f.figure);
            }
        }
    }
    // Every figure a formula carries is shown by one of them (how many there are is the catalogue's test).
    std::set<std::string> carried;
    for (const Formula& f : formulas())
        if (!f.figure.empty()) carried.insert(f.figure);
    EXPECT_EQ(drawnIds, carried);
}
