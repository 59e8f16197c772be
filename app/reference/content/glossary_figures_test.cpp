/*
 * Checks the glossary figures through both of their results: the HTML that is returned and the SVG
 * that is added to the open sheet's figure list. Most tests make a figure first and then read the
 * newest list entry, so the order of calls matters. The expectations look for text fragments such
 * as captions, symbols and coordinates, and compare a whole drawing only for the blank symbol.
 */
#include "reference/content/glossary_figures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/config.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/text_test_support.h"
#include "figures/svg_reading_test_support.h"

namespace {

// Sets the global palette and decimal comma before each test, so the drawings do not depend on
// settings left by an earlier one. lastSvg reads the newest registered figure, so a figure must
// have been made before it is called, and it must be read before the next one is made.
class GlossaryFigure : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::currentPalette() = app::lightPalette();
        app::appConfig().decimalComma = true;
    }
    static std::string lastSvg() { return fl::openSheetImages().figures().back(); }
};

// Fills the entry by position, so a new or moved field in GlossEntry must be followed here. Only
// the key varies; the other values are fillers.
fl::GlossEntry withKey(const std::string& key)
{
    return {"Grundbegreber", "s", "t", "", "", "x", "", key, {"ohm"}};
}

TEST_F(GlossaryFigure, NoKeyNoBlock)
{
    // An empty key returns before anything is drawn, so both the text and the figure list stay
    // empty. The second check needs a list that was empty when the test began.
    EXPECT_EQ(fl::glossaryFigureBlock(withKey("")), "");
    EXPECT_TRUE(fl::openSheetImages().figures().empty());
}

TEST_F(GlossaryFigure, SineShowsPeakAndEffectiveLevels)
{
    const std::string html = fl::glossaryFigureBlock(withKey("sine"));
    EXPECT_TRUE(app::startsWith(html, "<div class=\"glfig\">"));
    const std::string svg = lastSvg();
    // The expected label is built with the same conversion as in the figure code, so the test does
    // not depend on how subscripts are written in SVG.
    EXPECT_TRUE(has(svg, "U" + app::htmlToSvgText("<sub>max</sub>")));
    EXPECT_TRUE(has(svg, "U" + app::htmlToSvgText("<sub>eff</sub>")));
    EXPECT_FALSE(has(html, "figcap"));  // no caption
}

TEST_F(GlossaryFigure, PhasorHasTheCaptionAboutTheInductiveLoad)
{
    const std::string html = fl::glossaryFigure("phasor");
    EXPECT_TRUE(has(html, "Induktiv: strømmen i kommer φ efter spændingen u"));
    EXPECT_TRUE(has(lastSvg(), "φ"));
}

TEST_F(GlossaryFigure, TrianglesAreDrawnToScale)
{
    const std::string power = fl::glossaryFigure("ptri");
    EXPECT_TRUE(has(power, "<p class=\"figcap\">Effekttrekant</p>")) << power;
    const std::string impedance = fl::glossaryFigure("ztri");
    EXPECT_TRUE(has(impedance, "<p class=\"figcap\">Modstandstrekant</p>")) << impedance;
    // Both results are joined so that one check covers the two triangles: neither may carry a note
    // with this word.
    EXPECT_FALSE(has(power + impedance, "målestok"));
}

TEST_F(GlossaryFigure, SeriesAndParallelOfThreeResistors)
{
    EXPECT_TRUE(has(fl::glossaryFigure("series"), "Serie: samme strøm gennem alle"));
    // Reads the series drawing; after the next glossaryFigure call, lastSvg would return the
    // parallel one instead.
    EXPECT_TRUE(has(lastSvg(), app::svgSymbol("R3")));
    EXPECT_TRUE(has(fl::glossaryFigure("par"), "Parallel: samme spænding over alle"));
    EXPECT_TRUE(has(lastSvg(), app::svgSymbol("R1")));
}

TEST_F(GlossaryFigure, ConnectionsAndTransformerShowNamesWithoutValues)
{
    for (const char* key : {"star", "delta", "trafo"}) {
        SCOPED_TRACE(key);
        const std::string html = fl::glossaryFigureBlock(withKey(key));
        EXPECT_TRUE(app::startsWith(html, "<div class=\"glfig\">"));
        const std::string svg = lastSvg();
        EXPECT_FALSE(has(svg, "= ?"));
        // Wider than the check before it: this also rejects a label with a real value, such as "U
        // = 400", and not just the unknown mark.
        EXPECT_FALSE(has(svg, " = "));
    }
    EXPECT_TRUE(has(fl::glossaryFigure("star"), "Stjerne (Y)"));
    EXPECT_TRUE(has(lastSvg(), app::svgSymbol("U_N") + " (L₂–L₃)"));
    EXPECT_TRUE(has(fl::glossaryFigure("delta"), "Trekant (Δ)"));
    EXPECT_TRUE(has(lastSvg(), "R pr. fase"));
}

// The drawing names what the entry's formula names, U₁, U₂, N₁ and N₂, and says in words what
// it shows.
TEST_F(GlossaryFigure, TransformerUsesTheEntrysSymbolsAndACaptionInWords)
{
    const std::string html = fl::glossaryFigure("trafo");
    const std::string svg = lastSvg();
    std::vector<std::string> labels;
    for (const figtest::SvgText& text : figtest::svgTexts(svg)) labels.push_back(text.content);
    for (const char* id : {"U1", "I1", "N1", "U2", "I2", "N2"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(std::find(labels.begin(), labels.end(), app::svgSymbol(id)), labels.end());
    }
    // The separator keeps a forbidden text from arising by chance where two labels meet. Adding
    // the HTML puts the caption under the same check.
    const std::string all = app::joinStrings(labels, "|") + html;
    for (const char* other : {"_P", "_S", "N/V", "?"}) EXPECT_FALSE(has(all, other)) << other;
    // Searches for the drawn form of each symbol, since a subscripted name need not contain the
    // plain text "_P" or "_S" that the loop above looks for.
    for (const char* id : {"U_P", "N_P", "U_S", "N_S", "NV"}) EXPECT_FALSE(has(svg, app::svgSymbol(id))) << id;
    EXPECT_TRUE(has(html,
                    "<p class=\"figcap\">Transformer – primærviklingen med N<sub>1</sub> vindinger til venstre, "
                    "sekundærviklingen med N<sub>2</sub> vindinger til højre, om en fælles jernkerne</p>"))
        << html;
}

TEST_F(GlossaryFigure, ComponentSymbolsAreSmallBlocks)
{
    struct Case {
        const char* key;
        const char* inside;
    };
    // Each fragment is typical of the symbol's body and not of its wires: for "C" the top of the
    // right plate at x = 86, for "dc" the top of the short plate at y = 21, and for "L" one of the
    // four arcs.
    const Case cases[] = {{"R", "<rect"},     {"L", "a7.5 7.5 0 0 1 15 0"}, {"C", "x1=\"86\" y1=\"14\""},
                          {"A", ">A</text>"}, {"V", ">V</text>"},           {"src", ">~</text>"},
                          {"dc", "y1=\"21\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string html = fl::glossaryFigureBlock(withKey(c.key));
        EXPECT_TRUE(app::startsWith(html, "<div class=\"glfig small\"><p class=\"fig\">"));
        EXPECT_TRUE(has(html, "width=\"160\" height=\"60\""));
        const std::string svg = lastSvg();
        EXPECT_TRUE(app::startsWith(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 160 60\""));
        EXPECT_TRUE(has(svg, c.inside));
        EXPECT_TRUE(has(svg, "y1=\"30\""));  // the wires
    }
}

TEST_F(GlossaryFigure, KeysAreCaseSensitive)
{
    // Compared in full, so a single stray element in the blank drawing fails the test.
    const std::string empty =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 160 60\" width=\"160\" height=\"60\"></svg>";
    // "Sine", "r" and "STAR" differ from valid keys only in case, while "x" matches none in any
    // case. Each must miss both lookups and still give a small block with a registered blank
    // figure.
    for (const char* key : {"Sine", "r", "STAR", "x"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(fl::glossaryFigure(key), "");
        EXPECT_EQ(fl::componentSymbolSvg(key), empty);
        EXPECT_TRUE(app::startsWith(fl::glossaryFigureBlock(withKey(key)), "<div class=\"glfig small\">"));
        EXPECT_EQ(lastSvg(), empty);
    }
}

// Asking for "ptri" twice must add two entries, so equal drawings are not merged: 2 + 1 = 3. The
// returned HTML is ignored because only the registration counts here, and the total assumes a list
// that starts empty.
TEST_F(GlossaryFigure, EveryBlockRegistersItsOwnFigure)
{
    fl::glossaryFigureBlock(withKey("ptri"));
    fl::glossaryFigureBlock(withKey("ptri"));
    fl::glossaryFigureBlock(withKey("R"));
    EXPECT_EQ(fl::openSheetImages().figures().size(), 3u);
}

}  // namespace
