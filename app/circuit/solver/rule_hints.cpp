#include "circuit/solver/rule_hints.h"

#include "circuit/solver/rule_hint_texts.h"

namespace fl {

namespace {

const RuleHint* ruleWithId(const std::string& id)
{
    if (id.empty()) return nullptr;
    for (const RuleHint& rule : ruleHintTable())
        if (id == rule.id) return &rule;
    return nullptr;
}

}  // namespace

std::string ruleHintByKey(const std::string& id, bool ac)
{
    const RuleHint* rule = ruleWithId(id);
    if (rule) return rule->text;
    return ac ? kGeneralHintAc : kGeneralHintDc;
}

}  // namespace fl
