#include "figures/fig_style.h"

#include "figures/figure_test_support.h"

using namespace fl;
using namespace figtest;

namespace {
// The attribute text a style row gives, in the fixed order fill, stroke, stroke-width, extra.
std::string attrs(const std::string& fill, const std::string& stroke, const std::string& width,
                  const std::string& extra = "")
{
    std::string out;
    if (!fill.empty()) out += " fill=\"" + fill + "\"";
    if (!stroke.empty()) out += " stroke=\"" + stroke + "\"";
    if (!width.empty()) out += " stroke-width=\"" + width + "\"";
    return out + extra;
}
const std::string join = " stroke-linejoin=\"round\"";
}  // namespace

TEST_F(FigureTest, StrokeClassTableRowByRow)
{
    struct Case {
        const char* cls;
        std::string attrs;
    };
    const Case cases[] = {
        {"shape", attrs(SOFT, TEXT, "2", join)},
        {"ln", attrs("none", TEXT, "2")},
        {"hlL", attrs("none", ACCENT, "4.5", " stroke-linecap=\"round\"")},
        {"hlArc", attrs("none", ACCENT, "4.5", " stroke-linecap=\"round\"")},
        {"thin", attrs("none", MUTED, "1.3")},
        {"dash", attrs("none", MUTED, "1.5", " stroke-dasharray=\"5 4\"")},
        {"axis", attrs("none", MUTED, "1")},
        {"grid", attrs("none", LINE, "1")},
        {"ang", attrs("none", ACCENT, "1.6")},
        {"node", attrs(TEXT, "", "")},
        {"wire", attrs("none", TEXT, "2", join)},
        {"comp", attrs(PANEL, TEXT, "2")},
        {"gap", attrs(PANEL, "", "")},
        {"plate", attrs("", TEXT, "2.5")},
        {"plate short", attrs("", TEXT, "5")},
        {"short", ""},
        {"hlc", attrs("", ACCENT, "3")},
        {"comp hlc", attrs(PANEL, ACCENT, "3")},
        {"ar", attrs("none", "", "2.5")},
        {"ah", attrs("", "none", "")},
        {"ar c1", attrs("none", TEAL, "2.5")},
        {"ah c3", attrs(VIOLET, "none", "")},
        {"ar ah c2", attrs("none", ORANGE, "2.5")},  // with both, c* colours the stroke only
        {"c4 c1 ar", attrs("none", GREEN, "2.5")},   // c1..c4 taken in that order
        {"c2", ""},
        {"ar res", attrs("none", ACCENT, "3.5")},
        {"ah res", attrs(ACCENT, "none", "")},
        {"ar ah res", attrs(ACCENT, ACCENT, "3.5")},
        {"res", ""},
        {"ar cur", attrs("none", ACCENT, "2")},
        {"ah cur", attrs(ACCENT, "none", "")},
        {"ar ref", attrs("none", TEXT, "2")},
        {"ah ref", attrs(TEXT, "none", "")},
        {"ar c1 res", attrs("none", ACCENT, "3.5")},  // res comes after c1
        {"w1", attrs("none", TEAL, "2.5")},
        {"w2", attrs("none", ORANGE, "2.5")},
        {"seg1", attrs(TEAL, "", "")},
        {"seg4", attrs(GREEN, "", "")},
        {"seg3 seg2", attrs(VIOLET, "", "")},  // the last of the table present wins
        {"coil", attrs("none", TEXT, "2")},
        {"wire coil", attrs("none", TEXT, "2", join)},
        {"wire coil hlc", attrs("none", ACCENT, "3", join)},
        {"gbox", attrs("none", MUTED, "1.2", " stroke-dasharray=\"4 4\"")},
        {"gbox gsel", attrs("none", ACCENT, "2")},
        {"dash gsel", attrs("none", ACCENT, "2", " stroke-dasharray=\"5 4\"")},  // only the 4 4 dash goes
        {"hit", attrs("none", "none", "")},
        {"hit hsel", attrs(SOFT, "none", "")},
        {"hsel", ""},
        {"shape hlL", attrs("none", ACCENT, "4.5", join + " stroke-linecap=\"round\"")},
        {"  thin   dash  ", attrs("none", MUTED, "1.5", " stroke-dasharray=\"5 4\"")},  // table order, not token order
        {"", ""},
        {"Thin unknown hl", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(figStrokeAttrs(c.cls), c.attrs);
    }
}

// Written in the ink whatever the theme; shown, the dark theme's colours.
TEST_F(FigureTest, StrokeColoursAreTheInksAndShowInTheTheme)
{
    const std::string thin = figStrokeAttrs("thin"), arrow = figStrokeAttrs("ar c1");
    app::currentPalette() = app::darkPalette();
    EXPECT_EQ(figStrokeAttrs("thin"), thin);
    EXPECT_EQ(figStrokeAttrs("ar c1"), arrow);
    EXPECT_EQ(app::themedColours(thin, app::darkPalette()), attrs("none", "#9aa3ad", "1.3"));
    EXPECT_EQ(app::themedColours(arrow, app::darkPalette()), attrs("none", "#3cc6be", "2.5"));
}

TEST_F(FigureTest, TextHasItsHaloFirstThenTheText)
{
    const std::string a =
        " x=\"10\" y=\"25.3\" text-anchor=\"middle\" font-family=\"'Cambria Math','Times New Roman',serif\" "
        "font-size=\"15\"";
    EXPECT_EQ(figText(10, 20, "R1", "middle", ""),
              "<text" + a +
                  " fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\">R1</text>"
                  "<text" +
                  a + " fill=\"#1b1f24\">R1</text>");
}

TEST_F(FigureTest, TextClassRules)
{
    const std::string cambria = "'Cambria Math','Times New Roman',serif";
    const std::string segoe = "'Segoe UI',system-ui,sans-serif";
    struct Case {
        const char* cls;
        const char* y;  // y + 0.35 · size, from y = 0
        std::string family;
        const char* size;
        std::string weightStyle;
        std::string fill;
        bool halo;
    };
    const Case cases[] = {
        {"hl", "5.3", cambria, "15", " font-weight=\"bold\"", ACCENT, true},
        {"mut", "4.7", cambria, "13.5", "", MUTED, true},
        {"angt", "4.9", cambria, "14", "", TEXT, true},
        {"angt hl", "4.9", cambria, "14", " font-weight=\"bold\"", ACCENT, true},
        {"vname", "5.6", cambria, "16", " font-weight=\"bold\" font-style=\"italic\"", TEXT, true},
        {"sym", "4.9", segoe, "14", " font-weight=\"bold\"", TEXT, false},
        {"sym hl", "4.9", segoe, "14", " font-weight=\"bold\"", ACCENT, false},
        {"t1", "5.3", cambria, "15", " font-weight=\"bold\"", TEAL, true},
        {"t2", "5.3", cambria, "15", " font-weight=\"bold\"", ORANGE, true},
        {"t3", "5.3", cambria, "15", "", TEXT, true},
        {"vl1", "5.3", cambria, "15", "", TEAL, true},
        {"vl3", "5.3", cambria, "15", "", VIOLET, true},
        {"vl4", "5.3", cambria, "15", "", GREEN, true},
        {"res", "4.6", cambria, "13", "", ACCENT, true},
        {"tick", "3.7", segoe, "10.5", "", MUTED, true},
        {"tick tbig", "4.4", segoe, "12.5", "", MUTED, true},
        {"glab", "4", segoe, "11.5", "", MUTED, false},
        {"glab hl", "4", segoe, "11.5", " font-weight=\"bold\"", ACCENT, false},
        {"big30", "10.5", cambria, "30", " font-weight=\"600\"", TEXT, true},
        {"s17", "5.9", cambria, "17", "", TEXT, true},
        {"s16 mut", "5.6", cambria, "16", "", MUTED, true},
        {"dash c1", "5.3", cambria, "15", "", TEXT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const std::string a = " x=\"0\" y=\"" + std::string(c.y) + "\" text-anchor=\"start\" font-family=\"" +
                              c.family + "\" font-size=\"" + c.size + "\"" + c.weightStyle;
        std::string expected;
        if (c.halo)
            expected = "<text" + a +
                       " fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\">"
                       "T</text>";
        expected += "<text" + a + " fill=\"" + c.fill + "\">T</text>";
        EXPECT_EQ(figText(0, 0, "T", "start", c.cls), expected);
    }
}

TEST_F(FigureTest, TextAddersAppendOneElement)
{
    Fig fig = pixelFig();
    figAddText(figAddText(fig, 1, 2, "a", "start", "sym"), 3, 4, "b", "end", "");
    ASSERT_EQ(fig.elements.size(), 2u);
    EXPECT_EQ(fig.elements[1], figText(3, 4, "b", "end", ""));
    PixFig pix;
    pixAddText(pix, 5, 6, "c", "middle", "mut");
    ASSERT_EQ(pix.elements.size(), 1u);
    EXPECT_EQ(pix.elements[0], figText(5, 6, "c", "middle", "mut"));
}

TEST(ClassTokens, SplitsAtBlanksAndMatchesExactly)
{
    const auto tokens = classTokens("  comp  hlc ");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_TRUE(hasToken(tokens, "hlc"));
    EXPECT_FALSE(hasToken(tokens, "hl"));
    EXPECT_FALSE(hasToken({}, "comp"));
}
