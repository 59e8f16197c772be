/*
 * Checks meterNodes against powers worked out separately with complex impedances. A test first
 * chooses a circuit through useCircuit, which later calls read back as fl::currentCircuit(), then
 * fills a variable map and lets fl::acMixedSteps solve the sheet before it asks for the branch
 * powers. The map is the shared state: it carries voltages, currents and impedances from one call
 * to the next and receives the branch values. Two tests damage the map between the two calls, to
 * see that a failing branch neither stops its neighbour nor leaves values behind.
 */
#include "circuit/sheets/branch_powers.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/mixed_steps.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/format.h"
#include "core/html.h"
#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace fl::testing;

const Complex kI(0, 1);

std::string span(const std::string& name)
{
    // Names reach the sheet text as HTML value spans, so an expected text must hold the span and
    // not the bare name.
    return app::htmlValueSpan(name);
}
std::string branchTitle(const std::string& label)
{
    return "Effekt og effektfaktor i " + label + " (P = U · I · cos φ, Q = U · I · sin φ, S = U · I)";
}

class BranchPowersTest : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

// The mixed sheet first, as the solver runs it, then the branch powers.
std::vector<fl::SheetStep> solveAndPowers(fl::VarMap& values)
{
    // useCircuit must have run before, as both calls read fl::currentCircuit(). The steps of the
    // mixed sheet are dropped; only the values it leaves in the map matter here. The sign map is
    // empty, so C1 has to be recognised as capacitive without an entry.
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    fl::acMixedSteps(fl::currentCircuit(), values, &angles);
    return fl::meterNodes(fl::currentCircuit(), values, angles, {});
}

// A = (B = R1 + L1) ∥ C1 at 230 V.
void useBranchAndCapacitor()
{
    useCircuit({parallel({series({part("R"), part("L")}), part("C")})}, "ac");
}
fl::VarMap branchAndCapacitorValues(double c1)
{
    // B has X = 2π · 50 · 0.127 ≈ 39.9 Ω and Z ≈ 49.9 Ω, so it draws about 4.61 A and Q_B ≈ 847
    // VAr. C1 alone decides the direction of the total: Q_C1 = 230² · 2π · 50 · C1 passes 847 VAr
    // at about 51 µF.
    return {{"f", 50}, {"R1", 30}, {"L1", 0.127}, {"C1", c1}, {"U", 230}};
}

TEST_F(BranchPowersTest, SeriesBranchAndCapacitorAddUpInTheSumStep)
{
    struct Case {
        double c1;
        bool capacitive;  // the capacitor's Q outweighs the branch's
    };
    // 40 µF gives Q_C1 ≈ 665 VAr, less than B's 847, so the total is inductive, about 182 VAr; 100
    // µF gives about 1662 VAr and a capacitive total of about 815 VAr.
    for (const Case c : {Case{40e-6, false}, Case{100e-6, true}}) {
        SCOPED_TRACE(c.c1);
        useBranchAndCapacitor();
        fl::VarMap values = branchAndCapacitorValues(c.c1);
        const std::vector<fl::SheetStep> steps = solveAndPowers(values);
        // Two branch steps in the order of the group's members, then the sum step. ASSERT ends the
        // test on a wrong count, because the lines below index into steps.
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].title, branchTitle("grenen seriegruppe B"));
        EXPECT_EQ(steps[1].title, branchTitle(span("C1")));
        EXPECT_EQ(steps[2].title, "Grenenes effekter lagt sammen");
        EXPECT_EQ(steps[0].ref, "12–13");
        EXPECT_EQ(steps[1].ref, "12–13");
        EXPECT_EQ(steps[2].ref, "13");

        // Worked out from the complex impedance, about 30 + j39.9 Ω, and not from the map: the
        // modulus gives the current, the real part P and the imaginary part Q.
        const Complex zB = 30.0 + kI * kW * 0.127;
        const double xC = 1 / (kW * c.c1);
        const double iB = 230 / std::abs(zB), iC = 230 / xC;
        const double qB = iB * iB * zB.imag(), qC = 230 * iC;
        // φ and Q of the capacitor are stored as positive numbers although its current leads; the
        // direction shows in the text, and the sum step has to supply the minus.
        const std::pair<const char*, double> expected[] = {
            {"cosphi_B", 30 / std::abs(zB)},
            {"phi_B", std::arg(zB) * 180 / fl::pi},
            {"P_B", iB * iB * 30},
            {"Q_B", qB},
            {"S_B", 230 * iB},
            {"phi_C1", 90},
            {"cosphi_C1", 0},
            {"P_C1", 0},
            {"Q_C1", qC},
            {"S_C1", 230 * iC},
        };
        for (const auto& [name, value] : expected) expectNearValue(values, name, value);

        EXPECT_TRUE(has(steps[0].body,
                        "Grenen har både ohmsk modstand og reaktans, så strømmen er forskudt φ efter U "
                        "(induktiv). cos φ findes i modstandstrekanten for grenen:"));
        EXPECT_TRUE(has(steps[0].body, "Effekten bliver til varme i grenens modstande – P = I² · R giver det samme:"));
        EXPECT_FALSE(has(steps[0].body, "Grenen er kapacitiv."));
        EXPECT_TRUE(has(steps[1].body, "En kondensator: strømmen er 90° før U (kapacitiv)"));
        EXPECT_TRUE(has(steps[1].body, "Grenen er kapacitiv. Q står som et positivt tal"));

        const std::string& sum = steps[2].body;
        EXPECT_EQ(has(sum, "Resultatet er minus, fordi den kapacitive effekt er størst"), c.capacitive);
        if (c.capacitive) {
            EXPECT_TRUE(has(sum, "<b>" + app::formatQuantity(qC - qB, "VAr") + "</b> (kapacitiv)."));
        }
        EXPECT_FALSE(has(sum, "✗")) << sum;  // P and |Q| agree with the power triangle of the sheet
        // At 40 µF S_B + S_C1 is about 1724 VA while S is only about 662 VA, since the branch
        // currents are not in phase.
        EXPECT_TRUE(has(sum, "Den tilsyneladende effekt kan <b>ikke</b> lægges sammen (" + span("S_B") + " + " +
                                 span("S_C1") + " = " + app::formatQuantity(230 * (iB + iC), "VA") + ", men " +
                                 span("S") + " = " + app::formatQuantity(values.at("S"), "VA") + ")"));
        // The sum step works in a copy: P and Q stay those of the sheet.
        expectNearValue(values, "Q", std::fabs(qB - qC));
    }
}

// With one component per branch φ follows from its kind alone: 0° for the resistor, 90° for coil
// and capacitor. At 100 V this gives P_R1 = 200 W, Q_L1 ≈ 159 VAr and Q_C1 ≈ 94 VAr.
TEST_F(BranchPowersTest, PureBranchesGetTheirAngleTable)
{
    useCircuit({parallel({part("R"), part("L"), part("C")})}, "ac");
    fl::VarMap values{{"f", 50}, {"R1", 50}, {"L1", 0.2}, {"C1", 30e-6}, {"U", 100}};
    const std::vector<fl::SheetStep> steps = solveAndPowers(values);
    ASSERT_EQ(steps.size(), 4u);
    struct Case {
        const char* name;
        double x;  // reactance, 0 for the resistor
        const char* text;
        const char* angle;
        const char* cos;
        bool capacitive;
    };
    const Case cases[] = {
        {"R1", 0, "En modstand: strømmen er i fase med U, så φ = 0° og cos φ = 1", "0°", "1", false},
        {"L1", kW * 0.2, "En ideel spole: strømmen er 90° efter U (induktiv)", "90°", "0", false},
        {"C1", 1 / (kW * 30e-6), "En kondensator: strømmen er 90° før U (kapacitiv)", "90°", "0", true},
    };
    // cases[k] is matched with steps[k], so the table must keep the order of the group's members;
    // steps[3] is the sum step.
    for (std::size_t k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const std::string& body = steps[k].body;
        EXPECT_EQ(steps[k].title, branchTitle(span(c.name)));
        // rfind with position 0 can match only at the start, so the explanation must open the
        // step.
        EXPECT_EQ(body.rfind(std::string("<p class=\"hint0\">") + c.text, 0), 0u);
        EXPECT_TRUE(has(body, span(std::string("phi_") + c.name)));
        EXPECT_TRUE(has(body, std::string("<b>") + c.angle + "</b>"));
        EXPECT_TRUE(has(body, std::string("<b>") + c.cos + "</b>"));
        EXPECT_EQ(has(body, "Grenen er kapacitiv."), c.capacitive);
        const double i = c.x == 0 ? 100 / 50.0 : 100 / c.x;
        const std::string n = c.name;
        expectNearValue(values, "P_" + n, c.x == 0 ? 100 * i : 0);
        expectNearValue(values, "Q_" + n, c.x == 0 ? 0 : 100 * i);
        expectNearValue(values, "S_" + n, 100 * i);
    }
    EXPECT_FALSE(has(steps[3].body, "✗"));
}

// A failing branch loses its own step only; its half-made values do not stay behind.
TEST_F(BranchPowersTest, FailingBranchKeepsTheOthers)
{
    useBranchAndCapacitor();
    fl::VarMap values = branchAndCapacitorValues(40e-6);
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    fl::acMixedSteps(fl::currentCircuit(), values, &angles);
    values.erase("Z_B");  // cos φ of B = R_B / Z_B cannot be evaluated
    const std::vector<fl::SheetStep> steps = fl::meterNodes(fl::currentCircuit(), values, angles, {});
    ASSERT_EQ(steps.size(), 1u);  // C1 only, and no sum step
    EXPECT_EQ(steps[0].title, branchTitle(span("C1")));
    for (const char* name : {"cosphi_B", "P_B", "Q_B", "S_B"}) EXPECT_EQ(values.count(name), 0u) << name;
    expectNearValue(values, "Q_C1", 230 * 230 * kW * 40e-6);
}

// A branch that fails partway, its P beyond any number, leaves each value it had worked out
// before as it was, those it had not absent, and the other branch's step stands.
TEST_F(BranchPowersTest, BranchFailingPartwayPutsItsValuesBack)
{
    struct Case {
        const char* name;
        bool knownBefore;  // the branch's φ and cos φ had values before
    };
    for (const Case c : {Case{"unknown", false}, Case{"known", true}}) {
        SCOPED_TRACE(c.name);
        useBranchAndCapacitor();
        fl::VarMap values = branchAndCapacitorValues(40e-6);
        const fl::AngleNames angles = fl::testing::circuitAngleNames();
        fl::acMixedSteps(fl::currentCircuit(), values, &angles);
        values["U_B"] = 1e200;
        values["I_B"] = 1e200;
        values.erase("phi_B");
        values.erase("cosphi_B");
        // Both numbers are far from B's real ones, cos φ ≈ 0.6 and φ ≈ 53°, so a recomputed value
        // left in the map would show.
        if (c.knownBefore) {
            values["phi_B"] = -12.5;
            values["cosphi_B"] = 0.25;
        }
        const fl::VarMap before = values;
        const std::vector<fl::SheetStep> steps = fl::meterNodes(fl::currentCircuit(), values, angles, {});
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].title, branchTitle(span("C1")));
        for (const auto& [name, value] : before) {
            SCOPED_TRACE(name);
            ASSERT_EQ(values.count(name), 1u);
            EXPECT_EQ(values.at(name), value);
        }
        // A name that was absent before must still be absent, which the loop over before cannot
        // show.
        for (const char* name : {"phi_B", "cosphi_B", "P_B", "Q_B", "S_B"})
            EXPECT_EQ(values.count(name), before.count(name)) << name;
        expectNearValue(values, "S_C1", 230 * 230 * kW * 40e-6);
    }
}

// Parallel group beside a resistor: branch steps from the rows' voltages, no sum step, and
// the branch voltages are not taken from U.
TEST_F(BranchPowersTest, NestedGroupGetsBranchStepsButNoSum)
{
    useCircuit({parallel({part("L"), part("C")}), part("R")}, "ac");
    fl::VarMap values{{"f", 50}, {"L1", 0.1}, {"C1", 200e-6}, {"R1", 40}, {"U", 230}};
    const std::vector<fl::SheetStep> steps = solveAndPowers(values);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].title, branchTitle(span("L1")));
    EXPECT_EQ(steps[1].title, branchTitle(span("C1")));
    const Complex zL = kI * kW * 0.1, zC = -kI / (kW * 200e-6);
    const Complex zA = 1.0 / (1.0 / zL + 1.0 / zC);
    // Voltage divider: the group is about -j32.3 Ω in series with 40 Ω, so it gets about 144 V.
    // Taking U = 230 V instead would make Q_L1 about 1684 VAr and not about 664.
    const double uA = 230 * std::abs(zA / (40.0 + zA));
    expectNearValue(values, "U_L1", uA);
    expectNearValue(values, "Q_L1", uA * uA / zL.imag());
    expectNearValue(values, "Q_C1", uA * uA * kW * 200e-6);
}

}  // namespace
