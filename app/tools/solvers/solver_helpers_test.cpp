/*
 * Checks the shared solver helpers on small maps and strings: which names get a description or a
 * highlight, when a field counts as given, and how pieces are joined. Two of the tests change or
 * destroy the source map before calling the closure, which fails if the closure merely refers to
 * it. The describer is also tried through a DescriberScope, the way a solver installs it.
 */
#include "tools/solvers/solver_helpers.h"

#include "core/registries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DescribeFnTest, KnownNamesGiveTheirCleanedDescription)
{
    std::map<std::string, std::string> descriptions{
        {"I_st", "Startstrøm (stjerne-trekant)"},
        {"U", "Spænding"},
        {"R", "Modstand pr. fase (ved cos φ under 1: impedansen Z pr. fase)"},
    };
    const fl::Describer d = fl::describeFn(descriptions);
    descriptions["U"] = "Noget andet";  // the describer owns its copy
    descriptions["P"] = "Effekt";
    EXPECT_EQ(d("I_st"), "startstrøm");
    EXPECT_EQ(d("U"), "spænding");
    // Cleaning drops the parenthesis and lowers the first letter, so the remark about Z does not
    // reach the step text.
    EXPECT_EQ(d("R"), "modstand pr. fase");
    EXPECT_EQ(d("P"), "");
    EXPECT_EQ(d(""), "");

    const fl::Describer none = fl::describeFn({});
    EXPECT_EQ(none("U"), "");
}

TEST(DescribeFnTest, InstalledThroughTheScopeItNamesTheResultOfAWorkedStep)
{
    fl::VarMap values{{"U", 230}, {"R", 100}};
    {
        const fl::DescriberScope scope(fl::describeFn({{"I", "Strøm (gennem modstanden)"}}));
        const fl::Calc c = fl::calcWithSteps("I", "U/R", values, "A");
        EXPECT_NE(c.html.find("strøm"), std::string::npos);
    }
    // The scope has ended, so its describer must no longer answer.
    EXPECT_EQ(fl::describe("I"), "");
}

TEST(HighlightTest, ComputedNamesAreHighlightedAndTheFunctionOutlivesTheMap)
{
    fl::HighlightFn hl;
    {
        const std::map<std::string, double> given{{"U", 230}, {"R", kNaN}};
        hl = fl::hlFn(given);
    }
    EXPECT_EQ(hl("U"), "");
    EXPECT_EQ(hl("R"), "");  // a key counts whatever its value
    EXPECT_EQ(hl("I"), "hl");
    EXPECT_EQ(hl(""), "hl");

    const fl::HighlightFn plain = fl::noK();
    EXPECT_EQ(plain("I"), "");
    EXPECT_EQ(plain("U"), "");
}

TEST(HasInputTest, PresenceDecidesNotTheValue)
{
    EXPECT_TRUE(fl::hasInput(std::map<std::string, double>{{"U", kNaN}}, "U"));
    EXPECT_FALSE(fl::hasInput(std::map<std::string, double>{}, "U"));
    // Keys match whole: U_N does not stand in for U.
    EXPECT_FALSE(fl::hasInput(std::map<std::string, double>{{"U_N", 1}}, "U"));

    // An empty field and one that is not a number leave no entry in values, so both count as not
    // given, like P, which is not passed at all.
    const fl::ToolInputs in = fl::parseToolInputs({{"U", "230"}, {"I", ""}, {"R", "x"}});
    EXPECT_TRUE(fl::hasInput(in, "U"));
    EXPECT_FALSE(fl::hasInput(in, "I"));
    EXPECT_FALSE(fl::hasInput(in, "R"));
    EXPECT_FALSE(fl::hasInput(in, "P"));
}

TEST(ConcatTest, JoinsInOrderWithoutSeparator)
{
    EXPECT_EQ(fl::concat({"<p>a</p>", "", "b", "c"}), "<p>a</p>bc");
    EXPECT_EQ(fl::concat({}), "");
}

}  // namespace
