/*
 * Checks the resistor colour code in both directions: from a value in ohms to ring names, and from
 * ring picks plus a tolerance row back to ohms. The tests compare pieces of the returned HTML, and
 * they read the drawings that the same calls register in openSheetImages(). A refused input must
 * give its message and leave that image list empty. The cases also fix how values are rounded to
 * two or three digits, which E12 value wins a tie and how ohms are written as text.
 */
#include "tools/solvers/colour_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "core/display_scope_test_support.h"
#include "core/registries.h"
#include "core/text_test_support.h"

namespace {

// Marks a value the rings can only approximate; looking for it tells a rounded table from an exact
// one.
const std::string cantShow = " kan ikke vises præcist – nærmeste er ";

// The fills of the bands of the last registered resistor, in drawing order.
std::vector<std::string> lastBandFills()
{
    // back() requires at least one registered figure, so a call that draws has to come before this
    // helper.
    const std::string& svg = fl::openSheetImages().figures().back();
    // The size 12 by 44 picks out the bands among the drawing's shapes. If the drawing changes
    // that size or the order of the attributes, nothing matches and the comparisons fail on an
    // empty list.
    const std::regex re("width=\"12\" height=\"44\" fill=\"([^\"]*)\"");
    std::vector<std::string> out;
    // The iterator refers to both svg and re, so both are named variables that outlive the loop;
    // the matches are copied out.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

class ColourCode : public ::testing::Test {
protected:
    DisplaySettingsScope display{true};
};

TEST_F(ColourCode, ValueToRingsBothRingCounts)
{
    // A null names column means that ring count is refused. A null note means the value is shown
    // exactly or not at all.
    struct Case {
        double r;
        const char* four;  // the names after "<b>4 ringe:</b> ", or nullptr when refused
        const char* fourNote;
        const char* five;
        const char* fiveNote;
    };
    // Four rings hold two digits and a multiplier, five hold three. So 4721 becomes 47·100 = 4700
    // or 472·10 = 4720. For 995 two digits round up into the next decade, 10·100, while 995·1 is
    // exact. The value 0,1 is 10·0,01 with four rings but would need 100·0,001 with five, and 1e11
    // is 100·10⁹, which two digits cannot reach.
    const Case cases[] = {
        {4700, "gul – violet – rød – guld", nullptr, "gul – violet – sort – brun – guld", nullptr},
        {4721, "gul – violet – rød – guld", "4,721 kΩ kan ikke vises præcist – nærmeste er 4,7 kΩ",
         "gul – violet – rød – brun – guld", "4,721 kΩ kan ikke vises præcist – nærmeste er 4,72 kΩ"},
        {995, "brun – sort – rød – guld", "995 Ω kan ikke vises præcist – nærmeste er 1 kΩ",
         "hvid – hvid – grøn – sort – guld", nullptr},
        {0.1, "brun – sort – sølv – guld", nullptr, nullptr, nullptr},
        {0.01, nullptr, nullptr, nullptr, nullptr},
        {1e11, nullptr, nullptr, "brun – sort – sort – hvid – guld", nullptr},
        {220, "rød – rød – brun – guld", nullptr, "rød – rød – sort – sort – guld", nullptr},
        {10, "brun – sort – sort – guld", nullptr, "brun – sort – sort – guld – guld", nullptr},
        {4.7, "gul – violet – guld – guld", nullptr, "gul – violet – sort – sølv – guld", nullptr},
        {1e9, "brun – sort – grå – guld", nullptr, "brun – sort – sort – violet – guld", nullptr},
    };
    const std::size_t lead = std::string("<b>4 ringe:</b> ").size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        const std::string html = fl::colourBands(c.r, 6);
        const auto fourAt = html.find("<b>4 ringe:</b> ");
        const auto fiveAt = html.find("<b>5 ringe:</b> ");
        if (c.four) {
            ASSERT_NE(fourAt, std::string::npos);
            // Only as many bytes as the expected names are compared, so whatever follows them in
            // the HTML is free.
            EXPECT_EQ(html.compare(fourAt + lead, std::string(c.four).size(), c.four), 0) << html.substr(fourAt, 120);
        } else {
            EXPECT_EQ(fourAt, std::string::npos);
            EXPECT_TRUE(has(html, "<p class=\"hint0\">Kan ikke vises med 4 ringe.</p>"));
        }
        if (c.five) {
            ASSERT_NE(fiveAt, std::string::npos);
            EXPECT_EQ(html.compare(fiveAt + lead, std::string(c.five).size(), c.five), 0) << html.substr(fiveAt, 120);
        } else {
            EXPECT_EQ(fiveAt, std::string::npos);
            EXPECT_TRUE(has(html, "<p class=\"hint0\">Kan ikke vises med 5 ringe.</p>"));
        }
        // Each note belongs to its own table.
        const auto split = html.find("</table>");
        // With both tables present, the cut at the first closing tag puts the four-ring note in
        // first and the five-ring note in rest. Without a table, as for 0.01, first is the whole
        // answer and rest is empty.
        const std::string first = html.substr(0, split), rest = split == std::string::npos ? "" : html.substr(split);
        EXPECT_EQ(has(first, cantShow), c.fourNote != nullptr);
        if (c.fourNote) {
            EXPECT_TRUE(has(first, c.fourNote));
        }
        if (c.fiveNote) {
            EXPECT_TRUE(has(rest, c.fiveNote));
        }
        // The search starts at the five-ring label because the four-ring note may rightly stand
        // before it, as for 995.
        if (c.five && !c.fiveNote) {
            EXPECT_FALSE(has(html.substr(fiveAt), cantShow));
        }
        // Expected for refused ring counts too: 0.01 has no table but still gets its E12 line.
        EXPECT_TRUE(has(html, "<p class=\"crumb\">Nærmeste standardværdi i E12-rækken: "));
    }
}

TEST_F(ColourCode, TheDrawingCarriesTheRingColours)
{
    // The returned HTML is ignored; the call is made for the drawings it registers.
    fl::colourBands(4700, 6);
    // The five-ring table is drawn last: gul, violet, sort, brun, then the gold tolerance.
    EXPECT_EQ(lastBandFills(), (std::vector<std::string>{"#fdd835", "#7b1fa2", "#111", "#7b3f00", "#c9a227"}));
    // One drawing for the four-ring table and one for the five-ring table.
    EXPECT_EQ(fl::openSheetImages().figures().size(), 2u);
    const fl::SheetImages images;
    fl::colourBands(4700, 8);  // "ingen": the tolerance band is left out
    EXPECT_EQ(lastBandFills(), (std::vector<std::string>{"#fdd835", "#7b1fa2", "#111", "#7b3f00"}));
}

TEST_F(ColourCode, NearestE12KeepsTheFirstOfTwoEquallyNear)
{
    struct Case {
        double r, e12;
    };
    // Ties do not simply go downward: 11 lies 1 from both 10 and 12 and gives 10, and 7500 gives
    // 6800 rather than 8200, but 91 lies 9 from both 82 and 100 and gives 100.
    const Case cases[] = {
        {11, 10},   {4721, 4700}, {50, 47},  {9.1, 10},   {7500, 6800},   {1, 1},         {0.95, 1},
        {680, 680}, {88, 82},     {91, 100}, {1.35, 1.2}, {3.3e6, 3.3e6}, {0.0105, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // The margin is relative, so it means the same for 0.01 as for 3.3e6.
        EXPECT_NEAR(fl::nearestE12(c.r), c.e12, c.e12 * 1e-12);
    }
    EXPECT_TRUE(has(fl::colourBands(4721, 6), "E12-rækken: 4,7 kΩ</p>"));
    EXPECT_TRUE(has(fl::colourBands(9.1, 6), "E12-rækken: 10 Ω</p>"));
    EXPECT_TRUE(has(fl::colourBands(50, 6), "E12-rækken: 47 Ω</p>"));
}

TEST_F(ColourCode, AValueThatIsNotPositiveIsRefused)
{
    // NaN compares false with everything, so a plain "r <= 0" would let it through, and positive
    // infinity is greater than zero; both need their own refusal.
    const double bad[] = {0, -4700, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double r : bad) {
        SCOPED_TRACE(r);
        EXPECT_EQ(fl::colourBands(r, 6), "<div class=\"msg bad\">Skriv en positiv værdi.</div>");
    }
    EXPECT_TRUE(fl::openSheetImages().figures().empty());
    // A tolerance row outside the table is never read.
    EXPECT_TRUE(has(fl::colourBands(4700, 9), "msg bad"));
    // Rows 0 and 8 are accepted in the ring tests, so -1 and 9 are the nearest refused rows on
    // either side.
    EXPECT_TRUE(has(fl::colourBands(4700, -1), "msg bad"));
}

TEST_F(ColourCode, OhmsTextPrefixes)
{
    struct Case {
        double r;
        const char* text;
    };
    // The prefix follows the size without the sign and changes at exactly 1000. Nothing above mega
    // is used, so 2e9 stays 2000 MΩ, and values below 1 keep plain ohms. The minus is the
    // typographic sign, not a hyphen.
    const Case cases[] = {
        {4700, "4,7 kΩ"},     {220, "220 Ω"}, {1500000, "1,5 MΩ"}, {2e9, "2000 MΩ"},
        {999.99, "999,99 Ω"}, {1000, "1 kΩ"}, {0.47, "0,47 Ω"},    {-4700, "−4,7 kΩ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(fl::ohmsText(c.r), c.text);
    }
}

TEST_F(ColourCode, RingsToValueWithTheToleranceRange)
{
    struct Case {
        int count;
        std::vector<int> rings;
        int tolerance;
        const char* big;
        const char* names;
        const char* range;
    };
    // The rings are the digits followed by the power of ten, and the tolerance row is passed apart
    // from them. So {4, 7, -1} is 47·0,1 = 4,7 Ω, and ± 2 % gives 4,7·0,98 = 4,606 and 4,7·1,02 =
    // 4,794.
    const Case cases[] = {
        {4, {1, 0, 2}, 6, "1 kΩ ± 5 %", "brun – sort – rød – guld", "950 Ω og 1,05 kΩ"},
        {5, {4, 7, 0, 1}, 0, "4,7 kΩ ± 1 %", "gul – violet – sort – brun – brun", "4,653 kΩ og 4,747 kΩ"},
        {4, {4, 7, -1}, 1, "4,7 Ω ± 2 %", "gul – violet – guld – rød", "4,606 Ω og 4,794 Ω"},
        {4, {2, 2, -2}, 7, "0,22 Ω ± 10 %", "rød – rød – sølv – sølv", "0,198 Ω og 0,242 Ω"},
        {4, {1, 0, 2}, 8, "1 kΩ ± 20 %", "brun – sort – rød – ingen", "800 Ω og 1,2 kΩ"},
        {5, {1, 0, 0, 9}, 5, "100000 MΩ ± 0,05 %", "brun – sort – sort – hvid – grå", "99950 MΩ og 100050 MΩ"},
        {4, {1, 0, 2, 6}, 6, "1 kΩ ± 5 %", nullptr, nullptr},  // extra entries are not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.big);
        const std::string html = fl::colourValue(c.count, c.rings, c.tolerance);
        EXPECT_TRUE(has(html, std::string("<div class=\"big\">") + c.big + "</div>")) << html;
        if (c.names) {
            EXPECT_TRUE(has(html, std::string("<div class=\"crumb\">") + c.names + "</div>"));
        }
        if (c.range) {
            EXPECT_TRUE(has(html, std::string("<div class=\"crumb\">Kan ligge mellem ") + c.range + "</div>"));
        }
    }
    // Tolerance row 8 is "ingen", so just the two digits and the multiplier are drawn.
    fl::colourValue(4, {1, 0, 2}, 8);
    EXPECT_EQ(lastBandFills(), (std::vector<std::string>{"#7b3f00", "#111", "#d32f2f"}));
}

TEST_F(ColourCode, RingsOutsideTheirTablesGiveAMessage)
{
    struct Case {
        int count;
        std::vector<int> rings;
        int tolerance;
    };
    // The rows cover digits outside 0 to 9, multipliers above 9 and below -2, tolerance rows past
    // both ends, too few picks for the ring count, and ring counts other than 4 and 5.
    const Case cases[] = {
        {4, {10, 0, 2}, 6}, {4, {-1, 0, 2}, 6}, {4, {1, 0, 10}, 6}, {4, {1, 0, -3}, 6},      {4, {1, 0, 2}, 9},
        {4, {1, 0, 2}, -1}, {4, {1, 0}, 6},     {3, {1, 0}, 6},     {6, {1, 0, 2, 3, 4}, 6}, {5, {1, 0, 2}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rings, " << c.rings.size() << " picks, t " << c.tolerance);
        const std::string html = fl::colourValue(c.count, c.rings, c.tolerance);
        // The whole answer is compared, so no part of a result may accompany the message.
        EXPECT_EQ(html, "<div class=\"msg bad\">Vælg en farve for hver ring.</div>");
    }
    EXPECT_TRUE(fl::openSheetImages().figures().empty());
}

}  // namespace
