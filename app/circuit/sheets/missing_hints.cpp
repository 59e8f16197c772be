#include "circuit/sheets/missing_hints.h"

#include <algorithm>
#include <set>

#include "circuit/model/circuit.h"
#include "core/html.h"
#include "core/strings.h"

namespace fl {

std::string missingValueHints(const std::vector<std::string>& missing) {
    std::set<std::string> components;
    if (const CNodePtr& root = currentCircuit().root)
        forEachNode(root, [&](const CNodePtr& node) {
            if (!node->isGroup) components.insert(node->name);
        });
    auto missed = [&](const char* name) { return std::find(missing.begin(), missing.end(), name) != missing.end(); };
    std::vector<std::string> hints;
    if (missed("U") || missed("I"))
        hints.push_back("Skriv kildespændingen " + app::htmlValueSpan("U") + " eller den samlede strøm " +
                        app::htmlValueSpan("I") + ", så kommer strømme og spændinger med.");
    std::vector<std::string> values;
    for (const auto& name : missing)
        if (components.count(name) || name.rfind("R_", 0) == 0) values.push_back(app::htmlValueSpan(name));
    if (!values.empty())
        hints.push_back("Skriv værdien for " + app::joinStrings(values, ", ") +
                        " – eller opgiv en anden kendt størrelse, fx " + app::htmlValueSpan("I") + ", " +
                        app::htmlValueSpan("P") + " eller en kendt strøm ved en komponent.");
    if (hints.empty()) return "Udfyld flere kendte værdier, hvis du skal bruge dem.";
    return app::joinStrings(hints, " ");
}

}  // namespace fl
