/*
 * Checks the HTML of the trial step on small direct-current series circuits. The histories are
 * made by hand rather than by a search, so row selection, texts, units and the note on other
 * solutions are tested apart from how a solution is found. The circuit is the shared current one,
 * set up by the fixture and replaced by a test that needs more parts.
 */
#include "circuit/solver/trial_table.h"

#include <gtest/gtest.h>

#include <regex>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"
#include "core/html.h"

using namespace fl;

namespace {

// Gives each test two resistors in series, R1 and R2. The names must be assigned after the circuit
// is set, since known values, unknowns and targets refer to parts by name.
class TrialTable : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        fl::test::useCircuit("S{R,R}");
        assignNames(fl::currentCircuit());
    }
};

// A history of n points R1 = 1, 2, …, n; the result is the last one.
SearchSolution pathOf(int n)
{
    // Needs n of at least 1, because back() on an empty history is undefined.
    SearchSolution s;
    for (int k = 1; k <= n; ++k) s.history.push_back({static_cast<double>(k)});
    s.values = s.history.back();
    return s;
}

// Collects the first cell of the body rows. The header row opens with a th cell, so the pattern
// passes it by.
std::vector<std::string> rowLabels(const std::string& html)
{
    std::vector<std::string> labels;
    // The row may carry the calc class but its label cell does not, which is how the label is told
    // from the value cells.
    const std::regex row("<tr(?: class=\"calc\")?><td>([^<]*)</td>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
        labels.push_back((*it)[1]);
    return labels;
}

const std::map<std::string, double> kKnown = {{"R2", 10}, {"U", 10}};
// On 10 V with R2 = 10, the power 2.4 W is met at R1 = 15. The table does not test the fit: a
// 40-point path ends at R1 = 40, which gives 1.6 W, and is still labelled as the result.
const std::vector<KnownTarget> kTargets = {{"P_R1", 2.4}};

TEST_F(TrialTable, RowsShown)
{
    struct Case {
        int points;
        std::vector<std::string> labels;
    };
    // Nine points are the longest history shown whole. At ten the sixth trial drops out, and the
    // numbers keep counting from the full history, so 40 points continue at 37.
    const Case cases[] = {
        {1, {"Resultat"}},
        {9, {"1", "2", "3", "4", "5", "6", "7", "8", "Resultat"}},
        {10, {"1", "2", "3", "4", "5", "7", "8", "9", "Resultat"}},
        {40, {"1", "2", "3", "4", "5", "37", "38", "39", "Resultat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        const auto steps = trialTable(fl::currentCircuit(), pathOf(c.points), {"R1"}, kTargets, false, {}, kKnown, {});
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].title, "De ukendte findes ved at prøve sig frem");
        EXPECT_EQ(steps[0].ref, "");
        EXPECT_EQ(steps[0].found, "");
        EXPECT_EQ(steps[0].inputs, "");
        EXPECT_EQ(rowLabels(steps[0].body), c.labels);
    }
}

TEST_F(TrialTable, OneRowTextAndTheFoundValue)
{
    SearchSolution s;
    s.history = {{15}};
    s.values = {15};
    const std::string html = trialTable(fl::currentCircuit(), s, {"R1"}, kTargets, false, {}, kKnown, {})[0].body;
    // P_R1 at R1 = 15: 15·(10/25)² = 2.4 W.
    const std::string table =
        "<div class=\"tbl\"><table><tr><th>Forsøg</th><th>" + app::htmlValueSpan("R1") + "</th><th>" +
        app::htmlValueSpan("P_R1") +
        " udregnet</th></tr><tr class=\"calc\"><td>Resultat</td><td class=\"calc\">15 Ω</td><td class=\"calc\">2,4 "
        "W</td></tr></table></div>";
    EXPECT_NE(html.find(table), std::string::npos) << html;
    const std::string intro = "<p class=\"hint0\">De ukendte (" + app::htmlValueSpan("R1") +
                              ") kan ikke isoleres i én formel ad gangen her, fordi de hænger sammen gennem hele "
                              "kredsen. Så programmet prøver sig frem: det gætter på de ukendte, regner hele kredsen "
                              "igennem (med de samme formler som nedenfor – for vekselstrøm med komplekse tal, "
                              "Parallel s. 10–11) og retter gættet, indtil de udregnede værdier passer med de "
                              "opgivne: " +
                              app::htmlValueSpan("P_R1") + " = 2,4 W.</p>";
    // rfind from position 0 can match at the start alone, so this demands that the body begins
    // with the explanation.
    EXPECT_EQ(html.rfind(intro, 0), 0u) << html;
    EXPECT_NE(html.find(app::htmlEquationTable(
                  {{app::htmlValueSpan("R1"), "<b>15 Ω</b>", "passer med alle opgivne værdier", false}})),
              std::string::npos);
    // Without other solutions no message box may appear.
    EXPECT_EQ(html.find("msg"), std::string::npos);
}

// Covers both sides of the limit of three unknowns: four give the list of values without trials,
// three still give the table.
TEST_F(TrialTable, FourUnknownsGiveNoTable)
{
    fl::test::useCircuit("S{R,R,R,R}");
    assignNames(fl::currentCircuit());
    SearchSolution s;
    s.history = {{1, 2, 3, 4}};
    s.values = {1, 2, 3, 4};
    const std::vector<std::string> four = {"R1", "R2", "R3", "R4"};
    const std::string html = trialTable(fl::currentCircuit(), s, four, {{"I", 1}}, false, {}, {{"U", 10}}, {})[0].body;
    EXPECT_EQ(html.find("<div class=\"tbl\">"), std::string::npos);
    EXPECT_NE(html.find("<table class=\"eqs\">"), std::string::npos);
    const std::string three = trialTable(fl::currentCircuit(), s, {"R1", "R2", "R3"}, {{"I", 1}, {"U_R4", 2}}, false,
                                         {}, {{"U", 10}, {"R4", 4}}, {})[0]
                                  .body;
    // Five header cells must follow the label: three unknowns and two targets. The class [^]
    // matches any character, so the markup inside a cell is no obstacle.
    EXPECT_EQ(std::regex_search(three, std::regex("<tr><th>Forsøg</th>(<th>[^]*?</th>){5}</tr>")), true) << three;
}

// R2 is missing from the known values, so the circuit cannot be worked through. The guess 15 Ω
// still stands, and the failed columns keep their units.
TEST_F(TrialTable, FailedTrialShowsQuestionMarks)
{
    SearchSolution s;
    s.history = {{15}};
    s.values = {15};
    const std::string html =
        trialTable(fl::currentCircuit(), s, {"R1"}, {{"P_R1", 2.4}, {"Q", 1}}, false, {}, {{"U", 10}}, {})[0].body;
    EXPECT_NE(html.find("<td class=\"calc\">15 Ω</td><td class=\"calc\">? W</td><td class=\"calc\">? VAr</td>"),
              std::string::npos)
        << html;
}

TEST_F(TrialTable, Units)
{
    struct Case {
        const char* name;
        const char* unit;
    };
    // R_L1 takes the own-resistance branch, U its own branch, and the others go by their first
    // letter. U_R1 gets no unit, as a bare U is matched by the whole name.
    const Case cases[] = {{"R1", "Ω"}, {"R_L1", "Ω"}, {"U", "V"}, {"C2", "F"}, {"L3", "H"},
                          {"A1", "A"}, {"V1", "V"},   {"X1", ""}, {"", ""},    {"U_R1", ""}};
    for (const auto& c : cases) EXPECT_EQ(unknownUnit(c.name), c.unit) << c.name;
}

TEST_F(TrialTable, AlternativesNote)
{
    // The other solutions are printed as handed in, without a check against the targets: R1 = 6.5
    // would give about 2.39 W.
    SearchSolution best = pathOf(3), a, b;
    a.values = {6.5};
    b.values = {15};
    const std::string html =
        trialTable(fl::currentCircuit(), best, {"R1"}, kTargets, false, {a, b}, kKnown, {})[0].body;
    const std::string note = app::htmlMessageBox(
        "Bemærk: der findes også en anden løsning, som passer lige så godt: " + app::htmlValueSpan("R1") +
        " = 6,5 Ω – eller " + app::htmlValueSpan("R1") + " = 15 Ω. Tjek opgaven for, hvilken der er den rigtige.");
    ASSERT_GE(html.size(), note.size());
    // The note must close the body, after the found values.
    EXPECT_EQ(html.substr(html.size() - note.size()), note);
}

}  // namespace
