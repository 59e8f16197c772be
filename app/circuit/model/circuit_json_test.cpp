#include "circuit/model/circuit_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"
#include "core/store.h"
#include "core/strings.h"

using namespace fl;
using fl::test::nameText;
using fl::test::treeText;

namespace {

class CircuitJson : public fl::test::CircuitFixture {};

app::Json parsed(const std::string& text)
{
    return app::Json::parse(text);
}

// Every field that the JSON form keeps, compared node by node.
void expectSameTree(const CNodePtr& a, const CNodePtr& b)
{
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->isGroup, b->isGroup);
    EXPECT_EQ(a->value, b->value);
    EXPECT_EQ(a->knownU, b->knownU);
    EXPECT_EQ(a->knownI, b->knownI);
    EXPECT_EQ(a->knownP, b->knownP);
    EXPECT_EQ(a->ownR, b->ownR);
    EXPECT_EQ(a->knownR, b->knownR);
    EXPECT_EQ(a->name, b->name);
    ASSERT_EQ(a->children.size(), b->children.size());
    for (std::size_t i = 0; i < a->children.size(); ++i) expectSameTree(a->children[i], b->children[i]);
}

void expectSameCircuit(const Circuit& a, const Circuit& b)
{
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.src, b.src);
    EXPECT_EQ(a.sel, b.sel);
    expectSameTree(a.root, b.root);
}

TEST_F(CircuitJson, NewCircuitTextIsExact)
{
    const Circuit c = newCircuit();
    EXPECT_EQ(circuitToJson(c).dump(0),
              "{\"mode\":\"dc\",\"root\":{\"I\":\"\",\"P\":\"\",\"R\":\"\",\"U\":\"\",\"ch\":[{\"I\":\"\",\"P\":\"\","
              "\"U\":\"\",\"id\":\"n1\",\"k\":\"R\",\"r\":\"\",\"v\":\"\"}],\"id\":\"root\",\"k\":\"S\"},\"sel\":null,"
              "\"src\":{\"I\":\"\",\"P\":\"\",\"R\":\"\",\"U\":\"\",\"Z\":\"\",\"cos\":\"\",\"f\":\"50\"}}");

    Circuit back;
    back.mode = CircuitMode::ac;
    ASSERT_TRUE(circuitFromJson(circuitToJson(c), back));
    expectSameCircuit(back, c);
    EXPECT_EQ(back.root->children[0]->name, "");
}

TEST_F(CircuitJson, GroupAndComponentMembers)
{
    Circuit c = fl::test::circuitOf("S{P{L,C},R}", "ac");
    CNodePtr par = c.root->children[0];
    par->knownR = "12";
    par->knownU = "230";
    par->children[0]->ownR = "?";
    par->children[0]->value = "0,1";
    par->children[1]->knownI = "1m";
    c.sel = "n2";
    c.src["U"] = "230 V";
    c.src["extra"] = "kept";
    EXPECT_EQ(
        nodeToJson(par).dump(0),
        "{\"I\":\"\",\"P\":\"\",\"R\":\"12\",\"U\":\"230\",\"ch\":[{\"I\":\"\",\"P\":\"\",\"U\":\"\",\"id\":\"n2\","
        "\"k\":\"L\",\"r\":\"?\",\"v\":\"0,1\"},{\"I\":\"1m\",\"P\":\"\",\"U\":\"\",\"id\":\"n3\",\"k\":\"C\","
        "\"r\":\"\",\"v\":\"\"}],\"id\":\"n1\",\"k\":\"P\"}");
    Circuit back;
    ASSERT_TRUE(circuitFromJson(parsed(circuitToJson(c).dump(0)), back));
    expectSameCircuit(back, c);
}

// A random series/parallel tree in normal form with random texts, written and read back.
CNodePtr randomNode(std::mt19937& rng, int depth, const std::string& parentKind)
{
    const char* texts[] = {"", "47", "4,7k", "=R1", "?", "æøå \"quoted\" \\ ", "1e-3", "\t", "230/√3"};
    auto text = [&] { return std::string(texts[rng() % 9]); };
    const bool group = depth < 4 && rng() % 3 == 0;
    if (!group) {
        const char* kinds[] = {"R", "L", "C", "A", "V"};
        CNodePtr n = newNode(kinds[rng() % 5]);
        n->value = text();
        n->ownR = text();
        n->knownU = text();
        n->knownI = text();
        n->knownP = text();
        return n;
    }
    CNodePtr g = newGroup(parentKind == "S" ? "P" : "S", {});
    const int members = 2 + static_cast<int>(rng() % 3);
    for (int i = 0; i < members; ++i) g->children.push_back(randomNode(rng, depth + 1, g->kind));
    g->knownR = text();
    g->knownU = text();
    return g;
}

TEST_F(CircuitJson, EveryWrittenCircuitReadsBackEqual)
{
    std::mt19937 rng(2207);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Circuit c = newCircuit();
        c.root->children.clear();
        const int members = static_cast<int>(rng() % 4);
        for (int i = 0; i < members; ++i) c.root->children.push_back(randomNode(rng, 1, "S"));
        c.mode = rng() % 2 ? CircuitMode::ac : CircuitMode::dc;
        c.src["U"] = std::to_string(rng() % 400);
        std::vector<std::string> ids;
        forEachNode(c.root, [&](const CNodePtr& n) { ids.push_back(n->id); });
        c.sel = rng() % 4 == 0 ? std::string() : ids[rng() % ids.size()];

        const std::string text = circuitToJson(c).dump(0);
        Circuit back;
        ASSERT_TRUE(circuitFromJson(parsed(text), back)) << text;
        expectSameCircuit(back, c);
        EXPECT_EQ(circuitToJson(back).dump(0), text);
    }
}

// Names are kept as the parts have them, so a part added beside another keeps the names the
// student has on paper; a tree read back names in order only what had no name.
TEST_F(CircuitJson, NamesReadBackAsWritten)
{
    struct Case {
        const char* tree;
        const char* names;  // names given to the nodes in pre-order, "-" for none
        const char* read;   // nameText after reading and assignNames
    };
    const Case cases[] = {
        {"S{P{L,C},C}", "A L1 C2 C1", "S{PA{L1,C2},C1}"},
        {"S{R,P{R,R}}", "R3 B R1 R2", "S{R3,PB{R1,R2}}"},
        {"S{R,R,L}", "R2 - L1", "S{R2,R1,L1}"},  // an unnamed part takes the first free name
        {"S{A,V,R}", "A2 V9 R10", "S{A2,V9,R10}"},
        {"S{P{R,R},P{R,R}}", "CW R1 R2 A R3 R4", "S{PCW{R1,R2},PA{R3,R4}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        Circuit circuit = fl::test::circuitOf(c.tree, "ac");
        const std::vector<std::string> names = app::splitString(c.names, ' ');
        std::size_t i = 0;
        forEachNode(circuit.root, [&](const CNodePtr& n) {
            if (n->id == "root" || i == names.size()) return;
            const std::string& given = names[i++];
            n->name = given == "-" ? "" : given;
        });
        const std::string text = circuitToJson(circuit).dump(0);
        Circuit back;
        ASSERT_TRUE(circuitFromJson(parsed(text), back));
        expectSameCircuit(back, circuit);
        EXPECT_EQ(circuitToJson(back).dump(0), text);
        setCurrentCircuit(back);
        assignNames(currentCircuit());
        EXPECT_EQ(nameText(currentCircuit().root), c.read);
    }
}

// A name in a file is outside input: one the program would not give (wrong form, too long, twice)
// drops every name of the file, and the parts are named in order as in a file without names.
TEST_F(CircuitJson, NamesTheProgramWouldNotGiveFallBackToOrder)
{
    struct Case {
        const char* names;  // of S{R,P{L,C},C} in pre-order: R, group, L, C, C
        const char* read;
    };
    const char* inOrder = "S{R1,PA{L1,C1},C2}";
    const Case cases[] = {
        {R"("R5","B","L2","C3","C1")", "S{R5,PB{L2,C3},C1}"},
        {R"("","","","","")", inOrder},
        {R"("R5","B","L2","C3",7)", "S{R5,PB{L2,C3},C1}"},  // not a text: no name, the first free one
        {R"("R5","B","L2","C3","C3")", inOrder},            // twice
        {R"("R5","B","L2","C1","C01")", inOrder},           // a leading zero
        {R"("R5","B","L2","C1","C0")", inOrder},            // numbers start at 1
        {R"("L5","B","L2","C3","C1")", inOrder},            // a coil's name on a resistor
        {R"("R5","b","L2","C3","C1")", inOrder},            // a group takes capital letters
        {R"("R5","B","L2","C3","C10000")", inOrder},        // longer than a name the program gives
        {R"("R5","B","L2","C3","C1<b>")", inOrder},
        {R"("R5","B","L2","C3","C 1")", inOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        std::vector<std::string> n;
        std::string rest = c.names;
        for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest = rest.substr(comma + 1))
            n.push_back(rest.substr(0, comma));
        n.push_back(rest);
        const std::string text = R"({"src":{},"root":{"k":"S","id":"root","n":"Z","ch":[{"k":"R","id":"n1","n":)" +
                                 n[0] + R"(},{"k":"P","id":"n2","n":)" + n[1] + R"(,"ch":[{"k":"L","id":"n3","n":)" +
                                 n[2] + R"(},{"k":"C","id":"n4","n":)" + n[3] + R"(}]},{"k":"C","id":"n5","n":)" +
                                 n[4] + "}]}}";
        Circuit back;
        ASSERT_TRUE(circuitFromJson(parsed(text), back)) << text;
        EXPECT_EQ(back.root->name, "");
        setCurrentCircuit(back);
        assignNames(currentCircuit());
        EXPECT_EQ(nameText(currentCircuit().root), c.read);
    }
}

// The stored current circuit keeps its names over a restart: "+ Kondensator parallelt" on L1
// beside a C1 in series makes C2, and after reading the store again C1 is still C1.
TEST_F(CircuitJson, StoredCircuitKeepsItsNamesOverARestart)
{
    setCircuitMode(CircuitMode::ac);
    fl::test::useCircuit("S{L,C}", "ac");
    assignNames(currentCircuit());
    currentCircuit().sel = fl::test::findByName(currentCircuit().root, "L1")->id;
    editCircuit("par", "C");
    saveCurrentCircuit();  // as the page does after every command, before it draws

    const app::Json kept = app::dataStore().get("kreds_ac", app::Json());
    fl::test::resetCircuitState();  // a new start of the program with the same store
    app::dataStore().put("kreds_ac", kept);
    setCircuitMode(CircuitMode::ac);
    assignNames(currentCircuit());
    EXPECT_EQ(nameText(currentCircuit().root), "S{PA{L1,C2},C1}");

    // A circuit stored before names were kept is named in order.
    app::Json old = kept;
    std::function<void(app::Json&)> dropNames = [&](app::Json& node) {
        node.obj().erase("n");
        if (node.get("ch").isArray())
            for (auto& member : node["ch"].arr()) dropNames(member);
    };
    dropNames(old["root"]);
    fl::test::resetCircuitState();
    app::dataStore().put("kreds_ac", old);
    setCircuitMode(CircuitMode::ac);
    assignNames(currentCircuit());
    EXPECT_EQ(nameText(currentCircuit().root), "S{PA{L1,C1},C2}");
}

TEST_F(CircuitJson, LenientRootAndDefaults)
{
    nextNodeId() = 7;
    Circuit c;
    ASSERT_TRUE(circuitFromJson(parsed(R"({"mode":"ac","src":{},"root":{"ch":[]}})"), c));
    EXPECT_EQ(c.mode, CircuitMode::ac);
    EXPECT_EQ(c.src, Circuit().src);
    EXPECT_EQ(treeText(c.root), "{}");
    EXPECT_TRUE(c.root->isGroup);
    EXPECT_EQ(c.root->id, "root");
    EXPECT_TRUE(c.sel.empty());
    EXPECT_EQ(nextNodeId(), 7);

    // The root keeps whatever kind and id it was written with, apart from its id.
    ASSERT_TRUE(circuitFromJson(
        parsed(R"({"mode":7,"src":{"U":230,"f":"60","x":"y"},"root":{"k":"Q","id":"n3","ch":[]},"sel":5})"), c));
    EXPECT_EQ(c.mode, CircuitMode::dc);
    EXPECT_EQ(c.src.at("U"), "");
    EXPECT_EQ(c.src.at("f"), "60");
    EXPECT_EQ(c.src.at("x"), "y");
    EXPECT_EQ(c.root->kind, "Q");
    EXPECT_EQ(c.root->id, "root");
    EXPECT_TRUE(c.sel.empty());
}

// A circuit is direct or alternating current: a mode other than exactly "ac" reads as direct
// current, and the circuit is written back so.
TEST_F(CircuitJson, UnknownModeReadsAndWritesAsDirectCurrent)
{
    struct Case {
        const char* mode;     // the member as stored, or nullptr for none
        const char* written;  // as written back
    };
    const Case cases[] = {
        {R"("ac")", R"("ac")"},  {R"("dc")", R"("dc")"}, {R"("x")", R"("dc")"}, {R"("AC")", R"("dc")"},
        {R"(" ac")", R"("dc")"}, {R"("")", R"("dc")"},   {"7", R"("dc")"},      {R"(["ac"])", R"("dc")"},
        {"null", R"("dc")"},     {nullptr, R"("dc")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "(none)");
        const std::string mode = c.mode ? std::string(R"("mode":)") + c.mode + "," : "";
        Circuit back;
        ASSERT_TRUE(
            circuitFromJson(parsed("{" + mode + R"("src":{},"root":{"k":"S","ch":[{"k":"R","id":"n1"}]}})"), back));
        EXPECT_EQ(circuitToJson(back).get("mode").dump(0), c.written);
        Circuit again;
        ASSERT_TRUE(circuitFromJson(parsed(circuitToJson(back).dump(0)), again));
        expectSameCircuit(again, back);
    }
}

TEST_F(CircuitJson, WrongTypesInsideANodeReadAsEmptyTexts)
{
    Circuit c;
    ASSERT_TRUE(circuitFromJson(parsed(R"({"src":{},"root":{"ch":[
        {"k":"R","id":"n4","v":47,"U":null,"I":["1"],"P":{"a":"b"},"r":true,"R":"ignored"},
        {"k":"S","id":5,"ch":[{"k":"L","id":"n2"},{"k":"C","id":"n9"}],"R":1.5}]}})"),
                                c));
    const CNodePtr r = c.root->children[0];
    EXPECT_EQ(r->value, "");
    EXPECT_EQ(r->knownU, "");
    EXPECT_EQ(r->knownI, "");
    EXPECT_EQ(r->knownP, "");
    EXPECT_EQ(r->ownR, "");
    EXPECT_EQ(r->knownR, "ignored");            // read, though a component never writes it
    EXPECT_EQ(c.root->children[1]->id, "n10");  // an id that is no text reads empty, then gets a fresh one
    EXPECT_EQ(c.root->children[1]->knownR, "");
    EXPECT_EQ(nextNodeId(), 11);
}

TEST_F(CircuitJson, NotACircuitLeavesTargetAndCounterAlone)
{
    const char* texts[] = {
        R"([1,2])",
        R"("kreds")",
        R"({"root":{"ch":[]}})",           // no src
        R"({"src":[],"root":{"ch":[]}})",  // src not an object
        R"({"src":{},"root":{"ch":{}}})",  // ch not an array
        R"({"src":{},"root":{}})",
        R"({"src":{},"root":[]})",
        // unknown kinds below the root, nodes that are not objects
        R"({"src":{},"root":{"ch":[{"k":"X","id":"n50"}]}})",
        R"({"src":{},"root":{"ch":[{"k":"r","id":"n50"}]}})",
        R"({"src":{},"root":{"ch":[{"id":"n50"}]}})",
        R"({"src":{},"root":{"ch":[{"k":5,"id":"n50"}]}})",
        R"({"src":{},"root":{"ch":[7]}})",
        R"({"src":{},"root":{"ch":[{"k":"P","ch":[{"k":"S","ch":[{"k":"RR"}]}]}]}})",
        // a member list on a component, a group without one
        R"({"src":{},"root":{"ch":[{"k":"R","id":"n50","ch":[]}]}})",
        R"({"src":{},"root":{"ch":[{"k":"C","id":"n50","ch":null}]}})",
        R"({"src":{},"root":{"ch":[{"k":"P","id":"n50"}]}})",
        R"({"src":{},"root":{"ch":[{"k":"S","id":"n50","ch":"R"}]}})",
        // a second node that names and variables would take for the whole circuit
        R"({"src":{},"root":{"ch":[{"k":"R","id":"root"}]}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        nextNodeId() = 5;
        Circuit c = fl::test::circuitOf("S{R}", "ac");
        const std::string before = circuitToJson(c).dump(0);
        EXPECT_FALSE(circuitFromJson(parsed(text), c));
        EXPECT_EQ(circuitToJson(c).dump(0), before);
        EXPECT_EQ(nextNodeId(), 6);
    }
}

TEST_F(CircuitJson, NodeFromJsonNeverFails)
{
    EXPECT_EQ(treeText(nodeFromJson(parsed("[1]"))), ":");
    EXPECT_EQ(treeText(nodeFromJson(parsed(R"({"k":"Q","id":"n1","ch":[3]})"))), "Q:n1{:}");
}

// Nested groups of alternating kinds, depth levels below the root.
app::Json nested(int depth)
{
    app::Json leaf = app::Json::object();
    leaf["k"] = "R";
    leaf["id"] = "n1";
    for (int level = depth; level > 1; --level) {
        app::Json group = app::Json::object();
        group["k"] = level % 2 ? "S" : "P";
        group["ch"].arr().push_back(std::move(leaf));
        leaf = std::move(group);
    }
    app::Json circuit = app::Json::object();
    circuit["src"] = app::Json::object();
    circuit["root"]["ch"].arr().push_back(std::move(leaf));
    return circuit;
}

TEST_F(CircuitJson, RepeatedAndMissingIdsGetFreshOnes)
{
    Circuit c;
    nextNodeId() = 1;
    ASSERT_TRUE(circuitFromJson(parsed(R"({"src":{},"root":{"ch":[{"k":"R","id":"n4"},
        {"k":"P","id":"n4","ch":[{"k":"R","id":"n4"},{"k":"C","id":"n9"},{"k":"L"}]}]}})"),
                                c));
    // the first of each id keeps it; the others count on from the largest
    EXPECT_EQ(treeText(c.root), "{R:n4,P:n10{R:n11,C:n9,L:n12}}");
    EXPECT_EQ(nextNodeId(), 13);
    std::pair<CNodePtr, CNodePtr> found;
    ASSERT_TRUE(findSelected(c, "n11", &found));
    EXPECT_EQ(found.second->id, "n10");
}

TEST_F(CircuitJson, DepthAndSizeLimits)
{
    Circuit c;
    EXPECT_TRUE(circuitFromJson(nested(maxCircuitDepth - 1), c));  // the root is the first level
    EXPECT_FALSE(circuitFromJson(nested(maxCircuitDepth), c));
    EXPECT_FALSE(circuitFromJson(nested(1000), c));

    auto wide = [](int components) {
        app::Json circuit = app::Json::object();
        circuit["src"] = app::Json::object();
        auto& ch = circuit["root"]["ch"].arr();
        for (int i = 0; i < components; ++i) {
            app::Json r = app::Json::object();
            r["k"] = "R";
            ch.push_back(std::move(r));
        }
        return circuit;
    };
    EXPECT_TRUE(circuitFromJson(wide(maxCircuitNodes - 1), c));
    EXPECT_EQ(c.root->children.size(), static_cast<std::size_t>(maxCircuitNodes - 1));
    EXPECT_FALSE(circuitFromJson(wide(maxCircuitNodes), c));
}

TEST_F(CircuitJson, HostileTextIsRefusedOrReadSafely)
{
    // 100,000 nested member lists: the JSON reader refuses the text before it is a circuit.
    std::string deep = R"({"src":{},"root":{"ch":[)";
    for (int i = 0; i < 100000; ++i) deep += R"({"k":"S","ch":[)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    deep += "]}}";
    app::Json value;
    Circuit c;
    if (app::Json::tryParse(deep, value)) {
        EXPECT_FALSE(circuitFromJson(value, c));
    }

    // A 1 MB value is no circuit; the longest value and id are read, an id number too large to
    // count included.
    const std::string big(1 << 20, '9');
    const std::string longest(maxCircuitTextChars, '9');
    app::Json circuit = app::Json::object();
    circuit["src"]["U"] = longest;
    app::Json r = app::Json::object();
    r["k"] = "R";
    r["id"] = "n" + longest.substr(1);
    r["v"] = big;
    circuit["root"]["ch"].arr().push_back(r);
    nextNodeId() = 3;
    EXPECT_FALSE(circuitFromJson(parsed(circuit.dump(0)), c));
    circuit["root"]["ch"].arr()[0]["v"] = longest;
    ASSERT_TRUE(circuitFromJson(parsed(circuit.dump(0)), c));
    EXPECT_EQ(c.root->children[0]->value, longest);
    EXPECT_EQ(c.src.at("U"), longest);
    EXPECT_EQ(nextNodeId(), 3);  // a number too large to count
}

// Every text of a circuit is bounded by its length in JSON, so that what the editor's fields
// take is read and what the program writes has a largest size.
TEST_F(CircuitJson, EveryTextIsBoundedByItsLengthInJson)
{
    const std::string most(maxCircuitTextChars, '\x01');  // six bytes each in JSON
    const std::string over = most + "x";
    struct Case {
        const char* where;
        const char* key;
    };
    const Case cases[] = {
        {"component", "v"}, {"component", "id"}, {"component", "n"},  {"component", "U"},
        {"component", "r"}, {"component", "k"},  {"root", "R"},       {"root", "P"},
        {"source", "U"},    {"source name", ""}, {"circuit", "mode"}, {"circuit", "sel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.key);
        for (const std::string& text : {most, over}) {
            app::Json circuit = parsed(R"({"src":{},"root":{"ch":[{"k":"R","id":"n1"}]}})");
            const std::string where = c.where;
            if (where == "component") circuit["root"]["ch"].arr()[0][c.key] = text;
            if (where == "root") circuit["root"][c.key] = text;
            if (where == "source") circuit["src"][c.key] = text;
            if (where == "source name") circuit["src"][text] = "1";
            if (where == "circuit") circuit[c.key] = text;
            // A kind is no kind at either length; everything else is read at the longest.
            const bool fits = text == most && std::string(c.key) != "k";
            EXPECT_EQ(circuitJsonFits(circuit), fits);
        }
    }
    // The sources a circuit has of its own and the ones read, together, have a limit.
    app::Json circuit = parsed(R"({"src":{},"root":{"ch":[]}})");
    for (int i = 0; circuit["src"].members().size() + Circuit().src.size() < maxCircuitSources; ++i)
        circuit["src"]["x" + std::to_string(i)] = "1";
    circuit["src"]["U"] = "230";  // one of its own
    EXPECT_TRUE(circuitJsonFits(circuit));
    circuit["src"]["y"] = "1";
    EXPECT_FALSE(circuitJsonFits(circuit));
}

TEST_F(CircuitJson, IdNumbersRaiseTheCounter)
{
    struct Case {
        int before;
        const char* ids;  // two ids
        int after;
    };
    const Case cases[] = {
        {5, R"("n7","n12")", 13}, {20, R"("n7","n12")", 20}, {1, R"("nx","x9")", 1}, {1, R"("n3a","n")", 4},
        {1, R"("n007","x")", 8},  {1, R"("n-4","N9")", 1},   {2, R"("nx","n0")", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ids);
        nextNodeId() = k.before;
        const std::string ids = k.ids;
        const auto comma = ids.find(',');
        const std::string text = R"({"src":{},"root":{"ch":[{"k":"R","id":)" + ids.substr(0, comma) +
                                 R"(},{"k":"C","id":)" + ids.substr(comma + 1) + "}]}}";
        Circuit c;
        ASSERT_TRUE(circuitFromJson(parsed(text), c));
        EXPECT_EQ(nextNodeId(), k.after);
    }
}

// Storage under "kreds" and "kreds_ac".
class CircuitStore : public CircuitJson {
protected:
    static app::Json stored(const std::string& key) { return app::dataStore().get(key, app::Json()); }
    static void store(const std::string& key, const Circuit& c) { app::dataStore().put(key, circuitToJson(c)); }
};

TEST_F(CircuitStore, BeforeAnyModeTheCircuitOfEitherModeComesFromKreds)
{
    EXPECT_EQ(treeText(loadCircuit().root), "S{R:n1}");
    Circuit ac = fl::test::circuitOf("S{L,C}", "ac");
    store("kreds", ac);
    const Circuit loaded = loadCircuit();
    EXPECT_EQ(loaded.mode, CircuitMode::ac);
    expectSameTree(loaded.root, ac.root);
    app::dataStore().put("kreds", app::Json("garbage"));
    EXPECT_EQ(loadCircuit().root->children.size(), 1u);
}

TEST_F(CircuitStore, AcCircuitUnderTheDcKeyMovesToItsOwnKey)
{
    storeMode() = CircuitMode::dc;
    Circuit ac = fl::test::circuitOf("S{L,C}", "ac");
    store("kreds", ac);
    const std::string acText = stored("kreds").dump(0);
    const Circuit loaded = loadCircuit();
    EXPECT_EQ(loaded.mode, CircuitMode::dc);
    EXPECT_EQ(loaded.root->children.size(), 1u);
    EXPECT_EQ(loaded.root->children[0]->kind, "R");
    EXPECT_EQ(stored("kreds_ac").dump(0), acText);

    // An existing alternating-current circuit is not overwritten.
    store("kreds_ac", fl::test::circuitOf("S{C}", "ac"));
    const std::string kept = stored("kreds_ac").dump(0);
    loadCircuit();
    EXPECT_EQ(stored("kreds_ac").dump(0), kept);
}

TEST_F(CircuitStore, AcModeFallsBackToAnAcCircuitUnderKreds)
{
    storeMode() = CircuitMode::ac;
    Circuit ac = fl::test::circuitOf("S{L,C}", "ac");
    store("kreds", ac);
    const std::string kreds = stored("kreds").dump(0);
    const Circuit loaded = loadCircuit();
    expectSameTree(loaded.root, ac.root);
    EXPECT_EQ(loaded.mode, CircuitMode::ac);
    EXPECT_EQ(stored("kreds").dump(0), kreds);

    store("kreds", fl::test::circuitOf("S{R,R}", "dc"));  // a direct-current circuit does not count
    const Circuit fresh = loadCircuit();
    EXPECT_EQ(fresh.mode, CircuitMode::ac);
    EXPECT_EQ(fresh.root->children.size(), 1u);
}

TEST_F(CircuitStore, ModeOfTheStoreWins)
{
    storeMode() = CircuitMode::ac;
    Circuit c = fl::test::circuitOf("S{R}", "dc");
    store("kreds_ac", c);
    EXPECT_EQ(loadCircuit().mode, CircuitMode::ac);
}

TEST_F(CircuitStore, SwitchingModesKeepsBothCircuits)
{
    setCircuitMode(CircuitMode::dc);
    fl::test::useCircuit("S{R,R,R}");
    currentCircuit().root->children[0]->value = "100";
    saveCurrentCircuit();
    EXPECT_EQ(storeKey(), "kreds");

    setCircuitMode(CircuitMode::ac);
    EXPECT_EQ(storeMode(), CircuitMode::ac);
    EXPECT_EQ(storeKey(), "kreds_ac");
    EXPECT_EQ(currentCircuit().mode, CircuitMode::ac);
    EXPECT_EQ(currentCircuit().root->children.size(), 1u);  // nothing stored yet: a new circuit
    Circuit& ac = currentCircuit();
    ac.root->children.push_back(newNode("C"));
    ac.root->children.back()->value = "47u";
    // Not saved explicitly: the switch keeps it.

    setCircuitMode(CircuitMode::dc);
    ASSERT_EQ(currentCircuit().root->children.size(), 3u);
    EXPECT_EQ(currentCircuit().root->children[0]->value, "100");
    EXPECT_EQ(currentCircuit().mode, CircuitMode::dc);

    setCircuitMode(CircuitMode::ac);
    ASSERT_EQ(currentCircuit().root->children.size(), 2u);
    EXPECT_EQ(currentCircuit().root->children[1]->value, "47u");
}

TEST_F(CircuitStore, SameModeAgainChangesNothing)
{
    setCircuitMode(CircuitMode::dc);
    currentCircuit().root->children.clear();  // an unsaved change survives
    setCircuitMode(CircuitMode::dc);
    EXPECT_TRUE(currentCircuit().root->children.empty());
}

TEST_F(CircuitStore, TransientCircuitIsNeverStored)
{
    setCircuitMode(CircuitMode::dc);
    saveCurrentCircuit();
    const std::string before = stored("kreds").dump(0);
    currentCircuit().transient = true;
    currentCircuit().root->children.clear();
    saveCurrentCircuit();
    EXPECT_EQ(stored("kreds").dump(0), before);
    setCircuitMode(CircuitMode::ac);  // the switch does not save it either
    EXPECT_EQ(stored("kreds").dump(0), before);
    EXPECT_TRUE(stored("kreds_ac").isNull());
}

TEST_F(CircuitStore, AStoredCircuitThatCannotBeReadIsKeptAsideAndTold)
{
    for (const char* key : {"kreds_ulaest", "kreds_ac_ulaest", "kreds_ac_ulaest-2"}) app::dataStore().remove(key);
    takeCircuitLoadNotices(CircuitMode::dc);
    takeCircuitLoadNotices(CircuitMode::ac);
    storeMode() = CircuitMode::dc;
    app::dataStore().put("kreds", nested(maxCircuitDepth + 1));
    const std::string deep = stored("kreds").dump(0);
    const Circuit loaded = loadCircuit();
    EXPECT_EQ(treeText(loaded.root).substr(0, 4), "S{R:");
    EXPECT_EQ(stored("kreds_ulaest").dump(0), deep);
    EXPECT_TRUE(stored("kreds").isNull());  // the new circuit is saved only when the user changes it
    EXPECT_TRUE(takeCircuitLoadNotices(CircuitMode::ac).empty());  // the other type's page has nothing to tell
    EXPECT_EQ(takeCircuitLoadNotices(CircuitMode::dc),
              std::vector<std::string>{"Det gemte kredsløb kunne ikke læses og er lagt til side i brugerdata under "
                                       "\"kreds_ulaest\". Du begynder på et nyt kredsløb."});
    EXPECT_TRUE(takeCircuitLoadNotices(CircuitMode::dc).empty());  // told once

    // A second one never replaces the first.
    storeMode() = CircuitMode::ac;
    app::dataStore().put("kreds_ac", app::Json("garbage"));
    loadCircuit();
    EXPECT_EQ(stored("kreds_ac_ulaest").dump(0), "\"garbage\"");
    app::dataStore().put("kreds_ac", app::Json("more garbage"));
    loadCircuit();
    EXPECT_EQ(stored("kreds_ac_ulaest").dump(0), "\"garbage\"");
    EXPECT_EQ(stored("kreds_ac_ulaest-2").dump(0), "\"more garbage\"");
    const std::vector<std::string> told = takeCircuitLoadNotices(CircuitMode::ac);
    ASSERT_EQ(told.size(), 2u);  // neither set-aside hides the other
    EXPECT_TRUE(told[0].find("\"kreds_ac_ulaest\"") != std::string::npos);
    EXPECT_TRUE(told[1].find("\"kreds_ac_ulaest-2\"") != std::string::npos);
}

TEST_F(CircuitStore, EverySetAsideIsToldOnceOnItsOwnPageInEveryOrder)
{
    // Both stored circuits unreadable. "first use" is the first load of the current circuit
    // wherever it happens (the data page's count reads it); "dc" and "ac" are a circuit page of
    // that type being shown, which switches the mode and tells what is pending for its type.
    const std::string dcNotice =
        "Det gemte kredsløb kunne ikke læses og er lagt til side i brugerdata under "
        "\"kreds_ulaest\". Du begynder på et nyt kredsløb.";
    const std::string acNotice =
        "Det gemte kredsløb kunne ikke læses og er lagt til side i brugerdata under "
        "\"kreds_ac_ulaest\". Du begynder på et nyt kredsløb.";
    std::vector<std::string> order = {"ac", "dc", "first use"};
    do {
        SCOPED_TRACE(order[0] + ", " + order[1] + ", " + order[2]);
        for (const char* key : {"kreds_ulaest", "kreds_ac_ulaest"}) app::dataStore().remove(key);
        takeCircuitLoadNotices(CircuitMode::dc);
        takeCircuitLoadNotices(CircuitMode::ac);
        app::dataStore().put("kreds", app::Json("ødelagt"));
        app::dataStore().put("kreds_ac", app::Json("ødelagt"));
        storeMode().reset();
        std::map<std::string, std::vector<std::string>> told;
        for (const std::string& step : order) {
            if (step == "first use") {
                storeMode().reset();
                loadCircuit();
                continue;
            }
            setCircuitMode(fl::test::modeNamed(step));
            for (std::string& notice : takeCircuitLoadNotices(fl::test::modeNamed(step))) told[step].push_back(notice);
        }
        EXPECT_EQ(told["dc"], std::vector<std::string>{dcNotice});
        EXPECT_EQ(told["ac"], std::vector<std::string>{acNotice});
        EXPECT_EQ(stored("kreds_ulaest").dump(0), "\"ødelagt\"");
        EXPECT_EQ(stored("kreds_ac_ulaest").dump(0), "\"ødelagt\"");
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(CircuitStore, StoredCircuitOfTheOtherTypeLeavesTheModeAlone)
{
    setCircuitMode(CircuitMode::dc);
    store("kreds_ac", fl::test::circuitOf("S{L,C}", "ac"));
    const Circuit ac = storedCircuit(CircuitMode::ac);
    EXPECT_EQ(ac.mode, CircuitMode::ac);
    EXPECT_EQ(treeText(ac.root).substr(0, 4), "S{L:");
    EXPECT_EQ(storeMode(), CircuitMode::dc);
    EXPECT_EQ(currentCircuit().mode, CircuitMode::dc);
}

}  // namespace
