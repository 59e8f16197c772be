#include "widgets/sheet_markup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "engine/node.h"
#include "widgets/sheet.h"

namespace {

using namespace app;

// Every rewrite reads the current palette; pin it for byte-exact expectations.
class SheetMarkup : public ::testing::Test {
protected:
    void SetUp() override { currentPalette() = lightPalette(); }
    void TearDown() override { currentPalette() = kept_; }
    Palette kept_ = currentPalette();
};

// The exact markup the rewrites insert, in the light colours.
const std::string kCardOpen =
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"14\" border=\"1\" bordercolor=\"#d3d9e1\" "
    "style=\"border-collapse:collapse;margin-top:6px;margin-bottom:14px\"><tr><td bgcolor=\"#ffffff\" "
    "align=\"left\" style=\"text-align:left;border:1px solid #d3d9e1\">";
const std::string kClose = "</td></tr></table>";
std::string boxOpen(const std::string& bg, const std::string& colour = "")
{
    return "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"8\" style=\"margin-top:6px;margin-bottom:6px\">"
           "<tr><td align=\"left\" bgcolor=\"" +
           bg + "\" style=\"text-align:left" + (colour.empty() ? "" : ";color:" + colour) + "\">";
}
std::string stepOpen(const std::string& badge)
{
    return "<table class=\"stept\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:6px\">"
           "<tr><td class=\"stline\" colspan=\"2\" height=\"1\" bgcolor=\"#d3d9e1\"></td></tr>"
           "<tr><td class=\"stbadge\" width=\"34\" valign=\"top\"><span class=\"stnum\">&nbsp;" +
           badge + "&nbsp;</span></td><td class=\"stbody\" valign=\"top\">";
}
// A whole step as the screen draws it.
std::string stepTableOf(const std::string& badge, const std::string& title, const std::string& body)
{
    return stepOpen(badge) + "<p class=\"h4\"> " + title + "</p>" + body + kClose;
}

TEST_F(SheetMarkup, CardsBecomeBorderedTablesNestedOnesToo)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"<div class=\"card sheet\" id=\"s1\" style=\"x\"><h2>T</h2></div><p>after</p>",
         kCardOpen + "<h2>T</h2>" + kClose + "<p>after</p>"},
        {"<div class=\"card\">a<div class=\"card\">b</div>c</div>",
         kCardOpen + "a" + kCardOpen + "b" + kClose + "c" + kClose},
        {"<div class=\"card\">a<div>b</div>c", kCardOpen + "a<div>b</div>c" + kClose},
        {"<div class=\"cardx\">a</div>", "<div class=\"cardx\">a</div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(cardsToTables(c.in), c.out);
    }
}

// A sheet ending in a card comes apart before each table at the card's own level, whatever the
// card's colours; put back together, the pieces are the sheet again.
TEST_F(SheetMarkup, ASheetEndingInACardComesApartBeforeItsTables)
{
    const std::string dark =
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"14\" border=\"1\" "
        "bordercolor=\"#3a4250\" style=\"border-collapse:collapse;margin-top:6px;"
        "margin-bottom:14px\"><tr><td bgcolor=\"#1b1f26\" align=\"left\" "
        "style=\"text-align:left;border:1px solid #3a4250\">";
    const std::string step1 = stepOpen("1") + "a<table class=\"eqs\"><tr><td>x</td></tr></table>" + kClose;
    const std::string step2 = stepOpen("2") + "b" + kClose;
    const std::string check = "<table class=\"eqs\"><tr><td>y</td></tr></table><p>ok</p>";
    struct Case {
        std::string before, opening;
        std::vector<std::string> pieces;
        std::string line, paper;
    };
    const Case cases[] = {
        {"",
         kCardOpen,
         {"<h2>T</h2><div class=\"steps\">", step1, step2 + "</div><p>c</p>", check},
         "#d3d9e1",
         "#ffffff"},
        {"<p>note</p>", dark, {step1, step2}, "#3a4250", "#1b1f26"},
        {"", kCardOpen, {"<h2>only</h2>"}, "#d3d9e1", "#ffffff"},
    };
    for (const Case& c : cases) {
        std::string whole = c.before + c.opening;
        for (const std::string& piece : c.pieces) whole += piece;
        whole += kClose;
        SCOPED_TRACE(whole);
        const std::optional<CardPieces> cut = cardPiecesOf(whole);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->before, c.before);
        EXPECT_EQ(cut->opening, c.opening);
        EXPECT_EQ(cut->closing, kClose);
        EXPECT_EQ(cut->pieces, c.pieces);
        EXPECT_EQ(cut->look.line, c.line);
        EXPECT_EQ(cut->look.paper, c.paper);
    }
    // No card, a card that something follows, a card never closed, another table of the same
    // look but other padding.
    std::string padded = kCardOpen;
    padded.replace(padded.find("cellpadding=\"14\""), 16, "cellpadding=\"12\"");
    for (const std::string& text :
         {std::string("<p>plain</p>") + step1, kCardOpen + "<p>a</p>" + kClose + "<p>after</p>", kCardOpen + step1,
          padded + "<p>a</p>" + kClose}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(cardPiecesOf(text).has_value());
    }
}

// A card longer than the bound inside the card comes apart as its opening, its own content's pieces
// and its closing, each a piece, and what follows it in the same piece after them; a card within
// the bound stays in its piece, and a long card inside a long one comes apart too. Put back
// together, the pieces are the sheet again, and only the openings and closings read as such.
TEST_F(SheetMarkup, ALongCardInsideTheCardComesApartIntoItsOwnPieces)
{
    const auto steps = [](int from, int count) {
        std::string out;
        for (int n = from; n < from + count; ++n)
            out += stepOpen(std::to_string(n)) + "<p>Trin " + std::to_string(n) + ": " + std::string(300, 'x') +
                   "</p>" + kClose;
        return out;
    };
    const std::string inner = kCardOpen + "<h2>Kredsløb</h2>" + steps(1, 4) + kClose;
    const std::string small = kCardOpen + "<p>kort</p>" + kClose;
    struct Case {
        std::string content;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        // An exercise's solution: a heading, then the circuit's own card.
        {"<h3 class=\"sh\">Løsning</h3>" + inner,
         {"<h3 class=\"sh\">Løsning</h3>", kCardOpen, "<h2>Kredsløb</h2>", steps(1, 1), steps(2, 1), steps(3, 1),
          steps(4, 1), kClose}},
        // Text after the long card, and a short card that stays in its piece.
        {"<p>a</p>" + inner + "<p>efter</p>" + small + "<p>slut</p>",
         {"<p>a</p>", kCardOpen, "<h2>Kredsløb</h2>", steps(1, 1), steps(2, 1), steps(3, 1), steps(4, 1), kClose,
          "<p>efter</p>", small + "<p>slut</p>"}},
        // A long card inside a long card.
        {"<div class=\"wsfac\">" + kCardOpen + "<p>facit</p>" + inner + kClose + "</div>",
         {"<div class=\"wsfac\">", kCardOpen, "<p>facit</p>", kCardOpen, "<h2>Kredsløb</h2>", steps(1, 1), steps(2, 1),
          steps(3, 1), steps(4, 1), kClose, kClose, "</div>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 120));
        const std::string whole = "<p>før</p>" + kCardOpen + c.content + kClose;
        const std::optional<CardPieces> cut = cardPiecesOf(whole, 1000);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->before, "<p>før</p>");
        EXPECT_EQ(cut->pieces, c.pieces);
        EXPECT_EQ(piecesRichText(*cut), whole);
        for (const std::string& piece : cut->pieces) {
            SCOPED_TRACE(piece.substr(0, 80));
            EXPECT_EQ(cardOpeningPiece(piece).has_value(), piece == kCardOpen);
            EXPECT_EQ(cardClosingPiece(piece), piece == kClose);
        }
        EXPECT_EQ(cardOpeningPiece(kCardOpen)->line, "#d3d9e1");
        // Within a bound it fits, nothing comes apart.
        const std::optional<CardPieces> uncut = cardPiecesOf(whole, std::string::npos);
        ASSERT_TRUE(uncut.has_value());
        EXPECT_TRUE(std::none_of(uncut->pieces.begin(), uncut->pieces.end(),
                                 [](const std::string& piece) { return cardOpeningPiece(piece).has_value(); }));
    }
}

// A long card of paragraphs and headings (a collection of formulas) comes apart before its blocks,
// each part as long as a quarter of the bound allows and at least one block; a block inside a div or a list is
// never cut from the one before it. Put together, the pieces are the sheet again.
TEST_F(SheetMarkup, ALongCardOfParagraphsComesApartBeforeItsBlocks)
{
    std::string entries;
    for (int n = 1; n <= 40; ++n)
        entries += (n % 10 == 1 ? "<h3 class=\"sh\">Gruppe " + std::to_string(n / 10) + "</h3>" : std::string()) +
                   "<p class=\"mftitle\">Formel " + std::to_string(n) + "</p><p class=\"crumb\">" +
                   std::string(60, 'x') + "</p>";
    const std::string nested = "<div class=\"sheet-head\"><p>" + std::string(400, 'h') + "</p><p>hoved</p></div>" +
                               "<ul><li><p>" + std::string(400, 'l') + "</p></li></ul>";
    for (const std::string& content : {entries, nested + entries}) {
        const std::string whole = kCardOpen + content + kClose;
        for (const std::size_t most : {std::size_t(1200), std::size_t(4000), std::size_t(10000)}) {
            SCOPED_TRACE(most);
            const std::optional<CardPieces> cut = cardPiecesOf(whole, most);
            ASSERT_TRUE(cut.has_value());
            EXPECT_EQ(piecesRichText(*cut), whole);
            ASSERT_GT(cut->pieces.size(), content.size() / (most / 4) / 2);
            for (std::size_t k = 0; k < cut->pieces.size(); ++k) {
                const std::string& piece = cut->pieces[k];
                SCOPED_TRACE(piece.substr(0, 60));
                const bool oneBlock =
                    piece.find("<p", 1) == std::string::npos && piece.find("<h3", 1) == std::string::npos;
                EXPECT_TRUE(piece.size() <= most / 4 || oneBlock || (k == 0 && piece.rfind(nested, 0) == 0));
                EXPECT_TRUE(piece.rfind("<p", 0) == 0 || piece.rfind("<h3", 0) == 0 || piece.rfind("<div", 0) == 0);
                if (k > 0) {
                    EXPECT_EQ(piece.find(nested), std::string::npos) << "the head and list stay whole";
                }
            }
        }
        // Within the bound, one piece.
        EXPECT_EQ(cardPiecesOf(whole, std::string::npos)->pieces.size(), 1u);
    }
}

// The head of a sheet that ends inside a card of its card's content is taken into that card: what
// precedes it, its opening, and the rest as one piece.
TEST_F(SheetMarkup, AHeadEndingInsideAnInnerCardIsTakenIntoIt)
{
    const std::string head = "<p>før</p>" + kCardOpen + "<h3 class=\"sh\">Løsning</h3>" + kCardOpen +
                             "<h2>Kredsløb</h2><p class=\"fig\"><img src=\"f:0\">";
    const std::optional<CardPieces> cut = openCardPiecesOf(head);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->before, "<p>før</p>");
    EXPECT_EQ(cut->pieces, (std::vector<std::string>{"<h3 class=\"sh\">Løsning</h3>", kCardOpen,
                                                     "<h2>Kredsløb</h2><p class=\"fig\"><img src=\"f:0\">"}));
    // A card that closes in the head is not gone into.
    const std::string closed = "<p>før</p>" + kCardOpen + kCardOpen + "<p>a</p>" + kClose + "<p>b</p>";
    const std::optional<CardPieces> after = openCardPiecesOf(closed);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->pieces, (std::vector<std::string>{kCardOpen + "<p>a</p>" + kClose + "<p>b</p>"}));
}

// The text between the tags.
std::string textOf(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            out += c;
    }
    return out;
}

// Each table it opens closed in turn, none closed it did not open.
bool tablesClose(const std::string& html)
{
    int depth = 0;
    for (std::size_t at = html.find("table"); at != std::string::npos; at = html.find("table", at + 1)) {
        if (at > 0 && html[at - 1] == '<')
            ++depth;
        else if (at > 1 && html.compare(at - 2, 2, "</") == 0 && --depth < 0)
            return false;
    }
    return depth == 0;
}

// A step longer than the bound comes apart before the tables of its body: the step with its line,
// number and the first tables, no room below its body; then steps of the same columns without
// line or number and no room above their body, each with the next tables, the last with the room
// below and what followed the step. Each part is as long as the bound allows, and holds at least one
// table; tables inside the body's tables are never cut. Put together, the parts hold the same text.
TEST_F(SheetMarkup, ALongStepComesApartIntoTheStepAndItsContinuations)
{
    const auto eqs = [](int n) {
        return "<table class=\"eqs\"><tr><td class=\"l\">Z<sub>" + std::to_string(n) +
               "</sub></td><td class=\"m\">=</td><td class=\"r\"><b>" + std::to_string(n) + " Ω</b></td></tr></table>";
    };
    std::string body;
    for (int n = 1; n <= 80; ++n) {
        if (n % 6 == 0) body += "<p class=\"hint0\">note " + std::to_string(n) + "</p>";
        body += n == 20 ? "<table class=\"data\"><tr><td>" + eqs(100) + eqs(101) + "</td></tr></table>" : eqs(n);
    }
    const std::string big = "<table class=\"eqs\"><tr><td>" + std::string(3000, 'w') + "</td></tr></table>";
    fl::SheetText sheet = "<div class=\"card\"><h2>T</h2>";
    sheet.addStep(fl::StepKind::worked, "1", "a", "");
    sheet += "<div class=\"steps\">";
    sheet.addStep(fl::StepKind::worked, "4", "Hver del", body);
    sheet.addStep(fl::StepKind::worked, "3", "b", big + big + big);
    sheet += "</div><p>c</p></div>";
    const std::string rich = sheetRichText(sheet, {800, false, 0, {}});
    const auto uncut = cardPiecesOf(rich, std::string::npos);
    ASSERT_TRUE(uncut.has_value());
    ASSERT_EQ(uncut->pieces.size(), 4u) << "heading, a step, the long step, the step of big tables";
    const std::string continued =
        "<table class=\"stept\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td class=\"stbadge\" "
        "width=\"34\" valign=\"top\" style=\"padding-top:0\"></td><td class=\"stbody\" valign=\"top\" "
        "style=\"padding-top:0";
    const std::string stepHead = stepOpen("4");
    const std::string firstHead = stepHead.substr(0, stepHead.size() - 1) + " style=\"padding-bottom:0\">";
    for (const std::size_t most : {std::size_t(900), std::size_t(2000), std::size_t(5000), kStepPieceChars}) {
        SCOPED_TRACE(most);
        const auto cut = cardPiecesOf(rich, most);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->before, uncut->before);
        EXPECT_EQ(cut->opening, uncut->opening);
        std::string joined, uncutJoined;
        for (const std::string& piece : cut->pieces) joined += piece;
        for (const std::string& piece : uncut->pieces) uncutJoined += piece;
        EXPECT_EQ(textOf(joined), textOf(uncutJoined));
        ASSERT_GT(cut->pieces.size(), 4u);
        EXPECT_EQ(cut->pieces[0], uncut->pieces[0]);
        EXPECT_EQ(cut->pieces[1], uncut->pieces[1]) << "a short step stays whole";
        // The long step's parts, then the big tables' step: three tables each longer than the bound.
        const std::size_t bigParts = most < 6000 ? 3 : 2;
        const std::size_t parts = cut->pieces.size() - 2 - bigParts;
        ASSERT_GE(parts, 2u);
        for (std::size_t i = 2; i < cut->pieces.size(); ++i) {
            const std::string& piece = cut->pieces[i];
            SCOPED_TRACE(piece.substr(0, 400));
            const bool first = i == 2 || i == 2 + parts, last = i + 1 == 2 + parts || i + 1 == cut->pieces.size();
            EXPECT_TRUE(tablesClose(piece));
            if (i == 2) {
                EXPECT_TRUE(startsWith(piece, firstHead));
            } else if (!first) {
                EXPECT_TRUE(startsWith(piece, continued + (last ? "\">" : ";padding-bottom:0\">") + "<table"));
            }
            const std::size_t body = piece.find("<td class=\"stbody\"");
            EXPECT_NE(piece.find("<table", body), std::string::npos) << "at least one table";
            if (i < 2 + parts) {
                EXPECT_LE(piece.size(), most);
            }
        }
        EXPECT_TRUE(endsWith(cut->pieces.back(), "</td></tr></table></div><p>c</p>"));
    }
}

TEST_F(SheetMarkup, HandWorkTablesTakeTheWholeWidth)
{
    EXPECT_EQ(widenDataTables("<p>x</p><table class=\"dataTable\"><tr><td></td></tr></table>"),
              "<p>x</p><table class=\"dataTable\" width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" border=\"1\" "
              "bordercolor=\"#d3d9e1\" style=\"border-style:solid\"><tr><td></td></tr></table>");
    // Other tables, and one whose tag says more, are left as they are.
    for (const std::string html : {"<table class=\"data\">", "<table class=\"dataTable x\">", "<table>"})
        EXPECT_EQ(widenDataTables(html), html);
    const std::string sheet = sheetRichText("<table class=\"dataTable\"></table>", {800, false, 0, {}});
    EXPECT_NE(sheet.find("class=\"dataTable\" width=\"100%\""), std::string::npos) << sheet;
}

// Each figure's tag is written from the sheet's record of how it is shown, narrowed to the limit
// in its proportions; what the record does not size, and any image that is not a figure, stays.
TEST_F(SheetMarkup, FigureTagsAreWrittenFromTheRecordShrunkToTheLimit)
{
    const std::vector<fl::FigureUse> uses = {{640, 320}, {300, 200}, {1000, 100}, {400, 401}};
    struct Case {
        std::string in;
        int max;
        std::string out;
    };
    const Case cases[] = {
        {"<img src=\"f:0\" width=\"640\" height=\"320\">", 370, "<img src=\"f:0\" width=\"370\" height=\"185\">"},
        {"<img src=\"f:0\" width=\"640\" height=\"320\">", 170, "<img src=\"f:0\" width=\"170\" height=\"85\">"},
        {"<img src=\"f:1\" width=\"300\" height=\"200\">", 370, "<img src=\"f:1\" width=\"300\" height=\"200\">"},
        {"<img src=\"f:1\" width=\"300\" height=\"200\">", 300, "<img src=\"f:1\" width=\"300\" height=\"200\">"},
        // Rounded to the nearest pixel: 371 · 100 / 1000 = 37.1.
        {"<img src=\"f:2\" width=\"1000\" height=\"100\">", 371, "<img src=\"f:2\" width=\"371\" height=\"37\">"},
        {"<img src=\"f:2\" width=\"1000\" height=\"100\">", 0, "<img src=\"f:2\" width=\"1000\" height=\"100\">"},
        // The size comes from the record, not from what the tag said.
        {"<img src=\"f:0\">", 700, "<img src=\"f:0\" width=\"640\" height=\"320\">"},
        {"<img src=\"f:1\" height=\"9\" width=\"9\">", 370, "<img src=\"f:1\" width=\"300\" height=\"200\">"},
        {"<img src=\"f:0#d\" width=\"1\" height=\"1\">", 370, "<img src=\"f:0#d\" width=\"370\" height=\"185\">"},
        // No figure of the record, or no figure at all, or not the tag's own source: left alone.
        {"<img src=\"f:4\" width=\"640\" height=\"320\">", 370, "<img src=\"f:4\" width=\"640\" height=\"320\">"},
        {"<img src=\"m:1\" width=\"640\" height=\"320\">", 370, "<img src=\"m:1\" width=\"640\" height=\"320\">"},
        {"<img class=\"x\" src=\"f:1\" width=\"640\" height=\"320\">", 370,
         "<img class=\"x\" src=\"f:1\" width=\"640\" height=\"320\">"},
        {"<img src=\"f:1", 370, "<img src=\"f:1"},
        {"<p>a<img src=\"f:0\" width=\"640\" height=\"320\">b<img src=\"f:1\" width=\"300\" height=\"200\">c"
         "<img src=\"f:3\" width=\"400\" height=\"401\"></p>",
         200,
         "<p>a<img src=\"f:0\" width=\"200\" height=\"100\">b<img src=\"f:1\" width=\"200\" height=\"133\">c"
         "<img src=\"f:3\" width=\"200\" height=\"201\"></p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in + " / " + std::to_string(c.max));
        EXPECT_EQ(withFigureSizes(c.in, uses, c.max), c.out);
    }
    EXPECT_EQ(withFigureSizes("<img src=\"f:0\">", {}, 370), "<img src=\"f:0\">");  // a text no build made
}

TEST_F(SheetMarkup, TheWidestFigureIsWhereLimitingStartsToMatter)
{
    // The sheet records how each figure is shown when the figure is registered.
    const Sheet sheet = buildSheet([] {
        return "<p>a" + fl::figureTag("<svg/>", 44, 44) + "b" + fl::figureTag("<svg/>", 360, 200) + "<img src=\"" +
               fl::registerFormulaImage(fl::mkVar("U")) + "\" width=\"900\" height=\"20\"></p>";
    });
    const std::string html = sheet.html();
    EXPECT_EQ(sheet.widestFigure(), 360);  // formula images ("m:") are never limited
    EXPECT_EQ(buildSheet([] { return "<p>no figure</p>"; }).widestFigure(), 0);
    EXPECT_EQ(withFigureSizes(html, sheet.text.figureUses(), 360), html);
    EXPECT_NE(withFigureSizes(html, sheet.text.figureUses(), 359), html);
    // The column is 30 px narrower than the view, and never under 170.
    EXPECT_EQ(figureColumnWidth(600), 570);
    EXPECT_EQ(figureColumnWidth(100), 170);
}

TEST_F(SheetMarkup, DataTablesGetClassStripesAndLeftFirstCells)
{
    const std::string stripe = "#f4f6f9";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        // Header row plus four data rows: the 2nd and 4th data rows are striped unless they
        // already carry a colour.
        {"<div class=\"tbl\"><table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr>"
         "<tr><td>3</td></tr><tr class=\"x\"><td>5</td></tr><tr bgcolor=\"#ff0000\"><td>7</td></tr></table></div>",
         "<div class=\"tbl\"><table class=\"data\"><tr><th align=\"left\">A</th><th>B</th></tr>"
         "<tr><td align=\"left\">1</td><td>2</td></tr><tr bgcolor=\"" +
             stripe +
             "\"><td align=\"left\">3</td></tr>"
             "<tr class=\"x\"><td align=\"left\">5</td></tr><tr bgcolor=\"#ff0000\"><td align=\"left\">7</td></tr>"
             "</table></div>"},
        {"<div class=\"tbl\"><table class=\"big\" width=\"50%\"><tr><td>1</td></tr></table></div>",
         "<div class=\"tbl\"><table class=\"data big\" width=\"50%\"><tr><td align=\"left\">1</td></tr></table></div>"},
        // A row whose first "<t" is not a cell is copied as it stands.
        {"<div class=\"tbl\"><table><tr></tr><tr><td>1</td></tr></table></div>",
         "<div class=\"tbl\"><table class=\"data\"><tr></tr><tr><td align=\"left\">1</td></tr></table></div>"},
        {"<div class=\"tbl\"> <table><tr><td>1</td></tr></table></div>",
         "<div class=\"tbl\"> <table><tr><td>1</td></tr></table></div>"},
        {"<div class=\"tbl x\"><table><tr><td>1</td></tr></table></div>",
         "<div class=\"tbl x\"><table><tr><td>1</td></tr></table></div>"},
        // Without "</table>" only the tag is rewritten.
        {"<div class=\"tbl\"><table><tr><td>1</td></tr>",
         "<div class=\"tbl\"><table class=\"data\"><tr><td>1</td></tr>"},
        // Two tables in a row.
        {"<div class=\"tbl\"><table><tr><td>1</td></tr><tr><td>2</td></tr></table></div>"
         "<div class=\"tbl\"><table><tr><td>3</td></tr></table></div>",
         "<div class=\"tbl\"><table class=\"data\"><tr><td align=\"left\">1</td></tr><tr bgcolor=\"" + stripe +
             "\"><td align=\"left\">2</td></tr></table></div><div class=\"tbl\"><table class=\"data\"><tr>"
             "<td align=\"left\">3</td></tr></table></div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(stripeDataTables(c.in), c.out);
    }
    // Written in the ink whatever the theme; shown in the dark, the dark stripe.
    currentPalette() = darkPalette();
    const std::string striped =
        stripeDataTables("<div class=\"tbl\"><table><tr><td>1</td></tr><tr><td>2</td></tr></table></div>");
    EXPECT_EQ(striped,
              "<div class=\"tbl\"><table class=\"data\"><tr><td align=\"left\">1</td></tr>"
              "<tr bgcolor=\"#f4f6f9\"><td align=\"left\">2</td></tr></table></div>");
    EXPECT_EQ(themedColours(striped, darkPalette()),
              "<div class=\"tbl\"><table class=\"data\"><tr><td align=\"left\">1</td></tr>"
              "<tr bgcolor=\"#1f232a\"><td align=\"left\">2</td></tr></table></div>");
}

// Narrow, each body row is a table of its own under its first cell, every other cell beside its
// column's header; rows keep their attributes, cells theirs. Tables not asked for, and tables
// that cannot be read row by row, stay as they are.
TEST_F(SheetMarkup, NarrowDataTablesWriteEachRowAsItsOwnBlock)
{
    const std::string open = "<div class=\"tbl\"><table width=\"100%\" style=\"margin-bottom:8px\">";
    const std::string close = "</table></div>";
    const std::string label = "<td width=\"50%\">";
    const std::string table =
        "<div class=\"tbl\"><table><tr><th>S</th><th> R </th><th>ΔU</th></tr>"
        "<tr class=\"calc\"><td>1,5</td><td>0,02 Ω</td><td class=\"k\">0,1 V</td></tr>"
        "<tr><td>2,5</td><td>0,01 Ω</td><td>0,05 V</td></tr></table></div>";
    const std::string narrow = open + "<tr class=\"calc\"><th colspan=\"2\">1,5</th></tr><tr class=\"calc\">" + label +
                               "R</td><td>0,02 Ω</td></tr><tr class=\"calc\">" + label +
                               "ΔU</td><td class=\"k\">0,1 V</td></tr>" + close + open +
                               "<tr><th colspan=\"2\">2,5</th></tr><tr>" + label + "R</td><td>0,01 Ω</td></tr><tr>" +
                               label + "ΔU</td><td>0,05 V</td></tr>" + close;
    const std::string headless = "<div class=\"tbl\"><table><tr><td>a</td><td>1</td></tr></table></div>";
    const std::string nested =
        "<div class=\"tbl\"><table><tr><td><table><tr><td>1</td></tr></table></td></tr>"
        "</table></div>";
    const std::string unclosed = "<div class=\"tbl\"><table><tr><td>1</td></table></div>";
    struct Case {
        const char* what;
        std::string in;
        std::vector<int> which;
        std::string out;
    };
    const Case cases[] = {
        {"the one table", "<p>x</p>" + table + "<p>y</p>", {0}, "<p>x</p>" + narrow + "<p>y</p>"},
        {"none asked", table, {}, table},
        {"the second of two", table + table, {1}, table + narrow},
        {"both", table + table, {0, 1}, narrow + narrow},
        {"no header row",
         headless,
         {0},
         open + "<tr><th colspan=\"2\">a</th></tr><tr><td colspan=\"2\">1</td></tr>" + close},
        {"a table in a cell", nested, {0}, nested},
        {"a row not closed", unclosed, {0}, unclosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(narrowDataTables(c.in, c.which), c.out);
    }
    // Counted as the screen pipeline counts them: the steps cut and the spoilers settled first.
    fl::SheetText sheet = "<div class=\"spoiler\">" + table + "</div>" + table;
    sheet.addStep(fl::StepKind::worked, "1", "", "s");
    const std::string shut = sheetRichText(sheet, {800, true, 0, {0}});
    // On screen a value keeps its unit: the blank between them is a no-break space.
    EXPECT_EQ(shut, replaceAll(replaceAll(blocksToTables(narrow), " Ω", "\u00a0Ω"), " V", "\u00a0V"));
    EXPECT_EQ(dataTablePlaces(shut).data.size(), 2u);  // the narrow form's two row tables
}

// A grid of results, too narrow, is written one result to a row, its empty fillers left out; it
// is counted among the data tables in its place.
TEST_F(SheetMarkup, NarrowGridOfResultsTakesOneResultToARow)
{
    const std::string cell1 =
        "<td class=\"kv hl\"><span class=\"k\">I</span><br><span class=\"val hl\">2 A</span></td>";
    const std::string cell2 = "<td class=\"kv\"><span class=\"k\">U</span><br><span class=\"val\">230 V</span></td>";
    const std::string cell3 = "<td class=\"kv\"><span class=\"k\">R</span><br><span class=\"val\">115 Ω</span></td>";
    const std::string grid = "<table class=\"kvgrid\"><tr>" + cell1 + cell2 + "</tr><tr>" + cell3 +
                             "<td class=\"kvempty\"></td></tr></table>";
    const std::string oneToARow =
        "<table class=\"kvgrid\"><tr>" + cell1 + "</tr><tr>" + cell2 + "</tr><tr>" + cell3 + "</tr></table>";
    const std::string table = "<div class=\"tbl\"><table class=\"data\"><tr><td>1</td></tr></table></div>";
    EXPECT_EQ(narrowDataTables("<p>x</p>" + grid + table, {0}), "<p>x</p>" + oneToARow + table);
    EXPECT_EQ(narrowDataTables(table + grid, {1}), table + oneToARow);
    EXPECT_EQ(narrowDataTables(grid, {}), grid);
    const DataTablePlaces places = dataTablePlaces(table + grid);
    EXPECT_EQ(places.tables, 2);
    EXPECT_EQ(places.data, (std::vector<int>{0, 1}));
}

// A worked calculation too wide for its notes beside it is written with each note under its row,
// across the row's cells; a row without a note gets no row under it. It is counted among the tables
// that may be written narrow, in its place.
TEST_F(SheetMarkup, NarrowEquationsPutTheirNotesUnderTheirRows)
{
    const std::string eqs =
        "<table class=\"eqs\"><tr><td class=\"l\">P</td><td class=\"m\">=</td>"
        "<td class=\"r\">U·I</td><td class=\"n\">effekten</td></tr><tr class=\"w\">"
        "<td class=\"l\"></td><td class=\"m\">=</td><td class=\"r\">2 W</td>"
        "<td class=\"n\"></td></tr></table>";
    const std::string under =
        "<table class=\"eqs\"><tr><td class=\"l\">P</td><td class=\"m\">=</td>"
        "<td class=\"r\">U·I</td></tr><tr><td colspan=\"3\" class=\"n\">effekten</td></tr>"
        "<tr class=\"w\"><td class=\"l\"></td><td class=\"m\">=</td><td class=\"r\">2 W</td>"
        "</tr></table>";
    const std::string table = "<div class=\"tbl\"><table class=\"data\"><tr><td>1</td></tr></table></div>";
    EXPECT_EQ(narrowDataTables(table + eqs, {1}), table + under);
    EXPECT_EQ(narrowDataTables(eqs + table, {1}), eqs + narrowDataTables(table, {0}));
    const DataTablePlaces places = dataTablePlaces(eqs + table);
    EXPECT_EQ(places.tables, 2);
    EXPECT_EQ(places.data, (std::vector<int>{0, 1}));
}

// The tables of rewritten rich text in the order a document keeps them: nested ones after the
// one around them; the data tables by the class word, and which of them are equation tables.
TEST_F(SheetMarkup, DataTablesAreFoundAmongAllTablesInOrder)
{
    const std::string text =
        "<table class=\"stept\"><tr><td><table class=\"data\"></table></td></tr></table>"
        "<tableau><table><tr><td>x</td></tr></table><table class=\"data wsfact\"></table>"
        "<table class=\"dataTable\"></table><table class=\"eqs\"></table><table class=\"kvgrid\"></table>";
    const DataTablePlaces places = dataTablePlaces(text);
    EXPECT_EQ(places.tables, 7);
    EXPECT_EQ(places.data, (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(places.equations, (std::vector<int>{2}));
    EXPECT_EQ(dataTablePlaces("<p>no tables</p>").tables, 0);
}

// What the print lays out to decide the narrow tables: each data table whole inside what holds it,
// a cell beside one kept for the width it takes, everything else left out.
TEST_F(SheetMarkup, DataTableSkeletonKeepsTablesAndWhatHoldsThem)
{
    const std::string data = "<div class=\"tbl\"><table class=\"data\"><tr><td>R1</td><td>40 Ω</td></tr></table></div>";
    const std::string grid = "<table class=\"kvgrid\"><tr><td>I</td></tr></table>";
    struct Case {
        std::string text;
        std::optional<std::string> skeleton;
    };
    const Case cases[] = {
        {"<p>no tables</p><img src=\"f:0\">", std::string()},
        {"<p>før</p>" + data + "<p>efter</p>", data},
        // A step: its badge cell stays beside the body that holds the table; the rule row goes.
        {"<table class=\"stept\"><tr><td colspan=\"2\"></td></tr><tr><td width=\"34\">1</td><td>"
         "<p>tekst<br>mere</p>" +
             data + "<!-- <table> --></td></tr></table><table><tr><td>x</td></tr></table>",
         "<table class=\"stept\"><tr><td width=\"34\">1</td><td>" + data + "</td></tr></table>"},
        {"<div class=\"card\"><h2>T</h2>" + grid + "<div>" + data + "</div></div>",
         "<div class=\"card\">" + grid + "<div>" + data + "</div></div>"},
        // Tags that do not nest: the print falls back on the whole sheet.
        {"<div><table class=\"data\"><tr><td>1</td></tr></div>", std::nullopt},
        {"<div>" + data, std::nullopt},
        {"<p>a</p></div>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dataTableSkeleton(c.text), c.skeleton);
        if (c.skeleton) {
            EXPECT_EQ(dataTablePlaces(*c.skeleton).data.size(), dataTablePlaces(c.text).data.size());
        }
    }
    // Without the equations: the tables of numbers and the grids of results alone.
    const std::string eqs = "<table class=\"eqs\"><tr><td>U</td><td>=</td></tr></table>";
    const std::string text = "<div><p>x</p>" + eqs + data + "</div><div>" + eqs + "</div>" + grid;
    EXPECT_EQ(dataTableSkeleton(text), "<div>" + eqs + data + "</div><div>" + eqs + "</div>" + grid);
    EXPECT_EQ(dataTableSkeleton(text, SkeletonTables::WithoutEquations), "<div>" + data + "</div>" + grid);
    EXPECT_EQ(dataTableSkeleton("<div>" + eqs + "</div>", SkeletonTables::WithoutEquations), std::string());
    // With the equation tables asked for by their place among the data tables (0 and 2 here).
    EXPECT_EQ(dataTableSkeleton(text, SkeletonTables::WithoutEquations, {2}),
              "<div>" + data + "</div><div>" + eqs + "</div>" + grid);
    EXPECT_EQ(dataTableSkeleton(text, SkeletonTables::WithoutEquations, {0}), "<div>" + eqs + data + "</div>" + grid);
}

TEST_F(SheetMarkup, BoxesBecomeOneCellTablesInTheirColours)
{
    const Palette p = lightPalette();
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"<div class=\"msg\">m</div>", boxOpen(p.chip) + "m" + kClose},
        {"<div class=\"msg bad\">m</div>", boxOpen(p.chip, p.bad) + "m" + kClose},
        {"<div class=\"msg ok-box\">m</div>", boxOpen(p.soft, p.ok) + "m" + kClose},
        {"<div class=\"msg bad ok-box\">m</div>", boxOpen(p.soft, p.ok) + "m" + kClose},
        {"<div class=\"note\">n</div>", boxOpen(p.soft) + "n" + kClose},
        {"<div class=\"facit\"><span class=\"k\">FACIT</span> x</div>",
         boxOpen(p.soft) + "<span class=\"k\">FACIT</span> x" + kClose},
        {"<div class=\"txstory\">t</div>", boxOpen(p.chip) + "t" + kClose},
        {"<div class=\"wsbox\">w</div>", boxOpen(p.chip) + "w" + kClose},
        // "bad" alone on a note changes nothing; nested boxes of one word are all rewritten.
        {"<div class=\"note bad\">n</div>", boxOpen(p.soft) + "n" + kClose},
        {"<div class=\"note\">a<div class=\"note\">b</div></div>",
         boxOpen(p.soft) + "a" + boxOpen(p.soft) + "b" + kClose + kClose},
        // A div of two box words is the message box; boxes of other words inside are rewritten
        // too, also when the outer one is never closed.
        {"<div class=\"note msg bad\">n</div>", boxOpen(p.chip, p.bad) + "n" + kClose},
        {"<div class=\"wsbox facit\">w</div>", boxOpen(p.soft) + "w" + kClose},
        {"<div class=\"txstory\">a<div class=\"msg ok-box\">b</div>c</div>",
         boxOpen(p.chip) + "a" + boxOpen(p.soft, p.ok) + "b" + kClose + "c" + kClose},
        {"<div class=\"note\">a<div class=\"msg\">b</div>c",
         boxOpen(p.soft) + "a" + boxOpen(p.chip) + "b" + kClose + "c" + kClose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(blocksToTables(c.in), c.out);
    }
}

// Each step is drawn from the sheet's record of it, its badge reading the number the record gives
// (a part's letter, two digits), with the boxes of its body drawn too. A step written as plain HTML is
// no step: nothing reads one back from the markup.
TEST_F(SheetMarkup, StepsAreDrawnAsNumberedTablesFromTheirRecords)
{
    const Palette p = lightPalette();
    fl::SheetText sheet = "<p>før</p>";
    sheet.addStep(fl::StepKind::given, "1", "Det kender vi", "x");
    sheet.addStep(fl::StepKind::worked, "a", "Hvor stor er strømmen?", "<p>y</p>");
    sheet += "<p>mellem</p>";
    sheet.addStep(fl::StepKind::worked, "10", "", "<div class=\"msg\">m</div>");
    EXPECT_EQ(sheetRichText(sheet, {800, false, 0, {}}), "<p>før</p>" + stepTableOf("1", "Det kender vi", "x") +
                                                             stepTableOf("a", "Hvor stor er strømmen?", "<p>y</p>") +
                                                             "<p>mellem</p>" +
                                                             stepTableOf("10", "", boxOpen(p.chip) + "m" + kClose));
    const std::string handWritten = "<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">7</span> t</p>x</div>";
    EXPECT_EQ(sheetRichText(handWritten, {800, false, 0, {}}), handWritten);
}

TEST_F(SheetMarkup, StepModeCutsUnrevealedStepsAndFlipsSpoilers)
{
    const Palette p = lightPalette();
    fl::SheetText sheet;
    for (int i = 1; i <= 5; ++i) sheet.addStep(fl::StepKind::worked, std::to_string(i), "t", "s" + std::to_string(i));
    sheet += "<div class=\"spoiler\"><div class=\"facit\">F</div></div><div class=\"spoiler-alt\">alt</div>";
    const std::string steps12 = stepTableOf("1", "t", "s1") + stepTableOf("2", "t", "s2");
    const std::string steps345 =
        stepTableOf("3", "t", "s3") + stepTableOf("4", "t", "s4") + stepTableOf("5", "t", "s5");
    const std::string facit = boxOpen(p.soft) + "F" + kClose;

    struct Case {
        const char* what;
        RichTextState state;
        std::string out;
    };
    const Case cases[] = {
        {"2 of 5 shown", {600, true, 2, {}}, steps12 + "alt"},
        {"none shown", {600, true, 0, {}}, "alt"},
        {"5 of 5 shown", {600, true, 5, {}}, steps12 + steps345 + facit},
        {"step mode off", {600, false, 2, {}}, steps12 + steps345 + facit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheetRichText(sheet, c.state), c.out);
    }
    // Without steps the spoilers are open even in step mode.
    EXPECT_EQ(sheetRichText("<div class=\"spoiler\">a</div><div class=\"spoiler-alt\">b</div>", {600, true, 0, {}}),
              "a");
}

TEST_F(SheetMarkup, ScreenPipelineLimitsFiguresToTheViewport)
{
    fl::SheetText fig = "<img src=\"f:0\" width=\"640\" height=\"320\">";
    fig.setFigureUses({{640, 320}});
    struct Case {
        int viewport;
        const char* out;
    };
    const Case cases[] = {
        {400, "<img src=\"f:0\" width=\"370\" height=\"185\">"},
        {150, "<img src=\"f:0\" width=\"170\" height=\"85\">"},
        {700, "<img src=\"f:0\" width=\"640\" height=\"320\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewport);
        EXPECT_EQ(sheetRichText(fig, {c.viewport, false, 0, {}}), c.out);
    }
}

TEST_F(SheetMarkup, PrintedFormOpensSpoilersAndDropsNoPrintBlocks)
{
    const Palette p = lightPalette();
    fl::SheetText html =
        "<div class=\"card sheet\"><div class=\"no-print\"><a href=\"go:x\">knap</a></div>"
        "<div class=\"spoiler\"><div class=\"facit\">F</div></div><div class=\"spoiler-alt\">skjult</div>";
    html.addStep(fl::StepKind::worked, "1", "t", "s");
    html += "<img src=\"f:0\" width=\"900\" height=\"300\"></div>";
    html.setFigureUses({{900, 300}});
    EXPECT_EQ(printSheetHtml(html, 600), kCardOpen + boxOpen(p.soft) + "F" + kClose + stepTableOf("1", "t", "s") +
                                             "<img src=\"f:0\" width=\"600\" height=\"200\">" + kClose);
    // What print marks a step's head with goes before its number and its title.
    EXPECT_EQ(printSheetHtml(html, 600, {}, "<a name=\"k\"></a>"),
              kCardOpen + boxOpen(p.soft) + "F" + kClose + stepOpen("<a name=\"k\"></a>1") +
                  "<p class=\"h4\"><a name=\"k\"></a> t</p>s" + kClose +
                  "<img src=\"f:0\" width=\"600\" height=\"200\">" + kClose);
}

}  // namespace

// A rule goes only when each of its selectors names a class the html never mentions as a word.
TEST_F(SheetMarkup, UnusedClassRulesLeaveTheStyleSheet)
{
    const std::string css =
        "body { color: red; }\n"
        ".hint { color: grey; }\n"
        ".msg.bad { color: red; }\n"
        "table.eqs td.l { text-align: right; }\n"
        ".glf, .chip { color: blue; }\n"
        "a:hover { color: green; }\n"
        ".hint-x { font-size: 9pt; }\n";
    const std::string html =
        "<p class=\"msg ok-box\">x</p><table class=\"eqs\"><tr><td class=\"l r\">chip</td></tr></table>";
    EXPECT_EQ(app::cssUsedBy(css, html),
              "body { color: red; }\n"
              "table.eqs td.l { text-align: right; }\n"
              ".glf, .chip { color: blue; }\n"
              "a:hover { color: green; }\n");
    // Each class of a compound selector must be there: "msg" alone keeps no ".msg.bad".
    EXPECT_EQ(app::cssUsedBy(".msg.bad{x:y}", "<p class=\"msg bad\">"), ".msg.bad{x:y}");
    // "hint" inside "hint0" is no use of "hint".
    EXPECT_EQ(app::cssUsedBy(".hint{x:y}", "<p class=\"hint0\">"), "");
    // Anything that is not a plain rule is kept as it stands, with all after it.
    EXPECT_EQ(app::cssUsedBy(".gone{x:y} @media print { .a{x:y} } .b{x:y}", ""), " @media print { .a{x:y} } .b{x:y}");
    EXPECT_EQ(app::cssUsedBy(".gone{x:y} .open{x:y", ""), " .open{x:y");
}

// Figure sources are read as regular expressions read them, in any text: runs of the form
// <img src="f:N" width="W" height="H"> with pieces left out, put in the wrong place or added to (a
// bare source, one with more after N, a tag without its height, an index too long to read).
TEST(SheetMarkupFigures, FindsExactlyTheSourcesARegularExpressionFinds)
{
    const std::regex source(R"re(src="f:([0-9]*))re"), quoted(R"re(src="f:[^"]*")re");
    const char* const tag[] = {"<img src=\"f:", "#", "\" width=\"", "#", "\" height=\"", "#", "\">"};
    const char* const strays[] = {"<p>",
                                  "x",
                                  "\"",
                                  "m:",
                                  "<img src=\"m:",
                                  ">",
                                  " ",
                                  "src=\"f:",
                                  "?k=141&w=40",
                                  "#d",
                                  "<img ",
                                  "\" style=\"x\">",
                                  "<img src=\"f:123456789012345678901234\" width=\"5\">"};
    const char* const numbers[] = {"7", "40", "370", "1000", "0"};
    std::mt19937 random(17);
    for (int run = 0; run < 3000; ++run) {
        std::string html;
        for (int tags = static_cast<int>(random() % 4); tags > 0; --tags)
            for (const char* piece : tag) {
                const unsigned roll = random() % 10;
                if (roll == 0) continue;  // left out
                if (roll == 1) html += strays[random() % std::size(strays)];
                html += piece[0] == '#' ? numbers[random() % std::size(numbers)] : piece;
            }
        SCOPED_TRACE(html);
        // Every source, and what is read of it.
        auto read = nextFigureSource(html, 0);
        for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator();
             ++it, read = nextFigureSource(html, read->at + 1)) {
            const auto at = static_cast<std::size_t>(it->position(0));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->at, at);
            const std::string digits = it->str(1);
            EXPECT_EQ(read->indexEnd, at + 7 + digits.size());
            std::optional<std::size_t> index;
            try {
                if (!digits.empty()) index = std::stoull(digits);
            } catch (const std::out_of_range&) {
            }
            EXPECT_EQ(read->index, index);
            std::smatch whole;
            const bool closed = std::regex_search(html.cbegin() + static_cast<std::ptrdiff_t>(at), html.cend(), whole,
                                                  quoted, std::regex_constants::match_continuous);
            EXPECT_EQ(read->sourceEnd, closed ? at + static_cast<std::size_t>(whole.length(0)) - 1 : std::string::npos);
            EXPECT_EQ(read->inImg, at >= 5 && html.compare(at - 5, 5, "<img ") == 0);
        }
        EXPECT_FALSE(read.has_value());
    }
}
