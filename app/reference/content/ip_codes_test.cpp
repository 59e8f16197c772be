/*
 * Tests the parser, the HTML and the tables together, mostly by parsing a text and checking what
 * ipCodeHtml makes of it. Parser results are flattened to one string by described, so a whole list
 * is compared at once, also after a failed parse. The last test ties the tables to the parser by
 * reading each common code back.
 */
#include "reference/content/ip_codes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace fl;

namespace {

// The codes of a parse as "code first second additional supplementary" joined by "|".
std::string described(const std::vector<IpCodeParts>& codes)
{
    // Empty fields keep their separating blanks, so the position shows which letter was read:
    // "IP54W 5 4  W" has an empty additional letter, and "IP44 4 4  " ends in two blanks.
    std::string out;
    for (const auto& c : codes) {
        if (!out.empty()) out += "|";
        out += c.code + " " + c.first + " " + c.second + " " + c.additional + " " + c.supplementary;
    }
    return out;
}

}  // namespace

TEST(IpCodes, ParserCases)
{
    // The text is a std::string so that it can hold a NUL byte; codes is the list expected after
    // the call, whether it succeeds or not.
    struct Case {
        std::string text;
        bool ok;
        const char* codes;
    };
    // Failing rows with a non-empty list show where reading stops: "IP54/IP70/IP20" keeps IP54 and
    // never gets to IP20. The NUL row gives its length, 5, since a plain literal would end at the
    // NUL, and it is split in two because "\04" would be read as a single octal escape.
    const Case cases[] = {
        {"IP44", true, "IP44 4 4  "},
        {"ip44", true, "IP44 4 4  "},
        {"  I P 4 4 ", true, "IP44 4 4  "},
        {"\tip\v4\f4\r\n", true, "IP44 4 4  "},
        {"44", true, "IP44 4 4  "},
        {"IPX4", true, "IPX4 X 4  "},
        {"ipx4", true, "IPX4 X 4  "},
        {"IP2X", true, "IP2X 2 X  "},
        {"IPXX", true, "IPXX X X  "},
        {"IP20C", true, "IP20C 2 0 C "},
        {"IP54W", true, "IP54W 5 4  W"},
        {"IP20CH", true, "IP20CH 2 0 C H"},
        {"IP69", true, "IP69 6 9  "},
        {"IP00", true, "IP00 0 0  "},
        {"IP54 / IP55", true, "IP54 5 4  |IP55 5 5  "},
        {"IP54/", true, "IP54 5 4  "},
        {"/IP54", true, "IP54 5 4  "},
        {"IP54//ip67", true, "IP54 5 4  |IP67 6 7  "},
        {"IP54/abc", false, "IP54 5 4  "},
        {"IP54/IP70/IP20", false, "IP54 5 4  "},
        {"IP54WC", false, ""},
        {"IPIP44", false, ""},
        {"IP", false, ""},
        {"IP70", false, ""},
        {"IP5", false, ""},
        {"IP444", false, ""},
        {"IP44E", false, ""},
        {"IP44CC", false, ""},
        {"PI44", false, ""},
        {"/", false, ""},
        {" ", false, ""},
        {"", false, ""},
        {"//  /", false, ""},
        // Only a–z are raised: "æ" stays two bytes and fails; a NUL is no blank.
        {"IP44æ", false, ""},
        {std::string("IP4\0"
                     "4",
                     5),
         false, ""},
        {"IP44<b>", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an old entry, so a parse that forgot to clear the list would fail in every
        // row.
        std::vector<IpCodeParts> codes{{"old", "1", "1", "", ""}};
        EXPECT_EQ(parseIpCode(c.text, codes), c.ok);
        EXPECT_EQ(described(codes), c.codes);
    }
}

TEST(IpCodes, HostileInputNeitherCrashesNorReadsPastTheBad)
{
    std::vector<IpCodeParts> codes;
    // The first two characters pass as digits, but the third is no letter, so the one long part is
    // refused.
    EXPECT_FALSE(parseIpCode(std::string(10000, '4'), codes));
    EXPECT_TRUE(codes.empty());
    std::string many;
    // The last slash leaves an empty piece that is skipped, hence 2000 codes and not 2001.
    for (int i = 0; i < 2000; ++i) many += "IP44/";
    EXPECT_TRUE(parseIpCode(many, codes));
    EXPECT_EQ(codes.size(), 2000u);
    EXPECT_TRUE(parseIpCode(std::string(10000, ' ') + "IP65" + std::string(10000, '/'), codes));
    EXPECT_EQ(described(codes), "IP65 6 5  ");
    // The slash in the closing tag splits the text once more, but the piece before it already
    // fails, so only IP44 stays.
    EXPECT_FALSE(parseIpCode("IP44/<script>alert(1)</script>", codes));
    EXPECT_EQ(described(codes), "IP44 4 4  ");
    // NUL bytes are not dropped as blanks, so this is one bad part; the list is empty because the
    // IP44 from the call before was cleared.
    EXPECT_FALSE(parseIpCode(std::string(10000, '\0'), codes));
    EXPECT_TRUE(codes.empty());
}

TEST(IpCodes, HtmlOfOneCodeWithALetter)
{
    std::vector<IpCodeParts> codes;
    ASSERT_TRUE(parseIpCode("ip20c", codes));
    // Compares the whole block: digit 2 has an example and gets a crumb span, digit 0 has none,
    // and the letter cell comes last.
    EXPECT_EQ(ipCodeHtml(codes),
              "<p class=\"ipbig\">IP<span class=\"hl\">20</span>C</p><table class=\"kvgrid\"><tr>"
              "<td class=\"kv\"><span class=\"k\">1. ciffer: 2 – faste genstande</span><br>"
              "<b>Faste genstande over 12,5 mm</b><br><span class=\"crumb\">fx en finger</span></td>"
              "<td class=\"kv\"><span class=\"k\">2. ciffer: 0 – vand</span><br><b>Ingen beskyttelse</b></td>"
              "<td class=\"kv\"><span class=\"k\">Bogstav C</span><br><b>Beskyttet mod berøring med værktøj</b></td>"
              "</tr></table>");
}

TEST(IpCodes, HtmlOfUnspecifiedDigitsAndTwoLetters)
{
    std::vector<IpCodeParts> codes;
    ASSERT_TRUE(parseIpCode("IPX4", codes));
    // The closing td right after the bold text also shows that no example line was added.
    const std::string x4 = ipCodeHtml(codes);
    EXPECT_NE(x4.find("1. ciffer: X – faste genstande</span><br><b>Ikke angivet (X)</b></td>"), std::string::npos);
    EXPECT_NE(x4.find("<b>Vandstænk fra alle retninger</b></td>"), std::string::npos);

    ASSERT_TRUE(parseIpCode("IP2X", codes));
    EXPECT_NE(ipCodeHtml(codes).find("2. ciffer: X – vand</span><br><b>Ikke angivet (X)</b></td>"), std::string::npos);

    ASSERT_TRUE(parseIpCode("IP20CH", codes));
    const std::string ch = ipCodeHtml(codes);
    const auto c = ch.find("Bogstav C</span><br><b>Beskyttet mod berøring med værktøj</b>");
    const auto h = ch.find("Bogstav H</span><br><b>Højspændingsmateriel</b>");
    // Both must be found before the order is compared: npos is the largest value, so a missing H
    // would pass the less-than test.
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(h, std::string::npos);
    EXPECT_LT(c, h);
    EXPECT_NE(ch.find("IP<span class=\"hl\">20</span>CH</p>"), std::string::npos);
}

TEST(IpCodes, HtmlOfSeveralCodesFollowsTheListAndEmptyGivesNothing)
{
    std::vector<IpCodeParts> codes;
    ASSERT_TRUE(parseIpCode("IP54 / IP55", codes));
    std::vector<IpCodeParts> first{codes[0]}, second{codes[1]};
    // Blocks are joined with no separator and do not depend on their neighbours.
    EXPECT_EQ(ipCodeHtml(codes), ipCodeHtml(first) + ipCodeHtml(second));
    EXPECT_NE(ipCodeHtml(second).find("<b>Vandstråler fra alle retninger</b><br><span class=\"crumb\">fx fra en "
                                      "haveslange</span>"),
              std::string::npos);
    EXPECT_EQ(ipCodeHtml({}), "");
    ASSERT_TRUE(parseIpCode("IP69", codes));
    EXPECT_NE(ipCodeHtml(codes).find("<b>Højtryks- og damprensning</b>"), std::string::npos);
}

TEST(IpCodes, DigitsWithoutExampleHaveNoCrumb)
{
    // These codes use only rows with an empty example: first digit 0 and second digits 2, 3, 4 and
    // 0.
    for (const char* code : {"IP02", "IP03", "IP04", "IP00"}) {
        SCOPED_TRACE(code);
        std::vector<IpCodeParts> codes;
        ASSERT_TRUE(parseIpCode(code, codes));
        EXPECT_EQ(ipCodeHtml(codes).find("crumb"), std::string::npos);
    }
}

TEST(IpCodes, UnknownLetterIsOutOfRange)
{
    // Built by hand because the parser refuses E; both digits are found, and the letter lookup
    // then throws.
    EXPECT_THROW(ipCodeHtml({{"IP44E", "4", "4", "E", ""}}), std::out_of_range);
}

TEST(IpCodes, Tables)
{
    // Sizes are asserted, not just expected, because fixed rows are indexed further down.
    ASSERT_EQ(ipFirstDigits.size(), 7u);
    ASSERT_EQ(ipSecondDigits.size(), 10u);
    for (std::size_t i = 0; i < ipSecondDigits.size(); ++i) {
        EXPECT_EQ(ipSecondDigits[i].digit, std::to_string(i));
        // The first table ends at 6, so indexes 7 to 9 are checked in the second table alone.
        if (i < ipFirstDigits.size()) {
            EXPECT_EQ(ipFirstDigits[i].digit, std::to_string(i));
        }
    }
    EXPECT_EQ(ipFirstDigits[6].protection, "Støvtæt");
    EXPECT_EQ(ipSecondDigits[2].protection, "Vanddråber, når den hælder op til 15°");
    EXPECT_EQ(ipSecondDigits[3].protection, "Regn – vandsprøjt op til 60° fra lodret");
    std::string letters;
    for (const auto& [letter, meaning] : ipLetters) letters += letter;
    // A std::map runs in key order, so this string is alphabetical whatever the order of the rows.
    EXPECT_EQ(letters, "ABCDHMSW");
    ASSERT_EQ(ipCommonCodes.size(), 5u);
    // Every common code text reads as it stands.
    for (const auto& [code, use] : ipCommonCodes) {
        SCOPED_TRACE(code);
        std::vector<IpCodeParts> codes;
        EXPECT_TRUE(parseIpCode(code, codes));
        // "IP20" must give one code and "IP54 / IP55" two; more than one slash in a text would
        // need another count here.
        EXPECT_EQ(codes.size(), code.find('/') == std::string::npos ? 1u : 2u);
    }
}
