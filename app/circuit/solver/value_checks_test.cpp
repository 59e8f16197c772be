#include "circuit/solver/value_checks.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/circuit_json.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "core/value_input.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;

namespace {

class ValueChecks : public fl::test::CircuitFixture {};

TEST_F(ValueChecks, CapacitorInFaradGetsAChipThatFixesIt)
{
    typedCircuit("S{R,C}", "ac", {{{"R1", "10"}, {"C1", "47"}}, {}});
    const std::string id = node("C1")->id;
    const auto warnings = valueWarnings(fl::currentCircuit());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(has(warnings[0], "<div class=\"msg bad\">"));
    EXPECT_TRUE(has(warnings[0], " = 47 F</b> er urealistisk stort – kondensatorer er normalt på nogle µF"));
    EXPECT_TRUE(
        has(warnings[0], "Mente du 47 µF? <a class=\"chip big\" href=\"fix:comp|" + id + "|47u\">Ret til 47 µF</a>"));
    applyFixLink("comp|" + id + "|47u");
    EXPECT_EQ(node("C1")->value, "47u");
    EXPECT_TRUE(valueWarnings(fl::currentCircuit()).empty());
}

TEST_F(ValueChecks, Bounds)
{
    struct Case {
        const char* kind;
        const char* text;
        bool warned;
        const char* part;
    };
    const Case cases[] = {
        {"C", "0.01", true, "Ret til 0,01 µF"},
        {"C", "0,0099", false, ""},
        {"C", "20m", true, "Skriv fx 47u for 47 µF."},
        {"C", "10*5", true, "Skriv fx 47u for 47 µF."},
        {"L", "20", false, ""},
        {"L", "20,5", true, "|20,5m\">Ret til 20,5 mH</a>"},
        {"L", "25k", true, "Skriv fx 80m for 80 mH."},
        {"C", "?", false, ""},
        {"C", "", false, ""},
        {"C", "-5", false, ""},
        {"R", "1e9", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        typedCircuit(std::string("S{") + c.kind + "}", "ac", {{{std::string(c.kind) + "1", c.text}}, {}});
        const auto warnings = valueWarnings(fl::currentCircuit());
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(has(warnings[0], c.part)) << warnings[0];
            // the µF or mH guess is offered for a plain number only
            const bool plain = app::isPlainNumber(c.text);
            EXPECT_EQ(has(warnings[0], "Mente du"), plain) << warnings[0];
        }
    }
}

TEST_F(ValueChecks, MetersResistorsAndGroupsAreNotTested)
{
    typedCircuit("S{R,A,V,P{R,R}}", "ac", {});
    forEachNode(currentCircuit().root, [](const CNodePtr& n) { n->value = "1000"; });
    EXPECT_TRUE(valueWarnings(fl::currentCircuit()).empty());
}

TEST_F(ValueChecks, ReferenceIsNeverTestedWhateverItPointsTo)
{
    typedCircuit("S{C,C}", "ac", {{{"C1", "470"}, {"C2", "=C1"}}, {}});
    EXPECT_EQ(valueWarnings(fl::currentCircuit()).size(), 1u);  // C1 only
}

TEST_F(ValueChecks, ChipEscapesThePayloadOnly)
{
    EXPECT_EQ(fixChips("src|cos|\"&<", "<b>x</b>"),
              "<a class=\"chip big\" href=\"fix:src|cos|&quot;&amp;&lt;\"><b>x</b></a>");
}

}  // namespace
