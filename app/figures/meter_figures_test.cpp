#include "figures/meter_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

std::string label(const char* name, double value, const char* unit)
{
    return app::svgQuantityLabel(name, value, unit);
}

}  // namespace

TEST_F(FigureTest, SeriesResistorFoundIsTheOnlyHighlight)
{
    const FigureValues vars{{"U", 230}, {"UV", 10}, {"RV", 10000}, {"RF", 220000}};
    const std::string html = drawVoltmeterSeriesResistor(vars, solvingFor("RF", {"RF", "U", "UV", "RV"}));
    PixFig e{460, 210, {}};
    figPolyline(e, {{130, 55}, {310, 55}, {310, 165}, {130, 165}, {130, 55}});
    figPlates(e, 130, 110, "U = 230 V", "", "left");
    figResistor(e, 220, 55, false, label("RF", 220000, "Ω"), label("UF", 220, "V"), "hl", "mut");
    figMeter(e, 310, 110, "V", {{label("UV", 10, "V"), ""}, {label("RV", 10000, "Ω"), ""}}, "right");
    pixAddText(e, 220, 185, "I = " + app::formatQuantity(0.001, "A"), "middle", "mut");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Formodstanden sidder i serie med voltmeteret");
}

TEST_F(FigureTest, ShuntFoundLeavesItsCurrentMuted)
{
    const FigureValues vars{{"I", 10}, {"IA", 0.1}, {"UA", 0.05}, {"Rsh", 0.0050505}};
    const std::string html = drawAmmeterShunt(vars, solvingFor("Rsh", {"Rsh", "I", "IA", "UA"}));
    PixFig e{480, 225, {}};
    figPolyline(e, {{100, 70}, {180, 70}, {330, 70}, {410, 70}, {410, 200}, {100, 200}, {100, 70}});
    figPolyline(e, {{180, 70}, {180, 135}, {330, 135}, {330, 70}});
    pixNode(e, 180, 70);
    pixNode(e, 330, 70);
    figMeter(e, 255, 70, "A", {{label("IA", 0.1, "A"), ""}, {label("UA", 0.05, "V"), ""}}, "above");
    figResistor(e, 255, 135, false, label("Rsh", 0.0050505, "Ω"), label("Ish", 9.9, "A"), "hl", "mut");
    figPlates(e, 100, 135, "", "", "left");
    figResistor(e, 410, 135, true, "Belastning", "", "", "mut");
    pixCurrentArrow(e, 112, 70, 168, 70, "I = 10 A", "");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Shunten sidder parallelt med amperemeteret og tager resten af strømmen");

    drawAmmeterShunt(vars, solvingFor("I", {"Rsh", "I", "IA", "UA"}));
    EXPECT_TRUE(containsText(lastSvg(), figText(140, 57, "I = 10 A", "middle", "hl")));
}

TEST_F(FigureTest, MeterFiguresLabelMissingValuesWithTheirSymbols)
{
    drawVoltmeterSeriesResistor({{"UV", 10}, {"RV", 10000}, {"RF", 220000}}, solvingFor("U", {"RF", "U", "UV", "RV"}));
    std::string drawn = lastSvg();
    EXPECT_TRUE(containsText(drawn, figText(106, 110, "U", "end", "hl")));
    EXPECT_TRUE(containsText(drawn, figText(220, 76, app::svgSymbol("UF"), "middle", "mut")));
    EXPECT_TRUE(containsText(drawn, figText(220, 185, "I = " + app::formatQuantity(0.001, "A"), "middle", "mut")));

    drawVoltmeterSeriesResistor({{"U", 230}, {"UV", 10}, {"RF", 220000}}, solvingFor("RV", {"RF", "U", "UV", "RV"}));
    EXPECT_TRUE(containsText(lastSvg(), figText(220, 185, "I = ? A", "middle", "mut")));

    drawAmmeterShunt({{"IA", 0.1}, {"UA", 0.05}, {"Rsh", 0.005}}, solvingFor("I", {"Rsh", "I", "IA", "UA"}));
    drawn = lastSvg();
    EXPECT_TRUE(containsText(drawn, figText(140, 57, "I", "middle", "hl")));
    EXPECT_TRUE(containsText(drawn, figText(255, 156, app::svgSymbol("Ish"), "middle", "mut")));
}
