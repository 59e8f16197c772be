#include "circuit/model/circuit_edit.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/circuit_json.h"
#include "core/store.h"

#include <string>
#include <vector>

using namespace fl;
using fl::test::treeText;

namespace {

class CircuitEdit : public fl::test::CircuitFixture {};

struct EditCase {
    const char* start;  // built with ids in pre-order from n1
    const char* sel;
    const char* command;
    const char* kind;
    const char* tree;  // after the command
    const char* selAfter;
};

TEST_F(CircuitEdit, CommandTable)
{
    const EditCase cases[] = {
        // new component next to the selection
        {"S{R,R}", "n1", "ser", "C", "S{R:n1,C:n3,R:n2}", "n3"},
        {"S{R,R}", "n2", "ser", "C", "S{R:n1,R:n2,C:n3}", "n3"},
        {"S{P{R,R},R}", "n2", "par", "L", "S{P:n1{R:n2,L:n5,R:n3},R:n4}", "n5"},
        // wrapping the selection in a group
        {"S{R,R}", "n1", "par", "L", "S{P:n4{R:n1,L:n3},R:n2}", "n3"},
        {"S{P{R,R},R}", "n2", "ser", "C", "S{P:n1{S:n6{R:n2,C:n5},R:n3},R:n4}", "n5"},
        // wrapping a whole group in one of its own kind merges them
        {"S{P{S{R,R},R}}", "n2", "ser", "C", "S{P:n1{S:n7{R:n3,R:n4,C:n6},R:n5}}", "n6"},
        {"S{P{R,R},R}", "n1", "par", "C", "S{P:n6{R:n2,R:n3,C:n5},R:n4}", "n5"},
        // the root selected
        {"S{R}", "root", "par", "R", "S{P:n4{R:n1,R:n2}}", "n2"},
        {"S{R,R}", "root", "par", "R", "S{P:n5{S:n4{R:n1,R:n2},R:n3}}", "n3"},
        {"S{R,R}", "root", "ser", "L", "S{R:n1,R:n2,L:n3}", "n3"},
        {"S{}", "root", "par", "R", "S{R:n1}", "n1"},
        {"S{}", "root", "ser", "R", "S{R:n1}", "n1"},
        // delete with normalisation
        {"S{P{R,R},R}", "n2", "del", "", "S{R:n3,R:n4}", ""},
        {"S{R,R}", "n2", "del", "", "S{R:n1}", ""},
        {"S{P{R,R,R},R}", "n3", "del", "", "S{P:n1{R:n2,R:n4},R:n5}", "n1"},
        {"S{P{S{R,R},R}}", "n4", "del", "", "S{P:n1{R:n3,R:n5}}", ""},
        {"S{P{S{R,R},R}}", "n5", "del", "", "S{R:n3,R:n4}", ""},
        {"S{P{R,R},R}", "root", "del", "", "S{}", ""},
        // up
        {"S{P{R,R},R}", "n2", "up", "", "S{P:n1{R:n2,R:n3},R:n4}", "n1"},
        {"S{P{R,R},R}", "n1", "up", "", "S{P:n1{R:n2,R:n3},R:n4}", "root"},
        {"S{P{R,R},R}", "root", "up", "", "S{P:n1{R:n2,R:n3},R:n4}", "root"},
        // nothing selected, or a selection that is gone
        {"S{R,R}", "", "ser", "R", "S{R:n1,R:n2}", ""},
        {"S{R,R}", "n9", "del", "", "S{R:n1,R:n2}", "n9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " sel " + c.sel + " " + c.command + " " + c.kind);
        fl::test::resetCircuitState();
        fl::test::useCircuit(c.start);
        currentCircuit().sel = c.sel;
        editCircuit(c.command, c.kind);
        EXPECT_EQ(treeText(currentCircuit().root), c.tree);
        EXPECT_EQ(currentCircuit().sel, c.selAfter);
        EXPECT_EQ(currentCircuit().root->id, "root");
    }
}

TEST_F(CircuitEdit, DeletedRootTakesANewResistorOnceSelectedAgain)
{
    fl::test::useCircuit("S{P{R,R},R}");
    Circuit& c = currentCircuit();
    c.sel = "root";
    editCircuit("del", "");
    EXPECT_TRUE(c.sel.empty());
    editCircuit("ser", "R");  // nothing selected: no change
    EXPECT_EQ(treeText(c.root), "S{}");
    c.sel = "root";
    editCircuit("ser", "R");
    EXPECT_EQ(treeText(c.root), "S{R:n5}");
}

TEST_F(CircuitEdit, RootIsNeverReplacedAndKeepsItsKind)
{
    // A root read leniently from a file may have another kind; it stays and keeps one member.
    CNodePtr root = fl::test::useCircuit("P{R,R}");
    currentCircuit().sel = "n1";
    editCircuit("del", "");
    EXPECT_EQ(currentCircuit().root, root);
    EXPECT_EQ(treeText(root), "P{R:n2}");
}

struct NormCase {
    const char* tree;
    const char* normal;
};

TEST_F(CircuitEdit, NormalizeTable)
{
    const NormCase cases[] = {
        {"S{S{S{R,R},R}}", "S{R:n3,R:n4,R:n5}"},  // non-root outer group, spliced then kept
        {"S{P{P{R},R}}", "S{P:n1{R:n3,R:n4}}"},
        {"S{P{S{P{R,R}},R}}", "S{P:n1{R:n4,R:n5,R:n6}}"},
        {"S{P{},R}", "S{P:n1{},R:n2}"},  // an empty group of the other kind stays
        {"S{S{},R}", "S{R:n2}"},         // an empty group of the same kind vanishes
        {"S{P{R}}", "S{R:n2}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        nextNodeId() = 1;
        Circuit circuit = fl::test::circuitOf(c.tree);
        CNodePtr root = circuit.root;
        EXPECT_EQ(normalizeTree(root), root);
        EXPECT_EQ(treeText(root), c.normal);
    }
    nextNodeId() = 1;
    CNodePtr group = newGroup("S", {newGroup("S", {newNode("R"), newNode("R")}), newNode("R")});
    EXPECT_EQ(treeText(normalizeTree(group)), "S:n5{R:n1,R:n2,R:n4}");
    nextNodeId() = 1;
    CNodePtr single = newGroup("P", {newNode("L")});
    EXPECT_EQ(normalizeTree(single)->id, "n1");
}

}  // namespace

namespace {

// Selects the last added component and adds a resistor beside it, series and parallel in turn.
// The depth limit itself is checked on a tree the editor cannot make.
TEST_F(CircuitEdit, AnEditPastTheReadersLimitsIsRefusedAndChangesNothing)
{
    setCurrentCircuit(newCircuit());
    currentCircuit().sel = currentCircuit().root->children.front()->id;
    std::string refusal;
    int edits = 0;
    for (; edits < 200 && refusal.empty(); ++edits) {
        const std::string before = circuitToJson(currentCircuit()).dump(0);
        refusal = editCircuit(edits % 2 ? "par" : "ser", "R");
        if (!refusal.empty()) {
            EXPECT_EQ(circuitToJson(currentCircuit()).dump(0), before);
        }
        // whatever the editor made, the reader takes back
        Circuit read;
        ASSERT_TRUE(circuitFromJson(circuitToJson(currentCircuit()), read)) << edits;
    }
    // each level costs a group and a part, so the size limit comes before the depth limit
    EXPECT_EQ(refusal, "Kredsløbet kan højst have 100 dele (komponenter og grupper).");
    EXPECT_GT(edits, 40);

    // Wide: resistors in series up to the node limit.
    setCurrentCircuit(newCircuit());
    currentCircuit().sel = currentCircuit().root->children.front()->id;
    int parts = 1;
    for (refusal.clear(); refusal.empty() && parts < 1000;) {
        refusal = editCircuit("ser", "R");
        if (refusal.empty()) ++parts;
    }
    EXPECT_EQ(parts, maxCircuitNodes - 1);
    EXPECT_EQ(refusal, "Kredsløbet kan højst have 100 dele (komponenter og grupper).");
    EXPECT_EQ(currentCircuit().root->children.size(), static_cast<std::size_t>(parts));
    // deleting is never refused
    EXPECT_EQ(editCircuit("del", ""), "");

    std::string deep = "S{";
    for (int level = 0; level < maxCircuitDepth; ++level) deep += level % 2 ? "S{" : "P{";
    deep += "R";
    for (int level = 0; level <= maxCircuitDepth; ++level) deep += "}";
    EXPECT_EQ(circuitLimitMessage(fl::test::useCircuit(deep)),
              "Så dybt kan kredsløbet ikke bygges: grupperne kan højst ligge 62 lag inden i hinanden.");
}

}  // namespace

namespace {

// A "fix:" link changes and saves what it names, and nothing for a payload it cannot place.
TEST_F(CircuitEdit, FixLinksChangeAndSaveOnlyWhatTheyCanParse)
{
    storeMode() = CircuitMode::ac;
    const CNodePtr root = fl::test::useCircuit("S{R,L}", "ac");
    root->children[0]->value = "10";
    const CNodePtr coil = root->children[1];
    coil->value = "80";
    saveCurrentCircuit();
    const auto stored = [] { return app::dataStore().get("kreds_ac", app::Json()).dump(); };

    applyFixLink("src|cos|0.8");
    EXPECT_EQ(currentCircuit().src["cos"], "0.8");
    EXPECT_NE(stored().find("0.8"), std::string::npos);

    const std::string before = stored();
    for (const std::string& bad : std::vector<std::string>{"src|U", "src|Uh|5", "comp|n999|5", "comp|root|5",
                                                           "xyz|" + coil->id + "|5", "", "|||"}) {
        SCOPED_TRACE(bad);
        applyFixLink(bad);
        EXPECT_EQ(coil->value, "80");
        EXPECT_EQ(currentCircuit().src.count("Uh"), 0u);
        EXPECT_EQ(stored(), before);
    }
    applyFixLink("comp|" + coil->id + "|80m|ignored");
    EXPECT_EQ(coil->value, "80m");
    EXPECT_NE(stored(), before);
}

}  // namespace
