/*
 * Checks both forms of the series/parallel laws against small circuits whose numbers can be
 * followed by hand. Each circuit test installs a tree with useCircuit and then reads it back
 * through fl::currentCircuit(), so the circuit must be set before any rules or rows are asked for.
 * The direct-current tests compare generated rules as text, without evaluating them. The
 * complex-method tests start from a map of known I, U and Z values, let the rows fill in the rest,
 * and compare both the row titles and the numbers.
 */
#include "circuit/sheets/series_parallel_rules.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/display_scope_test_support.h"
#include "engine/sheet_html_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using fl::testing::parallel;
using fl::testing::part;
using fl::testing::series;
using fl::testing::useCircuit;

std::string span(const std::string& sub)
{
    return fl::testing::spanOf("R" + sub);
}

std::vector<fl::CalcStep> dcRulesOfTree()
{
    // One shared list collects the rules of every visited node, so its order is the visiting
    // order. The tests below compare by index and rely on a group's rules coming before those of
    // the groups inside it.
    std::vector<fl::CalcStep> rules;
    fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) { fl::dcSeriesParallelRules(n, rules); });
    return rules;
}

TEST(SeriesParallelRulesTest, ASeriesChainHasOneCurrent)
{
    useCircuit({part("R"), part("R"), part("R")});
    const std::vector<fl::CalcStep> rules = dcRulesOfTree();
    // Only the root group yields rules, one per member; the three resistors are visited too but
    // add nothing.
    ASSERT_EQ(rules.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(rules[i].var, "I_R" + n);
        EXPECT_EQ(rules[i].expr, "I");
        EXPECT_EQ(rules[i].title, "Serie: strømmen er den samme gennem " + span(n) + " som gennem hele kredsen");
        EXPECT_EQ(rules[i].ref, "3");
        EXPECT_FALSE(rules[i].node);
    }
}

TEST(SeriesParallelRulesTest, AParallelGroupInsideASeriesGroupSharesItsOwnVoltage)
{
    // The tree is root = R1 + A, A = R2 beside B, B = R3 + L1. Three groups with two members each
    // give the six rules below.
    useCircuit({part("R"), parallel({part("R"), series({part("R"), part("L")})})});
    const std::vector<fl::CalcStep> rules = dcRulesOfTree();
    std::vector<std::string> lines;
    for (const fl::CalcStep& r : rules) lines.push_back(r.var + "=" + r.expr + " " + r.ref);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"I_R1=I 3", "I_A=I 3", "U_R2=U_A 4", "U_B=U_A 4", "I_R3=I_B 3", "I_L1=I_B 3"}));
    EXPECT_EQ(rules[3].title, "Parallel: spændingen over seriegruppe B er den samme som over parallelgruppe A");
}

TEST(SeriesParallelRulesTest, FormulaRowEvaluatesInOrderIntoOneStep)
{
    const DisplaySettingsScope display;
    // The formulas depend on each other: I_R1 = 230/100 = 2,3 must be in the map before P_R1 =
    // 230*2,3 = 529 can be worked out.
    fl::VarMap values{{"U", 230}, {"R1", 100}, {"phi", 30}};
    std::vector<fl::SheetStep> steps;
    const fl::AngleNames angles{"phi"};
    fl::formulaRow(steps, values, &angles, "Række", "12", {{"I_R1", "U/R1"}, {"P_R1", "U*I_R1"}, {"x", "phi*1"}},
                   fl::StepBody("<p>før</p>"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Række");
    EXPECT_EQ(steps[0].ref, "12");
    EXPECT_EQ(steps[0].found, "");
    EXPECT_EQ(steps[0].inputs, "");
    // rfind with position 0 matches at the very start only, so this asserts that the intro comes
    // directly before the table of worked lines.
    EXPECT_EQ(steps[0].body.rfind("<p>før</p><table", 0), 0u);
    EXPECT_DOUBLE_EQ(values.at("I_R1"), 2.3);
    EXPECT_DOUBLE_EQ(values.at("P_R1"), 529);
    const std::vector<fl::testing::Row> rows = fl::testing::equationRows(steps[0].body);
    bool amps = false, watts = false, degrees = false;
    for (const auto& r : rows) {
        amps = amps || r.right == "<b>2,3 A</b>";
        watts = watts || r.right == "<b>529 W</b>";
        // The name phi is listed in angles, which is why its value is expected with a degree sign.
        degrees = degrees || r.right.find("30°") != std::string::npos;
    }
    EXPECT_TRUE(amps);
    EXPECT_TRUE(watts);
    EXPECT_TRUE(degrees);

    // Q is not in the map, so the evaluation throws; the count after it shows that no
    // half-finished step was appended.
    EXPECT_THROW(fl::formulaRow(steps, values, nullptr, "t", "", {{"y", "Q*2"}}, {}), std::runtime_error);
    EXPECT_EQ(steps.size(), 1u);
}

TEST(SeriesParallelRulesTest, ComplexMethodARootHoldingOneGroupGetsNoRow)
{
    const DisplaySettingsScope display;
    useCircuit({parallel({part("R"), part("C")})}, "ac");
    // I = 3 deliberately differs from what the branches 2,3 A and 4,6 A would give together, so
    // I_A = 3 shows that the group takes over the root's current instead of recomputing it.
    fl::VarMap values{{"U", 230}, {"I", 3}, {"R1", 100}, {"X_C1", 50}};
    std::vector<fl::SheetStep> steps;
    fl::complexSeriesParallelRows(fl::currentCircuit().root, values, nullptr, steps);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Parallel (parallelgruppe A): samme spænding over alle grene, og I = U / Z i hver gren");
    EXPECT_EQ(steps[0].ref, "12");
    EXPECT_DOUBLE_EQ(values.at("U_A"), 230);
    EXPECT_DOUBLE_EQ(values.at("I_A"), 3);
    EXPECT_DOUBLE_EQ(values.at("I_R1"), 2.3);
    EXPECT_DOUBLE_EQ(values.at("I_C1"), 4.6);
    EXPECT_DOUBLE_EQ(values.at("U_C1"), 230);
}

TEST(SeriesParallelRulesTest, ComplexMethodNestedRowsFollowTheirGroup)
{
    useCircuit({part("R"), parallel({part("R"), series({part("R"), part("L")})})}, "ac");
    fl::VarMap values{{"I", 2}, {"U", 50}, {"R1", 5}, {"Z_A", 20}, {"R2", 40}, {"Z_B", 50}, {"R3", 30}, {"X_L1", 40}};
    std::vector<fl::SheetStep> steps;
    fl::complexSeriesParallelRows(fl::currentCircuit().root, values, nullptr, steps);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].title, "Serie (hele kredsen): samme strøm gennem alle dele, og U = I · Z for hver del");
    EXPECT_EQ(steps[1].title, "Parallel (parallelgruppe A): samme spænding over alle grene, og I = U / Z i hver gren");
    EXPECT_EQ(steps[2].title, "Serie (seriegruppe B): samme strøm gennem alle dele, og U = I · Z for hver del");
    // Recomputed by hand: I_A = 2, U_A = 2·20 = 40, I_R2 = 40/40, I_B = 40/50 = 0,8, U_R3 = 0,8·30, U_L1 = 0,8·40.
    const std::pair<const char*, double> expected[] = {{"I_R1", 2},   {"U_R1", 10}, {"I_A", 2},    {"U_A", 40},
                                                       {"U_R2", 40},  {"I_R2", 1},  {"U_B", 40},   {"I_B", 0.8},
                                                       {"I_R3", 0.8}, {"U_R3", 24}, {"I_L1", 0.8}, {"U_L1", 32}};
    for (const auto& [name, value] : expected) fl::testing::expectValue(values, name, value);
}

TEST(SeriesParallelRulesTest, ComplexMethodMissingRootValuesReadAsZero)
{
    useCircuit({parallel({part("R"), part("R")})}, "ac");
    fl::VarMap values{{"R1", 10}, {"R2", 20}};
    std::vector<fl::SheetStep> steps;
    fl::complexSeriesParallelRows(fl::currentCircuit().root, values, nullptr, steps);
    EXPECT_EQ(values.at("U_A"), 0);
    EXPECT_EQ(values.at("I_R1"), 0);
    EXPECT_EQ(values.count("U"), 0u);  // the root's own keys stay absent
    EXPECT_EQ(values.count("I"), 0u);
}

}  // namespace
