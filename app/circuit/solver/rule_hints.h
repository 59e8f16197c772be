#pragma once
// The explanation of the rule behind a calculation step, for the procedure sheet.

#include <string>

namespace fl {

// The explanation of the rule with this id (fl::rule), as a step names it; the general sentence
// for an empty or unknown id, ac picking which.
std::string ruleHintByKey(const std::string& id, bool ac);

}  // namespace fl
