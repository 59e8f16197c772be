/*
 * Turns names and values into Danish sentences for the user, walking the circuit tree to learn
 * which names are components. One function sorts missing names into advice about the source and
 * about part values; the other explains each component whose value is 0. Both return HTML, as the
 * names are set as value spans.
 */
#include "circuit/sheets/missing_hints.h"

#include <algorithm>
#include <set>

#include "circuit/model/circuit.h"
#include "core/html.h"
#include "core/strings.h"
#include "rules/rule_eval.h"

namespace fl {

std::string missingValueHints(const Circuit& circuit, const std::vector<std::string>& missing,
                              const std::set<std::string>& givenNames)
{
    // Groups are left out: a group's own name is nothing the user can type a value for.
    std::set<std::string> components;
    if (const CNodePtr& root = circuit.root)
        forEachNode(root, [&](const CNodePtr& node) {
            if (!node->isGroup) components.insert(node->name);
        });
    auto missed = [&](const char* name) { return std::find(missing.begin(), missing.end(), name) != missing.end(); };
    std::vector<std::string> hints;
    if ((missed("U") || missed("I")) && !givenNames.count("U") && !givenNames.count("I"))
        hints.push_back("Skriv kildespændingen " + app::htmlValueSpan("U") + " eller den samlede strøm " +
                        app::htmlValueSpan("I") + ", så kommer strømme og spændinger med.");
    std::vector<std::string> values;
    // rfind with position 0 tests the prefix: R_L1 and R_A are asked for, while Z_A and X_tot are
    // passed over.
    for (const auto& name : missing)
        if (components.count(name) || name.rfind("R_", 0) == 0) values.push_back(app::htmlValueSpan(name));
    if (!values.empty())
        hints.push_back("Skriv værdien for " + app::joinStrings(values, ", ") +
                        " – eller opgiv en anden kendt størrelse, fx " + app::htmlValueSpan("I") + ", " +
                        app::htmlValueSpan("P") + " eller en kendt strøm ved en komponent.");
    if (hints.empty()) return "Udfyld flere kendte værdier, hvis du skal bruge dem.";
    return app::joinStrings(hints, " ");
}

std::string zeroValueCauses(const Circuit& circuit, const VarMap& values)
{
    std::vector<std::string> causes;
    if (const CNodePtr& root = circuit.root)
        forEachNode(root, [&](const CNodePtr& node) {
            // An unknown value comes back as NaN, which differs from 0, so a missing value is not
            // reported as a short circuit.
            if (node->isGroup || valueOrNan(values, node->name) != 0) return;
            const std::string name = app::htmlValueSpan(node->name);
            if (node->kind == "R")
                causes.push_back(name + " er 0 Ω – kortslutning: strømmen bliver uendelig.");
            else if (node->kind == "L")
                causes.push_back(name + " er 0 H – spolen er en kortslutning: strømmen bliver uendelig.");
            else if (node->kind == "C")
                causes.push_back(name +
                                 " er 0 F – kondensatorens reaktans bliver uendelig, så der kan ikke løbe strøm.");
        });
    return app::joinStrings(causes, " ");
}

}  // namespace fl
