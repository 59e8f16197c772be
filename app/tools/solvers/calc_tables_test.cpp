/*
 * Guards the properties of the shared tables that other code relies on: row positions, table
 * sizes, and ids that match between rules and fields. Some checks go through the real consumers,
 * such as the rule evaluation and the description function, so a table edit that breaks them shows
 * up here. The tables are only read, so the tests do not affect each other.
 */
#include "tools/solvers/calc_tables.h"

#include <gtest/gtest.h>

#include "core/math_constants.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/trafo.h"

namespace {

const fl::ColourCode* multiplierRow(double exponent)
{
    // The exponents are small whole numbers held exactly in a double, so comparing with == is
    // sound.
    for (const auto& row : fl::multiplierColours)
        if (row.value == exponent) return &row;
    return nullptr;
}

TEST(CalcTables, MultiplierRowsCopyTheDigitsThenGoldAndSilver)
{
    ASSERT_EQ(fl::multiplierColours.size(), 12u);
    ASSERT_NE(multiplierRow(0), nullptr);
    EXPECT_EQ(multiplierRow(0)->name, "sort");
    EXPECT_EQ(multiplierRow(9)->name, "hvid");
    EXPECT_EQ(multiplierRow(-1)->name, "guld");
    EXPECT_EQ(multiplierRow(-2)->name, "sølv");
    EXPECT_EQ(multiplierRow(10), nullptr);
    EXPECT_EQ(multiplierRow(-3), nullptr);
    for (std::size_t i = 0; i < fl::digitColours.size(); ++i) EXPECT_EQ(fl::digitColours[i].value, double(i));
}

TEST(CalcTables, ToleranceNoneIsAnOutlineOnly)
{
    ASSERT_EQ(fl::toleranceColours.size(), 9u);
    EXPECT_EQ(fl::toleranceColours[8].name, "ingen");
    EXPECT_EQ(fl::toleranceColours[8].colour, "none");
    EXPECT_EQ(fl::toleranceColours[8].value, 20);
}

TEST(CalcTables, MotorDescriptionsReadAsStepText)
{
    EXPECT_EQ(fl::motorQuantities.size(), 19u);
    EXPECT_EQ(fl::motorQuantities.at("I_stY"), "Startstrøm (stjerne-trekant)");
    // The description loses its bracketed part and its capital, so that it can stand inside a
    // sentence.
    EXPECT_EQ(fl::describeFn(fl::motorQuantities)("I_stY"), "startstrøm");
}

TEST(CalcTables, TransformerRulesCoverEveryFieldTheyName)
{
    // A set, so an id that occurred in two groups would count once.
    std::set<std::string> ids;
    for (const auto& g : fl::trafoGroups)
        for (const auto& f : g.fields) ids.insert(f.id);
    EXPECT_EQ(ids.size(), 10u);
    ASSERT_EQ(fl::trafoRules.size(), 8u);
    // The rules are also solved for quantities on their right-hand side: I_P = 2300 / 230 = 10 and
    // I_S = 2300 / 23 = 100, while n = 230 / 23 = 10.
    fl::VarMap values{{"U_P", 230}, {"U_S", 23}, {"S", 2300}};
    auto out = fl::evalStep(fl::trafoRules, values);
    EXPECT_FALSE(out.stopped);
    EXPECT_NEAR(values.at("n"), 10, 1e-12);
    EXPECT_NEAR(values.at("I_P"), 10, 1e-12);
    EXPECT_NEAR(values.at("I_S"), 100, 1e-12);
    for (const auto& rule : fl::trafoRules) {
        EXPECT_TRUE(ids.count(rule.var)) << rule.var;
        // out.rules runs parallel to trafoRules, so the distance from the table's start is the
        // index. This needs rule to be a reference; a copy would have an unrelated address.
        for (const auto& name : fl::ruleNames(out.rules[&rule - fl::trafoRules.data()]))
            EXPECT_TRUE(ids.count(name)) << name;
    }
}

TEST(CalcTables, ThreePhaseFieldsAndUnits)
{
    ASSERT_EQ(fl::threePhaseFields.size(), 9u);
    EXPECT_EQ(fl::threePhaseFields.front().initial, "400");
    EXPECT_EQ(fl::threePhaseFields[5].id, "cosphi");
    ASSERT_EQ(fl::unitCategories.size(), 8u);
    EXPECT_EQ(fl::unitCategories[1].units[4].name, "kWh");
    EXPECT_EQ(fl::unitCategories[1].units[4].factor, 3600000);
    EXPECT_NEAR(fl::unitCategories[4].units[1].factor, 180 / fl::pi, 1e-12);
    // Temperature scales differ by an offset as well, which a single factor cannot express.
    EXPECT_TRUE(fl::unitCategories[7].units.empty());
}

}  // namespace
