/*
 * Runs the equal-group explanation on circuits whose numbers can be checked by hand, and on inputs
 * it must decline. The values are handed in ready-made, as a search would deliver them, so no
 * solver runs here. Accepted cases are checked through the titles, texts and order of the rows,
 * declined ones through the false result and the untouched rows.
 */
#include "circuit/solver/equal_groups.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/text_test_support.h"

using namespace fl;
using Values = std::map<std::string, double>;
using Names = std::set<std::string>;

namespace {

class EqualGroups : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        fl::test::typedCircuit("S{P{R,R},P{R,R}}", "ac", {});
    }
    // Two groups of two 100 Ω at 230 V: 50 Ω each, I = 2,3 A.
    Values solved = {{"R1", 100}, {"R2", 100}, {"R3", 100}, {"R4", 100}, {"U", 230}, {"I", 2.3}, {"f", 50}};
    // R1 is left out because it is the unknown in most of the tests that use this set.
    Names given = {"R2", "R3", "R4", "U", "I", "f"};
};

TEST_F(EqualGroups, TwoEqualGroupsWorkTheUnknownOut)
{
    std::vector<SheetStep> rows;
    ASSERT_TRUE(equalGroupsSteps(fl::currentCircuit(), solved, {"R1"}, {}, given, rows));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Grupperne A og B er ens");
    EXPECT_TRUE(has(rows[0].body, "Kildespændingen deles altså ligeligt:</p>"));
    EXPECT_TRUE(has(rows[0].body, "115 V")) << rows[0].body;  // 230 / 2
    EXPECT_TRUE(
        has(rows[0].body, "gruppe A, så den kan regnes som en almindelig parallelforbindelse (Parallel s. 5–9).</p>"));
    // With no reference pairs there is no closing table, so the row that finds R1 comes last.
    EXPECT_EQ(rows.back().found, "R1");
}

TEST_F(EqualGroups, ThreeGroupsAndAReference)
{
    fl::test::typedCircuit("S{P{R,R},P{R,R},P{R,R}}", "ac", {});
    // Two 90 Ω in parallel make 45 Ω, so 2 A gives 90 V over each group and 270 V over the three.
    Values v = {{"R1", 90}, {"R2", 90}, {"R3", 90}, {"R4", 90}, {"R5", 90},
                {"R6", 90}, {"U", 270}, {"I", 2},   {"f", 50}};
    std::vector<SheetStep> rows;
    // The pair says that R4 refers to R2, which adds the closing table after the worked rows.
    ASSERT_TRUE(equalGroupsSteps(fl::currentCircuit(), v, {"R2"}, {{"R4", "R2"}},
                                 {"R1", "R3", "R5", "R6", "U", "I", "f"}, rows));
    EXPECT_EQ(rows[0].title, "Grupperne A og B og C er ens");
    EXPECT_TRUE(has(rows[0].body, "90 V")) << rows[0].body;  // 270 / 3
    EXPECT_EQ(rows.back().title, "De andre grupper er ens med gruppe A");
    EXPECT_TRUE(has(rows.back().body, "= <b>90 Ω</b>"));
    EXPECT_TRUE(has(rows.back().body, "opgivet: samme værdi"));
}

TEST_F(EqualGroups, ChildOrderDoesNotMatter)
{
    fl::test::typedCircuit("S{P{R,L},P{L,R}}", "ac", {});
    Values v = {{"R1", 100}, {"L1", 0.3}, {"L2", 0.3}, {"R2", 100}, {"f", 50}};
    EXPECT_EQ(groupSignature(currentCircuit().root->children[0], v),
              groupSignature(currentCircuit().root->children[1], v));
    // 100.00001 needs eight significant digits to write, so it is the smallest step the signature
    // still tells apart from 100.
    v["R2"] = 100.00001;  // the eighth significant digit
    EXPECT_NE(groupSignature(currentCircuit().root->children[0], v),
              groupSignature(currentCircuit().root->children[1], v));
}

TEST_F(EqualGroups, Declined)
{
    struct Case {
        const char* what;
        Values values;
        std::vector<std::string> unknowns;
        Names given;
    };
    // The change to R4 touches group B alone, so its signature no longer matches that of group A.
    Values off = solved;
    off["R4"] = 100.00001;
    Values wrongFound = solved;
    wrongFound["R1"] = 101;  // the explanation gives 100
    const Case cases[] = {
        {"eighth digit", off, {"R1"}, given},
        {"I not given", solved, {"R1"}, {"R2", "R3", "R4", "U", "f"}},
        {"spread", solved, {"R1", "R3"}, {"R2", "R4", "U", "I", "f"}},
        {"only U", solved, {"U"}, given},
        {"1 % off", wrongFound, {"R1"}, given},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A row is put in beforehand to show that declining neither clears nor extends the
        // caller's list.
        std::vector<SheetStep> rows = {{"keep", "", "", "", ""}};
        EXPECT_FALSE(equalGroupsSteps(fl::currentCircuit(), c.values, c.unknowns, {}, c.given, rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].title, "keep");
    }
    // The numbers would fit an even split, as 100 Ω beside 100 Ω makes 50 Ω, the same as R3. The
    // circuit is declined all the same, because its second child is a single resistor and not a
    // parallel group.
    fl::test::typedCircuit("S{P{R,R},R}", "ac", {});
    std::vector<SheetStep> rows;
    EXPECT_FALSE(equalGroupsSteps(fl::currentCircuit(), {{"R1", 100}, {"R2", 100}, {"R3", 50}, {"U", 230}, {"I", 2.3}},
                                  {"R1"}, {}, {"R2", "R3", "U", "I"}, rows));
}

}  // namespace
