/*
 * Checks the SVG text of resistorSvg and the row lookup of colourByMultiplier. The helper bands
 * pulls the band rectangles back out of the text with a regular expression, so the tests can
 * compare positions and fills without a renderer, while a separate check confirms that the whole
 * string is well-formed XML.
 */
#include "tools/solvers/resistor_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "core/xml_wellformed_test_support.h"
#include "figures/fig_style.h"

namespace {

struct Band {
    std::string x, fill;
};

// The bands: every rect after the body, in document order.
std::vector<Band> bands(const std::string& svg)
{
    // The fixed width of 12 and the faint stroke keep the body out of the matches. A change to
    // those attributes in resistorSvg must be made here too, or no bands are found.
    const std::regex re(
        "<rect x=\"([0-9]+)\" y=\"18\" width=\"12\" height=\"44\" fill=\"([^\"]*)\" "
        "stroke=\"rgba\\(0,0,0,0.25\\)\"/>");
    std::vector<Band> out;
    // A default-constructed iterator marks the end. The iterator refers to svg, so that string has
    // to live through the loop.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1].str(), (*it)[2].str()});
    return out;
}

TEST(ResistorSvg, BandsStandAtTheirPlacesAndTheLastApart)
{
    struct Case {
        std::vector<std::string> colours;
        std::vector<std::string> xs;
    };
    const Case cases[] = {
        {{"#7b3f00", "#111", "#d32f2f", "#c9a227"}, {"62", "84", "106", "170"}},
        {{"#7b3f00", "#111", "#d32f2f", "#111", "#c9a227"}, {"62", "84", "106", "128", "170"}},
        {{"#7b3f00", "#111", "#d32f2f", "none"}, {"62", "84", "106"}},  // "ingen" keeps its place, draws nothing
        {{"#7b3f00", "", "#d32f2f", "#c9a227"}, {"62", "106", "170"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours.size());
        const std::string svg = fl::resistorSvg(c.colours);
        EXPECT_EQ(testxml::WellFormed(svg).check(), "");
        const auto found = bands(svg);
        // Equal sizes are required before the loop indexes both lists. With "none" last, three
        // bands are expected and 170 is absent.
        ASSERT_EQ(found.size(), c.xs.size());
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].x, c.xs[i]);
        EXPECT_NE(svg.find("<rect x=\"40\" y=\"18\" width=\"160\" height=\"44\" rx=\"16\" fill=\"#e8d3a8\""),
                  std::string::npos);
    }
    const auto four = bands(fl::resistorSvg({"#7b3f00", "#111", "#d32f2f", "#c9a227"}));
    EXPECT_EQ(four[3].fill, "#c9a227");
}

TEST(ResistorSvg, LeadsFollowTheWireStyleAndTheSizeIsFixed)
{
    const std::string svg = fl::resistorSvg({"#111"});
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 80\" width=\"240\" "
                        "height=\"80\">",
                        0),
              0u);
    const std::string wire = fl::figStrokeAttrs("wire");
    EXPECT_NE(svg.find("<line" + wire + " x1=\"0\" y1=\"40\" x2=\"40\" y2=\"40\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<line" + wire + " x1=\"200\" y1=\"40\" x2=\"240\" y2=\"40\"/>"), std::string::npos);
    ASSERT_EQ(bands(svg).size(), 1u);
    EXPECT_EQ(bands(svg)[0].x, "170");  // a single entry is the last one
}

TEST(ColourByMultiplier, FindsRowsByExactExponent)
{
    struct Case {
        double exponent;
        const char* name;  // nullptr: no row
    };
    const Case cases[] = {
        {2, "rød"},    {0, "sort"},   {9, "hvid"},
        {-1, "guld"},  {-2, "sølv"},  {3.5, nullptr},
        {10, nullptr}, {-3, nullptr}, {std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    // Exponents are compared exactly, so 3.5 is not rounded to a neighbouring row, and a NaN
    // matches no row because it is unequal even to itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exponent);
        const fl::ColourCode* row = fl::colourByMultiplier(c.exponent);
        if (!c.name) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.name);
        EXPECT_EQ(row->value, c.exponent);
    }
}

}  // namespace
