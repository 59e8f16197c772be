#include "figures/line_figures.h"

#include "core/format.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/illustration_test_support.h"
#include "figures/svg_reading_test_support.h"

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

std::string label(const char* name, double value, const char* unit)
{
    return app::svgQuantityLabel(name, value, unit);
}

// The current arrow on the return wire, from x 290 to 200, clear of the line resistance.
const std::string currentArrow = figArrow(290, 165, 200, 165, "cur", 9, 4.5);

// The voltage-drop circuit: one loop of wire from the supply on the left to the load on the right.
void expectDropCircuit(const std::string& svg)
{
    EXPECT_EQ(wirePoints(svg), (std::vector<std::string>{"130,55 360,55 360,165 130,165 130,55"}));
    const auto line = boxAt(svg, 250, 55);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width, 46);  // lying on the top wire
    EXPECT_EQ(line->height, 16);
    const auto load = boxAt(svg, 360, 110);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->width, 16);  // standing in the right-hand wire
    EXPECT_EQ(load->height, 46);
    EXPECT_EQ(load->stroke, TEXT);
}

}  // namespace

TEST_F(FigureTest, DropFromCurrentAndLineResistance)
{
    const std::string html = drawVoltageDrop({{"dU", 6}, {"I", 10}, {"RL", 0.6}}, solvingFor("dU", {"dU", "I", "RL"}));
    const std::string svg = lastSvg();
    expectDropCircuit(svg);
    expectTextsExactly(svg, {
                                {"U", 106, 110, "end", "mut"},  // left of the supply's plates
                                {label("RL", 0.6, "Ω"), 250, 34, "middle", ""},
                                {label("dU", 6, "V"), 250, 76, "middle", "hl"},
                                {"Belastning", 375, 110, "start", ""},
                                {label("I", 10, "A"), 245, 152, "middle", ""},  // above the arrow
                            });
    EXPECT_EQ(boxAt(svg, 250, 55)->stroke, TEXT);
    EXPECT_TRUE(containsText(svg, currentArrow));
    EXPECT_EQ(captionOf(html),
              "Spændingsfaldet ΔU sker i ledningen – resten (U<sub>B</sub>) når frem til belastningen");
}

TEST_F(FigureTest, DropFromSupplyAndLoadVoltage)
{
    drawVoltageDrop({{"dU", 7}, {"U", 230}, {"UB", 223}}, solvingFor("UB", {"dU", "U", "UB"}));
    const std::string svg = lastSvg();
    expectDropCircuit(svg);
    // No current and no line resistance: the box is "Ledning", and no arrow is drawn.
    expectTextsExactly(svg, {
                                {label("U", 230, "V"), 106, 110, "end", ""},
                                {"Ledning", 250, 34, "middle", "mut"},
                                {label("dU", 7, "V"), 250, 76, "middle", "mut"},
                                {"Belastning", 375, 101, "start", ""},
                                {label("UB", 223, "V"), 375, 120, "start", "hl"},
                            });
    EXPECT_FALSE(containsText(svg, currentArrow));
}

TEST_F(FigureTest, DropIsWorkedOutAndItsPercentHighlighted)
{
    // No dU in the map: RL·I = 6 V is shown on the line, and the box found is highlighted.
    drawVoltageDrop({{"I", 10}, {"RL", 0.6}}, solvingFor("RL", {"dU", "I", "RL"}));
    std::string svg = lastSvg();
    expectDropCircuit(svg);
    expectTextsExactly(svg, {
                                {"U", 106, 110, "end", "mut"},
                                {label("RL", 0.6, "Ω"), 250, 34, "middle", "hl"},
                                {label("dU", 6, "V"), 250, 76, "middle", "mut"},
                                {"Belastning", 375, 110, "start", ""},
                                {label("I", 10, "A"), 245, 152, "middle", ""},
                            });
    EXPECT_EQ(boxAt(svg, 250, 55)->stroke, ACCENT);
    EXPECT_TRUE(containsText(svg, currentArrow));

    // The percentage found highlights the value text though dU is given; the box stays plain.
    drawVoltageDrop({{"dUp", 3.0435}, {"dU", 7}, {"U", 230}}, solvingFor("dUp", {"dUp", "dU", "U"}));
    svg = lastSvg();
    expectDropCircuit(svg);
    expectTextsExactly(svg, {
                                {label("U", 230, "V"), 106, 110, "end", ""},
                                {"Ledning", 250, 34, "middle", "mut"},
                                {label("dU", 7, "V") + "  (3,0435 %)", 250, 76, "middle", "hl"},
                                {"Belastning", 375, 110, "start", ""},  // no UB: the load keeps only its name
                            });
    EXPECT_EQ(boxAt(svg, 250, 55)->stroke, TEXT);
}

TEST_F(FigureTest, CableTextsHalveTheConductorLength)
{
    const std::vector<std::string> quantities{"RL", "rho", "l", "q"};
    const FigureValues vars{{"RL", 0.35}, {"rho", 0.0175}, {"l", 50}, {"q", 2.5}};
    const std::string html = drawWireResistance(vars, solvingFor("RL", quantities));
    const std::string svg = lastSvg();
    // Two conductors from the supply on the left to the load on the right.
    EXPECT_EQ(wirePoints(svg), (std::vector<std::string>{"120,130 360,130", "120,60 120,130", "120,60 360,60",
                                                         "360,130 360,118", "360,60 360,72"}));
    ASSERT_TRUE(boxAt(svg, 360, 95));
    expectTextsExactly(svg, {
                                {"U", 96, 95, "end", ""},
                                {"Belastning", 375, 95, "start", ""},
                                {"kabel: 25 m frem + 25 m tilbage", 240, 44, "middle", "mut"},
                                {"l = 50 m  ·  q = 2,5 mm²", 240, 95, "middle", ""},
                                {label("RL", 0.35, "Ω") + "   (ρ = 0,0175 Ω·mm²/m)", 240, 152, "middle", "hl"},
                            });
    EXPECT_EQ(captionOf(html), "Strømmen løber gennem begge ledere, derfor er lederlængden l = 2 × kabellængden");

    struct Case {
        const char* sought;
        const char *middleLook, *bottomLook;
    };
    for (const Case& c : {Case{"q", "hl", ""}, Case{"l", "hl", ""}, Case{"rho", "", "hl"}}) {
        SCOPED_TRACE(c.sought);
        drawWireResistance(vars, solvingFor(c.sought, quantities));
        expectText(lastSvg(), {"l = 50 m  ·  q = 2,5 mm²", 240, 95, "middle", c.middleLook});
        expectText(lastSvg(), {label("RL", 0.35, "Ω") + "   (ρ = 0,0175 Ω·mm²/m)", 240, 152, "middle", c.bottomLook});
    }
}

TEST_F(FigureTest, CableTextsShowMissingValuesAsSymbols)
{
    drawWireResistance({{"RL", 0.35}, {"rho", 0.0175}}, solvingFor("q", {"RL", "rho", "l", "q"}));
    const std::string svg = lastSvg();
    expectText(svg, {"l  ·  q", 240, 95, "middle", "hl"});
    expectText(svg, {"kabel: ? m frem + ? m tilbage", 240, 44, "middle", "mut"});
}
