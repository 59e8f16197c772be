/*
 * Checks the circuit model's basic promises: what a default and a new circuit hold, how ids are
 * given out, what a copy shares with its source, and how the walk and the selection lookup go
 * through a tree. Most trees are parsed from short text, which numbers the parts in pre-order
 * under a root with the id "root". The ids written out here hold only if the id counter stands at
 * 1 when a test begins.
 */
#include "circuit/model/circuit.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"

using namespace fl;
using fl::test::treeText;

namespace {

class CircuitTree : public fl::test::CircuitFixture {};

TEST_F(CircuitTree, DefaultCircuitHasTheSevenSourceKeys)
{
    const Circuit c;
    EXPECT_EQ(c.mode, CircuitMode::dc);
    const std::map<std::string, std::string> src = {{"U", ""}, {"f", "50"}, {"I", ""}, {"P", ""},
                                                    {"R", ""}, {"cos", ""}, {"Z", ""}};
    EXPECT_EQ(c.src, src);
    EXPECT_FALSE(c.root);
    EXPECT_TRUE(c.sel.empty());
    EXPECT_FALSE(c.transient);
}

TEST_F(CircuitTree, NewCircuitHoldsOneResistorAndTheRootTakesNoNumber)
{
    const Circuit c = newCircuit();
    EXPECT_EQ(treeText(c.root), "S{R:n1}");
    EXPECT_TRUE(c.root->isGroup);
    // Looking at the counter uses up no number: the next node still becomes n2.
    EXPECT_EQ(nextNodeId(), 2);
    EXPECT_EQ(newNode("C")->id, "n2");
    // The argument list is built before newGroup runs, so the resistor takes n3 and the group n4.
    const CNodePtr g = newGroup("P", {newNode("R")});
    EXPECT_EQ(g->id, "n4");
    EXPECT_TRUE(g->isGroup);
    EXPECT_EQ(g->children.front()->id, "n3");
}

TEST_F(CircuitTree, CopiesShareTheTreeAndClonesDoNot)
{
    const Circuit c = fl::test::circuitOf("S{P{R,L},C}");
    Circuit shared = c;
    Circuit cloned = cloneCircuit(c);
    EXPECT_EQ(shared.root, c.root);
    ASSERT_NE(cloned.root, c.root);
    EXPECT_EQ(treeText(cloned.root), treeText(c.root));
    // One edit deep in the clone and one in its root's list: a clone that copied the root alone
    // would fail on the value.
    cloned.root->children[0]->children[0]->value = "47";
    cloned.root->children.pop_back();
    EXPECT_EQ(c.root->children[0]->children[0]->value, "");
    EXPECT_EQ(treeText(c.root), "S{P:n1{R:n2,L:n3},C:n4}");
    EXPECT_NE(cloned.root->children[0], c.root->children[0]);
}

TEST_F(CircuitTree, WalkGivesPreOrderWithParentsAndFollowsChangedLists)
{
    const CNodePtr root = fl::test::circuitOf("S{P{R,L},C}").root;
    std::string seen;
    walkTree(root, [&](const CNodePtr& node, const CNodePtr& parent) {
        seen += node->id + "<" + (parent ? parent->id : "-") + " ";
        if (node->id == "n1") node->children.push_back(newNode("V"));  // grows the list being visited
        if (node->id == "n2") root->children.pop_back();               // C is dropped before its visit
    });
    EXPECT_EQ(seen, "root<- n1<root n2<n1 n3<n1 n5<n1 n4<root ");
}

TEST_F(CircuitTree, FindSelectedTakesTheFirstMatchInPreOrder)
{
    const CNodePtr root = fl::test::useCircuit("S{P{R,L},C}");
    root->children[1]->id = "n2";  // a duplicate id: the earlier node wins
    std::pair<CNodePtr, CNodePtr> found;
    const Circuit& c = currentCircuit();
    ASSERT_TRUE(findSelected(c, "n2", &found));
    EXPECT_EQ(found.first, root->children[0]->children[0]);
    EXPECT_EQ(found.second, root->children[0]);
    ASSERT_TRUE(findSelected(c, "root", &found));
    EXPECT_EQ(found.first, root);
    EXPECT_FALSE(found.second);
    // A lookup that finds nothing must leave the caller's pair as it was.
    const auto before = found;
    EXPECT_FALSE(findSelected(c, "n99", &found));
    EXPECT_EQ(found, before);
}

TEST_F(CircuitTree, KindTables)
{
    EXPECT_EQ(kindNames.at("R"), "Modstand");
    EXPECT_EQ(kindNames.at("P"), "Parallelgruppe");
    EXPECT_EQ(kindNames.size(), 7u);
    EXPECT_EQ(kindUnits.at("R"), "Ω");
    EXPECT_EQ(kindUnits.at("V"), "V");
    // A series group has no unit, so kindUnits.at("S") would throw.
    EXPECT_EQ(kindUnits.count("S"), 0u);
    EXPECT_TRUE(isMeter(newNode("A")));
    EXPECT_TRUE(isMeter(newNode("V")));
    EXPECT_FALSE(isMeter(newNode("R")));
    // The whole kind must match; searching for the kind inside "AV" would wrongly accept this one.
    EXPECT_FALSE(isMeter(newNode("AV")));
}

}  // namespace
