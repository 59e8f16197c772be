#pragma once
// The practice-category keys: the seven top-level keys with their labels, the formula-group
// and circuit-template keys that can be practised now, and their names for the user.
// Nothing is cached apart from constant tables: every call sees the current switch-off.

#include <string>
#include <utility>
#include <vector>

#include "formulas/formula.h"

namespace fl {

// The seven plain keys with their labels, in list order; constant, built once.
const std::vector<std::pair<std::string, std::string>>& categoryTable();

// The open formula-group keys (El-lære, Trefaset, Matematik), then the open circuit keys (dc, ac).
std::vector<std::string> exerciseCategories();
// Whether a choice of the key can produce a task now.
bool isCategoryAvailable(const std::string& key);
// The label for lists and headers: the table's label, the plain display name, or the key.
std::string categoryLabel(const std::string& key);
// The name of a compound key; without plain it may carry HTML. Safe on any thread.
std::string categoryDisplayName(const std::string& key, bool plain);
// "sub:" + topic + "|" + group ("Andet" for none).
std::string formulaCategory(const Formula& formula);

}  // namespace fl
