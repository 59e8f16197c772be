/*
 * Works two linked rows through addFormulaStep, checks the values and the step, then checks that a
 * failing row adds nothing.
 */
#include "tools/solvers/formula_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/config.h"

using namespace fl;

TEST(AddFormulaStep, RowsFeedEachOtherAndMakeOneStep)
{
    app::appConfig().decimalComma = true;
    std::map<std::string, double> vars{{"c", 0.5}, {"P", 100}};
    std::vector<SheetStep> steps;
    const std::set<std::string> angles{"phi"};
    SheetContext sheet{vars, steps, &angles};
    // The first row stores acos(0,5) = 60 in vars, in degrees, and the second reads it from there:
    // 100 · tan 60° = 173,2.
    addFormulaStep(sheet, "Titel", "12", {{"phi", "acos(c)", "°"}, {"Q", "P*tan(phi)", "VAr"}}, "<p>intro</p>");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(vars.at("phi"), 60, 1e-9);
    EXPECT_NEAR(vars.at("Q"), 100 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(steps[0].title, "Titel");
    EXPECT_EQ(steps[0].ref, "12");
    EXPECT_EQ(steps[0].body.rfind("<p>intro</p>", 0), 0u);
    EXPECT_TRUE(steps[0].found.empty() && steps[0].inputs.empty());

    // A row without a real answer passes its failure on and adds no step.
    EXPECT_THROW(addFormulaStep(sheet, "Nul", "", {{"x", "1/(c-c)", ""}}, ""), std::runtime_error);
    // Still the step from before: c-c is 0, so the division has no answer and x gets no value.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(vars.count("x"), 0u);
}
