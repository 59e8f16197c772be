/*
 * Checks the rules acSeriesSteps builds for an alternating-current series chain, both as text and
 * as working arithmetic. useCircuit sets the circuit that currentCircuit then returns, so it comes
 * before the rules are asked for. The text checks compare names, equations, titles and their
 * order; the solving checks run evalStep on a few given values and compare what it adds to the map
 * with an impedance worked out as a complex number. That second route shares no formula strings
 * with the rules.
 */
#include "circuit/sheets/ac_series_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/display_scope_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace fl::testing;
using Lines = std::vector<std::string>;

std::string span(const std::string& letter, const std::string& sub)
{
    return fl::testing::spanOf(letter + sub);
}

// R1, R2, a lossy coil L1, an ideal coil L2 and two capacitors: every row of the table.
void useFullChain()
{
    // Numbers are given per kind in chain order, so this mixed order still yields R1, L1, C1, R2,
    // L2, C2. The second argument of part is the coil's own resistance, which is what makes L1
    // lossy and adds R_L1 to the rules.
    useCircuit({part("R"), part("L", "10"), part("C"), part("R"), part("L"), part("C")}, "ac");
}

TEST(AcSeriesStepsTest, TotalsSortTheRootsComponents)
{
    // The "?" still makes L1 a lossy coil: its resistance is unknown but present. The meter and
    // the nested series group are there to be passed over, since only direct children of the root
    // count.
    useCircuit({part("R"), part("L", "?"), part("C"), part("A"), series({part("R"), part("L")}), part("L")}, "ac");
    const fl::AcSeriesTotals t = fl::acTotalsSteps(fl::currentCircuit());
    EXPECT_EQ(t.resistors.size(), 1u);
    EXPECT_EQ(t.coils.size(), 2u);
    EXPECT_EQ(t.capacitors.size(), 1u);
    // Only the lossy coil adds a name; the ideal coil at the end has no resistance to add.
    EXPECT_EQ(t.ohmicNames, (Lines{"R1", "R_L1"}));
    EXPECT_EQ(t.rName, "R_tot");
    EXPECT_EQ(t.xlName, "X_L");
    // A lone capacitor keeps its own name, so no sum rule is needed, while two coils share the
    // collective X_L.
    EXPECT_EQ(t.xcName, "X_C1");
}

TEST(AcSeriesStepsTest, EveryRowOfTheTableInOrder)
{
    // The order follows the dependencies: reactances, the lossy coil's impedance, the sums, Z,
    // Ohm's law, the angle, the part voltages and the powers. L1 gets its voltage from Z_L1
    // because it has loss, L2 from X_L2 alone. P is listed twice, the second time as a route that
    // needs only current and resistance.
    useFullChain();
    expectRules(
        fl::acSeriesSteps(fl::currentCircuit()),
        {
            {"X_L1", "2*PI*f*L1", "Spolens induktive reaktans (" + span("L", "1") + ")", "11"},
            {"X_L2", "2*PI*f*L2", "Spolens induktive reaktans (" + span("L", "2") + ")", "11"},
            {"X_C1", "1/(2*PI*f*C1)", "Kondensatorens kapacitive reaktans (" + span("C", "1") + ")", "15"},
            {"X_C2", "1/(2*PI*f*C2)", "Kondensatorens kapacitive reaktans (" + span("C", "2") + ")", "15"},
            {"Z_L1", "sqrt(R_L1**2+X_L1**2)",
             "Spolens impedans – spolen har både ohmsk modstand og reaktans (" + span("L", "1") + ")", "18"},
            {"R_tot", "R1+R2+R_L1", "Serie: de ohmske modstande lægges sammen (også spolens egen modstand)", "3, 18"},
            {"X_L", "X_L1+X_L2", "Serie: spolernes reaktanser lægges sammen", "11"},
            {"X_C", "X_C1+X_C2", "Serie: kondensatorernes reaktanser lægges sammen", "15"},
            {"Z", "sqrt(R_tot**2+(X_L-X_C)**2)", "Impedans – modstandstrekanten", "12, 17, 20"},
            {"U", "I*Z", "Ohms lov med impedans", "12"},
            {"cosphi", "R_tot/Z", "Effektfaktor: cos φ = R / Z", "12"},
            {"phi", "acos(cosphi)", "Faseforskydningsvinkel", "12"},
            {"U_R1", "I*R1", "Spænding over " + span("R", "1") + " (Ohms lov)", "12"},
            {"U_R2", "I*R2", "Spænding over " + span("R", "2") + " (Ohms lov)", "12"},
            {"U_L1", "I*Z_L1", "Spænding over spolen " + span("L", "1") + " (U = I · Z, fordi spolen har tab)", "18"},
            {"U_L2", "I*X_L2", "Spænding over " + span("L", "2") + " (U = I · X)", "12"},
            {"U_C1", "I*X_C1", "Spænding over " + span("C", "1") + " (U = I · X)", "16"},
            {"U_C2", "I*X_C2", "Spænding over " + span("C", "2") + " (U = I · X)", "16"},
            {"P", "U*I*cosphi", "Aktiv effekt", "13"},
            {"Q", "U*I*sin(phi)", "Reaktiv effekt", "13"},
            {"S", "U*I", "Tilsyneladende effekt", "13"},
            {"P", "I**2*R_tot", "Aktiv effekt ud fra strøm og modstand (P = I²·R)", "13"},
        });
}

TEST(AcSeriesStepsTest, FullChainSolvedAgreesWithComplexArithmetic)
{
    useFullChain();
    const double f = 50, w = fl::twoPi * f;
    fl::VarMap values{{"U", 230},     {"f", f},   {"R1", 40},  {"R_L1", 10},  {"L1", 0.2},
                      {"C1", 100e-6}, {"R2", 60}, {"L2", 0.1}, {"C2", 220e-6}};
    const fl::StepOut out = fl::evalStep(fl::acSeriesSteps(fl::currentCircuit()), values);
    ASSERT_FALSE(out.stopped);

    const std::complex<double> z(40 + 60 + 10, w * 0.3 - 1 / (w * 100e-6) - 1 / (w * 220e-6));
    const double i = 230 / std::abs(z);
    const double cosphi = z.real() / std::abs(z);
    expectValue(values, "Z", std::abs(z));
    expectValue(values, "I", i);
    expectValue(values, "cosphi", cosphi);
    // The rules give phi in degrees, while std::acos returns radians.
    expectValue(values, "phi", std::acos(cosphi) * 180 / fl::pi);
    // The voltage over a lossy coil spans its resistance and its reactance together, hence the
    // magnitude of 10 + j·w·0.2 and not just the reactance.
    expectValue(values, "U_L1", i * std::abs(std::complex<double>(10, w * 0.2)));
    expectValue(values, "U_C2", i / (w * 220e-6));
    expectValue(values, "P", i * i * 110);
    // phi comes from acos and cannot be negative, so Q is a magnitude whichever reactance is
    // larger.
    expectValue(values, "Q", i * i * std::fabs(z.imag()));
    expectValue(values, "S", 230 * i);
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

TEST(AcSeriesStepsTest, SeriesRlcIsSolvedStepByStep)
{
    const DisplaySettingsScope display;
    useCircuit({part("R"), part("L"), part("C")}, "ac");
    fl::VarMap values{{"U", 230}, {"f", 50}, {"R1", 100}, {"L1", 0.3}, {"C1", 50e-6}};
    const fl::StepOut out = fl::evalStep(fl::acSeriesSteps(fl::currentCircuit()), values);
    ASSERT_FALSE(out.stopped);
    // Each entry reads "found:inputs", with the inputs in sorted order. One part of each kind
    // means no totals, so Z reads R1, X_L1 and X_C1 directly. P shows up once: when its I**2*R1
    // rule is reached, P already has a value.
    const Lines expected{"X_L1:L1,f", "X_C1:C1,f",   "Z:R1,X_C1,X_L1", "I:U,Z",        "cosphi:R1,Z", "phi:cosphi",
                         "U_R1:I,R1", "U_L1:I,X_L1", "U_C1:I,X_C1",    "P:I,U,cosphi", "Q:I,U,phi",   "S:I,U"};
    Lines found;
    for (const fl::SheetStep& s : out.steps) found.push_back(s.found + ":" + s.inputs);
    EXPECT_EQ(found, expected);
    // Index 3 is the step for I, where the rule's unknown stands on the right side of U = I*Z.
    EXPECT_EQ(out.steps[3].title, "Ohms lov med impedans");
    EXPECT_NE(out.steps[3].body.find("Formlen"), std::string::npos);

    const double w = fl::twoPi * 50;
    const std::complex<double> z(100, w * 0.3 - 1 / (w * 50e-6));
    const double i = 230 / std::abs(z);
    expectValue(values, "I", i);
    // Literal results pin the numbers themselves: X is about 94.25 - 63.66 = 30.59 Ω, so Z is
    // about 104.57 Ω and I = 230 / 104.57.
    EXPECT_NEAR(values.at("I"), 2.1994, 5e-5);
    EXPECT_NEAR(values.at("cosphi"), 0.95627, 5e-6);
    EXPECT_NEAR(values.at("phi"), 17.007, 5e-4);
    expectValue(values, "P", i * i * 100);
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

TEST(AcSeriesStepsTest, ImpedanceAndPowerRulesFollowWhatTheChainHolds)
{
    // One chain and the equations expected for it. members is a plain function pointer, so the
    // lambdas in the table cannot capture anything, and the parts are created only when the loop
    // reaches the case.
    struct Case {
        const char* name;
        std::vector<fl::CNodePtr> (*members)();
        Lines lines;
    };
    const Case cases[] = {
        {"R and ideal L",
         [] {
             return std::vector<fl::CNodePtr>{part("R"), part("L")};
         },
         {"X_L1=2*PI*f*L1", "Z=sqrt(R1**2+X_L1**2)", "U=I*Z", "cosphi=R1/Z", "phi=acos(cosphi)", "U_R1=I*R1",
          "U_L1=I*X_L1", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I", "P=I**2*R1"}},
        {"lossy L alone",
         [] { return std::vector<fl::CNodePtr>{part("L", "?")}; },
         {"X_L1=2*PI*f*L1", "Z_L1=sqrt(R_L1**2+X_L1**2)", "Z=sqrt(R_L1**2+X_L1**2)", "U=I*Z", "cosphi=R_L1/Z",
          "phi=acos(cosphi)", "U_L1=I*Z_L1", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I", "P=I**2*R_L1"}},
        {"two capacitors",
         [] {
             // Without resistance there is no rule that defines cosphi and no I**2 rule for P, yet
             // phi = acos(cosphi) stays in the list. With one kind of reactance, Z is simply that
             // total.
             return std::vector<fl::CNodePtr>{part("C"), part("C")};
         },
         {"X_C1=1/(2*PI*f*C1)", "X_C2=1/(2*PI*f*C2)", "X_C=X_C1+X_C2", "Z=X_C", "U=I*Z", "phi=acos(cosphi)",
          "U_C1=I*X_C1", "U_C2=I*X_C2", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I"}},
        {"L and C",
         [] {
             // The root of the square gives the magnitude of the difference, so Z does not turn
             // negative when X_C1 is larger than X_L1.
             return std::vector<fl::CNodePtr>{part("L"), part("C")};
         },
         {"X_L1=2*PI*f*L1", "X_C1=1/(2*PI*f*C1)", "Z=sqrt((X_L1-X_C1)**2)", "U=I*Z", "phi=acos(cosphi)", "U_L1=I*X_L1",
          "U_C1=I*X_C1", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I"}},
        {"R and C",
         [] {
             // The capacitor stands first in the chain, but U_R1 is still listed before U_C1:
             // voltages go by kind, not by position.
             return std::vector<fl::CNodePtr>{part("C"), part("R")};
         },
         {"X_C1=1/(2*PI*f*C1)", "Z=sqrt(R1**2+X_C1**2)", "U=I*Z", "cosphi=R1/Z", "phi=acos(cosphi)", "U_R1=I*R1",
          "U_C1=I*X_C1", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I", "P=I**2*R1"}},
        {"resistors only",
         [] {
             // With no reactance Z equals R_tot, so the root is dropped.
             return std::vector<fl::CNodePtr>{part("R"), part("R")};
         },
         {"R_tot=R1+R2", "Z=R_tot", "U=I*Z", "cosphi=R_tot/Z", "phi=acos(cosphi)", "U_R1=I*R1", "U_R2=I*R2",
          "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I", "P=I**2*R_tot"}},
        {"meters only",
         [] { return std::vector<fl::CNodePtr>{part("A")}; },
         {"U=I*Z", "phi=acos(cosphi)", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parts have to be in place before the next line reads the current circuit.
        useCircuit(c.members(), "ac");
        EXPECT_EQ(equations(fl::acSeriesSteps(fl::currentCircuit())), c.lines);
    }
    useCircuit({part("R"), part("L", "5")}, "ac");
    const std::vector<fl::CalcStep> rules = fl::acSeriesSteps(fl::currentCircuit());
    // Index 2 because X_L1 and Z_L1 come first. The bracketed words about the coil's own
    // resistance appear only when such a resistance is in the sum; with two plain resistors the
    // total is the first rule and has the short title.
    EXPECT_EQ(rules[2].title, "Serie: de ohmske modstande lægges sammen (også spolens egen modstand)");
    useCircuit({part("R"), part("R")}, "ac");
    EXPECT_EQ(fl::acSeriesSteps(fl::currentCircuit())[0].title, "Serie: de ohmske modstande lægges sammen");
}

}  // namespace
