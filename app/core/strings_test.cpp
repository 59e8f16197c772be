/*
 * Pins down the edge cases of the byte-wise string helpers, mostly through local tables of inputs
 * and expected texts. Each row runs under SCOPED_TRACE, so a failure names its input, and
 * EXPECT_EQ lets the remaining rows run. The tests share no state and can run in any order.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace app;

TEST(Strings, TrimRemovesControlBytesButNotMultibyteCharacters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // "\x01" and "a b" are separate literals because a hex escape takes every hex digit that
    // follows it: "\x01a" would be one escape.
    const Case cases[] = {
        {" \t\nx \r\n", "x"},
        {"   ", ""},
        {"", ""},
        {"\x01"
         "a b\x1f",
         "a b"},
        {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},  // no-break space is not ASCII blank
        {"æ ", "æ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(trim(c.in), c.out);
    }
}

TEST(Strings, SplitKeepsEmptyPiecesAndJoinInverts)
{
    struct Case {
        const char* in;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}}, {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b", ""}}, {",", {"", ""}}, {"abc", {"abc"}},
    };
    // The same rows run both ways. "a,b," must keep its empty last piece, or joining would give
    // "a,b".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(splitString(c.in, ','), c.pieces);
        EXPECT_EQ(joinStrings(c.pieces, ","), c.in);
    }
    EXPECT_EQ(joinStrings({}, ", "), "");
    EXPECT_EQ(joinStrings({"a", "b", "c"}, " – "), "a – b – c");
}

TEST(Strings, ReplaceAllResumesAfterInsertedText)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    };
    // "xyxy" becomes "yxyx", which holds "xy" again at index 1 where two inserted texts meet; it
    // stays, since inserted text is not searched again.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abc", "", "x", "abc"},  {"a.b.c", ".", "", "abc"},
        {"xyxy", "xy", "yx", "yxyx"}, {"·10", "·", ".", ".10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.out);
    }
}

TEST(Strings, PrefixSuffixAndContains)
{
    EXPECT_TRUE(startsWith("fs_komma", "fs_"));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("fs", "fs_"));
    EXPECT_TRUE(endsWith("data.json", ".json"));
    EXPECT_FALSE(endsWith("json", "data.json"));
    EXPECT_TRUE(contains("Ohms lov", "lov"));
    EXPECT_TRUE(contains("", ""));
    EXPECT_TRUE(contains("x", ""));
    EXPECT_FALSE(contains("Ohms lov", "Lov"));
}

TEST(Strings, ToLowerAsciiLeavesOtherBytes)
{
    // "@", "[" and "`" lie directly beside the ASCII letter ranges, so a range one too wide would
    // change them.
    EXPECT_EQ(toLowerAscii("ÆØÅ Ohm XYZ@[`"), "ÆØÅ ohm xyz@[`");
}

TEST(Strings, SentenceStartLowersOrdinaryWordsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Spænding over R", "spænding over R"},
        {"Spænding fase–jord (230 V)", "spænding fase–jord (230 V)"},
        {"Øjebliksværdi (spændingen lige nu)", "øjebliksværdi (spændingen lige nu)"},
        {"Ønsket cos φ efter kompensering", "ønsket cos φ efter kompensering"},
        {"Årlig besparelse", "årlig besparelse"},
        {"EMK pr. celle", "EMK pr. celle"},
        {"RCD'ens mærkeudløserstrøm", "RCD'ens mærkeudløserstrøm"},
        {"R", "R"},
        {"V", "V"},
        {"cos φ før kompensering", "cos φ før kompensering"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(lowerSentenceStart(c.in), c.out);
    }
}

TEST(Strings, IntegerTextsCoverTheExtremes)
{
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-42), "-42");
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow here.
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(intToString(INT_MAX), "2147483647");
    EXPECT_EQ(uintToString(0), "0");
    EXPECT_EQ(uintToString(UINT64_MAX), "18446744073709551615");
}

TEST(Strings, HtmlEscapes)
{
    EXPECT_EQ(htmlEscape("a<b & c>d"), "a&lt;b &amp; c>d");
    // An entity in the input is ordinary text, so its "&" is escaped again, while the "&" that
    // escaping "<" inserts must not be.
    EXPECT_EQ(htmlEscape("&lt;"), "&amp;lt;");
    EXPECT_EQ(htmlEscape("\"'"), "\"'");
    EXPECT_EQ(htmlAttrEscape("<a href=\"x\" title='y'>&</a>"),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
}
