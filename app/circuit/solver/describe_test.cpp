/*
 * Checks the Danish descriptions from two sides: solved circuits, whose quantities must not come
 * out without a text, and fixed names compared with their exact wording. The fixture supplies a
 * small named circuit, and tests that need another tree replace the current circuit before they
 * ask. The last test reaches the descriptions through the formula engine's describer instead of
 * calling them directly.
 */
#include "circuit/solver/describe.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/html.h"
#include "engine/calc_steps.h"

using namespace fl;

namespace {

class Describe : public fl::test::CircuitFixture {
protected:
    // Names must be assigned after the tree is set, since the tests ask for groups A and B by
    // name. The tree also yields R1, R2, L1 and C1.
    void SetUp() override
    {
        CircuitFixture::SetUp();
        fl::test::useCircuit("S{P{R,S{R,L}},C}");  // groups A (parallel) and B (series)
        assignNames(fl::currentCircuit());
    }
};

// Every quantity a solve works out reads as Danish in the sheet: a name the solver brings in
// without a description would show bare.
TEST_F(Describe, EveryQuantityOfASolveIsDescribed)
{
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
    };
    const Case cases[] = {
        {"S{R,P{R,R}}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}}},
        {"S{R,L,C}", "ac", {{{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}}},
        {"S{R,P{R,L}}", "ac", {{{"R1", "10"}, {"R2", "20"}, {"L1", "0,1"}}, {{"U", "230"}}}},
        {"S{P{R,C},S{R,L}}", "ac", {{{"R1", "10"}, {"C1", "10u"}, {"R2", "20"}, {"L1", "0,1"}}, {{"I", "2"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        fl::test::typedCircuit(c.tree, c.mode, c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        // An empty message and a non-empty result are required first; without values the loop
        // below would pass without checking a single name.
        ASSERT_TRUE(out.message.empty()) << out.message;
        ASSERT_FALSE(out.values.empty());
        for (const auto& [name, value] : out.values) {
            // Component names such as "R1" have no underscore and describe to "", so they are
            // skipped here rather than counted as missing.
            if (fl::test::findByName(currentCircuit().root, name)) continue;  // a component's own value
            EXPECT_FALSE(describeVariable(fl::currentCircuit(), name).empty()) << name;
        }
    }
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "phi"), "faseforskydningen mellem U og I");
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "Iw"), "den samlede virkestrøm (i fase med U)");
}

TEST_F(Describe, TotalResistanceFollowsTheMode)
{
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "R_tot"), "kredsens samlede modstand");
    // Changing the mode is enough, as the text is chosen anew on each call; "P_tot" comes from the
    // fixed table and does not depend on the mode.
    currentCircuit().mode = CircuitMode::ac;
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "R_tot"), "kredsens ækvivalente modstand (den ohmske del)");
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "P_tot"), "den samlede effekt");
}

TEST_F(Describe, PrefixRules)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // Numbered components need not exist in the circuit: L2 and C3 are described from the name
    // alone, whereas A and B get their wording from the tree. The rows with empty text cover a
    // missing underscore, an empty part, an unknown prefix and an empty prefix.
    const Case cases[] = {
        {"U_R1", "spændingen over ohmsk modstand 1"},
        {"I_L2", "strømmen gennem spole 2"},
        {"Z_A", "impedansen af parallelgruppe A"},
        {"X_L1", "den induktive reaktans i spole 1"},
        {"X_C3", "den kapacitive reaktans i kondensator 3"},
        {"X_A", "reaktansen i parallelgruppe A"},
        {"R_L1", "den ohmske modstand i spole 1"},
        {"P_R2", "den aktive effekt i ohmsk modstand 2"},
        {"Q_C1", "den reaktive effekt i kondensator 1"},
        {"S_B", "den tilsyneladende effekt i seriegruppe B"},
        {"cosphi_B", "effektfaktoren for seriegruppe B"},
        {"phi_R2", "vinklen mellem U og strømmen i ohmsk modstand 2"},
        {"Iw_A", "virkestrømmen i parallelgruppe A (i fase med U)"},
        {"Ib_L1", "den reaktive strøm i spole 1"},
        {"Ih_R1", "strømmen i ohmsk modstand 1 ved hjælpespændingen"},
        {"U_R", "spændingen over de ohmske modstande"},
        {"I_L", "strømmen gennem spolerne"},
        {"X_C", "reaktansen i kondensatorerne"},
        {"R1", ""},
        {"L2", ""},
        {"U_", ""},
        {"W_R1", ""},
        {"_R1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describeVariable(fl::currentCircuit(), c.name), c.text) << c.name;
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "U_Q"), "spændingen over " + app::htmlValueSpan("Q"));
    // The split is at the first underscore, so the part is "R1_x", which is no numbered name and
    // is shown as it stands.
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "U_R1_x"), "spændingen over " + app::htmlValueSpan("R1_x"));
}

TEST_F(Describe, GroupsNamedLikeAKindAreGroups)
{
    // 18 groups: the 3rd is "C", the 12th "L", the 18th "R".
    std::string text = "S{";
    // Even i gives a parallel group and odd i a series group, so the 3rd (i = 2) is parallel while
    // the 12th (i = 11) and 18th (i = 17) are series.
    for (int i = 0; i < 18; ++i) text += i % 2 ? "S{R,R}," : "P{R,R},";
    // The last comma is overwritten to close the outer series.
    text.back() = '}';
    fl::test::useCircuit(text);
    assignNames(fl::currentCircuit());
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "U_C"), "spændingen over parallelgruppe C");
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "X_L"), "reaktansen i seriegruppe L");
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "I_R"), "strømmen gennem seriegruppe R");
    // A group called "R" must not capture "R1", which still means the resistor.
    EXPECT_EQ(describeVariable(fl::currentCircuit(), "U_R1"), "spændingen over ohmsk modstand 1");
}

TEST_F(Describe, NumberedNames)
{
    EXPECT_TRUE(isNumberedName("R1", 'R'));
    // Leading zeros are accepted, since just the digits are checked and not the number they form.
    EXPECT_TRUE(isNumberedName("C012", 'C'));
    EXPECT_FALSE(isNumberedName("R", 'R'));
    EXPECT_FALSE(isNumberedName("R1a", 'R'));
    EXPECT_FALSE(isNumberedName("L1", 'R'));
    EXPECT_FALSE(isNumberedName("", 'R'));
}

TEST_F(Describe, WorksAsTheEngineDescriber)
{
    const Circuit& circuit = currentCircuit();
    // The lambda holds the circuit by reference, so the circuit must outlive the scope; describe()
    // is called while the scope is alive.
    DescriberScope scope([&circuit](const std::string& name) { return describeVariable(circuit, name); });
    EXPECT_EQ(describe("U_R1"), "spændingen over ohmsk modstand 1");
}

}  // namespace
