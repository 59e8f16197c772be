// Whole solves read as a student reads them: the verdict, the sections of the sheet, its
// figures and hints. Numbers are recomputed here with complex arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "circuit/model/step_rules.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/rule_hint_texts.h"
#include "circuit/solver/rule_hints.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/work_sheets.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/math_constants.h"
#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/symbols.h"

using namespace fl;
using fl::test::calcCell;
using fl::test::expectInOrder;
using fl::test::has;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

// 2π·50 Hz, used for every reactance the tests work out themselves.
const double kW = fl::twoPi * 50;

// Adds nothing to the shared sheet fixture; it only gives these tests a suite name of their own.
class SolveSheets : public fl::test::SheetFixture {};

// Shared by tests that demand the conflict note and tests that forbid it. If the wording on the
// sheet changes, the forbidding tests would still pass, so change it here too.
const char* const kConflict = "De opgivne tal passer ikke sammen";
const char* const kGraphics = "<h3 class=\"sh\">Grafik</h3>";

}  // namespace

// A branch without resistance has φ = ±90°: the rules for its angle and active current
// divide by its zero resistance and must not make a consistent task look wrong.
TEST_F(SolveSheets, ConsistentParallelTasksWithAResistanceFreeBranchAreNotCalledWrong)
{
    struct Case {
        const char* tree;
        std::map<std::string, std::string> values;
        std::string ownR;  // own resistance of L1
        // Has to be the impedance of the branch built by tree, values and ownR, since the typed
        // total current is worked out from it.
        cd branch;         // impedance of the branch beside R1
    };
    // j31,42 − j63,66 = −j32,25 Ω, so this branch is capacitive. It carries 7,13 A beside the 2,3
    // A in R1, 7,49 A in all. The coil alone is j157,08 Ω and gives 1,46 A, 2,73 A in all.
    const cd lc = cd(0, kW * 0.1) + 1.0 / cd(0, kW * 50e-6);
    const Case cases[] = {
        {"S{P{S{L,C},R}}", {{"L1", "0,1"}, {"C1", "50u"}}, "", lc},
        {"S{P{L,R}}", {{"L1", "0,5"}}, "0", cd(0, kW * 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        // R1 = 100 Ω makes the total current; the task gives U and I, the sheet finds R1.
        const cd i = 230.0 / 100.0 + 230.0 / c.branch;
        // Typed with many digits because R1 is worked back from it: a coarsely rounded current
        // would move R1 further from 100 Ω than the tolerance below allows.
        std::string itext = app::formatNumber(std::abs(i), 7);
        typedCircuit(c.tree, "ac", {c.values, {{"U", "230"}, {"I", itext}}});
        // The typed 0 states a coil without resistance outright; in the first case the field is
        // left empty.
        node("L1")->ownR = c.ownR;
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        EXPECT_NEAR(out.values.at("R1"), 100, 1e-3);
        // The title after << is evaluated only when the expectation fails, and then the list has a
        // first element.
        EXPECT_TRUE(out.failedChecks.empty()) << out.failedChecks.front().title;
        EXPECT_FALSE(has(out.sheet.html(), kConflict));
        // These three texts would betray a rule used on a branch it does not fit: a figure shown
        // as a question mark, a guess at an own resistance, and heat in a resistance the branch
        // does not have.
        EXPECT_FALSE(has(out.sheet.html(), "udregningen giver ?"));
        EXPECT_FALSE(has(out.sheet.html(), "ukendt egen modstand"));
        EXPECT_FALSE(has(out.sheet.html(), "bliver til varme i grenens modstand"));
    }
}

// At 230 V the parts draw 2,3 A and 0,72 A at right angles, 2,41 A together, against the typed 5
// A. The conflict belongs on the sheet, so the solve must still end without a message.
TEST_F(SolveSheets, AParallelTaskWhoseTotalCurrentFitsNoPartsIsReportedAsConflicting)
{
    // R1 and C1 both typed, and a total current that does not fit them.
    typedCircuit("S{P{R,C}}", "ac", {{{"R1", "100"}, {"C1", "10u"}}, {{"U", "230"}, {"I", "5"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_FALSE(out.failedChecks.empty());
    EXPECT_TRUE(has(out.sheet.html(), kConflict));
}

// The same parallel circuit, solved from U with everything known and from I with R1 found
// by the search, has the same figures, totals and kinds.
TEST_F(SolveSheets, EverydayParallelTaskHasItsFigures)
{
    // Works out to 91,02 − j28,59 Ω, with I = 2,41 A and φ = 17,4°.
    const cd z = 1.0 / (1.0 / 100.0 + cd(0, kW * 10e-6));
    const double i = 230 / std::abs(z);
    struct Case {
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> src;
    };
    // In the second way R1 is left out and the total current typed instead, with enough digits for
    // the same figures to come out within 1e-6.
    const Case cases[] = {
        {{{"R1", "100"}, {"C1", "10u"}}, {{"U", "230"}}},
        {{{"C1", "10u"}}, {{"U", "230"}, {"I", app::formatNumber(i, 9)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.size());
        const fl::SheetImages images;
        typedCircuit("S{P{R,C}}", "ac", {c.values, c.src});
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        EXPECT_NEAR(out.values.at("R_tot"), z.real(), 1e-6);
        // R_tot and X_tot are the series equivalent of the group, and X_tot keeps its sign,
        // negative for a capacitive circuit. The angle below is given by its size alone.
        EXPECT_NEAR(out.values.at("X_tot"), z.imag(), 1e-6);
        EXPECT_NEAR(out.values.at("phi"), std::fabs(std::arg(z)) * 180 / fl::pi, 1e-6);
        EXPECT_TRUE(has(out.sheet.html(), calcCell(z.real(), "Ω")));
        // The capacitive circuit's X by its size, with "kap." beside it.
        const std::string x = calcCell(std::fabs(z.imag()), "Ω");
        // The last five characters of the cell are its closing tag, so the label is put between
        // the unit and the end of the cell.
        EXPECT_TRUE(has(out.sheet.html(), std::string(x).insert(x.size() - 5, " <span class=\"crumb\">kap.</span>")));
        // The signed value may be kept among the values but must not be printed: a minus and the
        // label would say the same thing twice.
        EXPECT_FALSE(has(out.sheet.html(), app::figureQuantity(z.imag(), "Ω")));
        EXPECT_FALSE(has(out.sheet.html(), "<td>Hele kredsen</td><td>ohmsk</td>"));
        // Besides their presence, the order is checked: heading, vector diagram, then the
        // triangle, whose caption must say that the current leads.
        expectInOrder(out.sheet.html(), {kGraphics, "Vektordiagram: U ligger lodret.",
                                         "Strømtrekant: I = √(I<sub>v</sub>² + I<sub>r</sub>²) – strømmen er før U "
                                         "(kapacitiv)"});
    }
}

// A stop with a cause names it; the advice to type U or I is for a task that typed neither.
TEST_F(SolveSheets, AStopNamesItsCauseAndGivesNoAdviceToTypeWhatWasTyped)
{
    // The causes are listed in the order they must appear on the sheet. With three shorted
    // resistors each is named, not just the first one met.
    struct Case {
        const char* tree;
        const char* mode;
        std::map<std::string, std::string> values, src;
        std::vector<std::string> causes;
    };
    const std::string shortR = " er 0 Ω – kortslutning: strømmen bliver uendelig.";
    const Case cases[] = {
        {"S{R}", "dc", {{"R1", "0"}}, {{"U", "10"}}, {"R<sub>1</sub></span>" + shortR}},
        {"S{R,P{R,R}}",
         "dc",
         {{"R1", "0"}, {"R2", "0"}, {"R3", "0"}},
         {{"U", "24"}},
         {"R<sub>1</sub></span>" + shortR, "R<sub>2</sub></span>" + shortR, "R<sub>3</sub></span>" + shortR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        typedCircuit(c.tree, c.mode, {c.values, c.src});
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        // A stop is not a message: the solve still returns a sheet, and the reason is written
        // there.
        ASSERT_TRUE(out.stopped);
        // The general sentence opens the list, so every cause has to come after it.
        std::vector<std::string> order = {"Udregningen stoppede, fordi tallene ikke giver et reelt svar."};
        order.insert(order.end(), c.causes.begin(), c.causes.end());
        expectInOrder(out.sheet.html(), order);
        EXPECT_FALSE(has(out.sheet.html(), "Skriv kildespændingen"));
        // The procedure sheet is made from the circuit, not from the solve's output, so it has to
        // leave out the advice on its own account.
        EXPECT_FALSE(has(procedureSheet(fl::currentCircuit()).html(), "Skriv kildespændingen"));
    }
    // A capacitor of 0 F is no part anyone can fit: refused before the solve, by name.
    typedCircuit("S{R,C}", "ac", {{{"R1", "10"}, {"C1", "0"}}, {{"U", "230"}}});
    EXPECT_TRUE(
        has(solveCircuit(currentCircuit()).message, "C<sub>1</sub></span> skal være større end 0 (du skrev 0)."));
    // Neither U nor I typed: the advice is given.
    typedCircuit("S{R,R}", "dc", {{{"R1", "10"}, {"R2", "20"}}, {}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Nothing went wrong in the calculation, it only lacks a source value, so this does not count
    // as a stop.
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(has(out.sheet.html(), "Skriv kildespændingen <span class=\"v\">U</span> eller den samlede strøm"));
}

// R1 in series with R2 = 10 Ω on 25 V, with 15 W in R1: R1 = 20/3 Ω or 15 Ω.
TEST_F(SolveSheets, ProcedureSheetKeepsTheFoundNumbersBack)
{
    // The power in R1 gives 15·(R1 + 10)² = 625·R1, which is the equation solved below.
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "25"}}});
    node("R1")->knownP = "15";
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // both roots of 15·R1² − 325·R1 + 1500 = 0 fit
    const double d = std::sqrt(325.0 * 325.0 - 4 * 15 * 1500);
    // d = √(105625 − 90000) = 125, so the roots are 200/30 = 6,67 Ω and 450/30 = 15 Ω.
    const double r1 = (325 - d) / 30, r2 = (325 + d) / 30;
    const double found = out.values.at("R1");
    // Either root is right, and the sheet checks below have to hold whichever one was taken.
    EXPECT_TRUE(std::fabs(found - r1) < 1e-4 || std::fabs(found - r2) < 1e-4) << found;

    const std::string html = procedureSheet(fl::currentCircuit()).html();
    // Both roots and the currents that go with them, 1,5 A and 1 A, are looked for in both units.
    // The typed 15 W may still stand there, because it is the unit that tells it from 15 Ω.
    for (double v : {r1, r2, 25 / (r1 + 10), 25 / (r2 + 10)}) {
        EXPECT_FALSE(has(html, app::formatQuantity(v, "Ω"))) << v;
        EXPECT_FALSE(has(html, app::formatQuantity(v, "A"))) << v;
    }
    EXPECT_TRUE(has(html, "<span class=\"stnum\">1</span> De ukendte findes ved at prøve sig frem"));
    EXPECT_TRUE(has(html, "der kan være mere end én løsning"));
    // Where R1 is used later, the procedure points back to the trial step instead of giving the
    // value.
    EXPECT_TRUE(has(html, "(fundet ved at prøve sig frem i trin 1)"));
    // R1 was found, so it must not be marked as given.
    EXPECT_FALSE(has(html, "R<sub>1</sub></span> <span class=\"crumb\">(opgivet)"));
    EXPECT_TRUE(has(html, "<span class=\"crumb\">(opgivet)</span>"));  // R2 and U were typed
}

TEST_F(SolveSheets, ResistiveMeterRowsUseTheSheetMarkupAndStayOffTheProcedure)
{
    typedCircuit("S{R,A}", "dc", {{{"R1", "10"}}, {{"U", "10"}}});
    // Typed as 0, the inner resistance still puts the meter among those with a resistance, as the
    // title checked below shows, without changing the current of 10 V / 10 Ω = 1 A.
    node("A1")->ownR = "0";
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Any of three ways to set the index will do. What matters is that the name is marked up as a
    // variable and not printed raw, which the next check looks for.
    EXPECT_TRUE(has(out.sheet.html(), "<td class=\"l\"><span class=\"v\">I<sub>A1</sub></span></td>") ||
                has(out.sheet.html(), "<td class=\"l\"><span class=\"v\">I<sub>A<sub>1</sub></sub></span></td>") ||
                has(out.sheet.html(), "<td class=\"l\">" + app::htmlValueSpan("I_A1") + "</td>"));
    EXPECT_FALSE(has(out.sheet.html(), ">I_A1<"));
    const std::string html = procedureSheet(fl::currentCircuit()).html();
    EXPECT_TRUE(has(html, "Amperemeteret A1 (med indre modstand) viser"));
    // The reading itself is a result, so the procedure describes the meter but keeps the 1 A back.
    EXPECT_FALSE(has(html, app::formatQuantity(1, "A")));
}

// Every step of a set of sheets names the rule written for its title.
TEST_F(SolveSheets, EveryStepNamesTheRuleOfItsTitle)
{
    struct Case {
        const char* tree;
        const char* mode;
        std::map<std::string, std::string> values, src;
        std::map<std::string, std::string> known;  // name -> knownP
        std::map<std::string, std::string> ownR;
    };
    // The circuits are chosen for the steps they bring out: direct current, series, parallel and
    // mixed, a source given by its power, both kinds of meter and a search. In the sixth, R1 is
    // left out and follows from the meter's 0,5 A: 20/0,5 − 10 = 30 Ω.
    const Case cases[] = {
        {"S{R,P{R,R}}", "dc", {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}, {}, {}},
        {"S{R,L,C}", "ac", {{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}, {}, {}},
        {"S{P{R,C}}", "ac", {{"R1", "100"}, {"C1", "10u"}}, {{"U", "230"}}, {}, {}},
        {"S{P{R,L}}", "ac", {{"R1", "100"}, {"L1", "0,5"}}, {{"P", "300"}}, {}, {}},
        {"S{R,P{R,C}}", "ac", {{"R1", "10"}, {"R2", "20"}, {"C1", "100u"}}, {{"U", "230"}}, {}, {}},
        {"S{R,P{R,R},A}", "dc", {{"R2", "20"}, {"R3", "20"}, {"A1", "0,5"}}, {{"U", "20"}}, {}, {}},
        {"S{R,V}", "dc", {{"R1", "20"}}, {{"U", "20"}}, {}, {{"V1", "1000"}}},
        {"S{R,R}", "dc", {{"R2", "10"}}, {{"U", "25"}}, {{"R1", "15"}}, {}},
    };
    // The rule each title is explained by.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"De ukendte findes ved at prøve sig frem", rule::trial},
        {"Amperemeteret", rule::meter},
        {"Voltmeteret", rule::meter},
        {"Reaktiv effekt", rule::reactivePower},
        {"Aktiv effekt", rule::activePower},
        {"Spænding over", rule::partVoltage},
        {"Ohms lov med impedans", rule::ohmImpedance},
        {"Ohms lov for hele kredsen", rule::ohmWhole},
        {"Ohms lov", rule::ohm},
        {"Tilsyneladende effekt", rule::apparentPower},
        {"Parallelforbindelse", rule::parallelResistance},
        {"Serieforbindelse", rule::seriesResistance},
        {"Serie: strømmen", rule::seriesCurrent},
        {"Parallel: spændingen", rule::parallelVoltage},
        {"Effektloven", rule::powerLaw},
        {"induktive reaktans", rule::inductiveReactance},
        {"kapacitive reaktans", rule::capacitiveReactance},
        {"modstandstrekanten", rule::impedanceTriangle},
        {"Effekt og effektfaktor", rule::powerWithFactor},
        {"Effektfaktor", rule::powerFactor},
        {"Faseforskydningsvinkel", rule::phaseAngle},
        {"Effekt i <", rule::ohmicPartPower},
        {"Reaktanserne", rule::reactances},
        {"strøm og effekt", rule::currentAndPower},
        {"Grenene lagt sammen", rule::branchesAdded},
        {"Effekten for hele kredsen", rule::wholePower},
        {"Grenenes effekter", rule::branchPowers},
        {"Strømmen i", rule::branchCurrent},
        {"strømtrekanten", rule::currentTriangle},
        {"Samlet impedans", rule::currentFromImpedance},
        {"Nu kendes alle komponentværdier", rule::wholeCircuit},
        {"Parallel (parallelgruppe A): z", rule::complexParallel},
        {"Parallel (parallelgruppe A): samme spænding", rule::branchCurrent},
        {"Serie (hele kredsen): ohmske dele", rule::impedance},
        {"Serie (hele kredsen): samme strøm", rule::partVoltage},
        {"Effekt – effekttrekanten", rule::powerWithFactor},
    };
    // Counts the steps looked at, since the loop would pass without a word if the solves gave
    // none.
    std::size_t walked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        typedCircuit(c.tree, c.mode, {c.values, c.src});
        // Powers and own resistances sit on the nodes, so they are set after the circuit is built
        // and before it is solved.
        for (const auto& [name, p] : c.known) node(name)->knownP = p;
        for (const auto& [name, r] : c.ownR) node(name)->ownR = r;
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        for (const SheetStep& step : out.steps) {
            SCOPED_TRACE(step.title);
            // The first entry contained in the title wins, so a longer text has to stand before a
            // shorter one it contains. Ohms lov for hele kredsen, for instance, would take the
            // plain Ohm rule if Ohms lov came first.
            const auto it =
                std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return has(step.title, e.first); });
            // A title without an entry ends the test here, before the end of the list is read. A
            // new kind of step therefore needs a line in the table.
            ASSERT_NE(it, expected.end()) << "a title no case expects";
            EXPECT_EQ(step.rule, it->second);
            ++walked;
        }
    }
    EXPECT_GT(walked, 60u);
}

// The sheet of each way the plan can take: A (parallel on the helper voltage), B (mixed with
// complex numbers), C (the rules of the topology) and the mixed task whose unknowns were found
// by trying.
TEST_F(SolveSheets, TheSheetOfEveryWayHasItsSections)
{
    // Title, givens, steps, results and control, in sheet order. The insertion further down counts
    // from the end of this list, so a heading added last would shift the steps.
    const std::vector<std::string> head = {"<h2>Udregning af kredsløbet</h2>", "<h3 class=\"sh\">Givet</h3>",
                                           "<h3 class=\"sh\">Udregning trin for trin</h3>",
                                           "<h3 class=\"sh\">Resultater</h3>", "<h3 class=\"sh\">Kontrol</h3>"};
    struct Case {
        const char* way;
        const char* tree;
        const char* mode;
        std::map<std::string, std::string> values, src;
        // Given for the parallel circuit that has no source value: 2,3 A in 100 Ω makes the common
        // voltage 230 V.
        const char* branchI;             // knownI of R1, or null
        std::vector<std::string> steps;  // among the steps, in order
        std::vector<std::string> after;  // after the control heading, in order
        double i;                        // the total current, recomputed here
    };
    const cd zA = 1.0 / (1.0 / 100.0 + 1.0 / cd(0, kW * 0.5));
    // The group is 14,34 − j9,01 Ω, so with R1 the whole is 24,34 − j9,01 Ω, 25,95 Ω in size, and
    // I = 8,86 A.
    const cd zB = 10.0 + 1.0 / (1.0 / 20.0 + cd(0, kW * 1e-4));
    const cd zS = 30.0 + cd(0, kW * 0.2 - 1 / (kW * 1e-4));
    const Case cases[] = {
        {"A",
         "S{P{R,L}}",
         "ac",
         {{"R1", "100"}, {"L1", "0,5"}},
         {{"U", "230"}},
         nullptr,
         {"Gren 1: ", "Grenene lagt sammen"},
         {"✓ Alle formlerne passer", "<h3 class=\"sh\">Grafik</h3>", "Vektordiagram: U ligger lodret.", "Strømtrekant"},
         230 / std::abs(zA)},
        {"B",
         "S{R,P{R,C}}",
         "ac",
         {{"R1", "10"}, {"R2", "20"}, {"C1", "100u"}},
         {{"U", "230"}},
         nullptr,
         {"med komplekse tal"},
         {"Den aktive effekt bliver til varme", "<h3 class=\"sh\">Grafik</h3>"},
         230 / std::abs(zB)},
        {"C dc",
         "S{R,P{R,R}}",
         "dc",
         {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}},
         {{"U", "24"}},
         nullptr,
         {"Ohms lov for hele kredsen"},
         {"Kirchhoffs 2. lov", "<h3 class=\"sh\">Grafik</h3>", "Spændingsfordeling"},
         24 / 22.0},
        {"C series",
         "S{R,L,C}",
         "ac",
         {{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}},
         {{"U", "230"}},
         nullptr,
         {"Ohms lov med impedans"},
         {"Spændingstrekanten", "<h3 class=\"sh\">Grafik</h3>", "Vektordiagram for spændingerne"},
         230 / std::abs(zS)},
        {"C parallel",
         "S{P{R,L}}",
         "ac",
         {{"R1", "100"}, {"L1", "0,5"}},
         {},
         "2,3",
         {"strømtrekanten"},
         {"✓ Alle formlerne passer", "<h3 class=\"sh\">Grafik</h3>", "Strømtrekant"},
         std::abs(2.3 + 230.0 / cd(0, kW * 0.5))},
        {"mixed, found by trying",
         "S{R,P{R,C}}",
         "ac",
         {{"R1", "10"}, {"C1", "100u"}},
         {{"U", "230"}},
         nullptr,
         {"De ukendte findes ved at prøve sig frem", "Nu kendes alle komponentværdier", "med komplekse tal"},
         {"De fundne værdier giver præcis det, opgaven oplyste", "<h3 class=\"sh\">Grafik</h3>"},
         230 / std::abs(zB)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const fl::SheetImages images;
        typedCircuit(c.tree, c.mode, {c.values, c.src});
        if (c.branchI) node("R1")->knownI = c.branchI;
        // The parts are those of way B, but R2 is emptied and the total current typed in its
        // place. Both have to be done after the circuit is built.
        if (std::string(c.way) == "mixed, found by trying") {
            // I of the circuit with R2 = 20 Ω: the search must find R2 again
            node("R2")->value = "";
            // Written with nine digits, so that the current found again stays within the tolerance
            // at the end of the loop.
            currentCircuit().src["I"] = app::formatNumber(c.i, 9);
        }
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        std::vector<std::string> order = head;
        // Two from the end lies between the step heading and the results, so the steps are
        // required to stand in their own section. The texts in after go behind the control
        // heading.
        order.insert(order.end() - 2, c.steps.begin(), c.steps.end());
        order.insert(order.end(), c.after.begin(), c.after.end());
        expectInOrder(out.sheet.html(), order);
        EXPECT_TRUE(out.failedChecks.empty());
        // Relative to the current, so the limit is equally strict for 1,09 A and 8,86 A.
        EXPECT_NEAR(out.values.at("I"), c.i, 1e-6 * c.i);
    }
}

// 28 groups: past Z the groups are AA and AB, and their names make sound variables.
TEST_F(SolveSheets, GroupsPastZAreNamedAndSolved)
{
    std::string tree = "S{";
    // A comma goes before every group but the first. Two resistors in each make R1 to R56, with
    // R55 and R56 in the last group.
    for (int g = 0; g < 28; ++g) tree += std::string(g ? "," : "") + "P{R,R}";
    typedCircuit(tree + "}", "dc", {{}, {{"U", "140"}}});
    // Odd numbers get 10 Ω and even ones 30 Ω, so each group has one of each and all groups are
    // alike.
    for (int r = 1; r <= 56; ++r) node("R" + std::to_string(r))->value = std::to_string(10 * (r % 2 ? 1 : 3));
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(out.failedChecks.empty());
    const double group = 1 / (1 / 10.0 + 1 / 30.0);  // 7,5 Ω
    // 28 groups of 7,5 Ω are 210 Ω, so I = 0,667 A and each group takes 5 V.
    const double i = 140 / (28 * group);
    EXPECT_NEAR(out.values.at("I"), i, 1e-9);
    EXPECT_NEAR(out.values.at("U_AB"), i * group, 1e-9);
    // R56 is the 30 Ω branch of the last group, so it carries 5/30 = 0,167 A. A name past Z that
    // was mixed up with another would show here or in U_AB.
    EXPECT_NEAR(out.values.at("I_R56"), i * group / 30, 1e-9);
    EXPECT_TRUE(has(out.sheet.html(), "Parallelgruppe AB"));
    // The text for a calculation that got stuck, which a group name unusable as a variable could
    // bring about.
    EXPECT_FALSE(has(out.sheet.html(), "Udregningen gik i stå"));
}
