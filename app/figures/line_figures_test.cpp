#include "figures/line_figures.h"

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

std::string label(const char* name, double value, const char* unit) { return app::svgQuantityLabel(name, value, unit); }

const std::string arrow = figArrow(290, 165, 200, 165, "cur", 9, 4.5);

// The line resistance box with its texts, as drawn at (250, 55).
std::vector<std::string> lineBox(const std::string& name, const std::string& value, const std::string& nameCls,
                                 const std::string& valueCls) {
    PixFig f{480, 205, {}};
    figResistor(f, 250, 55, false, name, value, nameCls, valueCls);
    return f.elements;
}

void expectAll(const std::string& svg, const std::vector<std::string>& elements) {
    for (const std::string& element : elements) EXPECT_TRUE(containsText(svg, element)) << element;
}

}  // namespace

TEST_F(FigureTest, DropFromCurrentAndLineResistance) {
    const std::string html =
        drawVoltageDrop({{"dU", 6}, {"I", 10}, {"RL", 0.6}}, solvingFor("dU", {"dU", "I", "RL"}));
    PixFig e{480, 205, {}};
    figPolyline(e, {{130, 55}, {360, 55}, {360, 165}, {130, 165}, {130, 55}});
    figPlates(e, 130, 110, "U", "mut", "left");
    figResistor(e, 250, 55, false, label("RL", 0.6, "Ω"), label("dU", 6, "V"), "", "hl");
    figResistor(e, 360, 110, true, "Belastning", "", "", "mut");
    pixCurrentArrow(e, 290, 165, 200, 165, "I = 10 A", "");  // on the return wire, clear of R_L
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html),
              "Spændingsfaldet ΔU sker i ledningen – resten (U<sub>B</sub>) når frem til belastningen");
}

TEST_F(FigureTest, DropFromSupplyAndLoadVoltage) {
    drawVoltageDrop({{"dU", 7}, {"U", 230}, {"UB", 223}}, solvingFor("UB", {"dU", "U", "UB"}));
    const std::string drawn = lastSvg();
    expectAll(drawn, lineBox("Ledning", label("dU", 7, "V"), "mut", "mut"));
    EXPECT_TRUE(containsText(drawn, figText(106, 110, "U = 230 V", "end", "")));
    PixFig load{480, 205, {}};
    figResistor(load, 360, 110, true, "Belastning", label("UB", 223, "V"), "", "hl");
    expectAll(drawn, load.elements);
    EXPECT_FALSE(containsText(drawn, arrow));
}

TEST_F(FigureTest, DropIsWorkedOutAndItsPercentHighlighted) {
    // No dU in the map: RL·I is shown on the line.
    drawVoltageDrop({{"I", 10}, {"RL", 0.6}}, solvingFor("RL", {"dU", "I", "RL"}));
    std::string drawn = lastSvg();
    expectAll(drawn, lineBox(label("RL", 0.6, "Ω"), label("dU", 6, "V"), "hl", "mut"));
    EXPECT_TRUE(containsText(drawn, "<rect" + figStrokeAttrs("comp hlc")));
    EXPECT_TRUE(containsText(drawn, arrow));

    // The percentage found highlights the value text though dU is given; the box stays plain.
    drawVoltageDrop({{"dUp", 3.0435}, {"dU", 7}, {"U", 230}}, solvingFor("dUp", {"dUp", "dU", "U"}));
    drawn = lastSvg();
    expectAll(drawn, lineBox("Ledning", label("dU", 7, "V") + "  (" + app::formatQuantity(3.0435, "%") + ")", "mut",
                             "hl"));
    EXPECT_FALSE(containsText(drawn, "<rect" + figStrokeAttrs("comp hlc")));
    PixFig load{480, 205, {}};
    figResistor(load, 360, 110, true, "Belastning", "", "", "mut");
    expectAll(drawn, load.elements);  // no UB: the load keeps only its name
}

TEST_F(FigureTest, CableTextsHalveTheConductorLength) {
    const std::vector<std::string> quantities{"RL", "rho", "l", "q"};
    const FigureValues vars{{"RL", 0.35}, {"rho", 0.0175}, {"l", 50}, {"q", 2.5}};
    const std::string html = drawWireResistance(vars, solvingFor("RL", quantities));
    PixFig e{460, 190, {}};
    figPolyline(e, {{120, 60}, {360, 60}});
    figPolyline(e, {{120, 130}, {360, 130}});
    figPolyline(e, {{120, 60}, {120, 130}});
    figPlates(e, 120, 95, "U", "", "left");
    figResistor(e, 360, 95, true, "Belastning", "", "", "mut");
    figPolyline(e, {{360, 60}, {360, 72}});
    figPolyline(e, {{360, 130}, {360, 118}});
    pixAddText(e, 240, 44, "kabel: 25 m frem + 25 m tilbage", "middle", "mut");
    pixAddText(e, 240, 95, "l = 50 m  ·  q = 2,5 mm²", "middle", "");
    pixAddText(e, 240, 152, label("RL", 0.35, "Ω") + "   (ρ = 0,0175 Ω·mm²/m)", "middle", "hl");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Strømmen løber gennem begge ledere, derfor er lederlængden l = 2 × kabellængden");

    struct Case {
        const char* sought;
        const char *middleCls, *bottomCls;
    };
    for (const Case& c : {Case{"q", "hl", ""}, Case{"l", "hl", ""}, Case{"rho", "", "hl"}}) {
        SCOPED_TRACE(c.sought);
        drawWireResistance(vars, solvingFor(c.sought, quantities));
        EXPECT_TRUE(containsText(lastSvg(), figText(240, 95, "l = 50 m  ·  q = 2,5 mm²", "middle", c.middleCls)));
        EXPECT_TRUE(containsText(lastSvg(), figText(240, 152, label("RL", 0.35, "Ω") + "   (ρ = 0,0175 Ω·mm²/m)",
                                                    "middle", c.bottomCls)));
    }
}

TEST_F(FigureTest, CableTextsShowMissingValuesAsSymbols) {
    drawWireResistance({{"RL", 0.35}, {"rho", 0.0175}}, solvingFor("q", {"RL", "rho", "l", "q"}));
    const std::string drawn = lastSvg();
    EXPECT_TRUE(containsText(drawn, figText(240, 95, "l  ·  q", "middle", "hl")));
    EXPECT_TRUE(containsText(drawn, figText(240, 44, "kabel: ? m frem + ? m tilbage", "middle", "mut")));
}
