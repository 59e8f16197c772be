/*
 * Checks how nodes get and keep their names, and how those names read in text and headings. Most
 * tests build a tree from text, run assignNames on the current circuit and compare the whole
 * tree's names as one string. Several then edit the tree and name it again, since the main rule is
 * that a second run leaves fitting names alone. The letter sequence for groups is checked on its
 * own at the end.
 */
#include "circuit/model/names.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_fixture_test_support.h"

using namespace fl;
using fl::test::nameText;

namespace {

class CircuitNames : public fl::test::CircuitFixture {};

TEST_F(CircuitNames, PreOrderPerKindAndGroupsByLetter)
{
    struct Case {
        const char* tree;
        const char* names;
    };
    // Groups share one letter sequence whatever their kind, and an outer group is named before
    // those inside it: the parallel group gets A and the series group in it B. Components count
    // per kind across the whole tree, so R2 lies inside B and R3 after the group.
    const Case cases[] = {
        {"S{R}", "S{R1}"},
        {"S{R,P{S{L,R},C,V},A,R}", "S{R1,PA{SB{L1,R2},C1,V1},A1,R3}"},
        {"S{P{R,R},P{S{C,C},L},V}", "S{PA{R1,R2},PB{SC{C1,C2},L1},V1}"},
        {"P{R,R}", "P{R1,R2}"},  // the root gets no name whatever its kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        const CNodePtr root = fl::test::useCircuit(c.tree);
        assignNames(fl::currentCircuit());
        EXPECT_EQ(nameText(root), c.names);
        EXPECT_EQ(root->name, "");
    }
}

TEST_F(CircuitNames, NamesStayWithTheirPartsAfterAnEdit)
{
    const CNodePtr root = fl::test::useCircuit("S{R,R,R}");
    assignNames(fl::currentCircuit());
    const CNodePtr third = root->children[2];
    EXPECT_EQ(third->name, "R3");
    // Removing R1 leaves a gap that the second naming must not close by renumbering.
    root->children.erase(root->children.begin());
    assignNames(fl::currentCircuit());
    EXPECT_EQ(third->name, "R3");
    EXPECT_EQ(nameText(root), "S{R2,R3}");
}

// Adding a part through the editor renames none of the others; the new one takes the first free
// name of its kind.
TEST_F(CircuitNames, AddingAPartRenamesNoOther)
{
    struct Case {
        const char* tree;
        const char* selected;  // name of the part the command works on
        const char* command;
        const char* kind;
        const char* names;
    };
    // A new part takes a free name and not one that fits its place: a resistor put after R1
    // becomes R3 because R2 is taken. Groups work likewise: the new one around R1 comes first in
    // the tree but gets B, as A is held.
    const Case cases[] = {
        // "+ Kondensator parallelt" on L1 next to a series C1: C1 stays C1
        {"S{L,C}", "L1", "par", "C", "S{PA{L1,C2},C1}"},
        {"S{R,R}", "R1", "ser", "R", "S{R1,R3,R2}"},
        {"S{R,P{R,R}}", "R1", "par", "L", "S{PB{R1,L1},PA{R2,R3}}"},
        {"S{P{R,L},C}", "R1", "ser", "C", "S{PA{SB{R1,C2},L1},C1}"},
        {"S{R,C,L}", "C1", "par", "R", "S{R1,PA{C1,R2},L1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + c.selected + " " + c.command + " " + c.kind);
        fl::test::resetCircuitState();
        const CNodePtr root = fl::test::useCircuit(c.tree);
        assignNames(fl::currentCircuit());
        // The edit command works on the selected node, which is set by id and not by name.
        currentCircuit().sel = fl::test::findByName(root, c.selected)->id;
        editCircuit(c.command, c.kind);
        assignNames(fl::currentCircuit());
        EXPECT_EQ(nameText(currentCircuit().root), c.names);
    }
}

// A pasted or hand-built tree may hold a name twice or a name of another kind: the first in
// pre-order keeps it, the others are named afresh.
TEST_F(CircuitNames, DuplicateOrForeignNamesAreNamedAfresh)
{
    const CNodePtr root = fl::test::useCircuit("S{R,R,L,P{R,R}}");
    root->children[0]->name = "R2";
    root->children[1]->name = "R2";
    root->children[2]->name = "R7";
    root->children[3]->name = "b";
    assignNames(fl::currentCircuit());
    // The first R2 is kept. The second takes R1, the first free one, R7 on a coil gives way to L1,
    // and the lower-case b to A. The resistors in the group then find R1 and R2 taken and become
    // R3 and R4.
    EXPECT_EQ(nameText(root), "S{R2,R1,L1,PA{R3,R4}}");
}

TEST_F(CircuitNames, TransientCircuitKeepsItsNames)
{
    const CNodePtr root = fl::test::useCircuit("S{R,R}");
    assignNames(fl::currentCircuit());
    // While this flag is set assignNames returns before looking at the tree; the part left after
    // the erase still carries R2 from the first call.
    currentCircuit().transient = true;
    root->children.erase(root->children.begin());
    assignNames(fl::currentCircuit());
    EXPECT_EQ(root->children[0]->name, "R2");
}

TEST_F(CircuitNames, GroupsGoOnPastZ)
{
    std::string text = "S{";
    for (int i = 0; i < 27; ++i) text += "P{R,R},";
    // Turns the comma after the last group into the closing brace.
    text.back() = '}';
    const CNodePtr root = fl::test::useCircuit(text);
    assignNames(fl::currentCircuit());
    EXPECT_EQ(root->children[25]->name, "Z");
    EXPECT_EQ(root->children[26]->name, "AA");
    // 27 groups of two resistors each make the last one number 54.
    EXPECT_EQ(root->children[26]->children[1]->name, "R54");
}

// Naming uses the kind only as a prefix and needs no list of known kinds.
TEST_F(CircuitNames, UnknownKindsCountOnTheirOwn)
{
    const CNodePtr root = fl::test::useCircuit("S{R,X,X,R}");
    assignNames(fl::currentCircuit());
    EXPECT_EQ(nameText(root), "S{R1,X1,X2,R2}");
}

TEST_F(CircuitNames, NamesInTextAndHeadings)
{
    const CNodePtr root = fl::test::useCircuit("S{P{R,A},S{R,L}}");
    assignNames(fl::currentCircuit());
    const CNodePtr par = root->children[0];
    const CNodePtr ser = root->children[1];
    struct Case {
        CNodePtr node;
        const char* name;
        const char* heading;
    };
    const Case cases[] = {
        {root, "hele kredsen", "Hele kredsen"},
        {par, "parallelgruppe A", "Parallelgruppe A"},
        {ser, "seriegruppe B", "Seriegruppe B"},
        {par->children[0], "R1", "R1 <span class=\"crumb\">modstand</span>"},
        {par->children[1], "A1", "A1 <span class=\"crumb\">amperemeter</span>"},
        {ser->children[1], "L1", "L1 <span class=\"crumb\">spole</span>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groupName(c.node), c.name);
        EXPECT_EQ(groupHeading(c.node), c.heading);
    }
    // A name in text needs only the node itself, but a component's heading looks its kind up in
    // kindNames, which throws for X.
    const CNodePtr odd = newNode("X");
    odd->name = "X1";
    EXPECT_EQ(groupName(odd), "X1");
    EXPECT_THROW(groupHeading(odd), std::out_of_range);
}

}  // namespace

TEST(GroupLetters, PastZComeTwoLetters)
{
    // The edges where a letter is added: 26 single letters end at index 25, and 26 * 26 = 676
    // pairs end at 701, so 702 is the first with three. Index 51 starts with n = 52: 51 % 26 = 25
    // gives Z, then n = 1 gives A in front, hence AZ.
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"},  {27, "AB"},
                                                 {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [index, name] : cases) EXPECT_EQ(fl::groupLetters(index), name) << index;
}
