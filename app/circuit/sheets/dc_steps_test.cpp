#include "circuit/sheets/dc_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/display_scope_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fl::testing::equations;
using fl::testing::expectRules;
using fl::testing::expectValue;
using fl::testing::parallel;
using fl::testing::part;
using fl::testing::series;
using fl::testing::useCircuit;

const std::string R1 = fl::testing::spanOf("R1");
const std::string R2 = fl::testing::spanOf("R2");
const std::string R3 = fl::testing::spanOf("R3");
const std::string A = "parallelgruppe A";
const std::string all = "hele kredsen";

std::string ohm(const std::string& g)
{
    return "Ohms lov for " + g;
}
std::string power(const std::string& g)
{
    return "Effektloven for " + g;
}
std::string i2r(const std::string& g)
{
    return "Effekt ud fra strøm og modstand for " + g + " (P = I²·R)";
}
std::string u2r(const std::string& g)
{
    return "Effekt ud fra spænding og modstand for " + g + " (P = U²/R)";
}

// R1 in series with group A = R2 ∥ R3.
void useMixedCircuit()
{
    useCircuit({part("R"), parallel({part("R"), part("R")})});
}

TEST(DcStepsTest, MixedCircuitGivesThirtyRulesInOrder)
{
    useMixedCircuit();
    expectRules(fl::dcSteps(fl::currentCircuit()),
                {
                    {"R_A", "1/(1/R2+1/R3)", "Parallelforbindelse (" + A + "): 1/R = 1/R₁ + 1/R₂ + …", "4"},
                    {"R_tot", "R1+R_A", "Serieforbindelse (" + all + "): modstandene lægges sammen", "3"},
                    {"U", "I*R_tot", "Ohms lov for hele kredsen", "3"},
                    {"I_R1", "I", "Serie: strømmen er den samme gennem " + R1 + " som gennem " + all, "3"},
                    {"I_A", "I", "Serie: strømmen er den samme gennem " + A + " som gennem " + all, "3"},
                    {"U_R2", "U_A", "Parallel: spændingen over " + R2 + " er den samme som over " + A, "4"},
                    {"U_R3", "U_A", "Parallel: spændingen over " + R3 + " er den samme som over " + A, "4"},
                    {"U_R1", "I_R1*R1", ohm(R1), "3"},
                    {"U_A", "I_A*R_A", ohm(A), "3"},
                    {"U_R2", "I_R2*R2", ohm(R2), "3"},
                    {"U_R3", "I_R3*R3", ohm(R3), "3"},
                    {"I_A", "I_R2+I_R3", "Kirchhoffs 1. lov (" + A + "): strømmene lægges sammen", "4"},
                    {"U", "U_R1+U_A", "Kirchhoffs 2. lov (" + all + "): spændingerne lægges sammen", "3"},
                    {"P_tot", "U*I", power(all), "3"},
                    {"P_R1", "U_R1*I_R1", power(R1), "3"},
                    {"P_A", "U_A*I_A", power(A), "3"},
                    {"P_R2", "U_R2*I_R2", power(R2), "3"},
                    {"P_R3", "U_R3*I_R3", power(R3), "3"},
                    {"P_tot", "I**2*R_tot", i2r(all), "3"},
                    {"P_tot", "U**2/R_tot", u2r(all), "3"},
                    {"P_R1", "I_R1**2*R1", i2r(R1), "3"},
                    {"P_R1", "U_R1**2/R1", u2r(R1), "3"},
                    {"P_A", "I_A**2*R_A", i2r(A), "3"},
                    {"P_A", "U_A**2/R_A", u2r(A), "3"},
                    {"P_R2", "I_R2**2*R2", i2r(R2), "3"},
                    {"P_R2", "U_R2**2/R2", u2r(R2), "3"},
                    {"P_R3", "I_R3**2*R3", i2r(R3), "3"},
                    {"P_R3", "U_R3**2/R3", u2r(R3), "3"},
                    {"P_A", "P_R2+P_R3", "Effekterne lægges sammen (" + A + ")", "3"},
                    {"P_tot", "P_R1+P_A", "Effekterne lægges sammen (" + all + ")", "3"},
                });
}

TEST(DcStepsTest, MixedCircuitIsSolvedStepByStep)
{
    const DisplaySettingsScope display;
    useMixedCircuit();
    fl::VarMap values{{"U", 12}, {"R1", 4}, {"R2", 6}, {"R3", 12}};
    const fl::StepOut out = fl::evalStep(fl::dcSteps(fl::currentCircuit()), values);
    EXPECT_FALSE(out.stopped);

    struct Found {
        std::string title, ref, found, inputs;
        double value;
    };
    // By hand: R_A = 6·12/18 = 4, R_tot = 8, I = 12/8, U_R1 = U_A = 6, I_R2 = 1, I_R3 = 0,5.
    const std::vector<Found> expected{
        {"Parallelforbindelse (" + A + "): 1/R = 1/R₁ + 1/R₂ + …", "4", "R_A", "R2,R3", 4},
        {"Serieforbindelse (" + all + "): modstandene lægges sammen", "3", "R_tot", "R1,R_A", 8},
        {"Ohms lov for hele kredsen", "3", "I", "R_tot,U", 1.5},
        {"Serie: strømmen er den samme gennem " + R1 + " som gennem " + all, "3", "I_R1", "I", 1.5},
        {"Serie: strømmen er den samme gennem " + A + " som gennem " + all, "3", "I_A", "I", 1.5},
        {ohm(R1), "3", "U_R1", "I_R1,R1", 6},
        {ohm(A), "3", "U_A", "I_A,R_A", 6},
        {"Parallel: spændingen over " + R2 + " er den samme som over " + A, "4", "U_R2", "U_A", 6},
        {"Parallel: spændingen over " + R3 + " er den samme som over " + A, "4", "U_R3", "U_A", 6},
        {ohm(R2), "3", "I_R2", "R2,U_R2", 1},
        {ohm(R3), "3", "I_R3", "R3,U_R3", 0.5},
        {power(all), "3", "P_tot", "I,U", 18},
        {power(R1), "3", "P_R1", "I_R1,U_R1", 9},
        {power(A), "3", "P_A", "I_A,U_A", 9},
        {power(R2), "3", "P_R2", "I_R2,U_R2", 6},
        {power(R3), "3", "P_R3", "I_R3,U_R3", 3},
    };
    ASSERT_EQ(out.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].found);
        EXPECT_EQ(out.steps[i].title, expected[i].title);
        EXPECT_EQ(out.steps[i].ref, expected[i].ref);
        EXPECT_EQ(out.steps[i].found, expected[i].found);
        EXPECT_EQ(out.steps[i].inputs, expected[i].inputs);
        expectValue(values, expected[i].found, expected[i].value);
    }
    // Only rules rearranged for a quantity inside the expression show the formula first.
    EXPECT_NE(out.steps[2].body.find("Formlen"), std::string::npos);
    EXPECT_NE(out.steps[9].body.find("Formlen"), std::string::npos);
    EXPECT_EQ(out.steps[0].body.find("Formlen"), std::string::npos);
    EXPECT_EQ(out.steps[3].body.find("Formlen"), std::string::npos);
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

TEST(DcStepsTest, InconsistentInputIsFoundByTheCheck)
{
    useMixedCircuit();
    fl::VarMap values{{"U", 12}, {"I", 2}, {"R1", 4}, {"R2", 6}, {"R3", 12}};
    const fl::StepOut out = fl::evalStep(fl::dcSteps(fl::currentCircuit()), values);
    // With I = 2 everything follows from the current: U_R1 = U_A = 8, so U_R1 + U_A = 16 ≠ 12.
    std::vector<std::string> bad;
    for (const fl::CalcStepEx& ex : fl::stepValues(out.rules, values))
        bad.push_back(ex.var + "=" + ex.expr + ":" + std::to_string(std::lround(ex.given)) + "/" +
                      std::to_string(std::lround(ex.computed)));
    EXPECT_EQ(bad, (std::vector<std::string>{"U=I*R_tot:12/16", "U=U_R1+U_A:12/16", "P_tot=I**2*R_tot:24/32",
                                             "P_tot=U**2/R_tot:24/18", "P_tot=P_R1+P_A:24/32"}));
}

TEST(DcStepsTest, ASingleResistor)
{
    useCircuit({part("R")});
    const std::vector<std::string> lines = equations(fl::dcSteps(fl::currentCircuit()));
    EXPECT_EQ(lines, (std::vector<std::string>{"R_tot=R1", "U=I*R_tot", "I_R1=I", "U_R1=I_R1*R1", "U=U_R1", "P_tot=U*I",
                                               "P_R1=U_R1*I_R1", "P_tot=I**2*R_tot", "P_tot=U**2/R_tot",
                                               "P_R1=I_R1**2*R1", "P_R1=U_R1**2/R1", "P_tot=P_R1"}));
}

TEST(DcStepsTest, AnEmptyGroupAddsNoRuleOfItsOwn)
{
    useCircuit({part("R"), parallel({}), part("R")});
    const std::vector<std::string> lines = equations(fl::dcSteps(fl::currentCircuit()));
    // The empty group is a member of the root, so the root's sums and the series rule name it.
    EXPECT_EQ(lines, (std::vector<std::string>{"R_tot=R1+R_A+R2", "U=I*R_tot", "I_R1=I", "I_A=I", "I_R2=I",
                                               "U_R1=I_R1*R1", "U_R2=I_R2*R2", "U=U_R1+U_A+U_R2", "P_tot=U*I",
                                               "P_R1=U_R1*I_R1", "P_R2=U_R2*I_R2", "P_tot=I**2*R_tot",
                                               "P_tot=U**2/R_tot", "P_R1=I_R1**2*R1", "P_R1=U_R1**2/R1",
                                               "P_R2=I_R2**2*R2", "P_R2=U_R2**2/R2", "P_tot=P_R1+P_A+P_R2"}));
}

TEST(DcStepsTest, NestedSeriesInParallelSolvedFromTheCurrent)
{
    // root: A = (R1 + R2) ∥ R3, I = 3 A given.
    useCircuit({parallel({series({part("R"), part("R")}), part("R")})});
    fl::VarMap values{{"I", 3}, {"R1", 10}, {"R2", 20}, {"R3", 60}};
    const fl::StepOut out = fl::evalStep(fl::dcSteps(fl::currentCircuit()), values);
    EXPECT_FALSE(out.stopped);
    // By hand: R_B = 30, R_A = 30·60/90 = 20, U = 60, I_B = 2, I_R3 = 1, U_R1 = 20, U_R2 = 40, P_tot = 180.
    const std::pair<const char*, double> expected[] = {{"R_B", 30},  {"R_A", 20},  {"R_tot", 20},  {"U", 60},
                                                       {"U_A", 60},  {"U_B", 60},  {"I_B", 2},     {"I_R3", 1},
                                                       {"U_R1", 20}, {"U_R2", 40}, {"P_tot", 180}, {"P_R3", 60}};
    for (const auto& [name, value] : expected) expectValue(values, name, value);
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

}  // namespace
