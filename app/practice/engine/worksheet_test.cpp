/*
 * Checks the worksheet's HTML and the print form of solution cards, mostly by comparing exact
 * pieces of markup. Small made-up tasks pin down the head, the key modes, the number formats and
 * the space for working, while hand-written cards show which parts worksheetSolution removes and
 * where each cut stops. A last group generates real exercises for every category and checks that
 * the resulting markup is well formed. Tests that compare formatted numbers hold a display scope,
 * since the decimal mark depends on the settings.
 */
#include "practice/engine/worksheet.h"

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"
#include "core/xml_wellformed_test_support.h"
#include "formulas/examples.h"
#include "practice/engine/categories.h"
#include "practice/engine/exercise_dispatch.h"

namespace {

// The texts derive from the title, so a test can tell which task a fragment came from. The answer
// is in base units, with scale giving the size of the shown unit. The card includes a sheet-head,
// which must be gone once the solution is printed.
fl::Exercise task(const std::string& title, double answer, const std::string& unit, double scale = 1.0)
{
    fl::Exercise e;
    e.ok = true;
    e.title = title;
    e.source = "Kilde " + title;
    e.questionHtml = "<p>Spørgsmål " + title + "</p>";
    e.answer = answer;
    e.inputScale = scale;
    e.unit = unit;
    e.solution = "<div class=\"card\"><div class=\"sheet-head\">Hoved</div><p>Løsning " + title + "</p></div>";
    return e;
}

// Fewer tasks than asked: the head counts those given and says that no more could be made.
TEST(WorksheetHtml, HeadCountsTheTasksGivenNotTheOptions)
{
    const DisplaySettingsScope display;
    std::vector<fl::Exercise> tasks;
    for (int i = 0; i < 7; ++i) tasks.push_back(task("T" + std::to_string(i), 1.0, "V"));
    fl::WorksheetOptions options;
    options.n = 20;
    const std::string html = fl::worksheetHtml(tasks, options, "5.3.2026", false).html();
    // rfind with position 0 can match only at the very start, so this tests a prefix: nothing may
    // stand before the sheet's opening div.
    EXPECT_EQ(html.rfind("<div class=\"card sheet\" id=\"wssheet\"><div class=\"sheet-head\"><div class=\"crumb\">"
                         "Opgaveark · Alt blandet · 5.3.2026 · 7 opgaver</div><h2>Opgaveark</h2><p class=\"hint0\">"
                         "Emnet gav kun 7 forskellige opgaver – du bad om 20.</p></div><p class=\"wsname\">Navn:&nbsp;",
                         0),
              0u)
        << html;
    // With as many tasks as asked for, the note must vanish; seven of seven is the boundary.
    options.n = 7;
    EXPECT_FALSE(has(fl::worksheetHtml(tasks, options, "5.3.2026", false).html(), "Emnet gav kun"));
    EXPECT_EQ(count(html, "<div class=\"wsprob\">"), 7);
    EXPECT_TRUE(
        has(html, "<p class=\"h4\">Opgave 7: T6 <span class=\"crumb\">· Kilde T6</span></p><p>Spørgsmål T6</p>"));
    EXPECT_EQ(html.substr(html.size() - 6), "</div>");
}

TEST(WorksheetHtml, KeyModesAndTheInstruction)
{
    const DisplaySettingsScope display;
    const std::vector<fl::Exercise> tasks{task("A", 2.0, "A"), task("B", 3.0, "Ω")};
    const std::string withNote = "Vis dine mellemregninger. Facit står bagerst.</p>";
    // The closing tag directly after the sentence lets this match only when the remark about the
    // key is absent.
    const std::string withoutNote = "Vis dine mellemregninger.</p>";
    struct Case {
        const char* mode;
        bool show;
        bool note;
        bool key;
        bool solutions;
    };
    // The note follows the mode and the key needs the mode and the flag together, so "svar" with a
    // hidden key still has the note. Solutions need "losning" as well, and the unknown mode
    // "andet" behaves like "svar".
    const Case cases[] = {
        {"ingen", true, false, false, false},   {"ingen", false, false, false, false},
        {"svar", false, true, false, false},    {"svar", true, true, true, false},
        {"losning", false, true, false, false}, {"losning", true, true, true, true},
        {"andet", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.show ? " shown" : " hidden"));
        fl::WorksheetOptions options;
        options.facit = c.mode;
        const std::string html = fl::worksheetHtml(tasks, options, "1.1.2026", c.show).html();
        EXPECT_EQ(has(html, withNote), c.note);
        EXPECT_EQ(has(html, withoutNote), !c.note);
        EXPECT_EQ(has(html, "<h3 class=\"sh pdf-break\">Facit</h3>"), c.key);
        EXPECT_EQ(has(html, "Løsning til opgave"), c.solutions);
    }
}

TEST(WorksheetHtml, KeyTableAndSolutionsInTaskOrder)
{
    const DisplaySettingsScope display;
    // 4.7e-6 divided by 1e-6 must print as 4,7 µF in both the table and the solution heading,
    // while the angle keeps the default scale of 1. The degree sign follows its number without a
    // blank.
    const std::vector<fl::Exercise> tasks{task("Kondensator", 4.7e-6, "µF", 1e-6), task("Vinkel", 36.87, "°")};
    fl::WorksheetOptions options;
    options.facit = "losning";
    const std::string html = fl::worksheetHtml(tasks, options, "1.1.2026", true).html();
    EXPECT_TRUE(has(html,
                    "<tr><th>Opgave</th><th style=\"text-align:left\">Emne</th><th>Facit</th></tr>"
                    "<tr><td>1</td><td style=\"text-align:left\">Kondensator</td><td><b>4,7 µF</b></td></tr>"
                    "<tr><td>2</td><td style=\"text-align:left\">Vinkel</td><td><b>36,87°</b></td></tr></table></div>"))
        << html;
    const std::size_t first = html.find(
        "<h3 class=\"sh\">Løsning til opgave 1: Kondensator <span class=\"crumb\">(facit 4,7 µF)</span></h3>"
        "<div class=\"card\"><p>Løsning Kondensator</p></div>");
    const std::size_t second =
        html.find("<h3 class=\"sh\">Løsning til opgave 2: Vinkel <span class=\"crumb\">(facit 36,87°)</span></h3>");
    ASSERT_NE(first, std::string::npos) << html;
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Two closing tags of six characters each: the key's div and then the sheet's.
    EXPECT_EQ(html.substr(html.size() - 12), "</div></div>");

    // This scope switches the decimal mark to a point, so the same answer is now printed as 4.7.
    const DisplaySettingsScope point(false);
    EXPECT_TRUE(has(fl::worksheetHtml(tasks, options, "", true).html(), "<b>4.7 µF</b>"));
}

TEST(WorksheetHtml, SpaceForWorkingOrStraightToTheAnswerLine)
{
    // The key is hidden in both renderings, so they differ only in the box between the question
    // and the answer line.
    const std::vector<fl::Exercise> tasks{task("A", 1.0, "W")};
    fl::WorksheetOptions options;
    const std::string box =
        "<div class=\"wsbox\"><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p></div>";
    EXPECT_TRUE(has(fl::worksheetHtml(tasks, options, "", false).html(),
                    "<p>Spørgsmål A</p>" + box + "<p class=\"wsans\">Svar: ______________________ W</p></div>"));
    options.space = false;
    EXPECT_TRUE(has(fl::worksheetHtml(tasks, options, "", false).html(),
                    "<p>Spørgsmål A</p><p class=\"wsans\">Svar: ______________________ W</p></div>"));
}

TEST(WorksheetSolution, PrintFormOfASolutionCard)
{
    // The first Givet ends at the Beregning heading and the second stays, because only the first
    // section of each name is cut. The spoiler loses its wrapper and keeps its content, while
    // spoiler-alt, facit and no-print go with theirs. The Grafik cut stops before the next closing
    // div, so both closing tags at the end survive.
    const std::string card =
        "<div class=\"card sheet\" id=\"sol\"><div class=\"sheet-head\"><h2>Løsning</h2></div>"
        "<h3 class=\"sh\">Givet</h3><p>U = 10 V</p>"
        "<h3 class=\"sh\">Beregning</h3><div class=\"spoiler\" id=\"s1\"><p>I = 2 A</p></div>"
        "<div class=\"spoiler-alt\">Vis</div><div class=\"facit\"><b>2 A</b></div>"
        "<div class=\"no-print\">knap</div>"
        "<h3 class=\"sh\">Givet</h3><p>igen</p>"
        "<h3 class=\"sh\">Grafik</h3><p><img src=\"f:0\"></p></div></div>";
    EXPECT_EQ(fl::worksheetSolution(card).html(),
              "<div class=\"card sheet\">"
              "<h3 class=\"sh\">Beregning</h3><p>I = 2 A</p>"
              "<h3 class=\"sh\">Givet</h3><p>igen</p>"
              "</div></div>");
}

// A section whose content holds divs goes with all of them: the card around it stays whole.
TEST(WorksheetSolution, ASectionGoesWithTheDivsInsideIt)
{
    // The depth count in Givet runs 1, 2, 1, 2, 1, 0 before the next heading ends the section;
    // stopping at the first closing div would leave stray tags behind. Grafik sits inside the
    // spoiler: its cut passes the figcard, which opens and closes, and halts at the spoiler's own
    // closing div. Kontrol therefore remains when the spoiler is unwrapped.
    const std::string card =
        "<div class=\"card sheet\"><h3 class=\"sh\">Givet</h3><div class=\"known\"><div>R = 1 Ω</div>"
        "<div>U = 2 V</div></div><h3 class=\"sh\">Udregning</h3><div class=\"steps\"><p>trin</p></div>"
        "<div class=\"spoiler\"><h3 class=\"sh\">Kontrol</h3><p>ok</p>"
        "<h3 class=\"sh\">Grafik</h3><p class=\"fig\"><img src=\"f:0\"></p><div class=\"figcard\"><p>x</p></div>"
        "</div></div>";
    EXPECT_EQ(fl::worksheetSolution(card).html(),
              "<div class=\"card sheet\"><h3 class=\"sh\">Udregning</h3><div class=\"steps\"><p>trin</p></div>"
              "<h3 class=\"sh\">Kontrol</h3><p>ok</p></div>");
}

// Real sheets of every topic with every solution: each element closed where it was opened, no
// block inside a paragraph, and a heading for every solution.
TEST(WorksheetSolution, RealSheetsOfEveryTopicAreWellFormed)
{
    // The fixed seed makes the generated sheets repeatable, so a failure can be reproduced.
    fl::reseedRng(87);
    for (const auto& [key, label] : fl::categoryTable()) {
        SCOPED_TRACE(key);
        std::vector<fl::Exercise> tasks;
        // Draws that yield no exercise are skipped, so a topic may end up with fewer than eight
        // tasks. It must have at least one, or the checks below would have nothing to look at.
        for (int i = 0; i < 8; ++i)
            if (fl::Exercise e = fl::makeExercise(key); e.ok) tasks.push_back(e);
        ASSERT_FALSE(tasks.empty());
        fl::WorksheetOptions options;
        options.cat = key;
        options.facit = "losning";
        const std::string html = fl::worksheetHtml(tasks, options, "15-12-2026", true).html();
        EXPECT_EQ(testxml::htmlFragmentFault(html), "");
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            // Here the card goes in as one flat string, whereas the sheet passed on the recorded
            // SheetText, so both ways into the conversion are covered.
            EXPECT_EQ(testxml::htmlFragmentFault(fl::worksheetSolution(tasks[i].solution.html()).html()), "")
                << tasks[i].title;
            EXPECT_TRUE(has(html, "Løsning til opgave " + std::to_string(i + 1) + ": ")) << i;
        }
    }
}

TEST(WorksheetSolution, GivetAtTheEndWithoutACardClose)
{
    // No heading or closing div follows Givet, so the cut runs to the end of the text.
    EXPECT_EQ(fl::worksheetSolution("<p>a</p><h3 class=\"sh\">Givet</h3><p>b</p>").html(), "<p>a</p>");
    // The first closing div after the heading ends the cut, and everything from there on, the
    // trailing x included, is kept as it was.
    EXPECT_EQ(fl::worksheetSolution("<div><h3 class=\"sh\">Grafik</h3><p>b</p></div></div>x").html(),
              "<div></div></div>x");
}

}  // namespace
