#include "circuit/solver/step_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/helper_voltage_steps.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/math_constants.h"
#include "core/text_test_support.h"

using namespace fl;
using Values = std::map<std::string, double>;

namespace {

class StepPlanTest : public fl::test::CircuitFixture {
protected:
    static void use(const std::string& tree, const std::string& mode) { fl::test::typedCircuit(tree, mode, {}); }
    static AngleNames angles()
    {
        AngleNames a = {"phi"};
        forEachNode(currentCircuit().root, [&](const CNodePtr& n) { a.insert("phi_" + n->name); });
        return a;
    }
    static StepPlan plan(CircuitTopology topology, const Values& values, const EqualPairs& pairs = {})
    {
        return equalComponentsSteps(fl::currentCircuit(), topology, singleParallelRoot(fl::currentCircuit()), values,
                                    angles(), pairs);
    }
};

TEST_F(StepPlanTest, ParallelWithVoltageTakesTheHelperVoltageWay)
{
    use("S{P{R,L}}", "ac");
    const Values given = {{"R1", 100}, {"L1", 0.2}, {"f", 50}, {"U", 230}};
    const StepPlan p = plan(CircuitTopology::parallel, given);
    EXPECT_FALSE(p.stuck);
    EXPECT_TRUE(p.parallel);
    EXPECT_TRUE(p.sheet.notSeries);
    EXPECT_TRUE(p.sheet.noBranchPowers);
    EXPECT_TRUE(p.sheet.parallelRoot);  // the sheet completes the totals and draws the figures
    EXPECT_EQ(p.sheet.group, singleParallelRoot(fl::currentCircuit()));
    Values copy = given;
    const ParallelOut h = helperVoltageSteps(copy, singleParallelRoot(fl::currentCircuit()), nullptr);
    ASSERT_EQ(p.rows.size(), h.steps.size());
    for (std::size_t i = 0; i < h.steps.size(); ++i) EXPECT_EQ(p.rows[i].title, h.steps[i].title);
    // I from the branch currents, worked here with complex numbers
    const double xl = fl::twoPi * 50 * 0.2;
    EXPECT_NEAR(p.values.at("I"), std::abs(std::complex<double>(230 / 100.0, -230 / xl)), 1e-9);
    EXPECT_TRUE(p.checks.empty());
    EXPECT_TRUE(p.missing.empty());
}

TEST_F(StepPlanTest, EqualReferenceFilledBeforeTheHelperVoltageWay)
{
    use("S{P{R,R}}", "ac");
    const StepPlan p = plan(CircuitTopology::parallel, {{"R1", 100}, {"f", 50}, {"U", 230}}, {{"R2", "R1"}});
    ASSERT_FALSE(p.rows.empty());
    EXPECT_TRUE(p.sheet.noBranchPowers);
    EXPECT_EQ(p.rows[0].title, "Ens komponenter (opgivet i opgaven)");
    EXPECT_TRUE(has(p.rows[0].body, "= <b>100 Ω</b>")) << p.rows[0].body;
    EXPECT_DOUBLE_EQ(p.values.at("R2"), 100);
    EXPECT_NEAR(p.values.at("I"), 4.6, 1e-9);
}

TEST_F(StepPlanTest, ParallelWithoutVoltageOrWithAnUnknownTakesTheRuleWay)
{
    use("S{P{R,R}}", "ac");
    StepPlan p = plan(CircuitTopology::parallel, {{"R1", 100}, {"R2", 100}, {"f", 50}, {"I_R1", 2}});
    EXPECT_TRUE(p.sheet.parallelRoot);
    EXPECT_FALSE(p.sheet.noBranchPowers);
    EXPECT_NEAR(p.values.at("U"), 200, 1e-9);
    EXPECT_NEAR(p.values.at("I"), 4, 1e-9);

    p = plan(CircuitTopology::parallel, {{"R1", 100}, {"f", 50}, {"U", 100}, {"I", 1.5}});
    EXPECT_TRUE(p.sheet.parallelRoot);  // an unknown R2 is found by the rules, not the helper voltage
    EXPECT_FALSE(p.sheet.noBranchPowers);
    EXPECT_NEAR(p.values.at("R2"), 100 / (1.5 - 1), 1e-9);

    p = plan(CircuitTopology::parallel, {{"R1", 100}, {"f", 50}}, {{"R2", "R1"}});
    EXPECT_TRUE(p.sheet.parallelRoot);  // no voltage or current: the rules, equal references first
    ASSERT_FALSE(p.rows.empty());
    EXPECT_TRUE(has(p.rows[0].title, "har samme værdi som"));
}

TEST_F(StepPlanTest, MixedStuckAndNotStuck)
{
    use("S{R,P{R,L}}", "ac");
    StepPlan p = plan(CircuitTopology::mixed, {{"R1", 10}, {"L1", 0.1}, {"f", 50}, {"U", 230}});
    EXPECT_TRUE(p.stuck);
    EXPECT_EQ(p.unknownComponents, (std::vector<std::string>{"R2"}));
    p = plan(CircuitTopology::mixed, {{"R1", 10}, {"R2", 20}, {"L1", 0.1}, {"f", 50}});
    EXPECT_TRUE(p.stuck);
    EXPECT_TRUE(p.unknownComponents.empty());

    p = plan(CircuitTopology::mixed, {{"R1", 10}, {"R2", 20}, {"L1", 0.1}, {"f", 50}, {"U", 230}});
    EXPECT_FALSE(p.stuck);
    EXPECT_TRUE(p.sheet.notSeries);
    const double xl = fl::twoPi * 50 * 0.1;
    const std::complex<double> zp = 1.0 / (1.0 / 20.0 + 1.0 / std::complex<double>(0, xl));
    EXPECT_NEAR(p.values.at("I"), 230 / std::abs(10.0 + zp), 1e-9);
    EXPECT_TRUE(p.missing.empty());
}

TEST_F(StepPlanTest, PurelyReactiveCircuitsGetCosPhiZero)
{
    use("S{L,C}", "ac");
    StepPlan p = plan(CircuitTopology::series, {{"L1", 0.1}, {"C1", 1e-4}, {"f", 50}, {"U", 10}});
    EXPECT_DOUBLE_EQ(p.values.at("cosphi"), 0);
    use("S{P{L,C}}", "ac");
    p = plan(CircuitTopology::parallel, {{"L1", 0.1}, {"C1", 1e-4}, {"f", 50}, {"I", 1}});
    EXPECT_DOUBLE_EQ(p.values.at("cosphi"), 0);
}

TEST_F(StepPlanTest, NegativeReactiveCurrentGetsItsHint)
{
    use("S{P{S{R,L},C}}", "ac");
    const double w = fl::twoPi * 50;
    // U = 100 V from I_C1 = 2 A; the branch R1 + L1 takes 0,5 A active and 0,5 A reactive: Ib = -1,5 A
    const StepPlan p =
        plan(CircuitTopology::parallel, {{"R1", 100}, {"L1", 100 / w}, {"C1", 1 / (w * 50)}, {"f", 50}, {"I_C1", 2}});
    int hints = 0;
    for (const auto& row : p.rows) {
        if (!has(row.body, " er minus, fordi den kapacitive strøm er større end den induktive")) continue;
        ++hints;
        EXPECT_EQ(row.found, "Ib");
        EXPECT_TRUE(has(row.body, "talværdien 1,5 A.</p>")) << row.body;
    }
    EXPECT_EQ(hints, 1);
}

TEST_F(StepPlanTest, DirectCurrentNumbersAndMissingNames)
{
    use("S{R,P{R,R}}", "dc");
    const Values given = {{"R1", 10}, {"R2", 20}, {"R3", 30}, {"U", 24}};
    const StepPlan p = plan(CircuitTopology::dc, given);
    const Values ev = evaluateCircuit(fl::currentCircuit(), given, false);
    for (const char* name : {"I", "U_R1", "I_R2", "I_R3", "R_tot"})
        EXPECT_NEAR(p.values.at(name), ev.at(name), 1e-9) << name;
    EXPECT_FALSE(p.stopped);
    EXPECT_TRUE(p.checks.empty());
    // a given current that does not fit makes a check row
    Values wrong = given;
    wrong["I"] = 1;
    EXPECT_FALSE(plan(CircuitTopology::dc, wrong).checks.empty());
}

TEST_F(StepPlanTest, EmptyGroupGivesNoMissingNames)
{
    use("S{R,P{}}", "dc");
    const StepPlan p = plan(CircuitTopology::dc, {{"R1", 10}});
    EXPECT_EQ(p.missing, (std::vector<std::string>{"R_tot", "U", "I", "U_R1", "I_R1"}));
}

TEST_F(StepPlanTest, EqualRefUnit)
{
    EXPECT_EQ(equalRefUnit("R2", "R1"), "Ω");
    EXPECT_EQ(equalRefUnit("C2", "C1"), "F");
    EXPECT_EQ(equalRefUnit("R_L2", "R_L1"), "Ω");
}

}  // namespace
