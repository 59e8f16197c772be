/*
 * Checks the template lists, the node builders and the generators without solving any circuit. The
 * list tests compare titles in order, and the fixture tests look at the stored value texts, the
 * node ids and the source map. Texts depend on the decimal comma setting, so a test that compares
 * them sets it first.
 */
#include "practice/engine/circuit_templates.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "core/config.h"
#include "core/display_scope_test_support.h"
#include "formulas/examples.h"

namespace {

std::vector<std::string> titles(const std::string& mode)
{
    std::vector<std::string> out;
    for (const auto& t : fl::circuitTemplates(mode)) out.push_back(t.title);
    return out;
}

TEST(CircuitTemplates, ListsByMode)
{
    const std::vector<std::string> dc{"Serieforbindelse", "Parallelforbindelse", "Blandet forbindelse",
                                      "Find den ukendte modstand"};
    const std::vector<std::string> ac{"R, L og C i serie", "Spole med tab i serie med en modstand",
                                      "R, L og C i parallel", "Kompensering", "Blandet vekselstrømskreds"};
    EXPECT_EQ(titles("dc"), dc);
    // Only the exact text "dc" selects the dc list; an empty mode and upper case both fall through
    // to ac.
    for (const char* m : {"ac", "", "DC"}) EXPECT_EQ(titles(m), ac) << m;
    for (const auto& t : fl::circuitTemplates("ac"))
        EXPECT_EQ(t.note, t.title == "Kompensering" ? "Ønsket effektfaktor: cos φ = 0,9." : "");
}

class Builders : public fl::test::CircuitFixture {
protected:
    DisplaySettingsScope display_;  // the tests switch the comma; it is put back after each
};

TEST_F(Builders, ValueTextsFollowTheCommaSetting)
{
    app::appConfig().decimalComma = false;
    // Small values are written out in plain decimals, not with an exponent.
    EXPECT_EQ(fl::capacitor(47e-6)->value, "0.000047");
    EXPECT_EQ(fl::capacitor(0.0)->value, "");
    // No own resistance leaves the text empty, not "0".
    EXPECT_EQ(fl::coil(0.1, 0.0)->ownR, "");
    const auto lossy = fl::coil(0.1, 10.0);
    EXPECT_EQ(lossy->value, "0.1");
    EXPECT_EQ(lossy->ownR, "10");
    app::appConfig().decimalComma = true;
    EXPECT_EQ(fl::capacitor(47e-6)->value, "0,000047");
}

TEST_F(Builders, MakeCircuitKeepsDefaultsAndTakesNoId)
{
    // Read before the call, since the root must not use up an id that would otherwise go to a
    // component.
    const int before = fl::nextNodeId();
    const fl::Circuit c = fl::makeCircuit(fl::CircuitMode::ac, {{"U", "230"}, {"cos", "0.9"}}, {});
    EXPECT_EQ(fl::nextNodeId(), before);
    EXPECT_EQ(c.mode, fl::CircuitMode::ac);
    EXPECT_EQ(c.src.at("U"), "230");
    // Not among the values passed above, so this shows that a default is kept.
    EXPECT_EQ(c.src.at("f"), "50");
    EXPECT_EQ(c.src.at("cos"), "0.9");
    EXPECT_EQ(c.root->id, "root");
    EXPECT_EQ(c.root->kind, "S");
    EXPECT_TRUE(c.root->isGroup);
    EXPECT_TRUE(c.sel.empty());
}

TEST_F(Builders, GeneratorsMakeNewNodesAndTheUnknownResistance)
{
    app::appConfig().decimalComma = false;
    for (const auto& t : fl::circuitTemplates("dc")) {
        const fl::Circuit a = t.generate();
        const fl::Circuit b = t.generate();
        // Two runs of one generator must not share nodes; different ids on the first child show
        // that each run created its own.
        EXPECT_NE(a.root->children[0]->id, b.root->children[0]->id) << t.title;
    }
    // Picked by position: index 3 is the unknown resistance template, so reordering the dc list
    // breaks this test.
    const fl::Circuit u = fl::circuitTemplates("dc")[3].generate();
    ASSERT_EQ(u.root->children.size(), 2u);
    // The second resistor has no value text, which makes it the unknown, and the current in the
    // source values is what determines it.
    EXPECT_EQ(u.root->children[1]->value, "");
    EXPECT_FALSE(u.src.at("I").empty());
    // 12 V over 47 Ω + 100 Ω written as a three-digit current.
    EXPECT_EQ(fl::round3(12.0 / 147), 0.0816);
    // The compensation coil: 100 Ω at x = 0.5 gives 0.159… H, two digits 0.16 H.
    EXPECT_EQ(fl::roundScientific(0.5 * 100 / 314.1592653589793, 1), 0.16);
}

}  // namespace
