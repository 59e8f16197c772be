/*
 * Checks the meter handling around a solve: preparing swaps the drawn tree for a copy without its
 * ideal meters, restoring puts the drawing back, and the explanation steps are then built from
 * solved values. Trees are written as text such as S{P{R,V},R}, S for series and P for parallel,
 * and compared by their names. The tests work on one shared current circuit, so a prepare is
 * followed by its restore before steps are asked for. Where a rule is broken, the expected result
 * is a message and an untouched drawing.
 */
#include "circuit/model/meters.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"

using namespace fl;
using fl::test::nameText;

namespace {

class Meters : public fl::test::CircuitFixture {};

// The message text after the meter's name; the tests put the name, such as A1, in front.
const char* kAloneParallel =
    ": et amperemeter må ikke sidde alene parallelt – det kortslutter (et ideelt amperemeter har ingen "
    "modstand). Sæt det i serie.";
const char* kVoltmeterInSeries = ": et voltmeter skal sidde parallelt med det, det måler over – ikke i serie.";

// An empty result is how a caller learns that there is nothing to restore. The root must be the
// same node, not an equal copy.
TEST_F(Meters, CircuitWithoutMetersIsLeftAlone)
{
    const CNodePtr root = fl::test::useCircuit("S{P{R,L},C}");
    EXPECT_FALSE(prepareMeters(fl::currentCircuit()));
    EXPECT_EQ(currentCircuit().root, root);
    EXPECT_EQ(root->children[1]->name, "");  // not even named
    EXPECT_FALSE(currentCircuit().transient);
}

// Taking A out of S{R,A} leaves S{R1}. The ammeter sat in the root's own series path, so its
// target is the root and its variable is plain I, without a part's name.
TEST_F(Meters, AmmeterInTheSourceLoopShowsTheTotalCurrent)
{
    const CNodePtr drawn = fl::test::useCircuit("S{R,A}");
    // The blanks are there to be trimmed: the reading must come out as "2".
    drawn->children[1]->value = " 2 ";
    auto info = prepareMeters(fl::currentCircuit());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->message, "");
    EXPECT_TRUE(currentCircuit().transient);
    EXPECT_EQ(nameText(currentCircuit().root), "S{R1}");
    // The record holds the drawn node itself, while the current circuit now holds the copy.
    EXPECT_EQ(info->root, drawn);
    ASSERT_EQ(info->meters.size(), 1u);
    const MeterItem& m = info->meters[0];
    EXPECT_EQ(m.name, "A1");
    EXPECT_EQ(m.label, "amperemeter A1");
    EXPECT_EQ(m.reading, "2");
    EXPECT_EQ(m.var, "I");
    // Compared by pointer: the target must lie in the meter-free tree that gets solved, not in the
    // drawing.
    EXPECT_EQ(m.target, currentCircuit().root);
    ASSERT_EQ(info->readings.size(), 1u);
    EXPECT_EQ(info->readings[0].var, "I");
    EXPECT_EQ(info->readings[0].text, "2");
    EXPECT_EQ(info->readings[0].desc, "amperemeter A1 viser den samlede strøm");

    restoreMeters(fl::currentCircuit(), info);
    EXPECT_EQ(currentCircuit().root, drawn);
    EXPECT_FALSE(currentCircuit().transient);
    // The drawing carries the names too, so the texts of the steps match what is drawn.
    EXPECT_EQ(nameText(drawn), "S{R1,A1}");

    std::map<std::string, double> values = {{"I", 2.0}};
    const auto steps = meterReadingsHtml(fl::currentCircuit(), info, values);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Amperemeteret A1 sidder i serie og viser strømmen dér");
    EXPECT_EQ(steps[0].ref, "");
    EXPECT_NE(steps[0].body.find("<table class=\"eqs\">"), std::string::npos);
    EXPECT_EQ(steps[0].found, "");
    EXPECT_EQ(steps[0].inputs, "");
    EXPECT_DOUBLE_EQ(values.at("I_A1"), 2.0);
}

TEST_F(Meters, TargetsOfIdealMeters)
{
    struct Case {
        const char* drawn;
        const char* meterFree;  // names of the drawn circuit
        const char* vars;       // the variable of each meter, in walk order
    };
    // In S{P{R,S{A,R}},R} the inner series keeps only R2 once A is gone and collapses into it, so
    // the meter shows I_R2. In S{P{S{R,R},V},R} the parallel group goes but its series group B
    // stays unspliced, since V1 shows the voltage over R1 and R2 and not over R3. Names come from
    // the drawn circuit, which is why B can remain without an A.
    const Case cases[] = {
        {"S{R,A}", "S{R1}", "I"},
        {"S{P{R,V},R}", "S{R1,R2}", "U_R1"},
        {"S{P{R,S{A,R}},R}", "S{PA{R1,R2},R3}", "I_R2"},
        {"S{P{S{A,R},R}}", "S{PA{R1,R2}}", "I_R1"},
        {"S{P{S{R,R},V}}", "S{R1,R2}", "U"},                    // across the whole circuit
        {"S{P{S{R,R},V},R}", "S{SB{R1,R2},R3}", "U_B"},         // across R1 and R2 only
        {"S{P{S{A,P{R,R}},R}}", "S{PA{PC{R1,R2},R3}}", "I_C"},  // in series with R1 || R2 only
        {"S{P{S{A,P{R,R}}},R}", "S{PA{R1,R2},R3}", "I_A"},      // the branch is the whole group
        {"S{P{S{P{R,R,V},A},R}}", "S{PA{PC{R1,R2},R3}}", "U_C I_C"},
        {"S{P{S{A,R,R},S{A,P{R,L}}},V}", "S{PA{SB{R1,R2},PD{R3,L1}},V1}", "I_B I_D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        fl::test::resetCircuitState();
        const CNodePtr drawn = fl::test::useCircuit(c.drawn);
        // An ideal voltmeter directly in the root's series path would give the in-series message.
        // With a resistance of its own it stays in as V1, and it is left out of the variables
        // compared below.
        if (std::string(c.drawn) == "S{P{S{A,R,R},S{A,P{R,L}}},V}") drawn->children[1]->ownR = "1M";
        auto info = prepareMeters(fl::currentCircuit());
        ASSERT_TRUE(info);
        ASSERT_EQ(info->message, "");
        EXPECT_EQ(nameText(currentCircuit().root), c.meterFree);
        std::string vars;
        // Joined in walk order: in the case with "U_C I_C" the voltmeter inside the inner parallel
        // group is met before the ammeter after it.
        for (const auto& m : info->meters)
            if (!m.resistive) vars += (vars.empty() ? "" : " ") + m.var;
        EXPECT_EQ(vars, c.vars);
        restoreMeters(fl::currentCircuit(), info);
        EXPECT_EQ(currentCircuit().root, drawn);
    }
}

// With a message the circuit is not swapped: the drawn root stays current, unchanged and not
// transient.
TEST_F(Meters, MessagesInTheirOrder)
{
    struct Case {
        const char* drawn;
        std::string message;
    };
    // With two rule breaks the later one in the walk wins, so S{P{A,R},V} names V1 but S{V,P{A,R}}
    // names A1. A branch of ammeters alone, as in S{P{S{A,A},R}}, would become a plain wire and is
    // reported by its first meter. If no component is left anywhere, that message comes before the
    // one about the branch.
    const Case cases[] = {
        {"S{P{A,R}}", std::string("A1") + kAloneParallel},
        {"S{R,V}", std::string("V1") + kVoltmeterInSeries},
        {"S{P{R,S{R,V}}}", std::string("V1") + kVoltmeterInSeries},
        {"S{P{A,R},V}", std::string("V1") + kVoltmeterInSeries},  // the last rule break met
        {"S{V,P{A,R}}", std::string("A1") + kAloneParallel},
        {"S{A}", "Tegn mindst én komponent ud over målerne."},
        {"S{A,A}", "Tegn mindst én komponent ud over målerne."},
        {"S{P{S{A,A},R}}", "A1 sidder alene i en gren og kortslutter den."},
        {"S{R,P{S{A,R},S{A,A}}}", "A2 sidder alene i en gren og kortslutter den."},
        {"S{P{S{A,A},S{A,A}}}", "Tegn mindst én komponent ud over målerne."},  // before "alene"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        fl::test::resetCircuitState();
        const CNodePtr drawn = fl::test::useCircuit(c.drawn);
        // The same root pointer would not reveal a change further down the tree, so its text is
        // compared as well.
        const std::string before = fl::test::treeText(drawn);
        auto info = prepareMeters(fl::currentCircuit());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->message, c.message);
        EXPECT_EQ(currentCircuit().root, drawn);
        EXPECT_EQ(fl::test::treeText(drawn), before);
        EXPECT_FALSE(currentCircuit().transient);
        // Restoring after a refused prepare still marks the record as used and leaves the drawn
        // root in place.
        restoreMeters(fl::currentCircuit(), info);
        EXPECT_TRUE(info->restored);
        EXPECT_EQ(currentCircuit().root, drawn);
    }
}

TEST_F(Meters, MeterWithInternalResistanceStaysAsAResistor)
{
    // With ideal meters this same tree is refused; the internal resistances set below make it
    // solvable.
    const CNodePtr drawn = fl::test::useCircuit("S{P{A,R},V}");
    drawn->children[0]->children[0]->ownR = "0,1";
    drawn->children[0]->children[0]->value = "3";
    // A known voltage on the drawn meter must not follow it into the copy, where a1->knownU is
    // expected empty.
    drawn->children[0]->children[0]->knownU = "9";
    drawn->children[1]->ownR = "10M";
    drawn->children[1]->value = "230";
    auto info = prepareMeters(fl::currentCircuit());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->message, "");
    const CNodePtr root = currentCircuit().root;
    EXPECT_EQ(nameText(root), "S{PA{A1,R1},V1}");
    const CNodePtr a1 = root->children[0]->children[0];
    EXPECT_EQ(a1->kind, "R");
    EXPECT_EQ(a1->origKind, "A");
    // In the copy the value is the internal resistance, 0,1, and no longer the reading; the 3 is
    // found in readings instead.
    EXPECT_EQ(a1->value, "0,1");
    EXPECT_EQ(a1->knownU, "");
    EXPECT_EQ(drawn->children[0]->children[0]->kind, "A");  // the drawing is untouched
    ASSERT_EQ(info->readings.size(), 2u);
    EXPECT_EQ(info->readings[0].var, "I_A1");
    EXPECT_EQ(info->readings[0].text, "3");
    // An ammeter that is a branch of its own shows its own branch's current; a voltmeter across the
    // whole circuit the source's voltage.
    EXPECT_EQ(info->readings[0].desc, "amperemeter A1 viser strømmen i sin egen gren");
    EXPECT_EQ(info->readings[1].var, "U_V1");
    EXPECT_EQ(info->readings[1].desc, "voltmeter V1 viser spændingen over sig selv");
    EXPECT_TRUE(info->meters[0].resistive);
    // A resistive meter has no target or variable of its own in its item; the variable is found in
    // its reading.
    EXPECT_FALSE(info->meters[0].target);
    EXPECT_EQ(info->meters[0].var, "");
    restoreMeters(fl::currentCircuit(), info);

    std::map<std::string, double> values = {{"I_A1", 2.5}};
    const auto steps = meterReadingsHtml(fl::currentCircuit(), info, values);
    ASSERT_EQ(steps.size(), 1u);  // V1 has no value: no step
    EXPECT_EQ(steps[0].title, "Amperemeteret A1 (med indre modstand) viser strømmen i sin egen gren");
    // The step shows the solved 2.5, written with a decimal comma, and not the reading 3 typed on
    // the meter.
    EXPECT_EQ(steps[0].body,
              "<table class=\"eqs\"><tr><td class=\"l\"><span class=\"v\">I<sub>A1</sub></span></td><td "
              "class=\"m\">=</td><td class=\"r\"><b>2,5 A</b>"
              "</td><td class=\"n\">regnet som en modstand i kredsen</td></tr></table>");
}

// A meter with an internal resistance says what it shows, as an ideal one does: the current of its
// series path, the voltage over what it is parallel with, by the one part's name or its group's.
TEST_F(Meters, AResistiveMetersReadingSaysWhatItShows)
{
    struct Case {
        const char* tree;
        const char* meter;
        const char* shows;
    };
    // With S{A,R} the only other part in the path is R2, which is named itself. With S{A,R,L}
    // there are two, so the text names their group, B. The root's own path or voltage is worded as
    // the total current or the source voltage.
    const Case cases[] = {
        {"S{R,A}", "A1", "amperemeter A1 viser den samlede strøm"},
        {"S{R,P{S{A,R},R}}", "A1", "amperemeter A1 viser strømmen gennem modstand R2"},
        {"S{R,P{S{A,R,L},R}}", "A1", "amperemeter A1 viser strømmen gennem seriegruppe B"},
        {"S{R,P{R,V}}", "V1", "voltmeter V1 viser spændingen over modstand R2"},
        {"S{R,P{R,L,V}}", "V1", "voltmeter V1 viser spændingen over parallelgruppe A"},
        {"S{R,P{S{R,L},V}}", "V1", "voltmeter V1 viser spændingen over seriegruppe B"},
        {"S{P{R,L,V}}", "V1", "voltmeter V1 viser kildespændingen"},
        {"S{P{R,A}}", "A1", "amperemeter A1 viser strømmen i sin egen gren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        fl::test::useCircuit(c.tree);
        // Names are given before preparing so that the meter can be looked up by its name.
        assignNames(fl::currentCircuit());
        const CNodePtr meter = fl::test::findByName(fl::currentCircuit().root, c.meter);
        ASSERT_TRUE(meter);
        meter->ownR = "0,5";
        meter->value = "2";
        auto info = prepareMeters(fl::currentCircuit());
        ASSERT_TRUE(info);
        ASSERT_EQ(info->message, "");
        ASSERT_EQ(info->readings.size(), 1u);
        EXPECT_EQ(info->readings[0].desc, c.shows);
        restoreMeters(fl::currentCircuit(), info);
        std::map<std::string, double> values = {{info->readings[0].var, 2}};
        const auto steps = meterReadingsHtml(fl::currentCircuit(), info, values);
        ASSERT_EQ(steps.size(), 1u);
        // Skips " viser ", seven characters, to get the part that the reading and the step's title
        // share.
        const std::string shown = std::string(c.shows).substr(std::string(c.shows).find(" viser ") + 7);
        EXPECT_EQ(steps[0].title, std::string(c.meter[0] == 'A' ? "Amperemeteret " : "Voltmeteret ") + c.meter +
                                      " (med indre modstand) viser " + shown);
    }
}

// "abc" cannot be read as a resistance, so the ammeter is treated as ideal and breaks the rule
// against sitting alone in parallel.
TEST_F(Meters, UnreadableInternalResistanceCountsAsIdeal)
{
    const CNodePtr drawn = fl::test::useCircuit("S{P{A,R}}");
    drawn->children[0]->children[0]->ownR = "abc";
    auto info = prepareMeters(fl::currentCircuit());
    EXPECT_EQ(info->message, std::string("A1") + kAloneParallel);
}

// Unlike unreadable text, a value with the wrong unit is not taken as ideal: the message quotes
// what was typed.
TEST_F(Meters, InternalResistanceInAnotherUnitIsRefusedByName)
{
    const CNodePtr drawn = fl::test::useCircuit("S{P{R,V}}");
    drawn->children[0]->children[1]->ownR = "10 A";
    auto info = prepareMeters(fl::currentCircuit());
    ASSERT_TRUE(info);
    // Only the end of the message is matched, as the name in it is wrapped in markup.
    EXPECT_NE(info->message.find("V1</sub></span> skal skrives i Ω (du skrev 10 A)."), std::string::npos)
        << info->message;
    restoreMeters(fl::currentCircuit(), info);
}

TEST_F(Meters, IdealMetersReadingsFollowResistiveOnesAndGetSteps)
{
    const CNodePtr drawn = fl::test::useCircuit("S{P{R,V},A,P{R,S{A,R}}}");
    drawn->children[0]->children[1]->value = "12";
    drawn->children[1]->value = "0,5";
    drawn->children[1]->ownR = "0";  // a resistive meter, even at zero
    drawn->children[2]->children[1]->children[0]->value = "0,2";
    auto info = prepareMeters(fl::currentCircuit());
    ASSERT_EQ(info->message, "");
    std::vector<std::string> vars;
    for (const auto& r : info->readings) vars.push_back(r.var);
    // Readings list the resistive A1 first and then the ideal V1 and A2, although V1 is drawn
    // before A1.
    EXPECT_EQ(vars, (std::vector<std::string>{"I_A1", "U_R1", "I_R3"}));
    EXPECT_EQ(info->readings[0].desc, "amperemeter A1 viser den samlede strøm");
    EXPECT_EQ(info->readings[1].desc, "voltmeter V1 viser spændingen over modstand R1");
    EXPECT_EQ(info->readings[2].desc, "amperemeter A2 viser strømmen gennem modstand R3");
    restoreMeters(fl::currentCircuit(), info);

    std::map<std::string, double> values = {{"U_R1", 12}, {"I_A1", 0.5}, {"I_R3", 0.2}};
    const auto steps = meterReadingsHtml(fl::currentCircuit(), info, values);
    ASSERT_EQ(steps.size(), 3u);
    // The steps, unlike the readings, follow the walk order: V1, A1, A2.
    EXPECT_EQ(steps[0].title, "Voltmeteret V1 sidder parallelt og viser spændingen dér");
    EXPECT_EQ(steps[1].title, "Amperemeteret A1 (med indre modstand) viser den samlede strøm");
    EXPECT_EQ(steps[2].title, "Amperemeteret A2 sidder i serie og viser strømmen dér");
    // V1 takes its 12 from U_R1 and A2 its 0.2 from I_R3, the variables of their targets.
    EXPECT_DOUBLE_EQ(values.at("U_V1"), 12);
    EXPECT_DOUBLE_EQ(values.at("I_A2"), 0.2);
}

TEST_F(Meters, RestoreOnceAndOnEveryWayOut)
{
    // A null record must be accepted, since prepareMeters returns one for a circuit without
    // meters.
    restoreMeters(fl::currentCircuit(), nullptr);
    const CNodePtr drawn = fl::test::useCircuit("S{R,A}");
    auto info = prepareMeters(fl::currentCircuit());
    ASSERT_TRUE(currentCircuit().transient);
    const CNodePtr meterFree = currentCircuit().root;
    try {
        // Creating the scope changes nothing; its destructor restores the drawing while the
        // exception unwinds, before the handler runs.
        MeterRestoreScope restore(fl::currentCircuit(), info);
        EXPECT_EQ(currentCircuit().root, meterFree);
        throw std::runtime_error("mangler R1");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(currentCircuit().root, drawn);
    EXPECT_FALSE(currentCircuit().transient);
    EXPECT_TRUE(info->restored);

    // A second restore does not undo a later change of the current circuit.
    const CNodePtr other = fl::test::useCircuit("S{C}");
    // The record is already marked restored, so the call must not put the old drawing over the new
    // circuit.
    restoreMeters(fl::currentCircuit(), info);
    EXPECT_EQ(currentCircuit().root, other);
}

}  // namespace
