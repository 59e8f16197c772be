#include "circuit/solver/rule_hints.h"

#include <gtest/gtest.h>

#include "circuit/solver/rule_hint_texts.h"

using namespace fl;

namespace {

// The hint of the rule at 1-based position n of the table.
std::string hint(std::size_t n) { return ruleHintTable().at(n - 1).text; }

TEST(RuleHints, TableHasTheFortyNineRulesInOrder) {
    ASSERT_EQ(ruleHintTable().size(), 49u);
    EXPECT_STREQ(ruleHintTable()[0].key, "Serieforbindelse");
    EXPECT_STREQ(ruleHintTable()[20].alsoKey, "Spændingen over");
    EXPECT_STREQ(ruleHintTable()[48].key, "Spændingstrekant");
}

TEST(RuleHints, TitlesPickTheirRule) {
    struct Case { const char* title; std::size_t rule; };
    const Case cases[] = {
        {"Ohms lov for hele kredsen", 5},
        {"Ohms lov for R1", 6},
        {"OHMS LOV", 6},
        {"Serieforbindelse: R_A", 1},
        {"Effekt i R1 (cos φ = 1)", 28},
        {"Aktiv effekt i R1", 30},
        {"Aktiv effekt ud fra strøm og modstand", 29},
        {"Impedans og vinkel", 39},
        {"Impedans", 40},
        {"Spændingen over R2", 21},
        {"Spænding over L1", 21},
        {"Aflæs måleren", 48},
        {"Måler A1", 48},
        {"Parallel (z)", 46},
        {"Aktiv effekt ud fra den aktive strøm", 26},
        {"den kapacitive reaktans", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ruleHints(c.title, false), hint(c.rule));
    }
}

TEST(RuleHints, GeneralSentenceByKind) {
    EXPECT_EQ(ruleHints("", true), kGeneralHintAc);
    EXPECT_EQ(ruleHints("", false), kGeneralHintDc);
    EXPECT_EQ(ruleHints("Effekt i R1", false), kGeneralHintDc);  // "Effekt i " alone is not rule 28
    EXPECT_NE(std::string(kGeneralHintAc), kGeneralHintDc);
}

TEST(RuleHints, ContainsNoCaseFoldsOnlyAscii) {
    EXPECT_TRUE(containsNoCase("OHMS LOV", "Ohms lov"));
    EXPECT_TRUE(containsNoCase("anything", ""));
    EXPECT_FALSE(containsNoCase("STRØM", "strøm"));  // Ø stays as typed
    EXPECT_FALSE(containsNoCase("MÅLER", "måler"));
    EXPECT_TRUE(containsNoCase("MÅLER", "MÅler"));
}

TEST(EquationTable, KeepsFormulaRowsAndHints) {
    const std::string row1 = "<tr><td class=\"l\">R</td><td>= U / I</td></tr>";
    const std::string eqs = "<table class=\"eqs\">" + row1 + "<tr><td class=\"l\"> </td><td>= 230 / 2</td></tr>" +
                            "<tr><td class=\"l\"></td><td>= 115 Ω</td></tr></table>";
    struct Case { std::string in; std::string out; };
    const std::vector<Case> cases = {
        {eqs, "<table class=\"eqs\">" + row1 + "</table>"},
        {"<table class=\"eqs\"><tr><td class=\"l\"></td><td>= 1</td></tr></table>", ""},
        {"<p class=\"hint0\"><img src=\"f:0\"></p>", ""},
        {"<p class=\"hint0\">Tekst</p>", "<p class=\"hint0\">Tekst</p>"},
        {eqs + "<h3>Overskrift</h3><p>andet</p>" + eqs,
         "<table class=\"eqs\">" + row1 + "</table><table class=\"eqs\">" + row1 + "</table>"},
        {"<p class=\"hint0\">uden slut", ""},
        {"ingen markører", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(equationTable(c.in), c.out);
    }
}

TEST(EquationTable, NestedTableTravelsWithItsRow) {
    const std::string nested = "<table><tr><td class=\"l\">X</td></tr><tr><td class=\"l\"></td></tr></table>";
    const std::string row = "<tr><td class=\"l\">Z</td><td>" + nested + "</td></tr>";
    const std::string in = "<table class=\"eqs\">" + row + "<tr><td class=\"l\"></td><td>= 3</td></tr></table>";
    EXPECT_EQ(equationTable(in), "<table class=\"eqs\">" + row + "</table>");
    // A nested table in a dropped row does not leak its rows.
    const std::string dropped = "<table class=\"eqs\"><tr><td class=\"l\"></td><td>" + nested + "</td></tr></table>";
    EXPECT_EQ(equationTable(dropped), "");
}

}  // namespace
