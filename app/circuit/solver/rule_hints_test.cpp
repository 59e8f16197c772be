#include "circuit/solver/rule_hints.h"

#include <gtest/gtest.h>

#include <set>

#include "circuit/model/step_rules.h"
#include "circuit/solver/rule_hint_texts.h"

using namespace fl;

namespace {

TEST(RuleHints, TheListed49RulesHaveOneEntryEach)
{
    ASSERT_EQ(ruleHintTable().size(), 49u);
    std::set<std::string> ids, texts;
    for (const RuleHint& rule : ruleHintTable()) {
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
        EXPECT_TRUE(texts.insert(rule.text).second) << rule.id;
    }
}

// A step names its rule by id; a title or a fragment of one is no id, and gets the general sentence.
TEST(RuleHints, AStepsRuleIsFoundByItsId)
{
    struct Case {
        const char* id;
        const char* opens;  // the explanation's first words; "" for the general sentence
    };
    const Case cases[] = {
        {rule::ohm, "Ohms lov binder spænding, strøm og modstand sammen"},
        {rule::ohmWhole, "Ohms lov U = I · R gælder også for hele kredsen"},
        {rule::partVoltage, "Spændingen over en enkelt komponent findes med Ohms lov"},
        {rule::meter, "Et amperemeter"},
        {rule::voltageTriangle, "Spændingen over modstanden og spændingen over reaktansen"},
        {"Ohms lov", ""},
        {"Effekt i ", ""},
        {"ohm ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        for (bool ac : {true, false}) {
            const std::string hint = ruleHintByKey(c.id, ac);
            if (*c.opens)
                EXPECT_EQ(hint.rfind(c.opens, 0), 0u) << hint;
            else
                EXPECT_EQ(hint, ac ? kGeneralHintAc : kGeneralHintDc);
        }
    }
    EXPECT_NE(std::string(kGeneralHintAc), kGeneralHintDc);
}

}  // namespace
