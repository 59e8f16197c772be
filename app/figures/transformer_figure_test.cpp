#include "figures/transformer_figure.h"

#include "core/symbols.h"
#include "figures/illustration_test_support.h"
#include "figures/svg_reading_test_support.h"

#include <algorithm>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

std::string label(const char* name, double value, const char* unit)
{
    return app::svgQuantityLabel(name, value, unit);
}

// Two windings of five turns side by side with the core between them, each end led out to a
// terminal: the same for every formula.
void expectSchematic(const std::string& svg)
{
    std::vector<std::string> windings;
    for (const std::string& path : svgElements(svg, "path")) {
        const std::string d = attrText(path, "d");
        EXPECT_EQ(count(d, " a10 10 0 0 "), 5) << d;  // five half turns of radius 10, 20 px each
        windings.push_back(d.substr(0, d.find(' ', d.find(' ') + 1)));
    }
    std::sort(windings.begin(), windings.end());
    EXPECT_EQ(windings, (std::vector<std::string>{"M200 60", "M270 60"}));

    std::vector<double> core;
    for (const std::string& line : svgElements(svg, "line")) {
        EXPECT_EQ(attrNumber(line, "x1"), attrNumber(line, "x2"));  // upright
        EXPECT_EQ(attrNumber(line, "y1"), 48);
        EXPECT_EQ(attrNumber(line, "y2"), 172);
        core.push_back(attrNumber(line, "x1"));
    }
    std::sort(core.begin(), core.end());
    EXPECT_EQ(core, (std::vector<double>{228, 242}));

    EXPECT_EQ(wirePoints(svg),
              (std::vector<std::string>{"200,160 120,160", "200,60 120,60", "270,160 350,160", "270,60 350,60"}));
    std::vector<std::pair<double, double>> terminals;
    for (const std::string& c : svgElements(svg, "circle"))
        terminals.emplace_back(attrNumber(c, "cx"), attrNumber(c, "cy"));
    std::sort(terminals.begin(), terminals.end());
    EXPECT_EQ(terminals, (std::vector<std::pair<double, double>>{{120, 60}, {120, 160}, {350, 60}, {350, 160}}));
}

}  // namespace

TEST_F(FigureTest, TransformerColumnsCloseUpOverMissingValues)
{
    const FigureValues vars{{"U1", 230}, {"U2", 12}, {"N1", 1150}, {"N2", 60}};
    const std::string html = drawTransformer(vars, solvingFor("N2", {"U1", "U2", "N1", "N2"}));
    const std::string svg = lastSvg();
    expectSchematic(svg);
    // No currents: the turns move up into the second row on both sides.
    expectTextsExactly(svg, {
                                {"Primær", 150, 34, "middle", "mut"},
                                {"Sekundær", 320, 34, "middle", "mut"},
                                {label("U1", 230, "V"), 110, 90, "end", ""},
                                {label("N1", 1150, ""), 110, 110, "end", ""},
                                {label("U2", 12, "V"), 360, 90, "start", ""},
                                {label("N2", 60, ""), 360, 110, "start", "hl"},
                            });
    EXPECT_EQ(captionOf(html), "Transformer – primærsiden til venstre, sekundærsiden til højre");
}

TEST_F(FigureTest, TransformerCurrentsAndRatio)
{
    drawTransformer({{"I1", 0.5}, {"I2", 10}, {"U1", 240}, {"U2", 12}, {"u", 20}},
                    solvingFor("I1", {"I1", "I2", "U1", "U2"}));
    const std::string svg = lastSvg();
    expectSchematic(svg);
    expectTextsExactly(svg, {
                                {"Primær", 150, 34, "middle", "mut"},
                                {"Sekundær", 320, 34, "middle", "mut"},
                                {label("U1", 240, "V"), 110, 90, "end", ""},
                                {label("I1", 0.5, "A"), 110, 110, "end", "hl"},
                                {label("U2", 12, "V"), 360, 90, "start", ""},
                                {label("I2", 10, "A"), 360, 110, "start", ""},
                                {"u = 20", 235, 200, "middle", "mut"},  // not a quantity of this formula
                            });
}
