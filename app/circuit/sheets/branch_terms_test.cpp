/*
 * Pins down the exact strings, signs and element codes that the branch helpers return. Most tests
 * are tables of cases run in a loop, with SCOPED_TRACE naming the case that failed. Tests that
 * need named members build a circuit with useCircuit first and then walk its tree from the root;
 * the sums of terms are tested on plain lists. The last test covers the variable names used for
 * the whole circuit and for a single group.
 */
#include "circuit/sheets/branch_terms.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/parallel_names.h"

#include <gtest/gtest.h>

namespace {

using fl::testing::parallel;
using fl::testing::part;
using fl::testing::series;
using fl::testing::useCircuit;

TEST(BranchTermsTest, BranchReactanceSignComparesTheSeriesReactances)
{
    useCircuit({parallel({series({part("L"), part("C")}), series({part("R"), part("C")}), part("R"),
                          series({part("R"), part("L")})})},
               "ac");
    const fl::CNodePtr group = fl::currentCircuit().root->children[0];
    const fl::CNodePtr lc = group->children[0];  // A: L1, C1
    struct Case {
        fl::VarMap values;
        int sign;
    };
    // The first two cases lie close to the balance point, where 10 µF more turns the sign. The
    // others lack f, have f = 0 or lack a component value, and must fall back to +1.
    const Case cases[] = {
        {{{"f", 50}, {"L1", 0.1}, {"C1", 100e-6}}, -1},  // X_L 31,4 Ω < X_C 31,8 Ω
        {{{"f", 50}, {"L1", 0.1}, {"C1", 110e-6}}, 1},   // X_C 28,9 Ω
        {{{"L1", 0.1}, {"C1", 100e-6}}, 1},              // no frequency
        {{{"f", 0}, {"L1", 0.1}, {"C1", 100e-6}}, 1},
        {{{"f", 50}, {"L1", 0.1}}, 1},  // C1 not known yet
        {{{"f", 50}, {"C1", 100e-6}}, 1},
    };
    for (const Case& c : cases) {
        // The trace shows the index in the table. This works only because c is a reference into
        // cases; a copy would have an unrelated address.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(fl::branchReactanceSign(lc, c.values), c.sign);
    }
    // The empty map shows that a branch without both coils and capacitors needs neither f nor
    // component values.
    EXPECT_EQ(fl::branchReactanceSign(group->children[1], {}), -1);  // capacitors only
    EXPECT_EQ(fl::branchReactanceSign(group->children[2], {}), 1);
    EXPECT_EQ(fl::branchReactanceSign(group->children[3], {}), 1);
}

TEST(BranchTermsTest, SumOfTermsPutsMinusTermsLast)
{
    struct Case {
        std::vector<std::string> terms;
        const char* sum;
    };
    // Besides moving minus terms to the end, the order within each kind must stay: I_L1 before
    // Ib_A, and -I_C1 before -I_C2. A single minus term keeps its sign and gets nothing in front.
    const Case cases[] = {
        {{}, "0"},
        {{"-I_C1"}, "-I_C1"},
        {{"I_L1", "-I_C1", "Ib_A"}, "I_L1+Ib_A-I_C1"},
        {{"-I_C1", "-I_C2", "I_L1"}, "I_L1-I_C1-I_C2"},
        {{"Q_L1", "Q_L2"}, "Q_L1+Q_L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(fl::sumOfTerms(c.terms), c.sum);
    }
}

TEST(BranchTermsTest, SignedTermSumKeepsTheGivenOrder)
{
    struct Case {
        std::vector<fl::SignedTerm> terms;
        const char* sum;
    };
    // Unlike sumOfTerms, no terms give an empty string, and a leading minus term stays in front.
    // The sign 0 is treated as plus, so X_L2 is added and a lone X_A gets no sign.
    const Case cases[] = {
        {{}, ""},
        {{{-1, "X_C1"}, {1, "X_L1"}}, "-X_C1+X_L1"},
        {{{1, "X_L1"}, {-1, "X_C1"}, {0, "X_L2"}}, "X_L1-X_C1+X_L2"},
        {{{0, "X_A"}}, "X_A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(fl::signedTermSum(c.terms), c.sum);
    }
}

TEST(BranchTermsTest, ElementCodesAndPlainLeaves)
{
    // The second argument of part decides whether a coil has its own resistance: both " ? ", with
    // blanks around it, and the number "4,7" make it "Lr", while a coil without the argument stays
    // "L".
    useCircuit({part("R"), part("L"), part("L", " ? "), part("L", "4,7"), part("C"), part("A"),
                series({part("R"), part("C")})},
               "ac");
    const auto& members = fl::currentCircuit().root->children;
    std::vector<std::string> codes;
    for (const fl::CNodePtr& n : members) codes.push_back(fl::elementCode(n));
    EXPECT_EQ(codes, (std::vector<std::string>{"R", "L", "Lr", "Lr", "C", "A", "G"}));

    EXPECT_TRUE(fl::allPlainLeaves(parallel({part("R"), part("L"), part("C")})));
    // A group without members passes, as no member breaks the rule.
    EXPECT_TRUE(fl::allPlainLeaves(parallel({})));
    EXPECT_FALSE(fl::allPlainLeaves(parallel({part("R"), part("L", "?")})));
    EXPECT_FALSE(fl::allPlainLeaves(parallel({part("R"), series({part("R"), part("L")})})));
}

TEST(BranchTermsTest, SingleParallelRoot)
{
    useCircuit({parallel({part("R"), series({part("R"), part("L")}), part("C")})});
    const fl::CNodePtr found = fl::singleParallelRoot(fl::currentCircuit());
    ASSERT_TRUE(found);
    // The very node of the tree must come back, not an equal copy, so the pointers are compared.
    EXPECT_EQ(found, fl::currentCircuit().root->children[0]);

    useCircuit({parallel({part("R"), part("C")}), part("R")});  // two members
    EXPECT_FALSE(fl::singleParallelRoot(fl::currentCircuit()));
    useCircuit({series({part("R"), part("C")})});  // a series group
    EXPECT_FALSE(fl::singleParallelRoot(fl::currentCircuit()));
    // The outer group and its branch have the right kinds; the parallel group inside the series
    // branch is what rules this circuit out.
    useCircuit({parallel({part("R"), series({part("R"), parallel({part("L"), part("C")})})})});
    EXPECT_FALSE(fl::singleParallelRoot(fl::currentCircuit()));
    // The root has one member, but that is a component and not a group.
    useCircuit({part("R")});
    EXPECT_FALSE(fl::singleParallelRoot(fl::currentCircuit()));
}

TEST(BranchTermsTest, ParallelNamesOfTheWholeCircuitAndOfAGroup)
{
    const fl::ParallelNames& whole = fl::wholeCircuitNames();
    EXPECT_EQ((std::vector<std::string>{whole.voltage, whole.current, whole.impedance, whole.cosphi, whole.phi,
                                        whole.activeCurrent, whole.reactiveCurrent, whole.resistorCurrent,
                                        whole.coilCurrent, whole.capacitorCurrent}),
              (std::vector<std::string>{"U", "I", "Z", "cosphi", "phi", "Iw", "Ib", "I_R", "I_L", "I_C"}));
    EXPECT_TRUE(whole.withPowers);

    // Two parallel groups, A and B, so neither is the whole circuit. The names for B must carry
    // its letter: after an underscore in U_B, but directly after the component letter in I_RB.
    // Powers are switched off for such a group.
    useCircuit({parallel({part("R"), part("C")}), parallel({part("R"), part("C")})});
    const fl::ParallelNames b = fl::branchPowerSteps(fl::currentCircuit().root->children[1]);
    EXPECT_EQ(
        (std::vector<std::string>{b.voltage, b.current, b.impedance, b.cosphi, b.phi, b.activeCurrent,
                                  b.reactiveCurrent, b.resistorCurrent, b.coilCurrent, b.capacitorCurrent}),
        (std::vector<std::string>{"U_B", "I_B", "Z_B", "cosphi_B", "phi_B", "Iw_B", "Ib_B", "I_RB", "I_LB", "I_CB"}));
    EXPECT_FALSE(b.withPowers);
}

}  // namespace
