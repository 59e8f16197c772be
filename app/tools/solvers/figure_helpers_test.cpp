/*
 * Checks the image size, the quantity label and the empty highlighter used by calculator figures,
 * comparing whole strings.
 */
#include "tools/solvers/figure_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/registries.h"
#include "core/symbols.h"
#include "figures/figure_test_support.h"

namespace {

class SolverFigure : public figtest::FigureTest {};

TEST_F(SolverFigure, ImageIsShownAtMostTheGivenWidth)
{
    struct Case {
        double w, h;
        int max;
        const char* html;
    };
    // 680 × 285 held to a width of 540 gives a height of 285 · 540 / 680 = 226,3, cut to 226; a
    // width of 240,9 is cut to 240. The number after "f:" rises with each image, so the order of
    // the cases matters.
    const Case cases[] = {
        {240.9, 80, 540, "<p class=\"fig\"><img src=\"f:0\" width=\"240\" height=\"80\"></p>"},
        {680, 285, 540, "<p class=\"fig\"><img src=\"f:1\" width=\"540\" height=\"226\"></p>"},
        {160, 60, 160, "<p class=\"fig\"><img src=\"f:2\" width=\"160\" height=\"60\"></p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(fl::figureImg("<svg/>", c.w, c.h, c.max), c.html);
    }
    EXPECT_EQ(fl::openSheetImages().figures().size(), 3u);
}

TEST_F(SolverFigure, LabelShowsAQuestionMarkForAMissingValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(fl::figLabel("U_N", nan, "V"), app::svgSymbol("U_N") + " = ?");
    // Infinity counts as missing just as NaN does.
    EXPECT_EQ(fl::figLabel("U_N", INFINITY, "V"), app::svgSymbol("U_N") + " = ?");
    EXPECT_EQ(fl::figLabel("R", 4.5, "Ω"), "R = 4,5 Ω");
}

TEST_F(SolverFigure, NoHighlightForAnyName)
{
    EXPECT_EQ(fl::noK()("U_N"), "");
}

}  // namespace
