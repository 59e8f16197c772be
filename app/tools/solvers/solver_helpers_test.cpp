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
    EXPECT_FALSE(fl::hasInput(std::map<std::string, double>{{"U_N", 1}}, "U"));

    const fl::ToolInputs in = fl::parseToolInputs({{"U", "230"}, {"I", ""}, {"R", "x"}});
    EXPECT_TRUE(fl::hasInput(in, "U"));
    EXPECT_FALSE(fl::hasInput(in, "I"));
    EXPECT_FALSE(fl::hasInput(in, "R"));
    EXPECT_FALSE(fl::hasInput(in, "P"));
}

TEST(FigureImgTest, ShownSizeIsTruncatedWidthAndRoundedHeight)
{
    struct Case {
        double width, height;
        int maxWidth;
        const char* size;
    };
    const Case cases[] = {
        {240, 80, 240, "width=\"240\" height=\"80\""},
        {660, 300, 540, "width=\"540\" height=\"245\""},
        {400, 200, 540, "width=\"400\" height=\"200\""},
        {240.9, 80, 540, "width=\"240\" height=\"80\""},  // 79.67 rounds up
        {300, 101, 200, "width=\"200\" height=\"67\""},   // 67.33
        {200, 101, 100, "width=\"100\" height=\"51\""},   // 50.5: halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        fl::clearSheetRegistries();
        const std::string html = fl::figureImg("<svg id=\"x\"/>", c.width, c.height, c.maxWidth);
        EXPECT_EQ(html, std::string("<p class=\"fig\"><img src=\"f:0\" ") + c.size + "></p>");
        ASSERT_EQ(fl::figureRegistry().figures.size(), 1u);
        EXPECT_EQ(fl::figureRegistry().figures[0], "<svg id=\"x\"/>");
    }
    fl::clearSheetRegistries();
}

TEST(FigureImgTest, SizesThatCannotBeDrawnGiveNothing)
{
    fl::clearSheetRegistries();
    EXPECT_EQ(fl::figureImg("<svg/>", 0, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", kNaN, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 240, std::numeric_limits<double>::infinity(), 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 1e-300 + 1, 1e300, 240), "");
    EXPECT_TRUE(fl::figureRegistry().figures.empty());
}

TEST(ConcatTest, JoinsInOrderWithoutSeparator)
{
    EXPECT_EQ(fl::concat({"<p>a</p>", "", "b", "c"}), "<p>a</p>bc");
    EXPECT_EQ(fl::concat({}), "");
}

}  // namespace
