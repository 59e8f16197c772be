#pragma once
// The user's own formula sheet: the chosen formulas in collection order under topic and group
// headings, each with its title, its formula, and optionally its rewritten forms and a legend.

#include <set>
#include <string>
#include <vector>

namespace app {

// The choice on first use, before the user has ticked anything.
const std::vector<std::string>& defaultMinformIds();

// Registers formula images: call it from a producer.
std::string minformSheetHtml(const std::set<std::string>& selection, bool showForms, bool showLegend);

}  // namespace app
