#include "figures/seg_bar.h"

#include "figures/fig_style.h"
#include "figures/figure_test_support.h"

#include <limits>

using namespace fl;
using namespace figtest;

TEST_F(FigureTest, SegmentBarDrawsNothingWithoutTwoPartsAndATotal)
{
    EXPECT_EQ(figSegBar({}, "V", ""), "");
    EXPECT_EQ(figSegBar({{"U1", 5}}, "V", ""), "");
    EXPECT_EQ(figSegBar({{"U1", 0}, {"U2", 0}}, "V", ""), "");
    EXPECT_EQ(figSegBar({{"U1", 5}, {"U2", std::numeric_limits<double>::infinity()}}, "V", ""), "");
    EXPECT_EQ(figSegBar({{"U1", 5}, {"U2", std::numeric_limits<double>::quiet_NaN()}}, "V", ""), "");
    EXPECT_TRUE(fl::openSheetImages().figures().empty());
}

TEST_F(FigureTest, SegmentBarSplitsTheWidthByTheParts)
{
    const std::string html = figSegBar({{"a", 1}, {"b", -1}, {"c", 2}}, "V", "Fordeling");
    EXPECT_EQ(html,
              "<p class=\"fig\"><img src=\"f:0\" width=\"480\" height=\"92\"></p><p class=\"figcap\">Fordeling</p>");
    const std::string expectedBody =
        "<rect fill=\"#0b7a75\" x=\"20\" y=\"14\" width=\"108\" height=\"30\" rx=\"3\"/>" +
        figText(75, 58, "a = 1 V", "middle", "mut") +
        "<rect fill=\"#d9480f\" x=\"130\" y=\"14\" width=\"108\" height=\"30\" rx=\"3\"/>" +
        figText(185, 75, "b = −1 V", "middle", "mut") +  // the signed value, on the lower line
        "<rect fill=\"#7048e8\" x=\"240\" y=\"14\" width=\"218\" height=\"30\" rx=\"3\"/>" +
        figText(350, 58, "c = 2 V", "middle", "mut");
    EXPECT_EQ(lastSvg(),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 480 92\" width=\"480\" height=\"92\">" +
                  expectedBody + "</svg>");
}

TEST_F(FigureTest, SegmentBarColoursRepeatAfterFourAndNamesAreSymbols)
{
    figSegBar({{"U_R", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}, "", "");
    const std::string svg = lastSvg();
    EXPECT_EQ(svg.find("<rect fill=\"#0b7a75\" x=\"20\""), svg.find("<rect"));
    EXPECT_TRUE(containsText(svg, "<rect fill=\"#0b7a75\" x=\"372\" y=\"14\" width=\"86\""));
    EXPECT_TRUE(containsText(svg, "<rect fill=\"#2b8a3e\" x=\"284\""));
    EXPECT_TRUE(containsText(svg, ">U<tspan dy=\"4\" font-size=\"11\">R</tspan><tspan dy=\"-4\"></tspan> = 1</text>"));
}

TEST_F(FigureTest, SegmentBarWritesSmallPartsWithAnSiPrefix)
{
    figSegBar({{"I_R1", 251.41e-6}, {"I_R2", 0.0125}}, "A", "");
    const std::string svg = lastSvg();
    EXPECT_TRUE(containsText(svg, " = 251,41 µA</text>")) << svg;
    EXPECT_TRUE(containsText(svg, " = 0,0125 A</text>")) << svg;
    EXPECT_FALSE(containsText(svg, "·10")) << svg;
}

TEST_F(FigureTest, SegmentBarEscapesNamesTypedByTheUser)
{
    figSegBar({{"Kaffe & <te>", 3}, {"Ovn", 1}}, "kr", "");
    const std::string svg = lastSvg();
    EXPECT_TRUE(containsText(svg, ">Kaffe &amp; &lt;te&gt; = 3 kr</text>"));
    EXPECT_FALSE(containsText(svg, "<te>"));
}
