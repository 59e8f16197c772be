/*
 * Tests collectNodes on small alternating-current circuits: which parts get a step, which inputs
 * the step names and which values end up in the map. A test sets the current circuit with
 * useCircuit, fills a VarMap by hand or through acMixedSteps, runs collectNodes and then looks at
 * both the returned steps and the changed map. useCircuit must come first, since currentCircuit()
 * is read after it.
 */
#include "circuit/sheets/part_powers.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/mixed_steps.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace fl::testing;

class PartPowersTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so this scope is opened before the test body
    // and closed after it.
    DisplaySettingsScope display_;
};

// The paragraph a resistor step's body must begin with; the worked figures follow it, so it is
// compared as a prefix.
const std::string kResistorHint =
    "<p class=\"hint0\">En modstand: strømmen er i fase med spændingen, så cos φ = 1, og hele effekten er aktiv "
    "(varme).</p>";
std::string resistorTitle(const std::string& name)
{
    return "Effekt i " + spanOf(name) + " (P = U · I – i en modstand er cos φ = 1)";
}

// R1 in series with A = (L1 ∥ C1), worked by the mixed sheet: R1 gets its power from U_R1 and I_R1.
TEST_F(PartPowersTest, ResistorInSeriesWithParallelGroup)
{
    useCircuit({parallel({part("L"), part("C")}), part("R")}, "ac");
    fl::VarMap values{{"f", 50}, {"L1", 0.1}, {"C1", 200e-6}, {"R1", 40}, {"U", 230}};
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    // Has to run before collectNodes, which takes U_R1 and I_R1 from the values this leaves
    // behind.
    fl::acMixedSteps(fl::currentCircuit(), values, &angles);
    const std::vector<fl::SheetStep> steps = fl::collectNodes(fl::currentCircuit(), values, &angles);
    ASSERT_EQ(steps.size(), 1u);  // the coil and capacitor sit in a parallel group
    EXPECT_EQ(steps[0].title, resistorTitle("R1"));
    EXPECT_EQ(steps[0].ref, "13");
    EXPECT_EQ(steps[0].found, "P_R1");
    EXPECT_EQ(steps[0].inputs, "U_R1,I_R1");
    // rfind from position 0 can match only at the very start, which makes this a starts-with
    // check.
    EXPECT_EQ(steps[0].body.rfind(kResistorHint, 0), 0u);

    // The expected power is worked apart from the sheet: Z_A = 1 / (1/jωL + jωC), then I = 230 /
    // |40 + Z_A| and P = 40 · I².
    const Complex zA = 1.0 / (1.0 / Complex(0, kW * 0.1) + Complex(0, kW * 200e-6));
    const double i = 230 / std::abs(40.0 + zA);
    expectNearValue(values, "P_R1", 40 * i * i);
    expectNearValue(values, "S_R1", 40 * i * i);
    EXPECT_EQ(values.at("Q_R1"), 0);
    EXPECT_EQ(values.at("cosphi_R1"), 1);
    EXPECT_EQ(values.at("phi_R1"), 0);
}

// Which current a part's power is worked from, when its own is missing.
TEST_F(PartPowersTest, CurrentFallsBackToGroupThenSource)
{
    struct Case {
        const char* label;
        bool inBranch;  // R1 in series branch B of a parallel group, else in the root chain
        fl::VarMap values;
        const char* inputs;
    };
    // Each row should end at P_R1 = 20 · 2 = 40. Where I = 5 is also given, taking it by mistake
    // would yield 100.
    const Case cases[] = {
        {"own current", false, {{"U_R1", 20}, {"I_R1", 2}, {"I", 5}}, "U_R1,I_R1"},
        {"source current", false, {{"U_R1", 20}, {"I", 2}}, "U_R1,I"},
        {"branch current", true, {{"U_R1", 20}, {"I_B", 2}, {"I", 5}}, "U_R1,I_B"},
        {"NaN own current", true, {{"U_R1", 20}, {"I_R1", NAN}, {"I_B", 2}}, "U_R1,I_B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.inBranch)
            useCircuit({parallel({series({part("R"), part("L")}), part("C")})}, "ac");
        else
            useCircuit({part("R"), part("C")}, "ac");
        // A copy, because collectNodes writes to the map and the case is const.
        fl::VarMap values = c.values;
        const std::vector<fl::SheetStep> steps = fl::collectNodes(fl::currentCircuit(), values, nullptr);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].inputs, c.inputs);
        EXPECT_EQ(values.at("P_R1"), 40);
    }
}

TEST_F(PartPowersTest, LossyCoilGetsItsCopperLoss)
{
    useCircuit({part("R"), part("L", "5"), part("A")}, "ac");
    fl::VarMap values{{"I", 3}, {"R_L1", 5}};  // no U_R1: the resistor is left out
    const std::vector<fl::SheetStep> steps = fl::collectNodes(fl::currentCircuit(), values, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Effekt (tab) i spolen " + spanOf("L1") + " (P = I² · R i spolens egen modstand)");
    EXPECT_EQ(steps[0].ref, "13, 18");
    EXPECT_EQ(steps[0].found, "P_L1");
    EXPECT_EQ(steps[0].inputs, "I,R_L1");
    EXPECT_TRUE(has(steps[0].body, "Spolens aktive effekt er tabet i dens egen ohmske modstand"));
    EXPECT_EQ(values.at("P_L1"), 45);
    // A coil gets its loss and nothing else, and the parts that were left out leave no trace in
    // the map.
    for (const char* name : {"Q_L1", "S_L1", "cosphi_L1", "phi_L1", "P_R1", "P_A1"})
        EXPECT_EQ(values.count(name), 0u) << name;
}

TEST_F(PartPowersTest, KnownPowerIsLeftAlone)
{
    useCircuit({part("R"), part("L")}, "ac");
    fl::VarMap values{{"I", 2}, {"U_R1", 20}, {"P_R1", 40}};
    EXPECT_TRUE(fl::collectNodes(fl::currentCircuit(), values, nullptr).empty());
    EXPECT_EQ(values.count("Q_R1"), 0u);
    EXPECT_EQ(values.count("cosphi_R1"), 0u);
}

}  // namespace
