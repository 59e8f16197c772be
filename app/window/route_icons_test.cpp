#include "window/route_icons.h"

#include "core/palette.h"
#include "core/text_test_support.h"
#include "core/xml_wellformed_test_support.h"
#include "formulas/nav.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class RouteIconsTest : public ::testing::Test {
protected:
    void TearDown() override { app::currentPalette() = kept_; }
    app::Palette kept_ = app::currentPalette();
};

TEST_F(RouteIconsTest, AliasesShareTheirIconAndUnknownRoutesGetTheFinderGlass)
{
    app::currentPalette() = app::lightPalette();
    EXPECT_EQ(app::pageIconSvg("udregnere", 34), app::pageIconSvg("formel", 34));
    EXPECT_EQ(app::pageIconSvg("insttest", 44), app::pageIconSvg("install", 44));
    for (const char* route : {"hjem", "laast", "ohm", ""}) {
        SCOPED_TRACE(route);
        EXPECT_EQ(app::pageIconSvg(route, 34), app::pageIconSvg("finder", 34));
    }
    EXPECT_NE(app::pageIconSvg("kreds", 34), app::pageIconSvg("finder", 34));
}

// Every route's icon is a whole SVG document of the size asked, holding the route's own shapes
// stroked in the ink's accent, which the dark theme maps to its own.
TEST_F(RouteIconsTest, TheDocumentCarriesSizeShapesAndTheInksAccent)
{
    app::currentPalette() = app::darkPalette();
    ASSERT_NE(app::darkPalette().accent, app::lightPalette().accent);
    std::vector<std::pair<std::string, std::string>> icons{{"formel", fl::formulaIcon()}};
    for (const fl::RouteRow& row : fl::routeRows())
        if (!row.icon.empty()) icons.emplace_back(row.id, row.icon);
    for (const auto& [route, shapes] : icons) {
        SCOPED_TRACE(route);
        const std::string svg = app::pageIconSvg(route, 44);
        EXPECT_EQ(testxml::xmlFault(svg), "");
        EXPECT_TRUE(has(svg, "width=\"44\" height=\"44\""));
        EXPECT_TRUE(has(svg, ">" + shapes + "</g></svg>"));
        EXPECT_TRUE(has(svg, "stroke=\"" + app::lightPalette().accent + "\""));  // the ink
        const std::string dark = app::themedColours(svg, app::darkPalette());
        EXPECT_TRUE(has(dark, "stroke=\"" + app::darkPalette().accent + "\""));
        EXPECT_FALSE(has(dark, app::lightPalette().accent));
    }
}

// A route's tile line is its row's, inline HTML that closes what it opens; a route without one,
// or no route at all, has none.
TEST_F(RouteIconsTest, DescriptionsAreLookedUpByRoute)
{
    for (const fl::RouteRow& row : fl::routeRows()) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(app::routeDescription(row.id), row.description);
        EXPECT_EQ(testxml::htmlFragmentFault(row.description), "");
    }
    EXPECT_EQ(app::routeDescription("ohm"), "");
    EXPECT_EQ(app::routeDescription(""), "");
}

}  // namespace
