#include "tools/solvers/tool_inputs.h"

#include "core/config.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Strings = std::vector<std::string>;

TEST(ToolInputsTest, EachFieldEndsInExactlyOnePlace)
{
    app::appConfig().decimalComma = true;
    struct Case {
        const char* text;
        const char* kind;  // "value", "empty" or "unreadable"
        double value;
        const char* kept;  // the text stored beside a value
    };
    const Case cases[] = {
        {" 12 ", "value", 12, "12"},
        {"\t4,7k\n", "value", 4700, "4,7k"},
        {"50µ", "value", 50e-6, "50µ"},
        {"230/√3", "value", 230 / std::sqrt(3.0), "230/√3"},
        {"0", "value", 0, "0"},
        {"1e-310", "value", 1e-310, "1e-310"},  // subnormal still counts as a number
        {"", "empty", 0, ""},
        {"   ", "empty", 0, ""},
        {"abc", "unreadable", 0, ""},
        {"1/0", "unreadable", 0, ""},  // infinity is not blank
        {"√(-1)", "unreadable", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fl::ToolInputs in = fl::parseToolInputs({{"x", c.text}});
        const std::string kind = c.kind;
        EXPECT_EQ(in.values.count("x"), kind == "value" ? 1u : 0u);
        EXPECT_EQ(in.texts.count("x"), kind == "value" ? 1u : 0u);
        EXPECT_EQ(in.empty, kind == "empty" ? Strings{"x"} : Strings{});
        EXPECT_EQ(in.unreadable, kind == "unreadable" ? Strings{"x"} : Strings{});
        if (kind == "value") {
            EXPECT_DOUBLE_EQ(in.values.at("x"), c.value);
            EXPECT_EQ(in.texts.at("x"), c.kept);
        }
    }
}

TEST(ToolInputsTest, ListsFollowTheByteOrderOfTheIds)
{
    const fl::ToolInputs in = fl::parseToolInputs({
        {"R", "x"}, {"L", "?"}, {"U_N", ""}, {"I", " "}, {"f", "50"}, {"P_2", "1k"},
    });
    EXPECT_EQ(in.unreadable, (Strings{"L", "R"}));
    EXPECT_EQ(in.empty, (Strings{"I", "U_N"}));
    EXPECT_EQ(in.values, (std::map<std::string, double>{{"P_2", 1000}, {"f", 50}}));
}

TEST(ToolInputsTest, AnEmptyMapGivesNothing)
{
    const fl::ToolInputs in = fl::parseToolInputs({});
    EXPECT_TRUE(in.values.empty());
    EXPECT_TRUE(in.texts.empty());
    EXPECT_TRUE(in.empty.empty());
    EXPECT_TRUE(in.unreadable.empty());
}

}  // namespace

namespace {

TEST(CleanDescriptionTest, CutsAClosingBracketAndLowersAnAsciiFirstLetter)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Startstrøm (direkte start)", "startstrøm"},
        {"Startstrøm (stjerne-trekant)", "startstrøm"},
        {"Modstand pr. fase (ved cos φ under 1: impedansen Z pr. fase)", "modstand pr. fase"},
        {"Ohmsk modstand (tom = 0)", "ohmsk modstand"},
        {"Spænding", "spænding"},
        {"Strøm (a) (b)", "strøm"},                          // cut at the first " ("
        {"Spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole",
         "spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole"},  // no ")" at the end
        {"(Ord)", "(Ord)"},                                  // no " (" in it
        {"S", "s"},
        {"Ødelagt (x)", "Ødelagt"},                         // a two-byte capital stays
        {"Åben", "Åben"},
        {")", ")"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(fl::cleanDescription(c.in), c.out);
    }
}

}  // namespace
