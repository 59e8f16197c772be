/*
 * Checks the finished calculation sheet as HTML text and the helpers that fill its parts. The
 * end-to-end tests type a circuit into the shared currentCircuit(), run solveCircuit on it and
 * look for phrases in out.sheet and for numbers in out.values, which are worked out here with
 * plain or complex arithmetic. The other tests skip the solver and hand chosen values, signs and
 * layouts straight to kredsSheet, controlSection, the cell builders, the hints and the phasor
 * list. As the circuit is shared, each test types its own before it reads nodes or values.
 */
#include "circuit/sheets/kreds_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "circuit/model/names.h"
#include "circuit/sheets/branch_phasors.h"
#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/missing_hints.h"
#include "circuit/sheets/sheet_checks.h"
#include "circuit/sheets/sheet_figures.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"

using namespace fl;
using fl::test::calcCell;
using fl::test::expectInOrder;
using fl::test::has;
using fl::test::node;
using fl::test::typedCircuit;
using fl::test::unjudged;
using Values = std::map<std::string, double>;
using cd = std::complex<double>;

namespace {

using fl::testing::kW;

class KredsSheet : public fl::test::SheetFixture {};

// Phrases found in every full sheet, in the order they must appear. The check heading has to stay
// last: tests insert the phrases of their result tables at end() - 1, just before it, and append
// what follows the check with push_back.
const std::vector<std::string> kSections = {
    "<div class=\"card sheet\" id=\"sheet\"><div class=\"sheet-head\"><div class=\"crumb\">Regneark · ",
    "<h2>Udregning af kredsløbet</h2></div>",
    "<div class=\"spoiler\"><p class=\"fig\"><img src=\"f:0\"",
    "Blå værdier er fundet ved udregning</p></div><div class=\"spoiler-alt\"><p class=\"fig\"><img src=\"f:1\"",
    "<h3 class=\"sh\">Givet</h3><div class=\"known\">",
    "<h3 class=\"sh\">Udregning trin for trin</h3>",
    "<div class=\"spoiler\"><h3 class=\"sh\">Resultater</h3>",
    "<h3 class=\"sh\">Kontrol</h3>",
};

// R2 and R3 in parallel give 20 · 30 / 50 = 12 Ω, so the circuit is 22 Ω and draws 24 / 22 = 1,09
// A. The group then has U_A = 13,09 V, which sends 0,44 A through R3.
TEST_F(KredsSheet, DirectCurrentMixedEndToEnd)
{
    typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    std::vector<std::string> order = kSections;
    // begin() + 1 puts the kind of current between the opening of the sheet head and its title.
    order.insert(order.begin() + 1, "Jævnstrøm");
    order.insert(order.end() - 1,
                 "<tr><th>Del</th><th>R</th><th>U</th><th>I</th><th>P</th></tr><tr><td>Hele kredsen</td>");
    order.push_back("Kirchhoffs 2. lov – spændingerne i hele kredsen skal give");
    order.push_back("Kirchhoffs 1. lov – strømmene i parallelgruppe A skal give");
    order.push_back("<h3 class=\"sh\">Grafik</h3>");
    order.push_back("Spændingsfordeling i serieforbindelsen");
    order.push_back("Strømfordeling i parallelgruppe A");
    expectInOrder(out.sheet.html(), order);
    // The expected numbers come from evaluateCircuit with the same givens as the typed ones, so
    // the test compares how the sheet writes them without repeating the formulas.
    const Values ev = evaluateCircuit(fl::currentCircuit(), {{"R1", 10}, {"R2", 20}, {"R3", 30}, {"U", 24}}, false);
    for (const auto& [name, unit] :
         std::vector<std::pair<std::string, std::string>>{{"I", "A"}, {"U_A", "V"}, {"I_R3", "A"}, {"P_R2", "W"}})
        EXPECT_TRUE(has(out.sheet.html(), calcCell(ev.at(name), unit))) << name;
    EXPECT_TRUE(has(out.sheet.html(), "<td>24 V</td>"));  // the given U is not marked computed
    EXPECT_FALSE(has(out.sheet.html(), "Ingen kontrol mulig"));
    // The closing text is 12 characters long, so it can only be found in the last 12 if the sheet
    // ends with exactly it.
    EXPECT_TRUE(has(out.sheet.html().substr(out.sheet.html().size() - 12), "</div></div>"));
    EXPECT_EQ(openSheetImages().figures().size(), 4u);  // two drawings, two bars
}

// With kW as the angular frequency, 2π · 50, the reactances are 62,83 Ω and 31,83 Ω. They leave X
// = 31,00 Ω beside 30 Ω, so Z = 43,14 Ω and I = 230 / 43,14 = 5,33 A.
TEST_F(KredsSheet, AlternatingCurrentSeriesEndToEnd)
{
    typedCircuit("S{R,L,C}", "ac", {{{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    std::vector<std::string> order = kSections;
    // Each insert at end() - 1 lands after the one before it and ahead of the check heading, so
    // these three phrases are expected in the order they are written here.
    order.insert(order.end() - 1, "<table class=\"kvgrid\">");
    order.insert(order.end() - 1,
                 "<tr><th>Del</th><th>Værdi</th><th>R</th><th>X</th><th>Z</th><th>U</th><th>I</th></tr>");
    order.insert(order.end() - 1, "For grupper er R og X de ækvivalente værdier");
    order.push_back("Spændingstrekanten");
    order.push_back("Den aktive effekt bliver til varme");
    order.push_back("<h3 class=\"sh\">Grafik</h3>");
    order.push_back("Vektordiagram for spændingerne");
    expectInOrder(out.sheet.html(), order);
    const cd z = 30.0 + cd(0, kW * 0.2 - 1 / (kW * 1e-4));
    EXPECT_TRUE(has(out.sheet.html(), calcCell(230 / std::abs(z), "A")));
    EXPECT_TRUE(has(out.sheet.html(), "<td>100 µF</td>"));  // given capacitor in µF
    EXPECT_NEAR(out.values.at("X_tot"), z.imag(), 1e-9);
    EXPECT_NEAR(out.values.at("I_R1"), 230 / std::abs(z), 1e-9);
    // The character cell is asked for only when the sheet has the text "Effekt i hver gren"; a
    // sheet without it meets the condition by the last term.
    EXPECT_TRUE(has(out.sheet.html(), "<td>kapacitiv</td>") || has(out.sheet.html(), "<td>induktiv</td>") ||
                !has(out.sheet.html(), "Effekt i hver gren"));
}

// The source voltage has to be found from one branch: 2,3 A through 100 Ω puts 230 V across the
// group. The coil then carries 230 / 157,08 = 1,46 A, and the total is √(2,3² + 1,46²) = 2,73 A.
TEST_F(KredsSheet, AlternatingCurrentParallelWithCurrentTriangle)
{
    // No U: the rules of the parallel group from a branch current
    typedCircuit("S{P{R,L}}", "ac", {{{"R1", "100"}, {"L1", "0,5"}}, {}});
    // The branch current belongs to the node itself, so it is set after typedCircuit has built the
    // tree.
    node("R1")->knownI = "2,3";
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Dividing by a positive imaginary impedance turns the coil's current to −90°. Its inverse
    // ratio 230 / i therefore has a positive imaginary part, the plus sign that X_tot must have
    // for an inductive circuit: about 71,2 Ω + i 45,3 Ω.
    const cd i = 2.3 + 230.0 / cd(0, kW * 0.5);
    EXPECT_NEAR(out.values.at("I"), std::abs(i), 1e-9);
    EXPECT_NEAR(out.values.at("X_tot"), (230.0 / i).imag(), 1e-7);
    EXPECT_NEAR(out.values.at("R_tot"), (230.0 / i).real(), 1e-7);
    expectInOrder(out.sheet.html(),
                  {"<h3 class=\"sh\">Kontrol</h3>",
                   "✓ Alle formlerne passer med de fundne værdier (Kirchhoffs 1. lov er opfyldt som vektorer).",
                   "<h3 class=\"sh\">Grafik</h3>", "Vektordiagram: U ligger lodret.",
                   "Strømtrekant: I = √(I<sub>v</sub>² + I<sub>r</sub>²) – strømmen er efter U (induktiv)"});
}

TEST_F(KredsSheet, AlternatingCurrentMixed)
{
    typedCircuit("S{R,P{R,C}}", "ac", {{{"R1", "10"}, {"R2", "20"}, {"C1", "100u"}}, {{"U", "230"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // The capacitor is entered as an admittance with a plus imaginary part; inverting the sum
    // gives the minus reactance.
    const cd zp = 1.0 / (1.0 / 20.0 + cd(0, kW * 1e-4));
    const cd i = 230.0 / (10.0 + zp);
    EXPECT_TRUE(has(out.sheet.html(), calcCell(std::abs(i), "A")));
    EXPECT_TRUE(has(out.sheet.html(), calcCell(std::abs(i * zp), "V")));  // U_A
    expectInOrder(out.sheet.html(), kSections);
    EXPECT_TRUE(has(out.sheet.html(), "kap.</span>"));  // the capacitive group and circuit
}

// The ammeter reading is the only source given. It stands in series with everything, so 0,5 A
// flows through 10 Ω plus 20 Ω beside 20 Ω, 20 Ω in all, and U is 10 V.
TEST_F(KredsSheet, MetersStayOutOfRowsAndChecks)
{
    typedCircuit("S{R,P{R,R,V},A}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "20"}, {"A1", "0,5"}}, {}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("U"), 10, 1e-9);
    // The searched text begins with the opening of a table row, so a meter named elsewhere in the
    // sheet does not fail the test.
    EXPECT_FALSE(has(out.sheet.html(), "<tr><td><span class=\"v\">A<sub>1</sub>"));
    EXPECT_FALSE(has(out.sheet.html(), "<tr><td><span class=\"v\">V<sub>1</sub>"));
    // The pass line is listed twice, once after each Kirchhoff law, so both sums must fit with the
    // meters left out.
    expectInOrder(out.sheet.html(), {"Kirchhoffs 2. lov – spændingerne i hele kredsen", "<p class=\"ok\">✓ Passer</p>",
                                     "Kirchhoffs 1. lov – strømmene i parallelgruppe A", "<p class=\"ok\">✓ Passer</p>",
                                     "Strømfordeling i parallelgruppe A"});
}

// kredsSheet is called without a solve, and the totals it adds are read back from the map handed
// to it.
TEST_F(KredsSheet, UnknownReactanceLeavesXTotUnknown)
{
    typedCircuit("S{R,L,C}", "ac", {});
    Values v = {{"I", 1}, {"X_C1", 50}, {"R1", 10}};
    kredsSheet(fl::currentCircuit(), v, {}, {}, {}, {}, {}, false, AcLayout(), {}, {});
    // X_L1 is not among the values. Counting it as 0 would give a total of −50 Ω that looks real,
    // so the total must stay absent, while R_tot and the shared series current are still filled
    // in.
    EXPECT_FALSE(v.count("X_tot"));
    EXPECT_DOUBLE_EQ(v.at("R_tot"), 10);
    EXPECT_DOUBLE_EQ(v.at("I_L1"), 1);

    // A lone coil is the opposite case: its reactance is known, so X_tot is 40, and a circuit
    // without a resistor gets an R_tot of 0 and not a missing one.
    typedCircuit("S{L}", "ac", {});
    v = {{"X_L1", 40}};
    kredsSheet(fl::currentCircuit(), v, {}, {}, {}, {}, {}, false, AcLayout(), {}, {});
    EXPECT_DOUBLE_EQ(v.at("X_tot"), 40);
    EXPECT_DOUBLE_EQ(v.at("R_tot"), 0);
}

// The angle is handed over as plus 60° although the only reactive branch is a capacitor. The size
// comes from Z and phi, 50 · cos 60° = 25 Ω and 50 · sin 60° = 43,3 Ω, and the capacitor current
// makes the reactance minus.
TEST_F(KredsSheet, ParallelRootTotalsTakeTheSignOfTheReactiveCurrents)
{
    typedCircuit("S{P{R,C}}", "ac", {});
    // Filled in by a lambda called on the spot so that the layout can be const. Its group must be
    // the parallel node of the circuit typed just above, as the flags say that this node is the
    // whole circuit.
    const AcLayout layout = [] {
        AcLayout l;
        l.notSeries = l.parallelRoot = true;
        l.group = currentCircuit().root->children[0];
        return l;
    }();
    Values v = {{"U", 100}, {"I", 2}, {"Z", 50}, {"phi", 60}, {"I_C1", 1.7}};
    kredsSheet(fl::currentCircuit(), v, {}, {}, {}, {}, {}, false, layout, {}, {});
    EXPECT_NEAR(v.at("R_tot"), 25, 1e-9);
    EXPECT_NEAR(v.at("X_tot"), -50 * std::sin(fl::pi / 3), 1e-9);
    EXPECT_DOUBLE_EQ(v.at("U_R1"), 100);
    EXPECT_DOUBLE_EQ(v.at("I_A"), 2);
    // A tolerance of 0 asks for the very same number: the only group and the whole circuit share
    // one reactance.
    EXPECT_NEAR(v.at("X_A"), v.at("X_tot"), 0);
}

// What the check section says depends on what it is handed: a conflict (third argument) takes the
// place of the Kirchhoff sums, while a rounding difference (fourth argument) is only noted ahead
// of them.
TEST_F(KredsSheet, ControlPrecedence)
{
    typedCircuit("S{R,R}", "dc", {});
    // The numbers fit together, 10 V + 20 V = 30 V with 1 A throughout, so whatever else the
    // section says comes from the steps handed to it.
    const Values v = {{"U", 30}, {"U_R1", 10}, {"U_R2", 20}, {"I", 1}, {"I_R1", 1}, {"I_R2", 1}};
    CalcStepEx rounding;
    // One step serves both roles: 1 A against 1,005 A differs by 0,5 %, and the copy made below
    // only changes the computed value to 2 A.
    rounding.var = "I";
    rounding.title = "Ohms lov";
    rounding.given = 1;
    rounding.computed = 1.005;
    CalcStepEx conflict = rounding;
    conflict.computed = 2;

    AcLayout unjudgedLayout;
    unjudgedLayout.verdict = fl::test::unjudgedVerdict;
    std::string text = controlSection(fl::currentCircuit(), v, {}, {}, false, unjudgedLayout);
    expectInOrder(
        text,
        {"<p class=\"hint0\">Kirchhoffs 2. lov – spændingerne i hele kredsen skal give <span class=\"v\">U</span>:</p>",
         "<p class=\"ok\">✓ Passer</p>"});
    text = controlSection(fl::currentCircuit(), v, {}, {rounding}, false, AcLayout());
    expectInOrder(text, {"det skyldes afrunding i opgaven:</p><div class=\"known\"><div>Ohms lov: <span "
                         "class=\"v\">I</span> opgivet 1 A, udregnet 1,005 A <span class=\"ok\">≈ ✓</span></div></div>",
                         "Kirchhoffs 2. lov"});
    // The percentage is taken of the computed value: |1 − 2| / 2 = 50 %. Of the given value it
    // would have been 100 %.
    text = controlSection(fl::currentCircuit(), v, {conflict}, {rounding}, false, AcLayout());
    EXPECT_TRUE(has(text, "det skyldes afrunding"));
    EXPECT_TRUE(has(text,
                    "<div class=\"msg bad\">Nogle af de givne værdier passer ikke sammen:<br>Ohms lov: <span "
                    "class=\"v\">I</span> = 1 A, men udregningen giver 2 A (forskel 1 A, 50 %)</div>"));
    EXPECT_FALSE(has(text, "Kirchhoff"));

    // "under 1 %" only when it is; a small value keeps its prefix and unit.
    rounding.var = "I_R1";
    // 743,78 − 740 = 3,78 µA, which is 0,51 % of the computed value.
    rounding.given = 740e-6;
    rounding.computed = 743.78e-6;
    text = controlSection(fl::currentCircuit(), v, {}, {rounding}, false, AcLayout());
    EXPECT_TRUE(has(text, "forskellen er under 1 %"));
    EXPECT_TRUE(has(text, "opgivet 740 µA, udregnet 743,78 µA"));
    // Now 760 − 743,78 = 16,22 µA, or 2,2 %, so the wording must no longer promise a difference
    // below 1 %.
    rounding.given = 760e-6;
    text = controlSection(fl::currentCircuit(), v, {}, {rounding}, false, AcLayout());
    EXPECT_FALSE(has(text, "under 1 %"));
    EXPECT_TRUE(has(text, "forskellen skyldes afrundingen af de opgivne tal"));
}

// The sentence that all formulas fit covers the whole sheet, so it must go away as soon as the
// fifth argument is true or a rounding difference is listed, however small.
TEST_F(KredsSheet, AllRulesFitOnlyWhenCheckedAndNoException)
{
    typedCircuit("S{P{R,R}}", "ac", {});
    AcLayout layout;
    layout.notSeries = layout.parallelRoot = true;
    layout.group = currentCircuit().root->children[0];
    const std::string ok = "Alle formlerne passer med de fundne værdier";
    EXPECT_TRUE(has(controlSection(fl::currentCircuit(), {}, {}, {}, false, layout), ok));
    EXPECT_FALSE(has(controlSection(fl::currentCircuit(), {}, {}, {}, true, layout), ok));
    CalcStepEx rounding;
    rounding.var = "I";
    rounding.given = 1;
    rounding.computed = 1.001;
    // 1 against 1,001 is only 0,1 % off, yet it is enough to withhold the sentence.
    EXPECT_FALSE(has(controlSection(fl::currentCircuit(), {}, {}, {rounding}, false, layout), ok));

    // An active-power sum without a real answer loses only that check.
    const Values huge = {{"P", 100}, {"I_R1", 1e200}, {"R1", 10}, {"I_R2", 1}, {"R2", 10}};
    // The square of 1e200 is beyond the largest double, about 1,8e308, so the power I² · R of R1
    // is not finite and cannot be compared with P.
    const std::string text = controlSection(fl::currentCircuit(), huge, {}, {}, false, layout);
    EXPECT_TRUE(has(text, ok));
    EXPECT_TRUE(has(text, "Denne kontrol kunne ikke laves med de fundne værdier."));
}

// The sheet, and the paper printed from it, draws the part selected in the editor like every
// other: its drawings are those of the same circuit with nothing selected, without the pale
// selection box.
TEST_F(KredsSheet, DrawingsShowNoSelection)
{
    for (const char* mode : {"dc", "ac"}) {
        const bool ac = std::string(mode) == "ac";
        // The names must match the tree: with alternating current the group holds C1 and R2, with
        // direct current R2 and R3. The second entry therefore changes both its name and its value
        // with the mode.
        typedCircuit(ac ? "S{R,P{C,R}}" : "S{R,P{R,R}}", mode,
                     {{{"R1", "10"}, {ac ? "C1" : "R3", ac ? "47µ" : "20"}, {"R2", "30"}}, {{"U", "24"}}});
        std::vector<std::string> ids;
        // The walk visits groups as well as components, so a selected group is tried too.
        forEachNode(currentCircuit().root, [&](const CNodePtr& n) { ids.push_back(n->id); });
        const fl::SheetImages images;
        currentCircuit().sel.clear();
        ASSERT_EQ(solveCircuit(currentCircuit()).message, "");
        // Copied, because the solves below draw into image sets of their own and are compared with
        // this one.
        const std::vector<std::string> plain = openSheetImages().figures();
        ASSERT_GE(plain.size(), 2u);
        for (const std::string& id : ids) {
            SCOPED_TRACE(std::string(mode) + " selected " + id);
            currentCircuit().sel = id;
            // A new set for each solve keeps the earlier drawings out, so the number of figures
            // can be compared with the unselected run.
            const fl::SheetImages images;
            ASSERT_EQ(solveCircuit(currentCircuit()).message, "");
            const std::vector<std::string>& figures = openSheetImages().figures();
            ASSERT_EQ(figures.size(), plain.size());
            // Only the first two figures are the circuit drawings; those after them are charts of
            // the results.
            for (std::size_t k = 0; k < 2; ++k) {
                // Comparing inside EXPECT_TRUE keeps a failure from printing two whole drawings.
                EXPECT_TRUE(figures[k] == plain[k]) << "drawing " << k << " differs from the unselected one";
                // Equality alone would also hold if both drawings had the box, so its fill colour
                // is looked for as well.
                EXPECT_FALSE(has(figures[k], "fill=\"" + app::currentPalette().soft + "\"")) << "drawing " << k;
            }
        }
    }
}

// R1's computed current is 2 A throughout, and the typed value moves away from it to find where
// the mark changes.
TEST_F(KredsSheet, GivenValueMarks)
{
    typedCircuit("S{R}", "dc", {});
    struct Case {
        double typed;  // R1's I as the solve read it
        const char* mark;
    };
    // Off by 0,5 % and by 0,005 % both count as rounding, off by 0,00005 % counts as equal, and
    // 2,1, about 5 % off, fails.
    const Case cases[] = {
        {2.01, "≈ ✓ (afrunding)"}, {2.0001, "≈ ✓ (afrunding)"}, {2.000001, "<span class=\"ok\">✓</span>"}, {2.1, "✗"}};
    // Typed cells are keyed by node id and quantity, whereas computed values are keyed by name,
    // such as I_R1.
    const std::string r1 = node("R1")->id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const CellValues typed = {{{r1, "I"}, c.typed}};
        const auto lines = givenValueLines({{"I_R1", 2}}, node("R1"), typed, fl::test::unjudgedVerdict);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(has(lines[0], c.mark)) << lines[0];
        // Only what the solve read is compared: a cell it took nothing from has no line.
        EXPECT_TRUE(givenValueLines({{"I_R1", 2}}, node("R1"), {}, fl::test::unjudgedVerdict).empty());
    }
    const CellValues typed = {{{currentCircuit().root->id, "I"}, 2}};
    EXPECT_TRUE(givenValueLines({{"I_R1", 2}}, currentCircuit().root, typed, fl::test::unjudgedVerdict).empty());
}

// The cell's class tells where a value came from: plain when its name is in the given set, calc
// when it was computed, and a muted dash when the name is empty or has no value.
TEST_F(KredsSheet, Cells)
{
    typedCircuit("S{P{R,C},C}", "ac", {});
    const CNodePtr group = currentCircuit().root->children[0];
    // Reactances are kept here as sizes without sign; that group A is capacitive is told only by
    // the sign map.
    const Values v = {{"X_A", 30}, {"X_C2", 20}, {"U", 10}};
    const ReactanceSigns signs = {{"A", -1}};
    const std::set<std::string> given = {"U"};
    const CellContext c{currentCircuit(), v, given, signs};
    EXPECT_EQ(valueCell(c, "U", "V"), "<td>10 V</td>");
    EXPECT_EQ(valueCell(c, "X_A", "Ω"), "<td class=\"calc\">30 Ω</td>");
    EXPECT_EQ(valueCell(c, "I", "A"), "<td class=\"mut\">—</td>");
    EXPECT_EQ(valueCell(c, "", "A"), "<td class=\"mut\">—</td>");
    EXPECT_EQ(signedValueCell(c, "X_A", "Ω", group), "<td class=\"calc\">30 Ω <span class=\"crumb\">kap.</span></td>");
    // C2 is a capacitor by kind and gets no mark: here it is the group with a minus sign that
    // needs telling.
    EXPECT_EQ(signedValueCell(c, "X_C2", "Ω", node("C2")), "<td class=\"calc\">20 Ω</td>");
    EXPECT_EQ(reactanceKindCell(v, signs, group), "<td>kapacitiv</td>");
    // Without an entry in the sign map a reactance counts as plus, so the same group turns
    // inductive.
    EXPECT_EQ(reactanceKindCell(v, {}, group), "<td>induktiv</td>");
    EXPECT_EQ(reactanceKindCell(v, signs, node("R1")), "<td>ohmsk</td>");
    // an unknown reactance of a group or the whole circuit is no ohmic one
    EXPECT_EQ(reactanceKindCell(v, signs, currentCircuit().root), "<td class=\"mut\">—</td>");
    EXPECT_EQ(reactanceKindCell({{"X_tot", 0}}, signs, currentCircuit().root), "<td>ohmsk</td>");
    // A sign without a value is not enough to name a character.
    EXPECT_EQ(reactanceKindCell({}, signs, group), "<td class=\"mut\">—</td>");
}

// The circuit stays the same while the lists of missing and given names vary, so each expected
// text follows from those names alone.
TEST_F(KredsSheet, MissingValueHints)
{
    typedCircuit("S{R,C,L}", "ac", {});
    const std::string ui =
        "Skriv kildespændingen <span class=\"v\">U</span> eller den samlede strøm <span class=\"v\">I</span>, så "
        "kommer strømme og spændinger med.";
    const std::string tail =
        " – eller opgiv en anden kendt størrelse, fx <span class=\"v\">I</span>, <span class=\"v\">P</span> eller en "
        "kendt strøm ved en komponent.";
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"U", "I"}, {}), ui);
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"I", "C1"}, {}),
              ui + " Skriv værdien for " + app::htmlValueSpan("C1") + tail);
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"R_L1"}, {}),
              "Skriv værdien for " + app::htmlValueSpan("R_L1") + tail);
    // This circuit has no group A: the R_ prefix is enough to ask for the value, while Z_A below
    // leaves only the general advice.
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"R_A"}, {}),
              "Skriv værdien for " + app::htmlValueSpan("R_A") + tail);
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"Z_A"}, {}),
              "Udfyld flere kendte værdier, hvis du skal bruge dem.");
    // U or I typed: the advice to type one of them is not given again
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"U", "I"}, {"U"}),
              "Udfyld flere kendte værdier, hvis du skal bruge dem.");
    EXPECT_EQ(missingValueHints(fl::currentCircuit(), {"I", "C1"}, {"I"}),
              "Skriv værdien for " + app::htmlValueSpan("C1") + tail);
}

// Points have the reactive current as x and the active current as y, with U upright. A coil points
// to plus x, a capacitor to minus x and a resistor straight up.
TEST_F(KredsSheet, BranchPhasorCoordinates)
{
    typedCircuit("S{P{R,L,C,S{R,C}}}", "ac", {});
    const CNodePtr group = currentCircuit().root->children[0];
    // The numbers of group B belong together: √(1² + 0,5²) = 1,118 A, the angle is atan 0,5 =
    // 26,57° and its cosine 0,8944.
    Values v = {{"I_R1", 2}, {"I_L1", 3},   {"I_C1", 1},       {"I_B", 1.118},
                {"Iw_B", 1}, {"Ib_B", 0.5}, {"phi_B", -26.57}, {"cosphi_B", 0.8944}};
    std::vector<Pt> p;
    std::vector<std::string> labels;
    std::vector<AngleMark> notes;
    ASSERT_TRUE(branchPhasorList(v, group, {{"B", -1}}, p, labels, notes));
    // Ib_B is stored as plus 0,5, and the sign −1 handed over for B turns its point to the
    // capacitor side.
    const std::vector<std::pair<double, double>> expected = {{0, 2}, {3, 0}, {-1, 0}, {-0.5, 1}};
    ASSERT_EQ(p.size(), expected.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_DOUBLE_EQ(p[i].x, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(p[i].y, expected[i].second) << i;
    }
    ASSERT_EQ(notes.size(), 1u);
    // The index counts from 0, so 3 is the inner series group, the one branch whose angle is
    // neither 0° nor 90°.
    EXPECT_EQ(notes[0].index, 3);
    EXPECT_TRUE(has(notes[0].label, "26,57°\ncos "));

    // Without phi_B the point is still drawn but has no angle to mark, and without a sign for B it
    // moves to plus x.
    v.erase("phi_B");
    p.clear(), labels.clear(), notes.clear();
    ASSERT_TRUE(branchPhasorList(v, group, {}, p, labels, notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_DOUBLE_EQ(p[3].x, 0.5);

    // One unknown branch current leaves the whole diagram out, since the sum of the arrows would
    // be wrong.
    v.erase("I_L1");
    EXPECT_EQ(branchCurrentPhasors(v, group, {}), "");
}

}  // namespace

// A circuit without coils and capacitors, or whose reactances cancel, is ohmic wherever the sheet
// names its character; nothing calls it inductive or capacitive for what rounding left.
TEST_F(KredsSheet, CircuitsWithoutReactanceOrWithCancellingOnesAreOhmic)
{
    // C with X_C equal to X_L = 2π · 50 · 0,1 to the last digit a double holds.
    const char* resonance = "101,321183642338u";
    struct Case {
        const char* tree;
        fl::test::Typed typed;
        bool phiZero;
    };
    const Case cases[] = {
        {"S{P{R,R}}", {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}, {"I", "2,997"}}}, false},
        {"S{P{R,R}}", {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}}}, true},
        {"S{R,R}", {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}}}, true},
        {"S{R,L,C}", {{{"R1", "10"}, {"L1", "0,1"}, {"C1", resonance}}, {{"U", "230"}}}, true},
        {"S{P{R,L,C}}", {{{"R1", "10"}, {"L1", "0,1"}, {"C1", resonance}}, {{"U", "230"}}}, true},
        {"S{R,P{R,L,C}}", {{{"R1", "10"}, {"R2", "47"}, {"L1", "0,1"}, {"C1", resonance}}, {{"U", "230"}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree + std::string(" ") + (c.typed.src.count("I") ? "with I" : ""));
        typedCircuit(c.tree, "ac", c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        const std::string& html = out.sheet.html();
        EXPECT_TRUE(has(html, "<tr><td>Hele kredsen</td><td>ohmsk</td>"));
        // The words are looked for only inside phrases about the whole circuit, since the step
        // titles for the reactances of coils and capacitors rightly contain them.
        for (const char* word : {"induktiv", "kapacitiv"}) {
            EXPECT_FALSE(has(html, "<td>Hele kredsen</td><td>" + std::string(word)));
            EXPECT_FALSE(has(html, "(" + std::string(word) + "). Højderne"));  // the wave plot's caption
            EXPECT_FALSE(has(html, "Modstandstrekant (ækvivalent R og X for hele kredsen) – " + std::string(word)));
        }
        EXPECT_FALSE(has(html, "gruppen virker induktivt"));
        EXPECT_FALSE(has(html, "gruppen virker kapacitivt"));
        EXPECT_FALSE(has(html, "kredsen er kapacitiv"));
        EXPECT_FALSE(has(html, "er minus, fordi"));
        EXPECT_FALSE(has(html, "<span class=\"crumb\">kap.</span>"));
        // An angle of some millionths of a degree would be rounding shown as a result.
        EXPECT_FALSE(has(html, "·10⁻⁶°"));
        if (c.phiZero) {
            EXPECT_TRUE(
                has(html, "<td>Hele kredsen</td><td>ohmsk</td><td class=\"calc\">1</td><td class=\"calc\">0°</td>"));
            EXPECT_TRUE(has(html, "<td class=\"calc\">0 VAr</td>"));
        }
    }
}

// A part's value in the results table is written as every quantity is: with the prefix of its
// power of ten and its unit, given or found.
TEST_F(KredsSheet, PartValuesAreWrittenWithTheirPrefix)
{
    struct Case {
        const char* c;
        const char* cell;
    };
    // The prefix follows the size of the value and not the way it was typed: 0,47u becomes 470 nF.
    // Milli is not used for farads, so 1m is written 0,001 F.
    const Case cases[] = {
        {"1n", "<td>1 nF</td>"},     {"2,2p", "<td>2,2 pF</td>"},  {"47u", "<td>47 µF</td>"},
        {"100u", "<td>100 µF</td>"}, {"0,47u", "<td>470 nF</td>"}, {"1m", "<td>0,001 F</td>"},
        {"2,5", "<td>2,5 F</td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        typedCircuit("S{R,C}", "ac", {{{"R1", "10"}, {"C1", c.c}}, {{"U", "230"}}});
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        EXPECT_TRUE(has(out.sheet.html(), c.cell));
        // Written in µF regardless of size, 1n would be 1·10⁻³ µF and 1m would be 1·10³ µF;
        // neither form may appear.
        EXPECT_FALSE(has(out.sheet.html(), "·10⁻³ µF"));
        EXPECT_FALSE(has(out.sheet.html(), "·10³ µF"));
    }
    // A capacitor the solver found is written the same way, in the class of a found value.
    typedCircuit("S{R,C}", "ac", {{{"R1", "100"}, {"C1", ""}}, {{"U", "230"}, {"f", "50"}, {"cos", "0,5"}}});
    // C1 is left empty for the solver: Z = 100 / 0,5 = 200 Ω, and the reactance is √(200² − 100²)
    // = 173,21 Ω.
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // cos φ = 0,5 gives X_C = √3 · 100 Ω, so C = 1 / (2π · 50 · 173,21 Ω) = 18,378 µF.
    EXPECT_TRUE(has(out.sheet.html(), "<td class=\"calc\">18,378 µF</td>"));
}
