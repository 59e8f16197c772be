#pragma once
// The sheet of the formula finder and the calculator index at one position of the formula
// sections: the subsections as tiles, the section's calculators as chips, and its formulas as
// full cards (finder) or as tiles that open their calculators (calculator index).

#include <set>
#include <string>

namespace fl {
struct FormulaSection;
}

namespace app {

// Registers figures and formula images: call it from a producer.
std::string finderSheetHtml(const std::string& path, bool calculatorIndex);

// The open formula ids of the section and of its open subsections, each once.
void collectOpenFormulas(const fl::FormulaSection& section, std::set<std::string>& ids);

// The one sentence shown for a section the teacher has switched off entirely.
extern const char* const finderLockedText;

}  // namespace app
