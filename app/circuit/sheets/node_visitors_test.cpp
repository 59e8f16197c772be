/*
 * Checks the tree walks, reactive signs and text helpers against small circuits built from series,
 * parallel and part. useCircuit makes a circuit the one that currentCircuit returns, so a test
 * calls it before reading the root. The expected names rest on tree position in pre-order: groups
 * take the letters A, B and so on, while components count from 1 within their kind. Node lists are
 * compared as lists of names, which checks content and order together.
 */
#include "circuit/sheets/node_visitors.h"

#include "circuit/sheets/circuit_test_support.h"
#include "core/display_scope_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using fl::testing::parallel;
using fl::testing::part;
using fl::testing::series;
using fl::testing::useCircuit;

// The root has an empty name, so its id stands in to make it visible in a comparison.
std::vector<std::string> names(const fl::NodeList& nodes)
{
    std::vector<std::string> out;
    for (const fl::CNodePtr& n : nodes) out.push_back(n->id == "root" ? "root" : n->name);
    return out;
}

using Names = std::vector<std::string>;

TEST(NodeVisitorsTest, CollectorsKeepTheirNodesInTheirOrder)
{
    // root S { A:P { R1, B:S { L1, C1 } }, V1, C:P { } , D:S { E:P { R2, A1 }, R3 } }
    const fl::CNodePtr empty = parallel({});
    useCircuit({parallel({part("R"), series({part("L"), part("C")})}), part("V"), empty,
                series({parallel({part("R"), part("A")}), part("R")})});
    const fl::CNodePtr root = fl::currentCircuit().root;
    // This group was built first but comes third among the groups in pre-order, hence the letter
    // C. The checks on it below mean nothing under another letter, so the test stops here if it
    // differs.
    ASSERT_EQ(empty->name, "C");

    // C is missing here and from the bottom-up list because it has no members, yet it uses up its
    // letter: the next group is D.
    EXPECT_EQ(names(fl::allParts(root)), (Names{"A", "R1", "B", "L1", "C1", "V1", "D", "E", "R2", "A1", "R3"}));
    EXPECT_EQ(names(fl::componentNodes(root)), (Names{"R1", "L1", "C1", "V1", "R2", "A1", "R3"}));
    EXPECT_EQ(names(fl::groupsBottomUp(root)), (Names{"B", "A", "E", "D", "root"}));

    fl::NodeList coils, capacitors;
    // Starts at A, whose coil and capacitor lie one level deeper, in B.
    fl::coilsAndCapacitors(root->children[0], coils, capacitors);
    EXPECT_EQ(names(coils), (Names{"L1"}));
    EXPECT_EQ(names(capacitors), (Names{"C1"}));

    EXPECT_TRUE(fl::isGroupReactance(root, "X_D"));
    EXPECT_TRUE(fl::isGroupReactance(root, "X_C"));  // an empty group is still a group
    EXPECT_FALSE(fl::isGroupReactance(root, "X_C1"));
}

TEST(NodeVisitorsTest, AGroupOfGroupsComesAfterThemAndAnEmptyRootGivesNothing)
{
    useCircuit({parallel({series({part("R"), part("L")}), series({part("R"), part("C")})})});
    EXPECT_EQ(names(fl::groupsBottomUp(fl::currentCircuit().root)), (Names{"B", "C", "A", "root"}));

    useCircuit({});
    const fl::CNodePtr root = fl::currentCircuit().root;
    // The root of an empty circuit exists but has no children. groupsBottomUp drops it for that,
    // allParts for its id.
    EXPECT_TRUE(fl::groupsBottomUp(root).empty());
    EXPECT_TRUE(fl::allParts(root).empty());
}

TEST(NodeVisitorsTest, MayBeNegativeFollowsTheGroupsOfTheCurrentCircuit)
{
    useCircuit({parallel({part("R"), series({part("L"), part("C")})}), part("R")});
    EXPECT_TRUE(fl::negativeReactances(fl::currentCircuit())("X_tot"));
    EXPECT_TRUE(fl::negativeReactances(fl::currentCircuit())("X_A"));
    EXPECT_TRUE(fl::negativeReactances(fl::currentCircuit())("X_B"));
    // Only the groups A and B exist here; the capacitor is C1, so nothing is named C.
    EXPECT_FALSE(fl::negativeReactances(fl::currentCircuit())("X_C"));
    EXPECT_FALSE(fl::negativeReactances(fl::currentCircuit())("X_L1"));
    EXPECT_FALSE(fl::negativeReactances(fl::currentCircuit())("R_A"));
    EXPECT_FALSE(fl::negativeReactances(fl::currentCircuit())("X_"));  // the root has no name of its own
}

TEST(NodeVisitorsTest, I2RTermsNameResistorsAndCoilsWithOwnResistance)
{
    // The second coil has no resistance given and yields no term. The third has "?", an unknown
    // one, and still yields its term. The terms follow the tree, not the kind, so R2 comes last.
    useCircuit({part("R"), part("L", "12"), part("L"), part("C"), parallel({part("L", "?"), part("R")})}, "ac");
    EXPECT_EQ(fl::i2rTerms(fl::currentCircuit().root),
              (Names{"I_R1**2*R1", "I_L1**2*R_L1", "I_L3**2*R_L3", "I_R2**2*R2"}));
}

TEST(NodeVisitorsTest, ReactiveSignOfRootGroupsAndComponents)
{
    useCircuit({series({part("L"), part("C")}), part("R")}, "ac");
    const fl::CNodePtr root = fl::currentCircuit().root;
    const fl::CNodePtr a = root->children[0];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        fl::VarMap values;
        fl::ReactanceSigns signs;
        int rootSign, groupSign;
    };
    // Without Z the scale comes from R and X: in the first row it is 5, the reactance itself. In
    // the third, 5e-13 is nothing beside Z = 10 or R_A = 3. In the fourth it is half of Z, and X_A
    // is its own scale, so the sign counts: -1 * -1 = 1. In the last, an entry for B leaves A at
    // -1, and the root has no X_tot, which gives 0.
    const Case cases[] = {
        {{{"X_tot", 5}, {"X_A", 5}}, {}, 1, 1},
        {{{"X_tot", -5}, {"X_A", 5}}, {{"A", -1}}, -1, -1},  // a capacitive branch stored positive
        {{{"X_tot", 5e-13}, {"Z", 10}, {"X_A", -5e-13}, {"R_A", 3}}, {{"A", -1}}, 0, 0},  // rounding beside Z, R
        {{{"X_tot", 5e-13}, {"Z", 1e-12}, {"X_A", -5e-13}}, {{"A", -1}}, 1, 1},           // a reactance of its size
        {{{"X_tot", nan}}, {}, 0, 0},
        {{}, {{"A", -1}}, 0, 0},
        {{{"X_A", -3}}, {{"B", -1}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(fl::reactiveSign(root, c.values, c.signs), c.rootSign);
        EXPECT_EQ(fl::reactiveSign(a, c.values, c.signs), c.groupSign);
        // Components are judged by kind alone, so these three answers stay the same in every row.
        EXPECT_EQ(fl::reactiveSign(a->children[0], c.values, c.signs), 1);
        EXPECT_EQ(fl::reactiveSign(a->children[1], c.values, c.signs), -1);
        EXPECT_EQ(fl::reactiveSign(root->children[1], c.values, c.signs), 0);
    }
}

// A group or circuit without coils and capacitors is ohmic, whatever reactance rounding or
// inconsistent givens left in its values.
TEST(NodeVisitorsTest, WithoutCoilsAndCapacitorsAGroupIsOhmic)
{
    useCircuit({parallel({part("R"), part("R")}), part("R")}, "ac");
    const fl::CNodePtr root = fl::currentCircuit().root;
    // 0.34511 against 76.743 is about 0.0045, far above rounding, so only the lack of coils and
    // capacitors can make the result 0.
    const fl::VarMap values{{"X_tot", 0.34511}, {"Z", 76.743}, {"X_A", 0.34511}, {"Z_A", 76.743}};
    EXPECT_EQ(fl::reactiveSign(root, values, {}), 0);
    EXPECT_EQ(fl::reactiveSign(root->children[0], values, {}), 0);
}

TEST(NodeVisitorsTest, ReactanceNamesAndParallelReference)
{
    useCircuit({part("R"), part("L"), part("C"), part("A"), parallel({part("R"), part("R")})}, "ac");
    const fl::CNodePtr root = fl::currentCircuit().root;
    EXPECT_EQ(fl::reactanceName(root), "X_tot");
    EXPECT_EQ(fl::reactanceName(root->children[0]), "");
    EXPECT_EQ(fl::reactanceName(root->children[1]), "X_L1");
    EXPECT_EQ(fl::reactanceName(root->children[2]), "X_C1");
    EXPECT_EQ(fl::reactanceName(root->children[3]), "");
    // The name depends on being a group, not on holding a coil or capacitor: this one has two
    // resistors.
    EXPECT_EQ(fl::reactanceName(root->children[4]), "X_A");
    EXPECT_EQ(fl::parallelRef("9"), "Parallel s. 9");
}

TEST(NodeVisitorsTest, SumCurrentsRuleAddsOnlyForTwoOrMore)
{
    // The resistors are split by a coil and a capacitor, to show that the sum picks its kind out
    // of a mixed list and keeps the order.
    useCircuit({parallel({part("R"), part("L"), part("R"), part("C"), part("R")})}, "ac");
    const fl::NodeList components = fl::componentNodes(fl::currentCircuit().root);
    std::vector<fl::CalcStep> rules;
    EXPECT_EQ(fl::sumCurrentsRule(components, rules, "R", "I_R", "Strømmene i modstandene lægges sammen"), "I_R");
    EXPECT_EQ(fl::sumCurrentsRule(components, rules, "L", "I_L", "x"), "I_L1");
    EXPECT_EQ(fl::sumCurrentsRule(components, rules, "V", "I_V", "x"), "");
    // The calls for one coil and for no source must have added no step. The assertion also guards
    // the indexing below.
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].var, "I_R");
    EXPECT_EQ(rules[0].expr, "I_R1+I_R2+I_R3");
    EXPECT_EQ(rules[0].title, "Strømmene i modstandene lægges sammen");
    EXPECT_EQ(rules[0].ref, "4");
    EXPECT_FALSE(rules[0].node);
}

TEST(NodeVisitorsTest, ComplexAndPolarTexts)
{
    const DisplaySettingsScope display;
    struct Case {
        // Each pair is read twice: as real and imaginary part, then as magnitude and angle in
        // degrees.
        double a, b;
        const char* complex;
        const char* polar;
    };
    // The last row has a negative zero, which is not below 0 and therefore gets the plus sign.
    const Case cases[] = {
        {3, -4, "3 − i4", "3∠−4°"},
        {3, 4, "3 + i4", "3∠4°"},
        {0.5e-12, 2, "0 + i2", "500·10⁻¹⁵∠2°"},  // noise beside 2, but a magnitude of its own
        {1, -0.5e-12, "1 + i0", "1∠0°"},
        {10, -1e-13, "10 + i0", "10∠0°"},
        {-2.5, -0.0, "−2,5 + i0", "−2,5∠0°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complex);
        EXPECT_EQ(fl::complexText(c.a, c.b), c.complex);
        EXPECT_EQ(fl::polarText(c.a, c.b), c.polar);
    }
}

TEST(NodeVisitorsTest, MinusTermsGoLastInStableOrder)
{
    // Only the first character decides the side; within each side the given order stays, so I_L1
    // remains before Ib_A.
    std::vector<std::string> terms{"-I_C1", "I_L1", "-Ib_B", "Ib_A", "I_L2"};
    fl::orderMinusLast(terms);
    EXPECT_EQ(terms, (Names{"I_L1", "Ib_A", "I_L2", "-I_C1", "-Ib_B"}));
}

TEST(NodeVisitorsTest, PartNamesAreValueSpansForComponents)
{
    useCircuit({part("R"), parallel({part("R"), part("C")})});
    const fl::CNodePtr root = fl::currentCircuit().root;
    // The root does not take a letter, so the parallel group below it is A.
    EXPECT_EQ(fl::partName(root), "hele kredsen");
    EXPECT_EQ(fl::partName(root->children[0]), "<span class=\"v\">R<sub>1</sub></span>");
    EXPECT_EQ(fl::partName(root->children[1]), "parallelgruppe A");
}

}  // namespace
