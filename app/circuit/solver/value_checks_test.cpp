/*
 * Types values into cells, asks for the warnings and, where a warning offers a chip, applies the
 * chip's payload to the same circuit. This ties three parts together: the limit that raises a
 * warning, the text the chip writes back and the way the solve then reads it. The circuit is
 * shared state, so each case types its own before it asks.
 */
#include "circuit/solver/value_checks.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/circuit_json.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "core/value_input.h"
#include "engine/eval_input.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;

namespace {

class ValueChecks : public fl::test::CircuitFixture {};

TEST_F(ValueChecks, CapacitorInFaradGetsAChipThatFixesIt)
{
    typedCircuit("S{R,C}", "ac", {{{"R1", "10"}, {"C1", "47"}}, {}});
    // The id is part of the payload, so it is read from the circuit and not written into the
    // expected text.
    const std::string id = node("C1")->id;
    const auto warnings = valueWarnings(fl::currentCircuit());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(has(warnings[0], "<div class=\"msg bad\">"));
    EXPECT_TRUE(has(warnings[0], " = 47 F</b> er urealistisk stort – kondensatorer er normalt på nogle µF"));
    EXPECT_TRUE(
        has(warnings[0], "Mente du 47 µF? <a class=\"chip big\" href=\"fix:comp|" + id + "|47u\">Ret til 47 µF</a>"));
    // Applies the payload without its "fix:" prefix. The cell then holds 47u, far below the limit,
    // so the warning must be gone.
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
    // The capacitor limit is inclusive and the coil limit exclusive: 0.01 F is warned about and 20
    // H is not. A prefix (20m = 0.02 F) or a calculation (10*5 = 50 F) can pass the limit too, but
    // gets advice instead of a chip. The payload keeps the typed comma, as in 20,5m. Empty, "?"
    // and negative texts give no warning.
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
        // The tree holds a single part, so its name is the kind followed by 1.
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
    // Writes 1000 into groups as well, so the test shows that kind and group decide, not an empty
    // cell.
    forEachNode(currentCircuit().root, [](const CNodePtr& n) { n->value = "1000"; });
    EXPECT_TRUE(valueWarnings(fl::currentCircuit()).empty());
}

TEST_F(ValueChecks, ReferenceIsNeverTestedWhateverItPointsTo)
{
    // C2 follows C1 and so stands for 470 F too, but the correction belongs in the cell that holds
    // the number.
    typedCircuit("S{C,C}", "ac", {{{"C1", "470"}, {"C2", "=C1"}}, {}});
    EXPECT_EQ(valueWarnings(fl::currentCircuit()).size(), 1u);  // C1 only
}

TEST_F(ValueChecks, ChipEscapesThePayloadOnly)
{
    // Quote, ampersand and angle bracket are escaped inside the attribute, while the label keeps
    // its bold markup.
    EXPECT_EQ(fixChips("src|cos|\"&<", "<b>x</b>"),
              "<a class=\"chip big\" href=\"fix:src|cos|&quot;&amp;&lt;\"><b>x</b></a>");
}

}  // namespace

// A warning and its chip are made from the solve's own reading of the cell: a text that reads two
// ways ("1.500") gets the solve's question alone, and the value a chip writes is one the solve
// reads one way, as the warning said it.
TEST_F(ValueChecks, WarningsComeFromTheSolvesReading)
{
    struct Case {
        const char* kind;
        const char* text;
        bool warned;
        double fixed;  // the value the chip writes, in H or F
    };
    // A point before three digits can be a decimal or a thousands point, so 1.500 and 25.000 are
    // asked about, while 1.5 and 1,5 read one way. 47 V has the wrong unit for a capacitor. The
    // chip turns 1500 into 1500u, which is 1.5e-3 F.
    const Case cases[] = {
        {"C", "1.500", false, 0},    {"L", "25.000", false, 0}, {"C", "1,5", true, 1.5e-6}, {"C", "1.5", true, 1.5e-6},
        {"C", "1500", true, 1.5e-3}, {"L", "80", true, 0.08},   {"C", "47 V", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        const std::string name = std::string(c.kind) + "1";
        typedCircuit(std::string("S{R,") + c.kind + "}", "ac", {{{"R1", "10"}, {name, c.text}}, {{"U", "230"}}});
        const auto warnings = valueWarnings(currentCircuit());
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        const CircuitOut asked = solveCircuit(currentCircuit());
        if (!c.warned) {
            // Where no warning came, the solve itself must object: the text has two meanings,
            // needs another unit or cannot be read.
            EXPECT_TRUE(has(asked.message, "kan betyde") || has(asked.message, "skal skrives i") ||
                        has(asked.message, "kan ikke læse"))
                << asked.message;
            continue;
        }
        EXPECT_EQ(asked.message, "");
        const std::string& w = warnings[0];
        // The payload runs from behind "fix:" to the quote that ends the attribute; the 4 below is
        // the length of that prefix.
        const std::size_t from = w.find("fix:"), to = w.find('"', from);
        ASSERT_NE(from, std::string::npos) << w;
        applyFixLink(w.substr(from + 4, to - from - 4));
        const app::QuantityReading fixed = app::readQuantity(node(name)->value, c.kind == std::string("C") ? "F" : "H");
        EXPECT_FALSE(fixed.pointWithThousands) << node(name)->value;
        // The tolerance is relative, since the expected values reach down to microfarads.
        EXPECT_NEAR(fixed.value, c.fixed, 1e-9 * c.fixed) << node(name)->value;
        EXPECT_TRUE(valueWarnings(currentCircuit()).empty());
        // Once corrected, the circuit must solve without a question.
        EXPECT_EQ(solveCircuit(currentCircuit()).message, "");
    }
}
