// Teaching texts of the formula collection: what each formula is used for and what its letters mean.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// (quantity symbol, explanation) pairs in the order of the formula's quantities.
using FormulaHints = std::vector<std::pair<std::string, std::string>>;

// One formula's help: HTML fragments whose only markup is <sub>…</sub>.
struct FormulaHelp {
    std::string usage;
    FormulaHints hints;
};

using FormulaHelpTable = std::map<std::string, FormulaHelp>;

// The help of a formula id (exact, case-sensitive), or null when it has none.
// The table is built on the first call and lives until the program ends.
const FormulaHelp* formulaHelp(const std::string& id);

// Fills the empty table with the help of every formula; only formulaHelp calls it.
void buildFormulaHelp(FormulaHelpTable& table);

// Sets table[id]; a second call for the same id replaces the first entry.
void addFormulaHelp(FormulaHelpTable& table, const std::string& id, const std::string& usage, FormulaHints&& hints);

}  // namespace fl
