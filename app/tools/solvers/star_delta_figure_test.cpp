/*
 * Checks the star and delta drawing by searching its SVG text for exact coordinates, labels and
 * captions. draw gathers the outputs of starDeltaSvg in one Drawn, with no highlight and an
 * automatic load symbol unless a test says otherwise. Some tests compare two whole drawings, to
 * show that a highlight touches one label and that values change nothing but the texts. Moving a
 * shape or rewording a caption in the drawing code means changing the strings here.
 */
#include "tools/solvers/star_delta_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "core/registries.h"
#include "core/symbols.h"
#include "core/text_test_support.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "tools/solvers/figure_helpers.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

class StarDelta : public figtest::FigureTest {};

struct Drawn {
    std::string svg;
    double width = 0, height = 0;
    std::string caption;
};

Drawn draw(const std::string& conn, const std::map<std::string, double>& values,
           const fl::FigureHighlight& hl = fl::noK(), const std::string& load = "")
{
    Drawn d;
    d.svg = fl::starDeltaSvg(conn, values, hl, load, d.width, d.height, d.caption);
    return d;
}

std::string withoutTexts(const std::string& svg)
{
    // The lazy .*? ends at the nearest closing tag; a greedy one would also cut the shapes between
    // the first and the last text. The dot does not match a line break, so each text must stand on
    // one line.
    return std::regex_replace(svg, std::regex("<text[^>]*>.*?</text>"), "");
}

TEST_F(StarDelta, EmptyValuesLabelEveryQuantityWithAQuestionMark)
{
    const Drawn star = draw("Y", {});
    EXPECT_EQ(star.width, 470);
    EXPECT_EQ(star.height, 304);
    EXPECT_EQ(star.caption, "Stjerne (Y): U<sub>F</sub> = U<sub>N</sub> / √3 og I<sub>F</sub> = I<sub>N</sub>");
    for (const char* symbol : {"R", "U_N", "U_F", "I_N", "I_F"})
        EXPECT_TRUE(has(star.svg, app::svgSymbol(symbol) + " = ?")) << symbol;
    EXPECT_TRUE(has(star.svg, " = ? (L₂–L₃)"));
    EXPECT_TRUE(has(star.svg, "viewBox=\"0 0 470 304\" width=\"470\" height=\"304\""));
    EXPECT_TRUE(has(star.svg, "cx=\"230\" cy=\"215\" r=\"4\"/>"));
    EXPECT_FALSE(has(star.svg, app::svgSymbol("Z_F")));

    const std::string html = fl::starDeltaFigure("Y", {}, fl::noK(), "");
    // f:0 is the address expected for the first image, so no other figure may be registered
    // earlier in this test.
    EXPECT_TRUE(has(html, "<img src=\"f:0\" width=\"470\" height=\"304\">"));
    EXPECT_TRUE(has(html, "<p class=\"figcap\">" + star.caption + "</p>"));
}

TEST_F(StarDelta, AnyTextButYDrawsDelta)
{
    // The match is exact, so a small y is delta too, as is an empty text.
    for (const char* conn : {"D", "X", "y", ""}) {
        SCOPED_TRACE(conn);
        const Drawn d = draw(conn, {});
        EXPECT_EQ(d.height, 295);
        EXPECT_EQ(d.caption, "Trekant (Δ): U<sub>F</sub> = U<sub>N</sub> og I<sub>F</sub> = I<sub>N</sub> / √3");
        EXPECT_TRUE(has(d.svg, " = ? pr. fase"));
        for (const char* corner : {"cx=\"230\" cy=\"85\"", "cx=\"100\" cy=\"255\"", "cx=\"360\" cy=\"255\""})
            EXPECT_TRUE(has(d.svg, corner)) << corner;
    }
}

// With L₁ broken the lead of L₁ stops short of the delta, the gap is crossed out and named, and
// only what the fault's formula uses is labelled.
TEST_F(StarDelta, BrokenLineIsDrawnBroken)
{
    const Drawn intact = draw("D", {});
    const Drawn broken = draw(fl::kDeltaLineBroken, {{"U_N", 400}, {"R", 100}});
    // The whole L₁ wire is looked for in both drawings, so its absence from the broken one cannot
    // pass merely because the string is misspelt.
    EXPECT_TRUE(has(intact.svg, "points=\"60,10 60,255 100,255\""));
    EXPECT_FALSE(has(broken.svg, "points=\"60,10 60,255 100,255\""));
    EXPECT_TRUE(has(broken.svg, "points=\"60,10 60,110\""));
    EXPECT_TRUE(has(broken.svg, "points=\"60,150 60,255 100,255\""));
    EXPECT_TRUE(has(broken.svg, ">afbrudt</text>"));
    EXPECT_FALSE(has(intact.svg, "afbrudt"));
    // The cross: two strokes through the gap's middle at (60, 130).
    EXPECT_TRUE(has(broken.svg, "x1=\"51\" y1=\"121\" x2=\"69\" y2=\"139\""));
    EXPECT_TRUE(has(broken.svg, "x1=\"51\" y1=\"139\" x2=\"69\" y2=\"121\""));
    EXPECT_TRUE(has(broken.svg, app::svgSymbol("U_N") + " = 400 V (L₂–L₃)"));
    EXPECT_TRUE(has(broken.svg, "R = 100 Ω pr. fase"));
    for (const char* symbol : {"I_N", "I_F", "U_F"}) EXPECT_FALSE(has(broken.svg, app::svgSymbol(symbol))) << symbol;
    EXPECT_EQ(broken.caption,
              "Trekant (Δ) med L₁ afbrudt: modstanden mellem L₂ og L₃ har hele U<sub>N</sub>, de to "
              "andre deler U<sub>N</sub> i serie");
}

TEST_F(StarDelta, LoadSymbolChoosesItself)
{
    EXPECT_TRUE(has(draw("Y", {{"Z_F", 23}}).svg, app::svgSymbol("Z_F") + " = 23 Ω"));
    // Both are finite, so R wins; in the next line NaN counts as missing and Z_F takes over.
    EXPECT_TRUE(has(draw("Y", {{"R", 10}, {"Z_F", 23}}).svg, "R = 10 Ω"));
    EXPECT_TRUE(has(draw("Y", {{"R", nan}, {"Z_F", 23}}).svg, app::svgSymbol("Z_F") + " = 23 Ω"));
    // A symbol passed in is kept even though only R has a value, so its label shows a question
    // mark.
    EXPECT_TRUE(has(draw("D", {{"R", 10}}, fl::noK(), "Z_F").svg, app::svgSymbol("Z_F") + " = ? pr. fase"));
}

TEST_F(StarDelta, HighlightColoursOnlyItsLabel)
{
    const auto onlyUF = [](const std::string& s) { return std::string(s == "U_F" ? "hl" : ""); };
    const std::string plain = draw("Y", {}).svg;
    const std::string marked = draw("Y", {}, onlyUF).svg;
    const std::string label = fl::figLabel("U_F", nan, "V");
    // Turning the one highlighted label back to plain must give the plain drawing exactly, which
    // proves that nothing else changed.
    EXPECT_EQ(
        app::replaceAll(marked, fl::figText(246, 185, label, "start", "hl"), fl::figText(246, 185, label, "start", "")),
        plain);
    // Without this the test would also pass if the highlight were ignored, since replaceAll would
    // find nothing to replace.
    EXPECT_NE(marked, plain);
}

TEST_F(StarDelta, ValuesChangeOnlyTheLabels)
{
    // Extreme and negative values, and a missing I_F, must not move or resize a shape.
    const std::map<std::string, double> huge = {{"U_N", 4e9}, {"U_F", -230}, {"I_N", 1e-9}, {"R", 1e12}};
    for (const char* conn : {"Y", "D"}) {
        SCOPED_TRACE(conn);
        const Drawn a = draw(conn, {});
        const Drawn b = draw(conn, huge);
        EXPECT_NE(a.svg, b.svg);
        EXPECT_EQ(withoutTexts(a.svg), withoutTexts(b.svg));
    }
}

}  // namespace
