/*
 * Pins the cable and fuse colour data and the HTML and SVG drawn from it, mostly by exact text.
 * The tables are checked first, because swatches and drawings take their colours from the same
 * keys. Then come the small swatch blocks, the striped strip, the cable cross-sections and finally
 * the whole figure, which is built from those pieces. Since the comparisons are textual, a change
 * in attribute order, number rounding or drawing order fails here even if the picture looks the
 * same. The last test switches the current palette, which is state shared with the drawing code.
 */
#include "reference/content/conductor_colours.h"

#include "core/palette.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/illustration_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace fl;
using figtest::FigureTest;

namespace {

// Colours as they appear in the drawings: TEXT is the stroke of conductors and cable sheaths, CHIP
// the fill inside the sheath. The expected strings are built from them, so they must equal what
// the figures write before any theme is applied.
const std::string TEXT = "#1b1f24", CHIP = "#eef1f5";

// Builds the HTML expected from powerColourSwatch: one span per colour, in order, with nothing
// between them. An empty list gives an empty string. The &nbsp; gives the span content, since an
// inline element without any has no width and its background would not show.
std::string cells(const std::vector<const char*>& colours)
{
    std::string out;
    for (const char* c : colours) out += std::string("<span style=\"background-color:") + c + "\">&nbsp;</span>";
    return out;
}

}  // namespace

// Compares the constant tables with a second, hand-written copy. Order is part of the check,
// because the loops compare index by index. An intended change of the data therefore has to be
// made in both places.
TEST(ConductorTables, FusesConductorsAndColours)
{
    // "sort" stands for both 13 and 35, so a colour does not identify a fuse; the rated current
    // does.
    const std::pair<int, const char*> fuses[] = {{2, "rosa"},  {4, "brun"},  {6, "grøn"},   {10, "rød"},
                                                 {13, "sort"}, {16, "grå"},  {20, "blå"},   {25, "gul"},
                                                 {35, "sort"}, {50, "hvid"}, {63, "kobber"}};
    // ASSERT rather than EXPECT: with different sizes the loop below would read past the end of
    // the shorter list.
    ASSERT_EQ(dFuseColours.size(), std::size(fuses));
    for (std::size_t i = 0; i < dFuseColours.size(); ++i) {
        EXPECT_EQ(dFuseColours[i].ratedCurrent, fuses[i].first);
        EXPECT_EQ(dFuseColours[i].colour, fuses[i].second);
    }
    ASSERT_EQ(fuseCharacteristics.size(), 3u);
    const char* letters[] = {"B", "C", "D"};
    // Each range begins where the one before it ends: 3 to 5, 5 to 10, 10 to 20. The values are
    // small whole numbers, which a double holds exactly, so EXPECT_EQ is enough.
    const double mins[] = {3, 5, 10}, maxs[] = {5, 10, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fuseCharacteristics[i].letter, letters[i]);
        EXPECT_EQ(fuseCharacteristics[i].tripMin, mins[i]);
        EXPECT_EQ(fuseCharacteristics[i].tripMax, maxs[i]);
        // k is the upper trip limit written as text.
        EXPECT_EQ(fuseCharacteristics[i].k, std::to_string(static_cast<int>(maxs[i])));
    }
    // Folds order, codes and swatch keys into one string, so that a single comparison covers all
    // six rows and a failure prints the whole table. Every row adds a trailing space, hence the
    // one at the end of the expected text.
    std::string codes;
    for (const auto& c : conductorCodes) codes += c.code + "=" + c.swatchKey + " ";
    EXPECT_EQ(codes, "L1=brun L2=sort L3=grå N=blå PE=gy PEN=pen ");
    // Row 3 is N. Its swatch key is "blå" while the text shown is "lyseblå"; the two must not be
    // swapped, since "lyseblå" is no key of colourHex.
    EXPECT_EQ(conductorCodes[3].colourText, "lyseblå");
    EXPECT_EQ(colourHex.size(), 9u);
    // at() is used because operator[] is not available on a const map; a missing key throws and
    // fails the test.
    EXPECT_EQ(colourHex.at("blå"), "#4fa3e0");
    EXPECT_EQ(colourHex.at("netblå"), "#2f6fd6");
    // Keys that are in use elsewhere but have no single colour value here. "gy" and "pen" are
    // drawn as green and yellow stripes, and the other three are fuse colours that the swatch
    // shows in grey. count() looks a key up without inserting it.
    for (const char* absent : {"gy", "pen", "rosa", "rød", "kobber"}) EXPECT_EQ(colourHex.count(absent), 0) << absent;
}

// The cases fit one block for each whole 8 of width, rounded down, with a minimum of one block for
// a plain colour and two for a striped one. 34 / 8 = 4.25 gives 4 blocks, and 70 / 8 = 8.75 gives
// 8.
TEST(ConductorSwatch, BlocksPerWidth)
{
    struct Case {
        const char* key;
        int width;
        // The colours expected from left to right; the length of the list is the expected number
        // of blocks.
        std::vector<const char*> colours;
    };
    // Green and yellow equal the "grøn" and "gul" entries of colourHex. Grey is the fallback for a
    // key without an entry.
    const char *brown = "#8b4513", *green = "#2e9d3a", *yellow = "#f2d21b", *grey = "#888";
    // Width 14 separates the rules: 14 / 8 = 1.75 gives one blue block, so the result is not
    // rounded up, but two blocks for "gy", since one block could not show both colours. Zero and
    // negative widths still give the minimum. Stripes start with green, so an odd count such as 3
    // also ends with green. "lyseblå" is a display text and not a key, and therefore comes out
    // grey.
    const Case cases[] = {
        {"brun", 34, {brown, brown, brown, brown}},
        {"brun", 7, {brown}},
        {"brun", 0, {brown}},
        {"brun", -40, {brown}},
        {"blå", 14, {"#4fa3e0"}},
        {"gy", 24, {green, yellow, green}},
        {"pen", 24, {green, yellow, green}},
        {"gy", 8, {green, yellow}},
        {"gy", 14, {green, yellow}},
        {"pen", -8, {green, yellow}},
        {"gy", 70, {green, yellow, green, yellow, green, yellow, green, yellow}},
        {"lyseblå", 24, {grey, grey, grey}},
        {"rosa", 8, {grey}},
        {"", 34, {grey, grey, grey, grey}},
    };
    for (const auto& c : cases) {
        // Adds the key and width to a failure message; without it, all cases would report the same
        // line.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.width));
        EXPECT_EQ(powerColourSwatch(c.key, c.width), cells(c.colours));
    }
}

// Fixes the strip as layers: a green base, yellow bands, then an outline without fill. SVG paints
// later elements over earlier ones, so the outline has to come last to stay visible across the
// bands.
TEST_F(FigureTest, StripedConductorGolden)
{
    // The arguments are x, y, width, height and corner radius. Bands are 8 wide and start at x +
    // 8, with 16 from one start to the next: 18 and 34. They begin 1 below the top and are 2 lower
    // than the strip, here y 21 and height 16. A third band at 50 would begin on the right edge,
    // 10 + 40, and is left out.
    EXPECT_EQ(stripedConductorSvg(10, 20, 40, 18, 9),
              "<rect x=\"10\" y=\"20\" width=\"40\" height=\"18\" rx=\"9\" fill=\"#2e9d3a\"/>"
              "<rect x=\"18\" y=\"21\" width=\"8\" height=\"16\" fill=\"#f2d21b\"/>"
              "<rect x=\"34\" y=\"21\" width=\"8\" height=\"16\" fill=\"#f2d21b\"/>"
              "<rect x=\"10\" y=\"20\" width=\"40\" height=\"18\" rx=\"9\" fill=\"none\" stroke=\"" +
                  TEXT + "\" stroke-width=\"1.2\"/>");
    // The right edge is 62 + 220 = 282. Band starts run from 70 to 262 in steps of 16, which is
    // (262 - 70) / 16 + 1 = 13 bands.
    const std::string pe = stripedConductorSvg(62, 177, 220, 18, 9);
    EXPECT_EQ(count(pe, "fill=\"#f2d21b\""), 13);
    for (int x = 70; x <= 262; x += 16)
        EXPECT_NE(pe.find("<rect x=\"" + std::to_string(x) + "\" y=\"178\" width=\"8\" height=\"16\""),
                  std::string::npos)
            << x;
    // 278 lies inside the strip, but the band would end at 286, past the edge at 282. Bands are
    // dropped whole and not cut short.
    EXPECT_EQ(pe.find("x=\"278\""), std::string::npos);
    // A fractional start: the band covers 8.5 to 16.5 and the strip ends at 17.5, so it fits. The
    // decimal must survive in the text, while y is written as a plain 1.
    EXPECT_EQ(count(stripedConductorSvg(0.5, 0, 17, 10, 2), "fill=\"#f2d21b\""), 1);
    EXPECT_NE(stripedConductorSvg(0.5, 0, 17, 10, 2).find("<rect x=\"8.5\" y=\"1\" width=\"8\" height=\"8\""),
              std::string::npos);
    // The band would cover 8 to 16 and end exactly on the right edge, and that is not drawn
    // either. Together with the case above this pins the limit.
    EXPECT_EQ(count(stripedConductorSvg(0, 0, 16, 10, 2), "fill=\"#f2d21b\""), 0);
    // Square corners still write their rx.
    EXPECT_EQ(count(stripedConductorSvg(0, 0, 16, 10, 0), "rx=\"0\""), 2);
}

// Compares the complete output for three conductors, element by element: sheath, conductors in the
// order given, the yellow band directly after its green circle, and the caption. The order matters
// because later elements cover earlier ones.
TEST_F(FigureTest, ThreeConductorCableGolden)
{
    std::vector<std::string> els;
    // Angles start at the top and advance by 360 / 3 = 120 degrees, clockwise on screen because y
    // grows downwards. Coordinates are written with at most one decimal, so 614.72 becomes 614.7.
    // The band of "gy" is 6 by 22 around the conductor's centre: x = 585.28 - 3 = 582.3 and y =
    // 198.5 - 11 = 187.5. The caption is placed at 190 + 38 + 16 = 244.
    cableCrossSection(els, 600, 190, {"brun", "blå", "gy"}, "3G: enfaset");
    // Ring 17 at −90°, 30° and 150°: (600, 173), (614.72, 198.5), (585.28, 198.5).
    const std::vector<std::string> expected = {
        "<circle cx=\"600\" cy=\"190\" r=\"38\" fill=\"" + CHIP + "\" stroke=\"" + TEXT + "\" stroke-width=\"1.5\"/>",
        "<circle cx=\"600\" cy=\"173\" r=\"13\" fill=\"#8b4513\" stroke=\"" + TEXT + "\" stroke-width=\"1.2\"/>",
        "<circle cx=\"614.7\" cy=\"198.5\" r=\"13\" fill=\"#4fa3e0\" stroke=\"" + TEXT + "\" stroke-width=\"1.2\"/>",
        "<circle cx=\"585.3\" cy=\"198.5\" r=\"13\" fill=\"#2e9d3a\" stroke=\"" + TEXT + "\" stroke-width=\"1.2\"/>",
        "<rect x=\"582.3\" y=\"187.5\" width=\"6\" height=\"22\" fill=\"#f2d21b\"/>",
        figText(600, 244, "3G: enfaset", "middle", "mut"),
    };
    EXPECT_EQ(els, expected);
}

// Covers the larger sheath with radius 46, where the conductors sit on a ring of 25 instead of 17,
// and then the two limits: no conductors and an unknown colour key.
TEST_F(FigureTest, FourAndFiveConductorCables)
{
    std::vector<std::string> four;
    cableCrossSection(four, 100, 100, {"brun", "sort", "grå", "blå"}, "");
    // Sheath, four conductors and caption; an empty caption still adds its element. ASSERT,
    // because the lines below index into the vector.
    ASSERT_EQ(four.size(), 6u);
    EXPECT_NE(four[0].find("r=\"46\""), std::string::npos);
    // Four conductors are 90 degrees apart, 25 from the centre: top, right, bottom, left.
    const char* centres[] = {"cx=\"100\" cy=\"75\"", "cx=\"125\" cy=\"100\"", "cx=\"100\" cy=\"125\"",
                             "cx=\"75\" cy=\"100\""};
    // Index 0 is the sheath, so conductor i is element i + 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(four[static_cast<std::size_t>(i + 1)].find(centres[i]), std::string::npos) << i;

    std::vector<std::string> five;
    cableCrossSection(five, 600, 62, {"brun", "sort", "grå", "blå", "gy"}, "5G");
    // The second conductor is at -90 + 72 = -18 degrees: 600 + 25 · cos 18° = 623.8 and 62 - 25 ·
    // sin 18° = 54.3.
    EXPECT_NE(five[2].find("cx=\"623.8\" cy=\"54.3\""), std::string::npos);
    // Elements 1 to 5 are the circles, so the band of the last conductor is element 6. Its centre
    // is (576.2, 54.3), and the band starts 3 to the left and 11 above, computed before rounding:
    // 576.22 - 3 = 573.2 and 54.27 - 11 = 43.3.
    EXPECT_NE(five[6].find("<rect x=\"573.2\" y=\"43.3\" width=\"6\" height=\"22\""), std::string::npos);

    std::vector<std::string> none;
    // Without conductors the sheath and the caption remain.
    cableCrossSection(none, 0, 0, {}, "tom");
    EXPECT_EQ(none.size(), 2u);
    std::vector<std::string> bad;
    // "pen" is accepted by powerColourSwatch but not here: it is no key of colourHex, and the
    // cross-section has stripes for "gy". An unknown key throws instead of falling back to grey.
    EXPECT_THROW(cableCrossSection(bad, 0, 0, {"pen"}, ""), std::out_of_range);
}

// Checks selected parts of the finished figure rather than its full text, so other rows can change
// without touching this test. The numbers tie the layout together: strips start at x 62 and are
// 150 wide, and the rows tested are 40 apart.
TEST_F(FigureTest, CableFigure)
{
    const std::string svg = cableFigureHtml();
    // rfind with start position 0 can match only at the beginning, which makes this a starts-with
    // test that does not search the rest of the string.
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 680 262\" width=\"680\" height=\"262\">", 0),
        0u);
    // The closing tag is 6 characters long. On a shorter string the unsigned subtraction would
    // wrap, and substr would throw.
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    // The N strip, the two PEN end caps, and no caps on PE.
    EXPECT_NE(svg.find("<rect x=\"62\" y=\"137\" width=\"150\" height=\"18\" rx=\"9\" fill=\"#4fa3e0\" stroke=\"" +
                       TEXT + "\" stroke-width=\"1.2\"/>"),
              std::string::npos);
    // Both PEN caps, and no more: the same cap on the PE strip would raise the count. The radius 7
    // sets them apart from the full N strip, which has radius 9.
    EXPECT_EQ(count(svg, "width=\"30\" height=\"18\" rx=\"7\" fill=\"#4fa3e0\""), 2);
    EXPECT_NE(svg.find("<rect x=\"62\" y=\"217\" width=\"30\""), std::string::npos);
    // The right cap ends flush with the strip: 182 + 30 = 62 + 150 = 212.
    EXPECT_NE(svg.find("<rect x=\"182\" y=\"217\" width=\"30\""), std::string::npos);
    // Searches for the strip's complete markup, so the figure must contain exactly what
    // stripedConductorSvg returns, with nothing placed between its layers.
    EXPECT_NE(svg.find(stripedConductorSvg(62, 177, 150, 18, 9)), std::string::npos);
    // Names end at x 50 and descriptions start at 224, both 12 away from the strip, which runs
    // from 62 to 212. The text of a row is placed 9 below the top of its strip, half of the height
    // 18: 177 + 9 = 186.
    EXPECT_NE(svg.find(figText(50, 26, "L1", "end", "vname s17")), std::string::npos);
    EXPECT_NE(svg.find(figText(224, 186, "Jord (beskyttelsesleder)", "start", "s16")), std::string::npos);
    EXPECT_NE(svg.find(figText(224, 226, "Nul og jord i én leder", "start", "s16")), std::string::npos);
    // Same caption rule as in the cross-section tests, here with the larger sheath: 62 + 46 + 16 =
    // 124.
    EXPECT_NE(svg.find(figText(600, 124, "5G: trefaset med nul", "middle", "mut")), std::string::npos);
    EXPECT_NE(svg.find(figText(600, 244, "3G: enfaset", "middle", "mut")), std::string::npos);
}

// Shows that the figure itself does not depend on the current palette and that the theme is
// applied afterwards, as a replacement in the finished text.
TEST_F(FigureTest, CableFigureInTheDarkChangesOnlyThemeColours)
{
    // Must be taken before the palette is switched, as it is the reference for the comparison
    // below.
    const std::string light = cableFigureHtml();
    // currentPalette() returns a reference, so this assignment changes the palette that later
    // calls see.
    app::currentPalette() = app::darkPalette();
    EXPECT_EQ(cableFigureHtml(), light);  // written in the ink
    const std::string dark = app::themedColours(light, app::darkPalette());
    const app::Palette l = app::lightPalette(), d = app::darkPalette();
    // Guards the final comparison: if nothing were replaced, equality there would prove little.
    EXPECT_NE(dark, light);
    std::string mapped = light;
    // Repeats the theming by hand for four colours only. If the result equals the themed text, no
    // other colour in the figure was changed. The quotes belong to the search text, so only whole
    // attribute values match. The replacements run one after another on the same string, so a dark
    // value equal to a later light value would be replaced twice. The first pair names its type
    // because the element type of the list is deduced from it.
    for (auto [from, to] : {std::pair{l.text, d.text}, {l.chip, d.chip}, {l.panel, d.panel}, {l.muted, d.muted}})
        mapped = app::replaceAll(mapped, "\"" + from + "\"", "\"" + to + "\"");
    // The conductor colours stay as they are.
    EXPECT_EQ(mapped, dark);
}
