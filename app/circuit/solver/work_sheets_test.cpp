/*
 * Checks the procedure sheet and the exercise sheet made from a circuit, and the size a figure
 * gets on them. Most tests make a circuit current with typedCircuit, build a sheet from
 * currentCircuit() and search its HTML for exact Danish text and markup. A change of wording or
 * tags in the sheets therefore fails here even when the calculation is unchanged. Circuits with
 * nothing typed cover the failed solve, which the two sheets treat differently.
 */
#include "circuit/solver/work_sheets.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"

using namespace fl;
using fl::test::typedCircuit;

namespace {

class WorkSheets : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        // The expected strings hold decimal commas, such as "2,178358586", so the number format is
        // fixed before each test.
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

TEST_F(WorkSheets, FigureSize)
{
    struct Case {
        double w, h;
        int sw, sh;
    };
    // A width above 720 is scaled down with its height: 1000 becomes 720, a factor of 0.72, and
    // 300 · 0.72 = 216. Narrower figures are not enlarged, and 720 itself is left as it is.
    const Case cases[] = {{1000, 300, 720, 216}, {230.4, 212, 230, 212}, {720, 100, 720, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        int w = 0, h = 0;
        sheetFigureSize(c.w, c.h, &w, &h);
        EXPECT_EQ(w, c.sw);
        EXPECT_EQ(h, c.sh);
    }
}

TEST_F(WorkSheets, ProcedureHasNoNumbersAndNumbersItsSteps)
{
    typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}});
    // Solved separately from the sheet, so that the record's steps can be compared with those the
    // sheet shows.
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    const SheetText sheet = procedureSheet(fl::currentCircuit());
    const std::string html = sheet.html();
    // Each step of the solve is one of the record's, numbered there, and none is written beside it.
    ASSERT_EQ(sheet.steps().size(), out.steps.size());
    // The size assertion above keeps sheet.steps()[i] in range. Numbering starts at 1, so index 0
    // must carry "1".
    for (std::size_t i = 0; i < out.steps.size(); ++i) {
        EXPECT_EQ(sheet.steps()[i].number, std::to_string(i + 1));
        EXPECT_TRUE(has(sheet.steps()[i].title, out.steps[i].title)) << sheet.steps()[i].title;
        EXPECT_TRUE(has(sheet.steps()[i].body, "<b>Hvorfor:</b> "));
    }
    EXPECT_EQ(app::stepsWrittenByHand(sheet), 0);
    EXPECT_TRUE(has(html, "Fremgangsmåde · Jævnstrøm · "));
    EXPECT_TRUE(has(html, "<h2>Sådan regner du kredsløbet</h2>"));
    EXPECT_TRUE(has(html, "<p class=\"fig\"><img src=\"f:"));
    // Counted in the finished HTML as well, since a step could be in the list and still be lost or
    // doubled in the markup.
    EXPECT_EQ(count(html, "<div class=\"step\">"), out.steps.size());
    EXPECT_TRUE(has(html, "<span class=\"stnum\">1</span> "));
    EXPECT_TRUE(has(html, "<b>Hvorfor:</b> "));
    EXPECT_TRUE(has(html, "fra trin "));
    EXPECT_TRUE(has(html, "Brug Kirchhoffs love som kontrol"));
    // The worked numbers of the solution (0,8 A through R1, 16 V over the group) never appear.
    EXPECT_FALSE(has(html, "0,8 A"));
    EXPECT_FALSE(has(html, "= 16 V"));
    EXPECT_EQ(html.substr(html.size() - 6), "</div>");
}

// The values the trial step tries to meet are quoted as the list of what is known gives them: a
// current typed to ten digits, and one whose value would be written with a power of ten, as typed.
TEST_F(WorkSheets, ProcedureQuotesATypedValueInTheOneFormItIsGiven)
{
    for (const char* typedI : {"2,178358586", "0,0002403", "0,5"}) {
        SCOPED_TRACE(typedI);
        typedCircuit("S{R,P{L,R}}", "ac", {{{"R1", "10"}, {"R2", "47"}}, {{"U", "230"}}});
        // Set after typedCircuit, because L1 must exist in the current circuit before it can be
        // looked up.
        fl::test::node("L1")->knownI = typedI;
        const std::string html = procedureSheet(fl::currentCircuit()).html();
        // One string serves both searches, so the list of known values and the trial step must
        // write the value identically, digit for digit.
        const std::string quote = app::htmlValueSpan("I_L1") + " = " + typedI + " A";
        EXPECT_TRUE(has(html, "<div>" + quote + " <span class=\"crumb\">")) << html;
        EXPECT_TRUE(has(html, "passer med de opgivne: " + quote + ".")) << html;
    }
}

TEST_F(WorkSheets, ProcedureOfAFailedSolveIsOnlyItsMessage)
{
    // Neither part values nor a source is typed, which leaves the solver nothing to work from.
    typedCircuit("S{R,R}", "dc", {{}, {}});
    const CircuitOut out = solveCircuit(currentCircuit());
    // Confirms that the solve really fails; otherwise the checks below would concern an ordinary
    // sheet.
    ASSERT_NE(out.message, "");
    const std::string html = procedureSheet(fl::currentCircuit()).html();
    EXPECT_TRUE(has(html, "class=\"msg bad\""));
    EXPECT_FALSE(has(html, "sheet-head"));
}

TEST_F(WorkSheets, ExerciseSheetByKind)
{
    struct Case {
        const char* tree;
        const char* mode;
        const char* last;
        std::size_t items;
        const char* hintEnd;
        const char* kind;
    };
    const Case cases[] = {
        {"S{R,P{R,R}}", "dc", "R3", 4, "Kirchhoffs love.</p>", "Opgaveark · Jævnstrøm"},
        {"S{R,P{R,L}}", "ac", "L1", 5, "Kirchhoffs love og effekttrekanten (S² = P² + Q²).</p>",
         "Opgaveark · Vekselstrøm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The last part is R3 in the first case and L1 in the second, so "0,1" is a resistance in
        // one and an inductance in the other.
        typedCircuit(c.tree, c.mode, {{{"R1", "10"}, {"R2", "20"}, {c.last, "0,1"}}, {{"U", "24"}}});
        const std::string html = exerciseSheet(fl::currentCircuit());
        EXPECT_TRUE(has(html, c.kind));
        EXPECT_EQ(count(html, "<li>"), c.items);
        EXPECT_TRUE(has(html, c.hintEnd));
        EXPECT_EQ(count(html, "<tr><td>&nbsp;<br>&nbsp;</td><td></td><td></td></tr>"), 10);
        EXPECT_TRUE(has(html, "Facit kan ses i"));
        EXPECT_TRUE(has(html, "<h3 class=\"sh\">Det er opgivet</h3>"));
    }
}

TEST_F(WorkSheets, ExerciseSheetOfAFailedSolveStaysComplete)
{
    typedCircuit("S{R,R}", "dc", {{}, {}});
    const std::string html = exerciseSheet(fl::currentCircuit());
    EXPECT_TRUE(has(html, "class=\"msg bad\""));
    // The same four items and ten blank rows as the solved dc case; only the pointer to the
    // answers is dropped.
    EXPECT_EQ(count(html, "<li>"), 4);
    EXPECT_EQ(count(html, "<tr><td>&nbsp;<br>&nbsp;</td><td></td><td></td></tr>"), 10);
    EXPECT_FALSE(has(html, "Facit kan ses i"));
}

}  // namespace
