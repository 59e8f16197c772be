/*
 * Compares the network-cable tables, colour helpers and two SVG figures with written-out values
 * and markup. The table, label and swatch tests need no fixture, while those that draw a figure
 * run in FigureTest. The figure tests search the SVG for elements with their attributes in exact
 * order, so a moved coordinate or a reordered attribute fails even if the picture looks the same.
 * The last test recolours finished figures for the dark palette.
 */
#include "reference/content/network_cable.h"

#include "core/palette.h"
#include "core/text_test_support.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/illustration_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fl;
using figtest::FigureTest;

namespace {

// Spelled out here rather than taken from the code under test, so a changed shade fails. WHITE is
// the off-white of a conductor; the signs in the PoE figure use #ffffff instead.
const std::string TEXT = "#1b1f24", WHITE = "#f3f3f3", ORANGE = "#f08a24", GREEN = "#2e9d3a", BROWN = "#8b4513",
                  NETBLUE = "#2f6fd6";

std::string cells(const std::vector<std::string>& colours)
{
    std::string out;
    for (const auto& c : colours) out += "<span style=\"background-color:" + c + "\">&nbsp;</span>";
    return out;
}

}  // namespace

// The tables differ only in that the orange and green pairs trade places: pins 1 and 2 swap pairs
// with pins 3 and 6, while 4, 5, 7 and 8 are the same in both.
TEST(NetworkCable, PinTables)
{
    const std::vector<std::string> a = {"hvid-grøn",   "grøn",   "hvid-orange", "netblå",
                                        "hvid-netblå", "orange", "hvid-brun",   "brun"};
    const std::vector<std::string> b = {"hvid-orange", "orange", "hvid-grøn", "netblå",
                                        "hvid-netblå", "grøn",   "hvid-brun", "brun"};
    EXPECT_EQ(t568aPins, a);
    EXPECT_EQ(t568bPins, b);
}

TEST(NetworkCable, LabelsAndBaseColours)
{
    const std::pair<const char*, const char*> cases[] = {
        {"hvid-netblå", "hvid/blå"},
        {"netblå", "blå"},
        {"hvid-orange", "hvid/orange"},
        {"grøn", "grøn"},
        {"brun", "brun"},
        {"hvid-brun", "hvid/brun"},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(netColourLabel(name), label) << name;
    EXPECT_EQ(netBaseColour("hvid-netblå"), "netblå");
    EXPECT_EQ(netBaseColour("orange"), "orange");
    EXPECT_EQ(netBaseColour("hvid"), "hvid");
}

TEST(NetworkCable, Swatches)
{
    // 34 / 8 rounds down to 4 cells and 70 / 8 to 8. A striped conductor alternates from white, a
    // plain one repeats its colour.
    EXPECT_EQ(netColourSwatch("hvid-grøn", 34), cells({WHITE, GREEN, WHITE, GREEN}));
    EXPECT_EQ(netColourSwatch("brun", 70), cells(std::vector<std::string>(8, BROWN)));
    EXPECT_EQ(netColourSwatch("netblå", 34), cells({NETBLUE, NETBLUE, NETBLUE, NETBLUE}));
    // 23 and 16 both divide to 2 cells, while 8, 0 and -5 would give fewer. The lower limit of two
    // keeps both colours of a striped conductor in view however narrow the swatch.
    for (int w : {23, 16, 8, 0, -5}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(netColourSwatch("orange", w), cells({ORANGE, ORANGE}));
        EXPECT_EQ(netColourSwatch("hvid-orange", w), cells({WHITE, ORANGE}));
    }
    EXPECT_THROW(netColourSwatch("lilla", 34), std::out_of_range);
}

TEST_F(FigureTest, Rj45FrontViews)
{
    int width = 0, height = 0;
    const std::string svg = rj45Html(&width, &height);
    // Two bodies 168 wide around centres 93 and 279, with 9 outside each and 18 between: 9 + 168 +
    // 18 + 168 + 9 = 372. The height hangs on measured captions, so it is read back, not fixed.
    EXPECT_EQ(width, 372);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 372 " + std::to_string(height) +
                            "\" width=\"372\" height=\"" + std::to_string(height) + "\">",
                        0),
              0u);
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    // Plug bodies at centres 93 (T-568B) and 279 (T-568A).
    EXPECT_TRUE(has(svg, "<rect x=\"9\" y=\"30\" width=\"168\" height=\"150\" rx=\"7\" fill=\"#eef1f5\" stroke=\"" +
                             TEXT + "\" stroke-width=\"1.6\"/>"));
    EXPECT_TRUE(has(svg, "<rect x=\"195\" y=\"30\" width=\"168\" height=\"150\" rx=\"7\""));
    // The boot has no rx.
    EXPECT_TRUE(has(svg, "<rect x=\"47\" y=\"132\" width=\"92\" height=\"48\" fill=\"" + NETBLUE + "\" stroke=\"" +
                             TEXT + "\" stroke-width=\"1.2\"/>"));
    // Pin 1 of T-568B (x 23): white body and five orange stripes, 68 to 116.
    std::string pin1 = "<rect x=\"16\" y=\"62\" width=\"14\" height=\"68\" rx=\"3\" fill=\"" + WHITE + "\" stroke=\"" +
                       TEXT + "\" stroke-width=\"1\"/>";
    // Each stripe is inset by 1 on both sides of the 14 wide conductor. The text tag appended in
    // the check below must follow the fifth stripe directly, which rules out a sixth.
    for (int y = 68; y <= 116; y += 12)
        pin1 += "<rect x=\"17\" y=\"" + std::to_string(y) + "\" width=\"12\" height=\"6\" fill=\"" + ORANGE + "\"/>";
    EXPECT_TRUE(has(svg, pin1 + "<text"));
    // Pin 2 (x 43) is plain orange without stripes.
    EXPECT_TRUE(has(svg, "<rect x=\"36\" y=\"62\" width=\"14\" height=\"68\" rx=\"3\" fill=\"" + ORANGE + "\""));
    // A stripe on pin 2 would start at 36 + 1 = 37, just as those of pin 1 start at 16 + 1 = 17.
    EXPECT_FALSE(has(svg, "<rect x=\"37\" y=\"68\""));
    // Pin 1 of T-568A (x 209) is white-green.
    EXPECT_TRUE(has(svg, "<rect x=\"203\" y=\"68\" width=\"12\" height=\"6\" fill=\"" + GREEN + "\"/>"));
    EXPECT_TRUE(has(svg, "<rect x=\"17\" y=\"33\" width=\"12\" height=\"24\" rx=\"2\" fill=\"#d4a017\" stroke=\"" +
                             TEXT + "\" stroke-width=\"1\"/>"));
    EXPECT_TRUE(has(svg, figText(93, 262, "T-568B", "middle", "vname s17")));
    // The captions in short lines under their plug's name, one line pitch apart, in order.
    double last = 262;
    std::vector<double> steps;
    for (const char* line : {"kun til krydskabler", "A i én ende,", "B i den anden"}) {
        SCOPED_TRACE(line);
        // Find the caption's text, then step back to its opening tag to read x and y. The ASSERT
        // ends the test before npos could be used as a position.
        const std::size_t at = svg.find(std::string(">") + line + "</text>");
        ASSERT_NE(at, std::string::npos);
        const std::size_t tag = svg.rfind("<text", at);
        const double y = figtest::attrNumber(svg.substr(tag, at - tag), "y");
        EXPECT_TRUE(has(svg.substr(tag, at - tag), "x=\"279\""));
        EXPECT_GT(y, last + 13.5);
        steps.push_back(y - last);
        last = y;
    }
    // steps[0] runs from the name to the first caption and may differ. The other two are the same
    // pitch, but with y written to one decimal, three rounded values can part them by up to 0.05 +
    // 2 × 0.05 + 0.05 = 0.2.
    EXPECT_NEAR(steps[1], steps[2], 0.2);
    EXPECT_TRUE(has(svg, ">samme i begge ender</text>"));
    EXPECT_TRUE(has(svg, ">så er ben 1 til venstre</text>"));
}

TEST_F(FigureTest, Rj45ObliquePlug)
{
    // The points below follow X = 72 + 0.9x + 0.55y and Y = 482 − 0.45x + 0.3y − z. For (108,
    // 12.6, 0) that is 72 + 97.2 + 6.93 = 176.13 and 482 − 48.6 + 3.78 = 437.18, written as 176.1
    // and 437.2.
    const std::string svg = rj45Html();
    // Under the front views, 300 lower. The sloping latch face: (108, 12.6, 0) → (176.13, 437.18),
    // (108, 57.4, 0) → (200.77, 450.62), (36, 57.4, −24) → (135.97, 507.02), (36, 12.6, −24) → (111.33, 493.58).
    EXPECT_TRUE(has(svg, "<path d=\"M176.1,437.2L200.8,450.6L136,507L111.3,493.6Z\" fill=\"#d4d9e1\" stroke=\"" + TEXT +
                             "\" stroke-width=\"1.4\" stroke-linejoin=\"round\"/>"));
    // The top face: (0, 0, 52) → (72, 430), (118, 0, 52) → (178.2, 376.9), (118, 70, 52) → (216.7, 397.9),
    // (0, 70, 52) → (110.5, 451).
    EXPECT_TRUE(has(svg, "<path d=\"M72,430L178.2,376.9L216.7,397.9L110.5,451Z\" fill=\"#f6f7f9\""));
    // First ridge: (10, 70, 6) → (119.5, 492.5), (10, 70, 46) → (119.5, 452.5).
    EXPECT_TRUE(has(svg, "<line x1=\"119.5\" y1=\"492.5\" x2=\"119.5\" y2=\"452.5\" stroke=\"" + TEXT +
                             "\" stroke-width=\"1\" stroke-opacity=\".5\"/>"));
    // Four stripe faces on each of the four white conductors of the oblique view.
    EXPECT_EQ(count(svg, "stroke-width=\"0.3\""), 16);
    // Eight contact faces in gold and only the numbers 1 and 8 in size 16.
    EXPECT_EQ(count(svg, "fill=\"#d4a017\" stroke=\"" + TEXT + "\" stroke-width=\"0.8\""), 8);
    EXPECT_EQ(count(svg, "font-size=\"16\" fill=\"" + TEXT + "\">"), 5);  // 1, 8 and the three lines of the note
    EXPECT_TRUE(has(svg, "font-size=\"16\" fill=\"" + TEXT + "\">1</text>"));
    EXPECT_TRUE(has(svg, "font-size=\"16\" fill=\"" + TEXT + "\">8</text>"));
}

TEST_F(FigureTest, PoeFigure)
{
    const std::string svg = poeHtml();
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 680 226\" width=\"680\" height=\"226\">", 0),
        0u);
    const std::string accent = app::lightPalette().accent;
    // 4 + 4 + 8 powered pins.
    EXPECT_EQ(count(svg, "fill=\"" + accent + "\""), 16);
    EXPECT_EQ(count(svg, "font-size=\"17\" font-weight=\"bold\" fill=\"#ffffff\">"), 16);
    // Mode B (row y 120): pin 4 (x 495) powered, pin 1 (x 375) an unpowered chip box.
    EXPECT_TRUE(has(svg, "<rect x=\"480\" y=\"106\" width=\"30\" height=\"36\" rx=\"5\" fill=\"" + accent +
                             "\" stroke=\"" + TEXT + "\" stroke-width=\"1.2\"/>"));
    EXPECT_TRUE(has(svg, "<rect x=\"360\" y=\"106\" width=\"30\" height=\"36\" rx=\"5\" fill=\"#eef1f5\""));
    EXPECT_TRUE(has(svg,
                    "<text x=\"495\" y=\"126\" text-anchor=\"middle\" font-family=\"'Segoe UI',sans-serif\" "
                    "font-size=\"17\" font-weight=\"bold\" fill=\"#ffffff\">+</text>"));
    // Pins are 40 apart, so pin 8 sits at 375 + 7 × 40 = 655. Its sign is the real minus
    // character, not a hyphen.
    EXPECT_TRUE(has(svg,
                    "<text x=\"655\" y=\"126\" text-anchor=\"middle\" font-family=\"'Segoe UI',sans-serif\" "
                    "font-size=\"17\" font-weight=\"bold\" fill=\"#ffffff\">−</text>"));
    // The stub of pin 1 (white-orange): orange with a white left end.
    EXPECT_TRUE(has(svg, "<rect x=\"364\" y=\"71\" width=\"22\" height=\"5\" rx=\"1\" fill=\"" + ORANGE +
                             "\"/><rect x=\"364\" y=\"71\" width=\"7\" height=\"5\" fill=\"" + WHITE + "\"/>"));
    EXPECT_TRUE(has(svg, figText(340, 176, "4 par (802.3bt)", "end", "vname s16")));
    EXPECT_TRUE(has(svg, figText(340, 144, "strøm på de ledige par 4–5 og 7–8", "end", "mut")));
    // The note on the polarity is the sheet's, under the figure.
    EXPECT_FALSE(has(svg, "polaritet"));
}

TEST_F(FigureTest, NetworkFiguresInTheDark)
{
    // Both strings must be built before the palette changes: the plug figure is then built again
    // under the dark palette and has to match, so only themedColours may bring in dark colours.
    const std::string rjInk = rj45Html(), poeInk = poeHtml();
    app::currentPalette() = app::darkPalette();
    EXPECT_EQ(rj45Html(), rjInk);  // written in the ink
    const std::string rj = app::themedColours(rjInk, app::darkPalette());
    const std::string poe = app::themedColours(poeInk, app::darkPalette());
    for (const char* shade : {"#3a4048", "#2a2f36", "#4a515b"}) EXPECT_TRUE(has(rj, shade)) << shade;
    for (const char* shade : {"#e9ecf1", "#d4d9e1", "#f6f7f9"}) EXPECT_FALSE(has(rj, shade)) << shade;
    EXPECT_EQ(count(poe, "fill=\"" + app::darkPalette().panel + "\">"), 16);
    EXPECT_FALSE(has(poe, "#ffffff"));
    EXPECT_FALSE(has(rj, TEXT));
}
