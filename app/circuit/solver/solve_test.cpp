/*
 * Checks the circuit solver by building small circuits from a tree text and typed values, solving
 * them, and comparing the result with an independent evaluation, with numbers worked out by hand
 * or with complex arithmetic, and with the exact Danish wording. Most tests go through one shared
 * current circuit: typedCircuit fills it, node() and src then change single entries, and
 * solveCircuit runs on it, so an edit has to come after the build and before the solve. Other
 * tests guard side effects: after a solve, a message or an exception, the caller's circuit must be
 * as it was drawn. The last test runs three ways of solving on random circuits and requires them
 * to agree.
 */
#include "circuit/solver/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/circuit_json.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/math_constants.h"
#include "core/config.h"
#include "core/registries.h"
#include "core/format.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;
using Values = std::map<std::string, double>;
using cd = std::complex<double>;

namespace {

// Angular frequency in rad/s at 50 Hz, about 314.16. The tests that use it type no frequency, so
// their expected reactances hold only while an untouched alternating current circuit stands at 50
// Hz.
const double kW = fl::twoPi * 50;

// The expected texts depend on the number format, so the settings are fixed here before each test.
class Solve : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, so that nothing it sets up can replace the two settings
        // below.
        CircuitFixture::SetUp();
        // Expected texts such as "2,5 W" need the comma. Input may still use a point: Messages
        // types L1 as 0.1 and expects it to count as known.
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

// A value as a user would type it, to 12 significant digits.
std::string typed(double x)
{
    // Rounding to 12 digits shifts a value by at most 5 parts in 10^12, far below the 1e-5 that
    // the tests allow for a resistance found from such a value. For example, 40 / kW becomes
    // 0.127323954474.
    return app::roundSignificant(x, 12);
}

// Every named value of the independent evaluation agrees with the solve.
void expectMatchesEvaluation(const CircuitOut& out, const Values& components, bool ac,
                             const std::vector<std::string>& names)
{
    // The evaluation takes its layout from the current circuit, so the circuit solved must still
    // be the current one. The components must give every quantity it needs, including U and, for
    // alternating current, f, even when the test typed no f.
    const Values ev = evaluateCircuit(fl::currentCircuit(), components, ac);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps at()
        // below from throwing on a missing name.
        ASSERT_TRUE(out.values.count(name));
        ASSERT_TRUE(ev.count(name));
        // The tolerance is absolute up to 1 and relative above: 1e-7 for a current of 0.4 A, but
        // 2.3e-5 for a voltage of 230 V.
        EXPECT_NEAR(out.values.at(name), ev.at(name), 1e-7 * std::max(1.0, std::fabs(ev.at(name))));
    }
}

std::vector<std::string> titles(const CircuitOut& out)
{
    std::vector<std::string> t;
    for (const auto& s : out.steps) t.push_back(s.title);
    return t;
}

TEST_F(Solve, Messages)
{
    // One circuit that cannot be solved, with what the user typed: the first list in typed holds
    // component values, the second holds source values.
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        std::string message;  // the whole message, or its start when it ends with "…"
    };
    // Shared start for the cases with R1 and R2 both unknown; each case appends its own count of
    // known values, 0 or 1.
    const std::string countStart =
        "Der er <b>2 ukendte</b> (<span class=\"v\">R<sub>1</sub></span>, <span class=\"v\">R<sub>2</sub></span>), men "
        "kun <b>";
    // Some cases also fix which complaint wins. The second has both a coil in direct current and
    // the unreadable "abc", and expects the message about the coil. In the case with 100 W, R1
    // sits next to 10 Ω on 10 V; its power peaks when R1 is also 10 Ω, where I = 0.5 A and P =
    // 0.5² · 10 = 2.5 W, the limit named in the message.
    const Case cases[] = {
        {"S{}", "dc", {}, "Tegn mindst én komponent først."},
        {"S{R,L}",
         "dc",
         {{{"R1", "abc"}, {"L1", "1"}}, {}},
         "Spoler og kondensatorer bruges i vekselstrøm. Skift strømart til <b>Vekselstrøm</b>, eller slet dem."},
        {"S{R}",
         "dc",
         {{{"R1", "abc"}}, {{"U", "1"}}},
         "Jeg kan ikke læse <span class=\"v\">R<sub>1</sub></span> (du skrev abc)."},
        {"S{R}",
         "dc",
         {{{"R1", "-5"}}, {{"U", "10"}}},
         "<span class=\"v\">R<sub>1</sub></span> kan ikke være negativ (du skrev -5)."},
        {"S{R,R}", "dc", {{{"R1", "1"}, {"R2", "=R7"}}, {{"U", "1"}}}, "\"=\" skal pege på en anden komponent…"},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"U", "1"}, {"f", "0"}}}, "Skriv frekvensen f (normalt 50 Hz)."},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"U", "1"}, {"cos", "1,5"}}}, "<span class=\"v\">cos φ</span> skal være…"},
        {"S{R,R}", "dc", {{}, {{"U", "10"}}}, countStart + "0 kendte værdier</b> at regne baglæns ud fra. Der skal…"},
        {"S{R,R}",
         "dc",
         {{}, {{"U", "10"}, {"I", "1"}}},
         countStart +
             "1 kendt værdi</b> at regne baglæns ud fra (<span class=\"v\">I</span>). Der skal være lige så mange "
             "kendte værdier som ukendte. Du kan fx opgive <span class=\"v\">I</span> eller <span "
             "class=\"v\">P<sub>tot</sub></span> under \"Kilden og hele kredsen\"…"},
        {"S{R,L}", "ac", {{}, {{"U", "10"}}}, "Der er <b>2 ukendte</b>…"},
        {"S{R,R}",
         "dc",
         {{{"R2", "10"}}, {{"U", "10"}}},
         "<b>De opgivne tal passer ikke sammen:</b> <span class=\"v\">P<sub>R1</sub></span> er opgivet til 100 W, men "
         "kredsen giver højst <span class=\"v\">P<sub>R1</sub></span> = 2,5 W – hvad <span "
         "class=\"v\">R<sub>1</sub></span> end er. Tjek de opgivne værdier."},
        {"S{R,P{R,L}}",
         "ac",
         {{{"R1", "10"}, {"R2", "20"}, {"L1", "0.1"}}, {}},
         "Alle komponenter er kendt, men der mangler en spænding eller strøm at regne med. Skriv kildespændingen <span "
         "class=\"v\">U</span> – eller den samlede strøm <span class=\"v\">I</span>."},
        {"S{P{R,R}}",
         "ac",
         {{{"R1", "=R2"}, {"R2", "=R1"}}, {}},
         "Der er for få kendte værdier til at komme i gang. …"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree + std::string(" ") + c.message);
        typedCircuit(c.tree, c.mode, c.typed);
        // The power of a single part is set on its node, so this must wait until typedCircuit has
        // built the circuit. The case is recognised by its message text: rewording that message
        // without changing this search would drop the 100 W.
        if (has(c.message, "opgivet til 100 W")) node("R1")->knownP = "100";  // more than 10 V can give R1 next to 10 Ω
        const CircuitOut out = solveCircuit(currentCircuit());
        const std::string& m = c.message;
        // The character "…" takes three bytes in UTF-8, hence the 3. Without those bytes the rest
        // is a prefix, and rfind starting at position 0 can match only at the very beginning, so
        // it works as a "starts with" test.
        if (m.size() >= 3 && m.compare(m.size() - 3, 3, "…") == 0) {
            EXPECT_EQ(out.message.rfind(m.substr(0, m.size() - 3), 0), 0u) << out.message;
        } else {
            EXPECT_EQ(out.message, m);
        }
        // A solve that ends in a message must deliver nothing else: a sheet or values beside it
        // would be half a result.
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_TRUE(out.values.empty());
        EXPECT_FALSE(currentCircuit().transient);
    }
}

TEST_F(Solve, DirectCurrentMixed)
{
    typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // By hand: R2 and R3 in parallel give 20 · 30 / 50 = 12 Ω, so R_tot = 22 Ω and I = 24 / 22 ≈
    // 1.09 A.
    expectMatchesEvaluation(out, {{"R1", 10}, {"R2", 20}, {"R3", 30}, {"U", 24}}, false,
                            {"I", "U_R1", "U_A", "I_R2", "I_R3", "R_tot", "P_tot", "P_R2"});
    EXPECT_TRUE(out.failedChecks.empty());
    EXPECT_FALSE(out.stopped);
    EXPECT_TRUE(has(out.sheet.html(), "Regneark · Jævnstrøm"));
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Passer</p>"));
}

TEST_F(Solve, SearchWithAnAlternative)
{
    // P_R1 = R1·(10/(R1+10))² = 2,4 W: R1 = 20/3 Ω or 15 Ω
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}}});
    // Multiplied out, the condition is 2.4·R1² − 52·R1 + 240 = 0, so R1 = (52 ± 20) / 4.8. Both
    // roots are positive and therefore real answers: the solve must use 20/3 and mention 15 in its
    // note.
    node("R1")->knownP = "2,4";
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // The size is asserted first because the next lines index steps 0 and 1.
    ASSERT_GE(out.steps.size(), 2u);
    EXPECT_EQ(out.steps[0].title, "De ukendte findes ved at prøve sig frem");
    EXPECT_EQ(out.steps[1].title, "Nu kendes alle komponentværdier – hele kredsen regnes igennem");
    EXPECT_NEAR(out.values.at("R1"), 20.0 / 3, 1e-6);
    // The found R1 is fed back into the evaluation, which shows that the other values follow from
    // it; the 2.4 W check below shows that it also meets the given power.
    expectMatchesEvaluation(out, {{"R1", out.values.at("R1")}, {"R2", 10}, {"U", 10}}, false, {"I", "P_R1", "U_R2"});
    EXPECT_NEAR(out.values.at("P_R1"), 2.4, 1e-6);
    EXPECT_TRUE(has(out.sheet.html(),
                    "<b>Bemærk:</b> der findes også en anden løsning, som passer lige så godt med de "
                    "opgivne tal: <span class=\"v\">R<sub>1</sub></span> = 15 Ω. Formlerne herunder"));
}

TEST_F(Solve, AlternativesAfterACompletePlan)
{
    // The rules find R1 from I; no other value fits, so no note.
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}, {"I", "0,4"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // The total resistance is 10 / 0.4 = 25 Ω, which leaves 15 Ω for R1. The relation is linear,
    // so unlike the power in the test above it has a single root.
    EXPECT_NEAR(out.values.at("R1"), 15, 1e-9);
    EXPECT_FALSE(has(out.sheet.html(), "der findes også en anden løsning"));
    EXPECT_NE(titles(out).front(), "De ukendte findes ved at prøve sig frem");
}

TEST_F(Solve, AlternatingCurrentSeries)
{
    typedCircuit("S{R,L,C}", "ac", {{{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    expectMatchesEvaluation(out, {{"R1", 30}, {"L1", 0.2}, {"C1", 1e-4}, {"U", 230}, {"f", 50}}, true,
                            {"I", "Z", "U_R1", "U_L1", "U_C1", "P"});
    // The reactance is 62.83 − 31.83 ≈ 31.00 Ω, positive because the coil outweighs the capacitor.
    // With 30 Ω of resistance the angle is about 45.9°; phi is in degrees, while std::arg gives
    // radians.
    const cd z = 30.0 + cd(0, kW * 0.2 - 1 / (kW * 1e-4));
    EXPECT_NEAR(out.values.at("phi"), std::arg(z) * 180 / fl::pi, 1e-7);
    EXPECT_NEAR(out.values.at("X_tot"), z.imag(), 1e-7);
    EXPECT_TRUE(has(out.sheet.html(), "Spændingstrekanten"));
}

TEST_F(Solve, AlternatingCurrentParallel)
{
    typedCircuit("S{P{R,L}}", "ac", {{{"R1", "100"}, {"L1", "0,5"}}, {{"U", "230"}}});
    CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Branch currents in parallel add as complex numbers: 2.3 A in phase and about 1.46 A lagging
    // by 90° give 2.73 A, not 3.76 A.
    const cd i = 230 / 100.0 + 230.0 / cd(0, kW * 0.5);
    EXPECT_NEAR(out.values.at("I"), std::abs(i), 1e-9);
    EXPECT_NEAR(out.values.at("P"), 230 * 230 / 100.0, 1e-7);

    // without U: the rules of the parallel group from a branch current
    currentCircuit().src["U"] = "";
    // 2.3 A through 100 Ω brings back the same 230 V, so the expected current from the first solve
    // can be used again.
    node("R1")->knownI = "2,3";
    out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("U"), 230, 1e-9);
    EXPECT_NEAR(out.values.at("I"), std::abs(i), 1e-9);
}

TEST_F(Solve, AlternatingCurrentMixed)
{
    typedCircuit("S{R,P{R,L}}", "ac", {{{"R1", "10"}, {"R2", "20"}, {"L1", "0,1"}}, {{"U", "230"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    expectMatchesEvaluation(out, {{"R1", 10}, {"R2", 20}, {"L1", 0.1}, {"U", 230}, {"f", 50}}, true,
                            {"I", "Z", "U_A", "I_R2", "I_L1", "P"});
}

TEST_F(Solve, MixedWithTwoUnknownsBySearch)
{
    const cd zp = 1.0 / (1.0 / 20.0 + 1.0 / cd(0, kW * 0.1));
    const cd i = 230.0 / (10.0 + zp);
    // std::norm is the squared magnitude, so the terms are I²·R1 and U²/R2; the coil adds no
    // active power.
    const double p = std::norm(i) * 10 + std::norm(i * zp) / 20;
    typedCircuit("S{R,P{R,L}}", "ac", {{{"L1", "0,1"}}, {{"U", "230"}, {"I", typed(std::abs(i))}, {"P", typed(p)}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("R1"), 10, 1e-5);
    EXPECT_NEAR(out.values.at("R2"), 20, 1e-5);
    EXPECT_TRUE(out.failedChecks.empty());
    EXPECT_EQ(titles(out)[1], "Nu kendes alle komponentværdier – hele kredsen regnes igennem");
}

TEST_F(Solve, ImpedanceOnly)
{
    // R1 unknown in front of R2 ∥ L1; only Z and f given
    const cd zp = 1.0 / (1.0 / 100.0 + 1.0 / cd(0, kW * 0.3));
    // zp is about 47.0 + j49.9 Ω, so Z is about 109.1 Ω. Going back, R1 + 47.0 = ±97.0 gives 50 or
    // −144, and only 50 can be a resistance.
    const double z = std::abs(50.0 + zp);
    typedCircuit("S{R,P{R,L}}", "ac", {{{"R2", "100"}, {"L1", "0,3"}}, {{"Z", typed(z)}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("R1"), 50, 1e-5);
    EXPECT_NEAR(out.values.at("Z"), z, 1e-9);
    EXPECT_NEAR(out.values.at("X_tot"), zp.imag(), 1e-5);
    EXPECT_NEAR(out.values.at("X_L1"), kW * 0.3, 1e-9);
    EXPECT_EQ(out.missing, (std::vector<std::string>{"I", "U"}));
    const auto t = titles(out);
    EXPECT_NE(std::find(t.begin(), t.end(), "U og I er ikke opgivet"), t.end());
    EXPECT_FALSE(out.values.count("U"));
}

TEST_F(Solve, IdealCoilRetry)
{
    // R1 = 30 Ω, X_L1 = 40 Ω; a coil resistance of 10 Ω makes I = 100 / √(40² + 40²)
    const double i = 100 / std::sqrt(40.0 * 40 + 40 * 40);
    typedCircuit("S{R,L}", "ac", {{{"R1", "30"}, {"L1", typed(40 / kW)}}, {{"U", "100"}, {"I", typed(i)}}});
    CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("R_L1"), 10, 1e-5);
    EXPECT_TRUE(out.failedChecks.empty());
    EXPECT_TRUE(
        has(out.sheet.html(), "<b>Bemærk:</b> <span class=\"v\">L<sub>1</sub></span> kan ikke være en ideel spole."));
    // The resistance tried for the coil belongs to the solve alone; the drawn coil keeps its empty
    // field.
    EXPECT_EQ(node("L1")->ownR, "");

    // A current larger than the ideal coil allows needs a negative coil resistance: the retry fails.
    currentCircuit().src["I"] = "3";
    out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Givens that contradict each other still yield a sheet with an empty message; the conflict
    // shows in the failed checks. Here 3 A would need an impedance of 33.3 Ω, less than the 40 Ω
    // of the coil's reactance alone.
    EXPECT_FALSE(out.failedChecks.empty());
    EXPECT_TRUE(has(out.sheet.html(),
                    "<b>De opgivne tal passer ikke sammen</b> – se under Kontrol nederst. Programmet "
                    "prøvede også at give <span class=\"v\">L<sub>1</sub></span> en ukendt egen modstand"));
    EXPECT_EQ(node("L1")->ownR, "");
    EXPECT_FALSE(currentCircuit().transient);
}

// An own resistance the givens can only meet below 0: |R1 + R_L1| = 20 Ω gives −10 Ω or −50 Ω.
// Said above the sheet and under Kontrol, never closed with a ✓ alone.
TEST_F(Solve, ANegativeFoundResistanceIsSaid)
{
    typedCircuit("S{R,L}", "ac",
                 {{{"R1", "30"}, {"L1", typed(40 / kW)}}, {{"U", "100"}, {"I", typed(100 / std::sqrt(2000.0))}}});
    // The "?" asks for the coil's resistance outright, so it is an ordinary unknown here and not
    // the retry of the test above.
    node("L1")->ownR = "?";
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    const double r = out.values.at("R_L1");
    // The given current means an impedance of √2000 Ω, so the total resistance is ±√(2000 − 1600)
    // = ±20 Ω. The equation does not decide the sign, so either root is accepted.
    EXPECT_TRUE(std::fabs(r + 10) < 1e-4 || std::fabs(r + 50) < 1e-4) << r;
    EXPECT_TRUE(has(out.sheet.html(), "<b>Bemærk:</b> udregningen giver <span class=\"v\">R<sub>L1</sub></span> = "))
        << out.sheet.html();
    ASSERT_FALSE(out.failedChecks.empty());
    EXPECT_EQ(out.failedChecks.back().var, "R_L1");
    EXPECT_TRUE(has(out.sheet.html(), "Nogle af de givne værdier passer ikke sammen:"));
    // The same circuit with a current an own resistance of 10 Ω gives: no note.
    currentCircuit().src["I"] = typed(100 / std::sqrt(40.0 * 40 + 40 * 40));
    const CircuitOut fine = solveCircuit(currentCircuit());
    ASSERT_EQ(fine.message, "");
    EXPECT_NEAR(fine.values.at("R_L1"), 10, 1e-5);
    EXPECT_TRUE(fine.failedChecks.empty());
    EXPECT_FALSE(has(fine.sheet.html(), "udregningen giver"));
}

TEST_F(Solve, TwoIdealCoilsAreNotRetried)
{
    // Ideal coils would let about 1.44 A through, so the given 3 A does not fit. With two coils
    // there is no single one to give a resistance, so the sheet asks the user to mark one.
    typedCircuit("S{R,L,L}", "ac", {{{"R1", "30"}, {"L1", "0,1"}, {"L2", "0,1"}}, {{"U", "100"}, {"I", "3"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_TRUE(has(out.sheet.html(),
                    "Har en af spolerne en egen (ohmsk) modstand? Skriv <b>?</b> i \"Egen R\" ved den "
                    "spole, så finder programmet den."));
}

TEST_F(Solve, MetersAreBackAndExplained)
{
    const CNodePtr root = typedCircuit("S{R,R,A}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"A1", "0,5"}}, {}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    // Meters are taken out while solving, so both the root pointer and the child count are
    // checked: the drawn circuit must come back with its ammeter. The meter is also the only
    // source of level here, 0.5 A · 30 Ω = 15 V.
    EXPECT_EQ(currentCircuit().root, root);
    EXPECT_FALSE(currentCircuit().transient);
    EXPECT_EQ(root->children.size(), 3u);
    EXPECT_NEAR(out.values.at("U"), 15, 1e-9);
    EXPECT_NEAR(out.values.at("I_A1"), 0.5, 1e-9);
    ASSERT_FALSE(out.steps.empty());
    EXPECT_EQ(out.steps.back().title, "Amperemeteret A1 sidder i serie og viser strømmen dér");
    EXPECT_FALSE(has(out.sheet.html(), "Ingen kontrol mulig"));
}

// The solve reads the circuit it is given, never the current one, and leaves both as they were.
TEST_F(Solve, SolvesTheGivenCircuitAndLeavesTheCurrentOneAlone)
{
    // The current circuit is deliberately unlike the given one, in layout, resistance and voltage,
    // so a value read from the wrong circuit would show as a wrong U.
    const CNodePtr currentRoot = typedCircuit("S{P{R,R}}", "dc", {{{"R1", "5"}}, {{"U", "230"}}});
    const std::string currentText = fl::circuitToJson(currentCircuit()).dump(0);

    Circuit given = fl::test::circuitOf("S{R,R,A}", "dc");
    // The source texts are emptied so that the reading of the ammeter, 0.5 A, is all that sets the
    // level.
    for (auto& [key, text] : given.src) text.clear();
    assignNames(given);
    given.root->children[0]->value = "10";
    given.root->children[1]->value = "20";
    given.root->children[2]->value = "0,5";
    const CNodePtr givenRoot = given.root;

    const CircuitOut out = solveCircuit(given);
    ASSERT_EQ(out.message, "");
    EXPECT_NEAR(out.values.at("U"), 0.5 * (10 + 20), 1e-9);
    EXPECT_NEAR(out.values.at("U_R2"), 0.5 * 20, 1e-9);
    EXPECT_EQ(out.values.count("U_R3"), 0u);
    EXPECT_EQ(given.root, givenRoot);
    EXPECT_FALSE(given.transient);
    EXPECT_EQ(given.root->children.size(), 3u);

    EXPECT_EQ(currentCircuit().root, currentRoot);
    EXPECT_EQ(fl::circuitToJson(currentCircuit()).dump(0), currentText);
}

TEST_F(Solve, MeterMessageAndDescriberRestored)
{
    typedCircuit("S{A}", "dc", {});
    const CircuitOut out = solveCircuit(currentCircuit());
    EXPECT_EQ(out.message, "Tegn mindst én komponent ud over målerne.");
    // The descriptions of names exist only during a solve; an empty text shows they are gone even
    // when it ends early with a message.
    EXPECT_EQ(fl::describe("U"), "");
}

}  // namespace

namespace {

TEST_F(Solve, ExceptionLeavesTheDrawnCircuitCurrent)
{
    // A part of a kind the sheet cannot name makes the solve throw after the meters were taken out.
    const CNodePtr root = typedCircuit("S{R,X,A}", "dc", {{{"R1", "10"}, {"X1", "1"}}, {{"U", "10"}}});
    // Putting things back must also happen while the exception unwinds, otherwise the user would
    // be left with a circuit without its meter.
    EXPECT_ANY_THROW(solveCircuit(currentCircuit()));
    EXPECT_EQ(currentCircuit().root, root);
    EXPECT_FALSE(currentCircuit().transient);
    EXPECT_EQ(fl::describe("U"), "");
}

}  // namespace

namespace {

// A solve names the parts of its own copy: the caller's circuit, a part not yet named and a meter
// among them, is left as it was.
TEST_F(Solve, SolvingLeavesTheCallersCircuitAsItWas)
{
    typedCircuit("S{R,R,A}", "dc", {{{"R1", "10"}, {"R2", "20"}}, {{"U", "30"}}});
    // R2 is looked up by name, so it must be found before the name is cleared, and the copy below
    // must be taken after that, to record the empty name.
    node("R2")->name = "";
    const Circuit before = cloneCircuit(currentCircuit());
    const CircuitOut out = solveCircuit(currentCircuit());
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(circuitToJson(currentCircuit()).dump(0), circuitToJson(before).dump(0));
}

}  // namespace

namespace {

// Both solves of the circuit, each with lists of its own, as each sheet's build opens them.
std::pair<fl::CircuitOut, fl::CircuitOut> bothSolves(const fl::Circuit& c, std::string& wholeThrew,
                                                     std::string& stepsThrew)
{
    // A solve that throws leaves its half of the pair as constructed and its text in the matching
    // string; a string left empty means that solve finished.
    std::pair<fl::CircuitOut, fl::CircuitOut> out;
    try {
        // The lists live only inside this block, so they are closed before the second solve opens
        // its own, also when the first one throws.
        const fl::SheetImages lists;
        out.first = fl::solveCircuit(c);
    } catch (const std::exception& e) {
        wholeThrew = e.what();
    }
    try {
        const fl::SheetImages lists;
        out.second = fl::solveCircuitSteps(c);
    } catch (const std::exception& e) {
        stepsThrew = e.what();
    }
    return out;
}

// Equality is exact, without tolerance, since the solves compared should do the same arithmetic.
// Both maps are walked in step, which relies on equal keys coming in the same order.
bool sameValues(const fl::VarMap& a, const fl::VarMap& b)
{
    if (a.size() != b.size()) return false;
    // NaN is not equal to itself, so two NaN values under the same name need their own test to
    // count as agreement.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !(i->second == j->second || (std::isnan(i->second) && std::isnan(j->second))))
            return false;
    return true;
}

}  // namespace

// A solve that writes no sheet (the procedure sheet's) finds what the whole solve
// finds: the same message, steps, givens, missing values, searches and values; the numbers-only
// solve (what a task's answer depends on) the same message and values, on a thread with no sheet's
// lists open, where it draws and registers nothing. Random circuits of both kinds, with meters and
// coils' own resistances, values over many decades, some left out.
TEST(SolveSteps, FindWhatTheWholeSolveFinds)
{
    // The fixed seed makes the generator give the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 gen(20261217);
    int solved = 0;
    // The kind of current alternates and the size argument runs from 1 to 7. As 2 and 7 share no
    // factor, 14 rounds in a row cover every combination.
    for (int k = 0; k < 160; ++k) {
        const bool ac = k % 2 == 1;
        fl::Circuit c = fl::test::randomCircuit(gen, ac, 1 + k % 7);
        fl::test::typeValues(gen, c);
        SCOPED_TRACE(fl::circuitToJson(c).dump(0));
        std::string wholeThrew, stepsThrew, valuesThrew;
        const auto [whole, steps] = bothSolves(c, wholeThrew, stepsThrew);
        fl::CircuitValues values;
        // The exception is caught inside the thread, because one that leaves a thread's function
        // terminates the program.
        std::thread alone([&] {  // a registration there ends the test program
            try {
                values = fl::solveCircuitValues(c);
            } catch (const std::exception& e) {
                valuesThrew = e.what();
            }
        });
        // The join comes before values and valuesThrew are read, so they need no lock.
        alone.join();
        // Throwing is a result too: all three must throw the same text or none at all. After a
        // throw there is nothing more to compare, so the round ends.
        EXPECT_EQ(stepsThrew, wholeThrew);
        EXPECT_EQ(valuesThrew, wholeThrew);
        if (!wholeThrew.empty()) continue;
        EXPECT_EQ(steps.message, whole.message);
        EXPECT_EQ(values.message, whole.message);
        EXPECT_TRUE(sameValues(values.values, whole.values));
        EXPECT_TRUE(steps.sheet.html().empty());
        // Equal length is required before the loop indexes both lists. Being an ASSERT, it ends
        // the whole test at the first circuit that differs.
        ASSERT_EQ(steps.steps.size(), whole.steps.size());
        for (std::size_t i = 0; i < whole.steps.size(); ++i) {
            EXPECT_EQ(steps.steps[i].title, whole.steps[i].title);
            EXPECT_EQ(steps.steps[i].body, whole.steps[i].body);
            EXPECT_EQ(steps.steps[i].found, whole.steps[i].found);
            EXPECT_EQ(steps.steps[i].rule, whole.steps[i].rule);
        }
        EXPECT_EQ(steps.givenLines, whole.givenLines);
        EXPECT_EQ(steps.missing, whole.missing);
        EXPECT_EQ(steps.givenNames, whole.givenNames);
        EXPECT_EQ(steps.searched, whole.searched);
        EXPECT_EQ(steps.severalSolutions, whole.severalSolutions);
        EXPECT_EQ(steps.stopped, whole.stopped);
        EXPECT_EQ(steps.failedChecks.size(), whole.failedChecks.size());
        EXPECT_TRUE(sameValues(steps.values, whole.values));
        // Counts the circuits that gave steps and no message.
        solved += whole.message.empty() && !whole.steps.empty();
    }
    // Circuits that end in a message agree on little more than that text, so a run made up of them
    // would pass while proving almost nothing; more than 20 of the 160 must be solved.
    EXPECT_GT(solved, 20) << "too few of the circuits solved to say much";
}
