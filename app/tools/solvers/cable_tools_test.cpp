/*
 * Exercises the small helpers behind the cable calculations: the wording for a quantity, map
 * lookups with a fallback, the table cell that judges a voltage drop, the box naming unfilled
 * fields, and the step that works formulas out. The last of these writes its results into the
 * caller's variable map and its finished HTML into a list, so its test follows both through a
 * failure. The tests share no state and can run in any order.
 */
#include "tools/solvers/cable_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace fl;

TEST(CableTools, Describer)
{
    const auto d = dropDescribeFn();
    EXPECT_EQ(d("I_Bdim"), "dimensioneringsstrømmen");
    EXPECT_EQ(d("dU_f"), "spændingsfaldet i én leder (fasen)");
    // Symbols without a wording give an empty string, not the symbol itself.
    for (const char* input : {"U_F", "I_B", "R_l", "nope"}) EXPECT_EQ(d(input), "") << input;
}

TEST(CableTools, Lookups)
{
    const std::map<std::string, std::string> texts{{"sf", "0,95"}, {"uf", "   "}};
    EXPECT_EQ(textOr(texts, "sf", "1"), "0,95");
    // A text of spaces counts as unfilled and gets the same fallback as an absent id.
    EXPECT_EQ(textOr(texts, "uf", "1"), "1");
    EXPECT_EQ(textOr(texts, "cosphi", "1"), "1");
    const std::map<std::string, double> values{{"a", 2.5}};
    EXPECT_EQ(valueOrNaN(values, "a"), 2.5);
    EXPECT_TRUE(std::isnan(valueOrNaN(values, "b")));
}

TEST(CableTools, CheckCell)
{
    struct Case {
        double dUp;
        bool ok;
    };
    // A drop a hair above the limit of 3 still passes, so rounding noise cannot fail a cable; NaN
    // must fail.
    const Case cases[] = {{3.0, true}, {3.0000000005, true}, {3.01, false}, {std::nan(""), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dUp);
        const std::string cell = checkCell(c.dUp, 3);
        EXPECT_EQ(cell.find("✓") != std::string::npos, c.ok) << cell;
        EXPECT_EQ(cell.find("✗") != std::string::npos, !c.ok) << cell;
        EXPECT_EQ(cell.rfind("<td>3 %", 0), 0u) << cell;
    }
}

TEST(CableTools, MissingMessageNamesInOrder)
{
    const std::string box = missingMessage({"I_B", "l"});
    EXPECT_NE(box.find("bad"), std::string::npos);
    const auto ib = box.find("I");
    // Searched with its tag brackets, because a bare l would already match inside "Udfyld".
    const auto l = box.find(">l<");
    EXPECT_NE(box.find("Udfyld "), std::string::npos);
    EXPECT_LT(ib, l);
    EXPECT_NE(box.find(".</"), std::string::npos) << box;
}

TEST(CableTools, AppendSheetStepStopsOnNoRealAnswer)
{
    std::map<std::string, double> vars{{"a", 2}, {"b", 0}};
    std::vector<SheetStep> steps;
    appendSheetStep(vars, steps, "T", "6", {{"c", "a*3", ""}}, "<p>lead</p>");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "T");
    EXPECT_EQ(steps[0].ref, "6");
    EXPECT_EQ(steps[0].body.rfind("<p>lead</p>", 0), 0u);
    EXPECT_EQ(vars.at("c"), 6);
    try {
        // d works out to 3 before e divides 2 by 0, so the exception comes halfway through the
        // step.
        appendSheetStep(vars, steps, "U", "", {{"d", "a+1", ""}, {"e", "a/b", ""}}, "");
        FAIL() << "no throw";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "intet reelt svar");
    }
    // The failed step is not listed, yet d stays in vars: results are stored formula by formula
    // and not rolled back.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(vars.at("d"), 3);
}
