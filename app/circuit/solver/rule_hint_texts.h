#pragma once
// The rule table of the procedure sheet, in matching order.

#include <vector>

namespace fl {

struct RuleHint {
    const char* key;
    const char* alsoKey;  // null, or the second key
    bool both;            // true: both keys must be found; false: either
    const char* text;
};

const std::vector<RuleHint>& ruleHintTable();
extern const char* const kGeneralHintAc;
extern const char* const kGeneralHintDc;

}  // namespace fl
