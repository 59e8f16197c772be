/*
 * Checks the body builder from its single parts up to a finished step. The first tests compare the
 * full HTML with the outline, which must keep formula rows and hints and drop worked numbers,
 * results and boxes. The last one joins verdicts into a longer body and looks at where their texts
 * land and which numbers the writer receives.
 */
#include "core/step_body.h"

#include <gtest/gtest.h>

#include "core/html.h"

using namespace fl;

namespace {

// One worked formula in three rows: the rule, the numbers put in, and 230 / 2 = 115 in bold. Only
// the first belongs in an outline; the second fails by its blank left cell, the third by that and
// its bold value.
const EqStep kFormula{"<span class=\"v\">R</span>", "<span class=\"v\">U</span> / <span class=\"v\">I</span>", ""};
const EqStep kNumbers{"", "230 / 2", ""};
const EqStep kResult{"", "<b>115 Ω</b>", "modstanden"};

// Flattens an outline to one string per row or hint, telling the two apart as outlineHtml does: a
// part without formulas is a hint.
std::vector<std::string> lefts(const std::vector<OutlinePart>& outline)
{
    std::vector<std::string> out;
    for (const OutlinePart& part : outline) {
        if (part.formulas.empty()) out.push_back("hint:" + part.hint);
        for (const EqStep& row : part.formulas) out.push_back(row.left);
    }
    return out;
}

TEST(StepBody, ATableKeepsOnlyTheRowsThatStateAFormula)
{
    struct Case {
        const char* what;
        std::vector<EqStep> rows;
        std::vector<std::string> kept;  // left cells of the outline's rows
    };
    // The single-row cases break one condition at a time. The Z row, for instance, has a left cell
    // and no bold, so only its last field, the worked flag, keeps it out.
    const Case cases[] = {
        {"a worked formula keeps its first row", {kFormula, kNumbers, kResult}, {kFormula.left}},
        {"numbers and a result alone", {kNumbers, kResult}, {}},
        {"a blank left cell names nothing", {{" ", "U / I", ""}}, {}},
        // a trial result, a meter reading, a given equal value: a bold worked value
        {"a bold right side", {{"R1", "<b>6,6667 Ω</b>", "passer"}, kFormula}, {kFormula.left}},
        {"a bold note", {{"Q", "U · I", "<b>kapacitiv</b>"}}, {}},
        {"a row marked as worked numbers", {{"Z", "33 + i0", "", false, true}, kFormula}, {kFormula.left}},
        {"rows without \"=\" are formulas too", {{"1 / z", "1/z₁ + 1/z₂", "", true}}, {"1 / z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StepBody body = equationPart(c.rows);
        EXPECT_EQ(body.html, app::htmlEquationTable(c.rows));
        EXPECT_EQ(lefts(body.outline), c.kept);
        EXPECT_EQ(body.outline.size(), c.kept.empty() ? 0u : 1u);  // one table, one part
    }
}

TEST(StepBody, PartsFollowTheBodyInOrderAndOnlyHintsAndFormulasShow)
{
    // Six pieces go in but three reach the outline: the sentence and the box are bare HTML, and
    // the table of kResult alone has no formula row and so adds no part.
    const StepBody body = hintPart("Først") + StepBody("<p class=\"hint0 w\">Videre med 0,025 A.</p>") +
                          equationPart({kFormula, kNumbers, kResult}) + StepBody(app::htmlMessageBox("Bemærk")) +
                          equationPart({kResult}) + hintPart("Så");
    EXPECT_EQ(body.html, "<p class=\"hint0\">Først</p><p class=\"hint0 w\">Videre med 0,025 A.</p>" +
                             app::htmlEquationTable({kFormula, kNumbers, kResult}) + app::htmlMessageBox("Bemærk") +
                             app::htmlEquationTable({kResult}) + "<p class=\"hint0\">Så</p>");
    EXPECT_EQ(lefts(body.outline), (std::vector<std::string>{"hint:Først", kFormula.left, "hint:Så"}));
    EXPECT_EQ(outlineHtml(body.outline),
              "<p class=\"hint0\">Først</p>" + app::htmlEquationTable({kFormula}) + "<p class=\"hint0\">Så</p>");

    // The same joining through a step that already holds a body, which addToBody must extend and
    // not replace.
    SheetStep step;
    setBody(step, hintPart("Først"));
    addToBody(step, equationPart({kFormula}));
    EXPECT_EQ(step.body, "<p class=\"hint0\">Først</p>" + app::htmlEquationTable({kFormula}));
    EXPECT_EQ(lefts(step.outline), (std::vector<std::string>{"hint:Først", kFormula.left}));
    EXPECT_TRUE(StepBody().empty());
    EXPECT_EQ(outlineHtml({}), "");
}

}  // namespace

namespace {

// Verdicts wait beside the HTML and are written at their places however the body was put
// together, with the exact numbers they were made with; text in the body that looks like a
// marker is text.
TEST(StepBodyVerdicts, WrittenAtTheirPlacesWithTheirOwnNumbers)
{
    // Values that a detour through short decimal text would change: 0.1 + 0.2 is not exactly 0.3,
    // and 1e-300 would become 0 with fixed decimals.
    const double values[] = {0.1 + 0.2, 1e-300, -3.0751e-3, 4.9975e-6, 1.0 / 3};
    for (double worked : values) {
        SCOPED_TRACE(worked);
        const std::string lookalike = "<p><!--verdict p I 1 2--></p>";
        // The first paragraph is 8 bytes and the lookalike 29, so the mark waits at 8 and the note
        // at 8 + 29 + 20 = 57. The closing "!" shows that the note goes inside its paragraph and
        // not at the end of the body.
        fl::StepBody body =
            fl::StepBody("<p>a</p>") + fl::verdictPart({fl::PendingVerdict::Form::mark, "I_R1", worked, 2 * worked}) +
            fl::StepBody(lookalike) + fl::hintPart("cos", {fl::PendingVerdict::Form::cosineNote, "cosphi", worked, 1}) +
            fl::StepBody("!");
        fl::SheetStep step;
        fl::setBody(step, body);
        std::vector<fl::PendingVerdict> seen;
        fl::writeVerdicts(step, [&](const fl::PendingVerdict& v) {
            seen.push_back(v);
            return "[" + v.name + "]";
        });
        EXPECT_EQ(step.body, "<p>a</p>[I_R1]" + lookalike + "<p class=\"hint0\">cos[cosphi]</p>!");
        ASSERT_EQ(step.outline.size(), 1u);
        EXPECT_EQ(step.outline[0].hint, "cos[cosphi]");
        EXPECT_TRUE(step.verdicts.empty());
        // Two from the body and one from the outline's hint.
        ASSERT_EQ(seen.size(), 3u);  // the outline's copy of the note is written too
        for (const fl::PendingVerdict& v : seen) {
            const bool mark = v.name == "I_R1";
            EXPECT_EQ(v.form, mark ? fl::PendingVerdict::Form::mark : fl::PendingVerdict::Form::cosineNote);
            EXPECT_EQ(v.worked, worked);  // bit for bit
            // Doubling a double here only changes its exponent, so exact comparison holds.
            EXPECT_EQ(v.typed, mark ? 2 * worked : 1.0);
        }
    }
}

}  // namespace
