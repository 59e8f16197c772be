#include "formulas/help.h"

namespace fl {

const FormulaHelp* formulaHelp(const std::string& id)
{
    // Built on first use only: the texts are large and most sessions never show them.
    static const FormulaHelpTable table = [] {
        FormulaHelpTable built;
        buildFormulaHelp(built);
        return built;
    }();
    const auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

void addFormulaHelp(FormulaHelpTable& table, const std::string& id, const std::string& usage, FormulaHints&& hints)
{
    table[id] = FormulaHelp{usage, std::move(hints)};
}

}  // namespace fl
