/*
 * Checks how the text typed in a circuit's cells becomes a CircuitGivens, and which Danish message
 * checkGivens builds from it. A test types a circuit with typedCircuit, may then write further
 * cells straight into its nodes, and only after that reads it, because the reading starts from the
 * current circuit. The result holds the numbers by name, the lines shown for them, the references
 * with "=" and the cells that gave no number. checkGivens turns these into one text, where an
 * empty string means nothing stands in the way. The last test calls readCircuitGivens itself,
 * since it needs the meters prepared first.
 */
#include "circuit/solver/givens.h"

#include <gtest/gtest.h>

#include <optional>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/html_text_test_support.h"
#include "core/strings.h"
#include "core/text_test_support.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;

namespace {

class Givens : public fl::test::CircuitFixture {
protected:
    // Without an argument the topology follows the circuit's mode: dc for a dc circuit, series for
    // an ac one. A test of a parallel or mixed ac circuit has to pass its topology, as the shape
    // is not worked out from the tree here.
    static CircuitGivens read(std::optional<CircuitTopology> topology = std::nullopt)
    {
        const Circuit& c = currentCircuit();
        const bool ac = c.mode == CircuitMode::ac;
        // Only ac looks for a single parallel block; a dc reading gets null. The meters argument
        // below is null in both modes, so these readings involve no meters.
        const CNodePtr block = ac ? singleParallelRoot(fl::currentCircuit()) : nullptr;
        const CircuitTopology shape = ac ? CircuitTopology::series : CircuitTopology::dc;
        return readCircuitGivens(c, ac, topology.value_or(shape), block, nullptr);
    }
};

TEST_F(Givens, ValuesLinesAndBlanks)
{
    typedCircuit("S{R,R}", "dc", {{{"R1", "4,7k"}, {"R2", "   "}}, {{"U", "230"}, {"I", ""}}});
    const CircuitGivens g = read();
    EXPECT_EQ(g.known, (std::map<std::string, double>{{"R1", 4700}, {"U", 230}}));
    EXPECT_EQ(g.givenNames, (std::set<std::string>{"R1", "U"}));
    EXPECT_TRUE(g.unreadable.empty());
    // Asserted rather than expected, because the lines below index the first two elements.
    ASSERT_EQ(g.givenLines.size(), 2u);
    EXPECT_TRUE(has(g.givenLines[0], "<span class=\"crumb\">– kildespænding</span></div>"));
    EXPECT_TRUE(has(g.givenLines[1], "4,7 kΩ"));
    EXPECT_TRUE(has(g.givenLines[1], "– modstand</span>"));
    EXPECT_EQ(checkGivens(g, false), "");
}

// What each node's U and I cells gave is kept by the node, under whichever name it was solved: in
// series the first typed current is I, and a cell that gave nothing is not kept.
TEST_F(Givens, KeepsWhatEachNodesCellsGave)
{
    typedCircuit("S{R,L,R}", "ac", {{{"R1", "10"}, {"L1", "0,1"}, {"R2", "5"}}, {}});
    node("R1")->knownI = "2,5";
    node("L1")->knownU = "1,5k";
    node("L1")->knownI = "2,4";
    node("R2")->knownU = "   ";
    const CircuitGivens g = read();
    EXPECT_EQ(g.known.at("I"), 2.5);
    EXPECT_EQ(g.known.at("I_L1"), 2.4);
    const CellValues expected = {
        {{node("R1")->id, "I"}, 2.5}, {{node("L1")->id, "U"}, 1500}, {{node("L1")->id, "I"}, 2.4}};
    EXPECT_EQ(g.typedCells, expected);
}

TEST_F(Givens, FirstProblemMessages)
{
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        const char* message;  // start of the message; "" for none
    };
    // The rows also fix the limits: a resistor of 0 is accepted but a capacitor of 0 is not, and f
    // must be above 0 in ac while an empty f does no harm in dc. When two cells are unreadable
    // both are named, the source's U before the component L1.
    const Case cases[] = {
        {"S{R}", "dc", {{{"R1", "abc"}}, {}}, "Jeg kan ikke læse R1 (du skrev abc)."},
        {"S{R,L}",
         "ac",
         {{{"R1", "1"}, {"L1", "x"}}, {{"U", "2+"}}},
         "Jeg kan ikke læse U (du skrev 2+). Jeg kan ikke læse L1 (du skrev x)."},
        {"S{R}", "dc", {{{"R1", "?"}}, {}}, "Jeg kan ikke læse R1 (du skrev ?)."},
        {"S{R}", "dc", {{{"R1", "<b>"}}, {}}, "Jeg kan ikke læse R1 (du skrev <b>)."},
        // A slipped minus sign: refused with the component's name, never solved into a ✓.
        {"S{R,R}", "dc", {{{"R1", "-5"}, {"R2", "5"}}, {{"U", "10"}}}, "R1 kan ikke være negativ (du skrev -5)."},
        {"S{R,R}", "dc", {{{"R1", "5"}, {"R2", "5"}}, {{"U", "-10"}}}, "U kan ikke være negativ (du skrev -10)."},
        {"S{R,L}", "ac", {{{"R1", "5"}, {"L1", "-0,1"}}, {{"U", "10"}}}, "L1 kan ikke være negativ (du skrev -0,1)."},
        {"S{R,C}", "ac", {{{"R1", "5"}, {"C1", "0"}}, {{"U", "10"}}}, "C1 skal være større end 0 (du skrev 0)."},
        {"S{R,R}", "dc", {{{"R1", "0"}, {"R2", "5"}}, {{"U", "10"}}}, ""},
        {"S{R,R}",
         "dc",
         {{{"R1", "1"}, {"R2", "=R2"}}, {}},
         "\"=\" skal pege på en anden komponent af samme slags (fx =R1 for en modstand, eller =L1 i spolens R-felt): "},
        {"S{R,L}", "ac", {{{"R1", "=L1"}, {"L1", "1"}}, {}}, "\"=\" skal pege"},
        {"S{R,R}", "dc", {{{"R1", "1"}, {"R2", "=R5"}}, {}}, "\"=\" skal pege"},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"f", ""}}}, "Skriv frekvensen f (normalt 50 Hz)."},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"f", "0"}}}, "Skriv frekvensen f (normalt 50 Hz)."},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"f", "-50"}}}, "Skriv frekvensen f (normalt 50 Hz)."},
        {"S{R}", "ac", {{{"R1", "1"}}, {{"f", "60"}, {"cos", "1"}}}, ""},
        {"S{R}", "dc", {{{"R1", "1"}}, {{"f", ""}}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree + std::string(" ") + c.message);
        typedCircuit(c.tree, c.mode, c.typed);
        const std::string message = checkGivens(read(), std::string(c.mode) == "ac");
        // No message needs its own comparison: rfind with an empty string at position 0 gives 0
        // for any text, so the prefix test below would pass whatever was said.
        if (!*c.message)
            EXPECT_EQ(message, "");
        else
            EXPECT_EQ(app::readableText(message).rfind(c.message, 0), 0u) << message;
    }
}

TEST_F(Givens, EqualReferences)
{
    // "= r1" has a space and a small letter and must still find R1.
    typedCircuit("S{R,R,L,L}", "ac", {{{"R1", "10"}, {"R2", "= r1"}, {"L1", "0.1"}, {"L2", "0.1"}}, {}});
    node("L1")->ownR = "5";
    // In a coil's own resistance cell "=L1" means the resistance of L1, not its inductance, so the
    // pair expected below is R_L2 with R_L1.
    node("L2")->ownR = "=L1";
    CircuitGivens g = read();
    // Each pair has the referring name first and the one it points to second. The referring name
    // gets no number of its own: R2 stays out of known and R_L2 out of givenNames.
    EXPECT_EQ(g.equalPairs, (std::vector<std::pair<std::string, std::string>>{{"R2", "R1"}, {"R_L2", "R_L1"}}));
    EXPECT_FALSE(g.known.count("R2"));
    EXPECT_FALSE(g.givenNames.count("R_L2"));
    EXPECT_DOUBLE_EQ(g.known.at("R_L1"), 5);
    EXPECT_TRUE(has(app::joinStrings(g.givenLines, ""), "<span class=\"crumb\">– samme værdi (opgivet)</span></div>"));

    // A coil's resistance cell cannot point to a resistor, although both are resistances: the
    // reference lands in badRefs and the message names it.
    node("L2")->ownR = "=R1";
    g = read();
    ASSERT_EQ(g.badRefs.size(), 1u);
    EXPECT_TRUE(has(checkGivens(g, true), "R1"));
}

// Unlike a component's value, where "?" is reported as unreadable, a "?" in a coil's own
// resistance passes silently and simply leaves R_L1 unknown.
TEST_F(Givens, OwnResistanceQuestionMarkIsNeitherGivenNorUnreadable)
{
    typedCircuit("S{L}", "ac", {{{"L1", "0.1"}}, {}});
    node("L1")->ownR = "?";
    const CircuitGivens g = read();
    EXPECT_FALSE(g.known.count("R_L1"));
    EXPECT_TRUE(g.unreadable.empty());
    node("L1")->ownR = "12";
    EXPECT_DOUBLE_EQ(read().known.at("R_L1"), 12);
}

TEST_F(Givens, CosPhiChips)
{
    // The messages checked at the end write 36,87 and 0,8 with a comma, so the setting is fixed
    // here. The hrefs keep the point.
    app::appConfig().decimalComma = true;
    struct Case {
        const char* typed;
        std::vector<std::string> chips;  // hrefs in order
    };
    // A cos φ above 1 may be an angle or a percentage. 36.87 can be both: cos 36,87° is about 0,8,
    // and 36,87 % is 0,3687. 95 is only a percentage, as cos 95° is negative. 150 is neither,
    // since cos 150° is negative and 150 % is 1,5.
    const Case cases[] = {
        {"36.87", {"fix:src|cos|0.8", "fix:src|cos|0.3687"}},
        {"95", {"fix:src|cos|0.95"}},
        {"150", {}},
        {"0", {}},
        {"-0,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typedCircuit("S{R}", "ac", {{{"R1", "1"}}, {{"cos", c.typed}}});
        const std::string message = checkGivens(read(), true);
        // The sentence must start right after the label: "</span>" is 7 characters and a space
        // follows, hence 8. If both texts were absent, npos + 8 would wrap round to 7 and differ
        // from npos, so the check still fails.
        EXPECT_EQ(message.find("skal være et tal mellem 0 og 1 (fx 0,8), men der står "), message.find("</span>") + 8);
        std::size_t at = 0, found = 0;
        for (const auto& href : c.chips) {
            // Searching on from the previous hit makes the order count: a chip that stands before
            // the one already found is not seen.
            at = message.find("href=\"" + href + "\"", at);
            ASSERT_NE(at, std::string::npos) << message;
            ++found;
        }
        EXPECT_EQ(has(message, "Mente du:<div class=\"chips\">"), !c.chips.empty());
        EXPECT_EQ(found, c.chips.size());
    }
    typedCircuit("S{R}", "ac", {{{"R1", "1"}}, {{"cos", "36.87"}}});
    const std::string message = checkGivens(read(), true);
    EXPECT_TRUE(has(message, "Det er vinklen φ = 36,87° → brug cos φ = 0,8</a>")) << message;
    EXPECT_TRUE(has(message, "Det er 36,87 % → brug cos φ = 0,3687</a>")) << message;
}

TEST_F(Givens, NodeQuantitiesByTopology)
{
    // par: a branch's U next to the source U is its own given (checked against U); without a
    // source U the first branch's U is the source U
    typedCircuit("S{P{R,R}}", "ac", {{{"R1", "1"}, {"R2", "1"}}, {{"U", "230"}}});
    node("R1")->knownU = "100";
    node("R2")->knownI = "2";
    CircuitGivens g = read(CircuitTopology::parallel);
    EXPECT_DOUBLE_EQ(g.known.at("U"), 230);
    EXPECT_DOUBLE_EQ(g.known.at("I_R2"), 2);
    EXPECT_DOUBLE_EQ(g.known.at("U_R1"), 100);

    // The circuit is not typed again, so R1 still has its 100 V. With the source's U emptied, that
    // 100 moves from U_R1 to U, and R2's new 50 becomes the branch voltage beside it.
    currentCircuit().src["U"] = "";
    node("R2")->knownU = "50";
    g = read(CircuitTopology::parallel);
    EXPECT_DOUBLE_EQ(g.known.at("U"), 100);
    EXPECT_DOUBLE_EQ(g.known.at("U_R2"), 50);
    EXPECT_FALSE(g.known.count("U_R1"));
    EXPECT_TRUE(has(app::joinStrings(g.givenLines, ""), "(= kildespændingen, fordi grenene er parallelle)"));

    // series: the first component current is I, a later one its own given; powers are ignored
    typedCircuit("S{R,R}", "ac", {{{"R1", "1"}, {"R2", "1"}}, {}});
    node("R1")->knownI = "3";
    node("R2")->knownI = "4";
    node("R2")->knownU = "6";
    node("R2")->knownP = "18";
    g = read(CircuitTopology::series);
    EXPECT_DOUBLE_EQ(g.known.at("I"), 3);
    EXPECT_DOUBLE_EQ(g.known.at("U_R2"), 6);
    EXPECT_DOUBLE_EQ(g.known.at("I_R2"), 4);
    EXPECT_FALSE(g.known.count("I_R1"));
    EXPECT_FALSE(g.known.count("P_R2"));
    EXPECT_TRUE(has(app::joinStrings(g.givenLines, ""), "(i serie er strømmen den samme overalt)"));

    // dc: a group's known resistance, powers; not in ac
    typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "1"}, {"R2", "1"}, {"R3", "1"}}, {}});
    // The second child of the series root is the parallel group. It is reached through the tree,
    // and its resistance is known as R_A.
    const CNodePtr group = currentCircuit().root->children[1];
    group->knownR = "0,5";
    node("R1")->knownP = "2";
    g = read(CircuitTopology::dc);
    EXPECT_DOUBLE_EQ(g.known.at("R_A"), 0.5);
    EXPECT_DOUBLE_EQ(g.known.at("P_R1"), 2);
    EXPECT_TRUE(has(app::joinStrings(g.givenLines, ""), "samlet modstand i gruppe A"));
    // Only the mode and the topology change; the group's 0,5 and R1's 2 are still in their cells.
    // Their absence below therefore shows that an ac reading passes them over.
    currentCircuit().mode = CircuitMode::ac;
    g = read(CircuitTopology::mixed);
    EXPECT_FALSE(g.known.count("R_A"));
    EXPECT_FALSE(g.known.count("P_R1"));
}

}  // namespace

namespace {

TEST_F(Givens, NegativeKnownValuesAreRefusedByName)
{
    struct Case {
        const char* mode;
        const char* part;
        // A pointer to member lets each row choose which cell of the node its text goes into.
        std::string CNode::*field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"dc", "R1", &CNode::knownU, "-100", "UR1 kan ikke være negativ (du skrev -100)."},
        {"dc", "R1", &CNode::knownI, "-2", "IR1 kan ikke være negativ (du skrev -2)."},
        {"dc", "R1", &CNode::knownP, "-20", "PR1 kan ikke være negativ (du skrev -20)."},
        {"ac", "L1", &CNode::ownR, "-0,177", "RL1 kan ikke være negativ (du skrev -0,177)."},
        {"ac", "L1", &CNode::ownR, "0", ""},
        {"dc", "R1", &CNode::knownU, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.text);
        const bool ac = std::string(c.mode) == "ac";
        // The ac rows test a coil's own resistance, so that circuit needs L1. All its other values
        // are positive, f included, because the whole message is compared below and a second
        // complaint would break the match.
        if (ac)
            typedCircuit("S{R,L}", c.mode, {{{"R1", "5"}, {"L1", "0,1"}}, {{"U", "10"}, {"f", "50"}}});
        else
            typedCircuit("S{R,R}", c.mode, {{{"R1", "5"}, {"R2", "5"}}, {{"U", "10"}}});
        (*node(c.part)).*c.field = c.text;
        const std::string message = checkGivens(read(ac ? CircuitTopology::series : CircuitTopology::dc), ac);
        EXPECT_EQ(app::readableText(message), c.message) << message;
    }
}

}  // namespace

// A meter's reading of a quantity typed already is kept beside it under the meter's own name, so
// that neither value is dropped; a reading of a quantity not typed is that quantity.
TEST_F(Givens, AMetersReadingBesideATypedValueKeepsBoth)
{
    struct Case {
        const char* tree;
        fl::test::Typed typed;
        std::map<std::string, double> known;  // the readings and typed currents and voltages
        std::map<std::string, std::string> sameAs;
    };
    const Case cases[] = {
        {"S{A,R}", {{{"A1", "0,1"}, {"R1", "100"}}, {{"I", "0,12"}}}, {{"I", 0.12}, {"I_A1", 0.1}}, {{"I_A1", "I"}}},
        {"S{A,R,A}",
         {{{"A1", "0,1"}, {"R1", "100"}, {"A2", "0,11"}}, {}},
         {{"I", 0.1}, {"I_A2", 0.11}},
         {{"I_A2", "I"}}},
        {"S{P{S{R,R},V}}",
         {{{"R1", "100"}, {"R2", "50"}, {"V1", "25"}}, {{"U", "24"}}},
         {{"U", 24}, {"U_V1", 25}},
         {{"U_V1", "U"}}},
        {"S{P{S{R,R},V}}", {{{"R1", "100"}, {"R2", "50"}, {"V1", "25"}}, {}}, {{"U", 25}}, {}},
        {"S{P{R,V,V}}",
         {{{"R1", "100"}, {"V1", "25"}, {"V2", "24"}}, {}},
         {{"U_R1", 25}, {"U_V2", 24}},
         {{"U_V2", "U_R1"}}},
        {"S{A,R}", {{{"A1", "0,1"}, {"R1", "100"}}, {}}, {{"I", 0.1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        typedCircuit(c.tree, "dc", c.typed);
        Circuit& circuit = currentCircuit();
        // The meters must be prepared before the reading, which takes them as its last argument,
        // and the circuit is restored only once the givens have been read.
        const std::shared_ptr<MeterInfo> meters = prepareMeters(circuit);
        ASSERT_TRUE(meters);
        ASSERT_EQ(meters->message, "");
        const CircuitGivens g = readCircuitGivens(circuit, false, CircuitTopology::dc, nullptr, meters.get());
        restoreMeters(circuit, meters);
        // A copy without the resistances, so that the table lists just currents and voltages.
        // Erasing R2 does nothing in the circuits that have none.
        std::map<std::string, double> known = g.known;
        known.erase("R1");
        known.erase("R2");
        EXPECT_EQ(known, c.known);
        EXPECT_EQ(g.sameAs, c.sameAs);
        // A reading kept beside a typed value must bring both a name and a line, so the two counts
        // stay equal.
        EXPECT_EQ(g.givenLines.size(), g.givenNames.size());
    }
}
