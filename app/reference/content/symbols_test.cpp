/*
 * Checks the two symbol tables and the drawing of a symbol from its body. The plain tests look at
 * the raw table data: order, unique ids, non-empty fields and bodies put together from shared
 * pieces. The FigureTest ones pass bodies through planSymbolBody and planSymbolSvg and compare the
 * styled markup, the recoloured markup and the image tag. Symbols are looked up by id, so only the
 * order test depends on where an entry stands.
 */
#include "reference/content/symbols.h"

#include "core/palette.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "figures/figure_test_support.h"
#include "figures/illustration_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace fl;
using figtest::FigureTest;

namespace {

const std::string INK = "#1b1f24";
// A copy of the wall piece, which is private to the file with the tables. If the wall is redrawn
// there, this has to change with it.
const std::string wallLine = "<path d=\"M10 50h100\" stroke-width=\"3\"/>";

std::string ids(const std::vector<SymbolInfo>& table)
{
    std::string out;
    for (const auto& s : table) out += (out.empty() ? "" : " ") + s.id;
    return out;
}

// Returns a reference into the table, so nothing is copied. An unknown id throws with the id as
// its message instead of giving back an empty symbol.
const SymbolInfo& find(const std::vector<SymbolInfo>& table, const std::string& id)
{
    for (const auto& s : table)
        if (s.id == id) return s;
    throw std::out_of_range(id);
}

}  // namespace

TEST(Symbols, TablesInOrder)
{
    EXPECT_EQ(ids(symbolLibrary),
              "res vres coil coilFe cap pcap diode led lamp fuse no nc push co batt acsrc earth pe meters motor gen "
              "trafo relay node");
    EXPECT_EQ(ids(planSymbols),
              "stik stikj stik2 afb korr kron tryk daemp lampe vlampe lysror tavle daase kabel data term");
    // The set is new for each table, so ids must be unique within a table but may occur in both.
    for (const auto* table : {&symbolLibrary, &planSymbols}) {
        std::set<std::string> seen;
        for (const auto& s : *table) {
            EXPECT_TRUE(seen.insert(s.id).second) << s.id;
            EXPECT_FALSE(s.name.empty()) << s.id;
            EXPECT_FALSE(s.description.empty()) << s.id;
            EXPECT_FALSE(s.body.empty()) << s.id;
        }
    }
}

TEST(Symbols, BodiesFromSharedPieces)
{
    EXPECT_EQ(svgPath(""), "<path d=\"\"/>");
    EXPECT_EQ(svgPath("M4 30h112"), "<path d=\"M4 30h112\"/>");
    EXPECT_EQ(find(symbolLibrary, "res").body,
              "<path d=\"M4 30h31M85 30h31\"/><rect x=\"35\" y=\"21\" width=\"50\" height=\"18\"/>");
    EXPECT_EQ(find(symbolLibrary, "vres").body,
              find(symbolLibrary, "res").body + "<path d=\"M40 50L80 10M80 10l-9 2M80 10l-2 9\"/>");
    EXPECT_EQ(find(symbolLibrary, "push").body,
              find(symbolLibrary, "no").body +
                  "<path d=\"M60 21V9\" stroke-dasharray=\"3 3\"/><path d=\"M52 9h16M52 9v5M68 9v5\"/>");
    // A position of 0 lets rfind match only at the start, so this asks whether the LED begins with
    // the whole diode.
    EXPECT_EQ(find(symbolLibrary, "led").body.rfind(find(symbolLibrary, "diode").body, 0), 0u);
    EXPECT_EQ(find(planSymbols, "kabel").body,
              "<path d=\"M10 22h100\"/><path d=\"M10 40h100\" stroke-dasharray=\"8 6\"/>"
              "<path d=\"M52 14l8 16M58 14l8 16M64 14l8 16\"/>");
    // Checked both ways: the four named symbols must not start with the wall, and the others must.
    for (const auto& s : planSymbols) {
        const bool noWall = s.id == "lampe" || s.id == "lysror" || s.id == "daase" || s.id == "kabel";
        EXPECT_EQ(s.body.rfind(wallLine, 0) == 0, !noWall) << s.id;
    }
}

// Fixes the whole document for one symbol. The styling attributes come before the text's own x and
// y, and the height is 150 / 2 = 75.
TEST_F(FigureTest, SymbolBodyGolden)
{
    EXPECT_EQ(planSymbolBody(find(symbolLibrary, "gen").body, 150),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 60\" width=\"150\" height=\"75\">"
              "<g fill=\"none\" stroke=\"" +
                  INK +
                  "\" stroke-width=\"2.2\" stroke-linecap=\"round\" "
                  "stroke-linejoin=\"round\"><path d=\"M4 30h34M82 30h34\"/><circle cx=\"60\" cy=\"30\" r=\"22\"/>"
                  "<text fill=\"" +
                  INK +
                  "\" stroke=\"none\" font-family=\"'Segoe UI',system-ui,sans-serif\" "
                  "font-weight=\"600\" font-size=\"15\" text-anchor=\"middle\" dy=\"5\" x=\"60\" y=\"31\">G</text>"
                  "</g></svg>");
}

TEST_F(FigureTest, OwnFontSizeIsKeptAndNotDoubled)
{
    const std::string motor = planSymbolBody(find(symbolLibrary, "motor").body, 220);
    EXPECT_NE(
        motor.find("font-weight=\"600\" font-size=\"15\" text-anchor=\"middle\" dy=\"5\" x=\"60\" y=\"24\">M</text>"),
        std::string::npos);
    // The 3~ keeps its size of 12 and gets no default of 15. Two font-size attributes on one tag
    // would make the XML malformed.
    EXPECT_NE(
        motor.find("font-weight=\"600\" text-anchor=\"middle\" dy=\"5\" x=\"60\" y=\"41\" font-size=\"12\">3~</text>"),
        std::string::npos);
    const std::string term = planSymbolBody(find(planSymbols, "term").body, 150);
    EXPECT_EQ(count(term, "font-size="), 1);
    EXPECT_NE(term.find("y=\"31\" font-size=\"13\">θ</text>"), std::string::npos);
    const std::string meters = planSymbolBody(find(symbolLibrary, "meters").body, 150);
    EXPECT_EQ(count(meters, "font-size=\"15\""), 3);
}

TEST_F(FigureTest, FilledDotsTakeTheTextColour)
{
    const std::string node = planSymbolBody(find(symbolLibrary, "node").body, 150);
    EXPECT_NE(node.find("<circle fill=\"" + INK + "\" cx=\"91\" cy=\"30\" r=\"4.5\"/>"), std::string::npos);
    EXPECT_EQ(node.find("fillc"), std::string::npos);
    // The body is still written in the ink with the dark palette current; themedColours then swaps
    // the colour, so no trace of INK may remain in the dot or the lines.
    app::currentPalette() = app::darkPalette();
    const std::string dark = app::darkPalette().text;
    const std::string tryk =
        app::themedColours(planSymbolBody(find(planSymbols, "tryk").body, 150), app::darkPalette());
    EXPECT_NE(tryk.find("<circle fill=\"" + dark + "\" cx=\"60\" cy=\"34\" r=\"2.2\"/>"), std::string::npos);
    EXPECT_NE(tryk.find("<g fill=\"none\" stroke=\"" + dark + "\""), std::string::npos);
    EXPECT_EQ(tryk.find(INK), std::string::npos);
}

TEST_F(FigureTest, SymbolPictureSizes)
{
    // The rows must stay in this order, because each planSymbolSvg call registers one picture and
    // the numbers f:0, f:1 and f:2 count those calls. Width 151 shows the integer division: 151 /
    // 2 gives 75 in both the tag and the SVG.
    const struct {
        int width;
        const char* html;
        const char* size;
    } cases[] = {
        {150, "<p class=\"fig\"><img src=\"f:0\" width=\"150\" height=\"75\"></p>", "width=\"150\" height=\"75\""},
        {220, "<p class=\"fig\"><img src=\"f:1\" width=\"220\" height=\"110\"></p>", "width=\"220\" height=\"110\""},
        {151, "<p class=\"fig\"><img src=\"f:2\" width=\"151\" height=\"75\"></p>", "width=\"151\" height=\"75\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(planSymbolSvg(find(symbolLibrary, "lamp").body, c.width), c.html);
        EXPECT_NE(figtest::lastSvg().find(c.size), std::string::npos);
        // planSymbolBody only builds a string, so this extra call leaves the picture numbers
        // alone.
        EXPECT_EQ(figtest::lastSvg(), planSymbolBody(find(symbolLibrary, "lamp").body, c.width));
    }
}
