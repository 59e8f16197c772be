// Every formula illustration is well-formed XML that Qt's SVG renderer draws without
// complaint, in both themes, and carries no coordinate that is not a number.
#include "core/palette.h"
#include "core/registries.h"
#include "formulas/sample_values_test_support.h"
#include "worked/solution.h"
#include "figures/figure_catalogue.h"
#include "figures/svg_render_test_support.h"
#include "formulas/formula.h"

#include <gtest/gtest.h>

#include <random>

using namespace fl;

namespace {

// One worked solution per formula and quantity; the figures land in the figure list.
void solveEveryIllustratedFormula()
{
    std::mt19937 gen(7);
    for (const Formula& f : formulas()) {
        if (f.figure.empty() || !hasFormulaFigure(f.figure)) continue;
        for (const auto& [unknown, form] : f.forms) {
            VarMap known = fl::testing::sampleValues(f, gen);
            known.erase(unknown);
            try {
                formulaSolution(f, known, {}, unknown);
            } catch (const std::exception&) {
                // no real answer for these values: nothing to draw
            }
        }
    }
}

}  // namespace

TEST(IllustrationRendering, EveryFormulaFigureParsesAndRenders)
{
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(solveEveryIllustratedFormula)) {
        SCOPED_TRACE(theme);
        EXPECT_GT(figures.size(), 100u);
        for (const std::string& figure : figures) {
            SCOPED_TRACE(figure.substr(0, 300));
            figtest::expectRendersCleanly(figure);
        }
    }
}
