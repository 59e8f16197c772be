/*
 * Checks the finder sheet as HTML text, searching it for fragments and counting them. The sheets
 * are built from the program's own formula sections, so the expected numbers change when topics or
 * formulas are added or moved. Tests close pages through the shared configuration and then build
 * the sheet again, since a sheet reflects the locks at the moment it is built. The fixture puts
 * the shared state back after each test.
 */
#include "reference/pages/finder_sheet.h"

#include "core/config.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/text_test_support.h"
#include "formulas/catalogue.h"
#include "widgets/sheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Pins the light palette for each test and undoes the two global changes made here, palette and
// locks. A lock left behind would remove tiles that the next test counts.
class FinderSheet : public ::testing::Test {
protected:
    void SetUp() override { app::currentPalette() = app::lightPalette(); }
    void TearDown() override
    {
        app::appConfig().lockedPages.clear();
        app::currentPalette() = kept_;
    }
    static std::string sheet(const std::string& path, bool calculators = false)
    {
        return app::buildSheet([&] { return app::finderSheetHtml(path, calculators); }).html();
    }
    // Replaces the whole set, so a second call within a test drops the ids of the first.
    static void lock(std::set<std::string> ids) { app::appConfig().lockedPages = std::move(ids); }

    // Initialised while the fixture is constructed, before SetUp runs, so it holds the palette
    // from before the test.
    app::Palette kept_ = app::currentPalette();
};

TEST_F(FinderSheet, RootShowsTheTopicsAsTilesWithoutHint)
{
    const std::string html = sheet("");
    EXPECT_FALSE(has(html, "class=\"hint\""));
    // Six tiles fill exactly two rows of three, hence no empty cells.
    EXPECT_EQ(count(html, "class=\"tile\""), 6);
    EXPECT_EQ(count(html, "<tr>"), 2);
    EXPECT_EQ(count(html, "<td width=\"33%\"></td>"), 0);
    // The icon of the first tile is the first figure registered in the sheet, which gives it
    // number 0.
    EXPECT_TRUE(has(html, "<a href=\"fm:dc\"><img src=\"f:0\" width=\"38\" height=\"38\">"));
    // Jævnstrøm: five leaf topics with 4 + 1 + 5 + 2 + 4 formulas.
    EXPECT_TRUE(has(html, "5 emner · 16 formler ›"));
    // Energi og pris is a leaf with seven formulas.
    EXPECT_TRUE(has(html, "<a href=\"fm:energi\">"));
    EXPECT_TRUE(has(html, "7 formler ›"));
    // With a capital letter the word is the heading over formula cards. The tiles write it in
    // lower case, so this shows that the root has no cards.
    EXPECT_FALSE(has(html, "Formler"));
}

TEST_F(FinderSheet, TilesTakeTheirColoursFromThePaletteOfTheRun)
{
    const app::Palette light = app::lightPalette();
    std::string html = sheet("");
    EXPECT_TRUE(has(html, "bgcolor=\"" + light.panel + "\" style=\"border:1px solid " + light.line + "\""));
    EXPECT_TRUE(has(html, "color:" + light.accent + "\">"));
    app::currentPalette() = app::darkPalette();
    EXPECT_EQ(sheet(""), html);  // written in the ink, shown in the theme
    // The exchange of colours is a separate step on the finished text; afterwards the light panel
    // colour must be gone.
    html = app::themedColours(html, app::darkPalette());
    EXPECT_TRUE(has(html, "bgcolor=\"" + app::darkPalette().panel + "\""));
    EXPECT_FALSE(has(html, "bgcolor=\"" + light.panel + "\""));
}

TEST_F(FinderSheet, SubsectionTilesCountTheirFormulasAndLeaveSwitchedOffOnesOut)
{
    std::string html = sheet("dc");
    EXPECT_TRUE(has(html, "<p class=\"hint\">Ohms lov, effekt, modstande"));
    EXPECT_EQ(count(html, "class=\"tile\""), 5);
    // 5 % 3 = 2, so the second row lacks one cell.
    EXPECT_EQ(count(html, "<td width=\"33%\"></td>"), 1);
    EXPECT_TRUE(has(html, "<a href=\"fm:dc/ohm\">"));
    EXPECT_TRUE(has(html, "4 formler ›"));

    // Four of the eight alternating-current topics switched off leave four tiles: two rows,
    // the second filled up with two empty cells.
    lock({"ac_sinus", "ac_komp", "ac_motor", "ac_trafo"});
    html = sheet("ac");
    EXPECT_EQ(count(html, "class=\"tile\""), 4);
    EXPECT_EQ(count(html, "<tr>"), 2);
    EXPECT_EQ(count(html, "<td width=\"33%\"></td>"), 2);
    EXPECT_FALSE(has(html, "fm:ac/komp"));
    EXPECT_TRUE(has(html, "fm:ac/serie"));
}

TEST_F(FinderSheet, ATopicWithSubtopicsCountsOnlyTheOpenOnes)
{
    // Trefaset's motor and compensation topics close with the single-phase ones.
    lock({"ac_motor", "ac_komp"});
    const std::string html = sheet("");
    EXPECT_TRUE(has(html, "<a href=\"fm:tf\">"));
    // Cuts out the one cell, from its link to the end of the cell, so that the count of another
    // topic cannot satisfy the check.
    const std::size_t tile = html.find("<a href=\"fm:tf\">");
    const std::string tfTile = html.substr(tile, html.find("</td>", tile) - tile);
    EXPECT_TRUE(has(tfTile, "3 emner · ")) << tfTile;
}

TEST_F(FinderSheet, CalculatorChipsLeaveSwitchedOffPagesOut)
{
    std::string html = sheet("dc/mod");
    EXPECT_TRUE(has(html, "<h3 class=\"sh\">Lad programmet regne det</h3>"));
    EXPECT_TRUE(has(html, "<a class=\"hchip\" href=\"go:res\">&nbsp;"));
    EXPECT_TRUE(has(html, "<a class=\"hchip\" href=\"go:kreds\">&nbsp;"));

    lock({"vaerktoj"});
    html = sheet("dc/mod");
    // The closing quote ends the id, so a longer id that merely begins with "res" would not match.
    // The chip for kreds remains, which shows that chips are filtered one by one.
    EXPECT_FALSE(has(html, "go:res\""));
    EXPECT_TRUE(has(html, "go:kreds\""));
    html = sheet("dc/led");  // kabel, sf1 and sf3 are all tools
    EXPECT_FALSE(has(html, "Lad programmet regne det"));
    EXPECT_FALSE(has(html, "hchip"));
}

TEST_F(FinderSheet, FormulaCardsCarryTheirPartsAndTheCountFromTwo)
{
    std::string html = sheet("dc/mod");  // one formula
    EXPECT_TRUE(has(html, "<h3 class=\"sh\">Formler</h3>"));
    EXPECT_EQ(count(html, "<div class=\"card\">"), 1);

    // Two formulas bring out the number in the heading; the single one above leaves it off.
    html = sheet("dc/maal");
    EXPECT_TRUE(has(html, "<h3 class=\"sh\">Formler <span class=\"crumb\">(2)</span></h3>"));
    EXPECT_EQ(count(html, "<div class=\"card\">"), 2);

    html = sheet("dc/ohm");
    EXPECT_EQ(count(html, "<div class=\"card\">"), 4);
    EXPECT_TRUE(
        has(html, "<p><a href=\"go:ohm\"><b style=\"font-size:12.5pt\">Ohms lov</b></a> <span class=\"crumb\">("));
    EXPECT_TRUE(has(html, "<p class=\"eq\" style=\"font-size:16pt\"><span class=\"v\">"));
    EXPECT_TRUE(has(html, "<b>Bruges til:</b> "));
    EXPECT_TRUE(has(html, "<b>Det betyder bogstaverne:</b>"));
    EXPECT_TRUE(has(html, "<td width=\"95\" class=\"eq\" style=\"font-size:13pt\"><span class=\"v\">"));
    EXPECT_TRUE(has(html, "<b>Omskrevet til hver størrelse:</b>"));
    EXPECT_TRUE(has(html, "<p class=\"mfforms\">"));
    // One button in each of the four cards. The title links carry no class and are not counted.
    EXPECT_EQ(count(html, "<a class=\"chip\" href=\"go:"), 4);
    EXPECT_TRUE(has(html, "<a class=\"chip\" href=\"go:ohm\">→ Åbn udregneren</a>"));
}

TEST_F(FinderSheet, TheCalculatorIndexShowsFormulasAsTiles)
{
    const std::string html = sheet("dc/ohm", true);
    EXPECT_TRUE(has(html,
                    "<h3 class=\"sh\">Udregnere <span class=\"crumb\">(4) – klik på en, skriv det du kender, "
                    "og lad det du søger stå tomt</span></h3>"));
    EXPECT_EQ(count(html, "class=\"tile\""), 4);
    EXPECT_EQ(count(html, "Åbn udregneren ›"), 4);
    EXPECT_TRUE(has(html, "<a href=\"go:ohm\">"));
    EXPECT_TRUE(has(html, "<span class=\"eq\" style=\"font-size:13pt\"><span class=\"v\">"));
    // 4 % 3 = 1, so the second row needs two empty cells.
    EXPECT_EQ(count(html, "<td width=\"33%\"></td>"), 2);
    EXPECT_FALSE(has(html, "<div class=\"card\">"));
}

TEST_F(FinderSheet, UnknownAndSwitchedOffPlaces)
{
    EXPECT_EQ(sheet("nope"), app::htmlMessageBox("Emnet findes ikke.", true));
    // A trailing slash is not trimmed: a path has to be written the way the tile links write it.
    EXPECT_EQ(sheet("dc/"), app::htmlMessageBox("Emnet findes ikke.", true));

    // Closes the whole three-phase section. Its own sheet keeps the description above the locked
    // text, and its tile disappears from the root.
    lock({"ac_trefase"});
    const std::string html = sheet("tf");
    EXPECT_TRUE(has(html, "<p class=\"hint\">Stjerne og trekant"));
    EXPECT_TRUE(has(html, app::htmlMessageBox(app::finderLockedText)));
    EXPECT_FALSE(has(html, "tile"));
    EXPECT_FALSE(has(sheet(""), "fm:tf\""));

    // With every formula page closed, a topic of formulas alone has nothing left to show.
    lock({"udregnere"});
    EXPECT_TRUE(has(sheet("dc/ohm"), app::htmlMessageBox(app::finderLockedText)));
}

}  // namespace
