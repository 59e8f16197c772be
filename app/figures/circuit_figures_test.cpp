#include "figures/circuit_figures.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

#include <cmath>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

const std::string currentArrow = figArrow(262, 65, 348, 65, "cur", 9, 4.5);

}  // namespace

TEST_F(FigureTest, SimpleCircuitCompletesAndHighlightsTheCurrent)
{
    const std::string html = drawSimpleCircuit({{"U", 12}, {"R", 4}}, solvingFor("I", {"U", "I", "R"}));
    PixFig e{400, 200, {}};
    figPolyline(e, {{130, 50}, {270, 50}, {270, 160}, {130, 160}, {130, 50}});
    figPlates(e, 130, 105, "U = 12 V", "", "left");
    figResistor(e, 270, 105, true, "R = 4 Ω", "P = 36 W", "", "mut");
    pixCurrentArrow(e, 160, 50, 240, 50, "I = 3 A", "hl");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Simpel strømkreds");
}

TEST_F(FigureTest, SimpleCircuitValueCompletion)
{
    struct Case {
        FigureValues given;
        const char *U, *I, *R, *P;  // labels after completion
    };
    const Case cases[] = {
        {{{"P", 100}, {"R", 4}}, "U = 20 V", "I = 5 A", "R = 4 Ω", "P = 100 W"},
        {{{"U", 10}, {"I", 2}}, "U = 10 V", "I = 2 A", "R = 5 Ω", "P = 20 W"},
        {{{"P", 60}, {"U", 12}}, "U = 12 V", "I = 5 A", "R = 2,4 Ω", "P = 60 W"},
        {{{"P", 50}, {"I", 5}}, "U = 10 V", "I = 5 A", "R = 2 Ω", "P = 50 W"},
        {{{"I", 0.5}, {"R", 8}}, "U = 4 V", "I = 0,5 A", "R = 8 Ω", "P = 2 W"},
        {{{"P", 100}}, "U", "I", "R", "P = 100 W"},
        {{{"P", -100}, {"R", 4}}, "U", "I", "R = 4 Ω", "P = −100 W"},  // no root of a negative number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        drawSimpleCircuit(c.given, solvingFor("P", {"U", "I", "R", "P"}));
        const std::string drawn = lastSvg();
        for (const char* label : {c.U, c.I, c.R, c.P})
            EXPECT_TRUE(containsText(drawn, ">" + std::string(label) + "</text>")) << label;
    }
}

TEST_F(FigureTest, BatteryOfCellsAddsUpSourceAndInnerResistance)
{
    const std::string id = "cells";
    const std::string html =
        drawBattery({{"n", 4}, {"E", 1.5}, {"RI", 0.1}, {"Ry", 2}}, solvingFor("I", {"I", "n", "E", "RI", "Ry"}), &id);
    PixFig e{480, 230, {}};
    pixBox(e, 40, 23, 200, 185, "");
    pixAddText(e, 48, 196, "Batteri med 4 celler", "start", "mut");  // below, clear of ΣR_I
    figPolyline(e, {{90, 65}, {370, 65}, {370, 180}, {90, 180}, {90, 65}});
    figPlates(e, 90, 122, "ΣE = 6 V", "", "right");
    figResistor(e, 165, 65, false, app::htmlToSvgText("ΣR<sub>I</sub>") + " = 0,4 Ω",
                app::svgQuantityLabel("UI", 1, "V"), "", "mut");
    pixNode(e, 240, 65);
    pixNode(e, 240, 180);
    // I = 6 / (0,4 + 2), then the terminal voltage and the inner drop from it.
    figResistor(e, 370, 122, true, app::svgQuantityLabel("Ry", 2, "Ω"), app::svgQuantityLabel("Uy", 5, "V"), "", "mut");
    pixCurrentArrow(e, 262, 65, 348, 65, "I = 2,5 A", "hl");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Batteriet = en ideel spændingskilde E i serie med den indre modstand R<sub>I</sub>");
}

TEST_F(FigureTest, PlainBatteryCompletesOnceAndMutesWhatItDerived)
{
    const std::string id = "batt";
    drawBattery({{"E", 12}, {"RI", 0.5}, {"Ry", 5.5}}, solvingFor("I", {"I", "E", "RI", "Ry"}), &id);
    const std::string drawn = lastSvg();
    PixFig e{480, 230, {}};
    pixBox(e, 40, 23, 200, 185, "");
    pixAddText(e, 48, 196, "Batteri", "start", "mut");
    figPlates(e, 90, 122, "E = 12 V", "", "right");
    figResistor(e, 165, 65, false, app::svgQuantityLabel("RI", 0.5, "Ω"), app::svgQuantityLabel("UI", 1, "V"), "",
                "mut");
    figResistor(e, 370, 122, true, app::svgQuantityLabel("Ry", 5.5, "Ω"), app::svgQuantityLabel("Uy", 11, "V"), "",
                "mut");
    pixCurrentArrow(e, 262, 65, 348, 65, "I = 2 A", "hl");
    for (const std::string& element : e.elements) EXPECT_TRUE(containsText(drawn, element)) << element;
}

TEST_F(FigureTest, ShortCircuitHasNoLoadButAlwaysItsCurrent)
{
    const std::string id = "ik";
    PixFig load{480, 230, {}};
    figResistor(load, 370, 122, true, "", "", "", "");
    for (const double ik : {24.0, std::nan("")}) {
        SCOPED_TRACE(ik);
        const std::string html =
            drawBattery({{"E", 12}, {"RI", 0.5}, {"Ik", ik}}, solvingFor("Ik", {"Ik", "E", "RI"}), &id);
        const std::string drawn = lastSvg();
        EXPECT_TRUE(containsText(drawn, figText(380, 122, "Kortslutning", "start", "mut")));
        EXPECT_TRUE(containsText(drawn, currentArrow));
        EXPECT_TRUE(containsText(drawn, figText(305, 52, app::svgQuantityLabel("Ik", ik, "A"), "middle", "hl")));
        EXPECT_FALSE(containsText(drawn, load.elements.front()));
        EXPECT_EQ(captionOf(html), "Kortslutning: kun den indre modstand begrænser strømmen");
    }
}

TEST_F(FigureTest, BatteryWithoutACurrentDrawsNoArrow)
{
    const std::string battE = "battE";
    for (const std::string* id : {static_cast<const std::string*>(nullptr), &battE}) {
        drawBattery({{"E", 12}, {"Uy", 11}, {"UI", 1}}, solvingFor("E", {"E", "Uy", "UI"}), id);
        const std::string drawn = lastSvg();
        EXPECT_FALSE(containsText(drawn, currentArrow));
        EXPECT_TRUE(containsText(drawn, ">" + app::svgQuantityLabel("Uy", 11, "V") + "</text>"));
        EXPECT_TRUE(containsText(drawn, ">" + app::svgQuantityLabel("UI", 1, "V") + "</text>"));
        EXPECT_TRUE(containsText(drawn, ">E = 12 V</text>"));
    }
}
