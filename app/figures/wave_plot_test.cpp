/*
 * Draws plots and compares the SVG text with expected strings, so the order of elements, their
 * attributes and the rounding of numbers are all pinned. Each check calls figWavePlot first and
 * then lastSvg, which gives the drawing just made. Expected positions follow from x = 46 +
 * 384·deg/360 and y = 128 − height.
 */
#include "figures/wave_plot.h"

#include "figures/diagram_layout.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"

#include <algorithm>
#include <cmath>

using namespace fl;
using namespace figtest;

TEST_F(FigureTest, WavePlotAxesMarksLevelsAndCurve)
{
    WavePlot plot;
    // 75/√2 ≈ 53.03 puts the second level at y 74.97: the line prints it as 75, while its label,
    // 10 higher, prints as 64.97.
    plot.levels = {{75, "U<tspan>max</tspan>", ""}, {75 / std::sqrt(2.0), "U<tspan>eff</tspan>", "mut"}};
    plot.phi = 0;
    const std::string html = figWavePlot({{75, 0, "w1", "u"}}, plot);
    EXPECT_EQ(html, "<p class=\"fig\"><img src=\"f:0\" width=\"460\" height=\"240\"></p>");
    const std::string svg = lastSvg();
    // The expected start runs up to the curve's second sample: 3° gives x 49.2 and y = 128 −
    // 75·sin 3° ≈ 124.07, printed as 124.1.
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 460 240\" width=\"460\" height=\"240\">"
        "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1\" x1=\"46\" y1=\"128\" x2=\"440\" y2=\"128\"/>"
        "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1\" x1=\"46\" y1=\"28\" x2=\"46\" y2=\"228\"/>" +
        figText(142, 232, "90°", "middle", "mut") + figText(238, 232, "180°", "middle", "mut") +
        figText(334, 232, "270°", "middle", "mut") + figText(430, 232, "360°", "middle", "mut") +
        "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\" "
        "x1=\"46\" y1=\"53\" x2=\"430\" y2=\"53\"/>" +
        figText(430, 43, "U<tspan>max</tspan>", "end", "") +
        "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\" "
        "x1=\"46\" y1=\"75\" x2=\"430\" y2=\"75\"/>" +
        figText(430, 64.97, "U<tspan>eff</tspan>", "end", "mut") +
        "<path fill=\"none\" stroke=\"#0b7a75\" stroke-width=\"2.5\" d=\"M46 128 L49.2 124.1 ";
    EXPECT_EQ(svg.substr(0, head.size()), head);
    // 121 samples: the peak at 90°, back to zero at 180°, the end at 360°.
    const auto d0 = svg.find(" d=\"M46 128");
    // The search for the closing quote starts 4 characters on, past the opening quote of the
    // attribute.
    const std::string d = svg.substr(d0, svg.find('"', d0 + 4) - d0);
    EXPECT_EQ(std::count(d.begin(), d.end(), 'L'), 120);
    EXPECT_TRUE(containsText(d, " L142 53 "));
    EXPECT_TRUE(containsText(d, " L238 128 "));
    EXPECT_TRUE(containsText(d, " L334 203 "));
    EXPECT_EQ(d.substr(d.size() - 9), " L430 128");
    // The 6 is the length of "</svg>", so the label must be the last element drawn. It stands at
    // 142 + 10 and 53 − 10.
    EXPECT_EQ(svg.substr(svg.size() - (figText(152, 43, "u", "start", "t1").size() + 6)),
              figText(152, 43, "u", "start", "t1") + "</svg>");  // no phase mark for one curve
}

TEST_F(FigureTest, WavePlotPhaseMark)
{
    struct Case {
        double phi;
        bool marked;
        double xB;
        const char* text;
    };
    // 3 and −3 sit on the threshold, which is strict, so neither is marked. −45 moves the second
    // peak left of the first, to 94, but the text shows the size without the sign.
    const Case cases[] = {
        {30, true, 174, "φ = 30°"}, {-45, true, 94, "φ = 45°"},      {3, false, 0, ""},
        {-3, false, 0, ""},         {3.5, true, 145.73, "φ = 3,5°"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phi);
        WavePlot plot;
        plot.phi = c.phi;
        plot.caption = "Spænding og strøm";
        const std::string html = figWavePlot({{80, 0, "w1", "u"}, {52, c.phi, "w2", "i"}}, plot);
        EXPECT_TRUE(containsText(html, "<p class=\"figcap\">Spænding og strøm</p>"));
        const std::string svg = lastSvg();
        // The guide lines start at the peaks, 128 − 80 = 48 and 128 − 52 = 76. The closing tag at
        // the end requires the mark to be drawn last.
        const std::string mark =
            "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.3\" x1=\"142\" y1=\"48\" x2=\"142\" y2=\"26\"/>"
            "<line fill=\"none\" stroke=\"#5d6672\" stroke-width=\"1.3\" x1=\"" +
            fmtCoord(c.xB) + "\" y1=\"76\" x2=\"" + fmtCoord(c.xB) +
            "\" y2=\"26\"/>"
            "<line fill=\"none\" stroke=\"#2457d6\" stroke-width=\"1.6\" x1=\"142\" y1=\"26\" x2=\"" +
            fmtCoord(c.xB) + "\" y2=\"26\"/>" + figText((142 + c.xB) / 2, 14, c.text, "middle", "angt") + "</svg>";
        EXPECT_EQ(containsText(svg, mark), c.marked);
        EXPECT_EQ(containsText(svg, "φ"), c.marked);
        // The second curve's label: right of and above its first peak, in the second accent.
        EXPECT_TRUE(containsText(svg, figText(waveX(46, 430, c.phi + 90) + 10, 66, "i", "start", "t2")));
    }
}

TEST_F(FigureTest, WavePlotNeedsTwoCurvesForAPhaseMark)
{
    WavePlot plot;
    // 40 is well over the threshold, so only the missing second curve can keep the mark away.
    plot.phi = 40;
    figWavePlot({{75, 0, "w1", ""}}, plot);
    EXPECT_FALSE(containsText(lastSvg(), "φ"));
    EXPECT_FALSE(containsText(lastSvg(), "font-weight=\"bold\" fill=\"#0b7a75\""));  // no label for an empty one
}
