#include "circuit/solver/worked_verdicts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "circuit/sheets/kreds_sheet.h"
#include "circuit/sheets/sheet_checks.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/math_constants.h"
#include "core/step_body.h"
#include "core/text_test_support.h"
#include "rules/rule_eval.h"

using namespace fl;

namespace {

// P = 240 W from 230 V and 1 A gives cos φ = 240/230 = 1,0435: clamped to 1, with a note whose
// end the judge of the whole task gives (here, unsolved, by the rounding of cos φ's own digits).
// The procedure sheet's copy of the note gets the same end.
TEST(WorkedVerdicts, AClampedCosineNoteEndsAlikeOnBothSheets)
{
    struct Case {
        double half;  // half a unit in the last digit cos φ is compared with
        const char* end;
    };
    const Case cases[] = {
        {0.05, " – forskellen skyldes afrunding af de opgivne tal."},
        {0, ". Se under Kontrol nederst."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half);
        VarMap values{{"U", 230}, {"I", 1}, {"P", 240}};
        StepOut out = evalStep({{"P", "U*I*cosphi", "Aktiv effekt", "13", nullptr}}, values, nullptr, {}, true);
        ASSERT_EQ(out.steps.size(), 1u);
        SheetStep& step = out.steps.front();
        fillWorkedVerdicts(step, Judgement(), {{"cosphi", c.half}});
        ASSERT_FALSE(step.outline.empty());
        const std::string note = step.outline.back().hint;
        EXPECT_TRUE(has(note, "kan højst være 1")) << note;
        EXPECT_EQ(note.substr(note.size() - std::string(c.end).size()), c.end);
        EXPECT_FALSE(has(note, "<!--"));
        EXPECT_TRUE(has(step.body, "<p class=\"hint0\">" + note + "</p>")) << step.body;
    }
}

}  // namespace

namespace {

// A judgement of a task whose typed values meet the circuit: I typed, every value fits.
Judgement fittingJudgement(double current)
{
    Judgement judgement;
    judgement.solved = true;
    judgement.checks.push_back(TypedCheck{"I", current, current, 0.01 * current, true});
    return judgement;
}

std::string paragraphVerdict(const Judgement& judgement, const PendingVerdict& verdict)
{
    return workedVerdictHtml(judgement, {}, verdict);
}

// A check worked again from the sheet's own numbers says "Passer" only when its two numbers are
// one; a difference the typed values cannot have made fails, beside a typed value that fits too.
TEST(WorkedVerdicts, AWorkedCheckComparesItsTwoNumbers)
{
    using Form = PendingVerdict::Form;
    const Judgement fits = fittingJudgement(0.19643);
    Judgement rounded = fittingJudgement(2);
    rounded.checks.front().typed = 2.01;  // typed 0,5 % off the circuit, within its allowance
    rounded.checks.push_back(TypedCheck{"U", 110, 110, 1.1, true});
    struct Case {
        const char* what;
        const Judgement& judgement;
        PendingVerdict verdict;
        const char* text;
    };
    const Case cases[] = {
        {"ΣI²·R without the meter", fits, {Form::paragraph, "P", 3.653, 6.998}, "<p class=\"bad\">✗ Passer ikke</p>"},
        {"the same sum once more",
         fits,
         {Form::paragraph, "P", 6.9978, 6.9978 * (1 + 1e-9)},
         "<p class=\"ok\">✓ Passer</p>"},
        {"alike to the printed digits",
         fits,
         {Form::paragraph, "P", 21.60601, 21.60602},
         "<p class=\"ok\">✓ Passer</p>"},
        {"a voltage triangle of 0 V", fits, {Form::paragraph, "U", 0, 110}, "<p class=\"bad\">✗ Passer ikke</p>"},
        {"a typed value the judge passed, the sheet 3 % off it",
         rounded,
         {Form::paragraph, "U", 113.3, 110},
         "<p class=\"bad\">✗ Passer ikke</p>"},
        {"typed values that fit within their rounding move what is worked from them",
         rounded,
         {Form::paragraph, "P", 440, 442.5},
         "<p class=\"ok\">✓ Passer – den lille forskel skyldes afrunding af de opgivne tal</p>"},
        {"but not by 3 %", rounded, {Form::paragraph, "P", 455.8, 442.5}, "<p class=\"bad\">✗ Passer ikke</p>"},
        {"reactive powers that cancel, against the apparent power",
         fits,
         {Form::paragraph, "Q", 0.0045837, 0, 288000},
         "<p class=\"ok\">✓ Passer</p>"},
        {"a mark", fits, {Form::mark, "P", 3.653, 6.998}, " <span class=\"bad\">✗</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(paragraphVerdict(c.judgement, c.verdict), c.text);
    }
}

// A sheet whose found part is moved 3 % says "Passer ikke" in every Kontrol row it breaks, and
// the same sheet unmoved passes them all.
class WorkedChecks : public fl::test::SheetFixture {};

TEST_F(WorkedChecks, AFoundPartMovedThreePerCentFailsTheRowsItBreaks)
{
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        double found;  // R1, worked out here
        std::function<void(VarMap&)> move;
        int rows;  // Kontrol rows the move breaks
    };
    const double x = fl::twoPi * 50 * 0.1;
    const Case cases[] = {
        {"S{R,L}",
         "ac",
         {{{"L1", "0,1"}}, {{"U", "230"}, {"I", "2"}}},
         std::sqrt(115.0 * 115 - x * x),
         [](VarMap& v) {
             v["R1"] *= 1.03;
             v["R_tot"] = v["R1"];
         },
         2},
        {"S{R,R}",
         "dc",
         {{{"R2", "100"}}, {{"U", "24"}, {"I", "0,1"}}},
         140,
         [](VarMap& v) {
             v["R1"] *= 1.03;
             v["U_R1"] = v["I_R1"] * v["R1"];
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        fl::test::typedCircuit(c.tree, c.mode, c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        ASSERT_NEAR(out.values.at("R1"), c.found, 1e-6 * c.found);
        const Judgement judgement = fittingJudgement(out.values.at("I"));
        AcLayout layout;
        layout.verdict = [&](const PendingVerdict& v) { return workedVerdictHtml(judgement, {}, v); };
        const std::string fitting = controlSection(currentCircuit(), out.values, {}, {}, false, layout);
        EXPECT_EQ(::count(fitting, "<p class=\"ok\">✓ Passer</p>"), c.rows) << fitting;
        EXPECT_FALSE(has(fitting, "✗")) << fitting;
        VarMap moved = out.values;
        c.move(moved);
        const std::string broken = controlSection(currentCircuit(), moved, {}, {}, false, layout);
        EXPECT_EQ(::count(broken, "<p class=\"bad\">✗ Passer ikke</p>"), c.rows) << broken;
        EXPECT_FALSE(has(broken, "afrunding")) << broken;
    }
}

}  // namespace
