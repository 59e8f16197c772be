#include "circuit/model/names.h"

#include <map>

#include "core/strings.h"

namespace fl {

std::string groupLetters(int index) {
    // A … Z, then AA, AB, … like spreadsheet columns.
    std::string name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

void assignNames() {
    Circuit& c = currentCircuit();
    if (c.transient) return;
    std::map<std::string, int> counts;
    int groups = 0;
    forEachNode(c.root, [&](const CNodePtr& node) {
        if (node->id == "root") return;
        if (node->isGroup)
            node->name = groupLetters(groups++);
        else
            node->name = node->kind + app::intToString(++counts[node->kind]);
    });
}

std::string groupName(const CNodePtr& node) {
    if (node->id == "root") return "hele kredsen";
    if (!node->isGroup) return node->name;
    return (node->kind == "P" ? "parallelgruppe " : "seriegruppe ") + node->name;
}

std::string groupHeading(const CNodePtr& node) {
    if (node->id == "root") return "Hele kredsen";
    if (node->isGroup) return (node->kind == "P" ? "Parallelgruppe " : "Seriegruppe ") + node->name;
    return node->name + " <span class=\"crumb\">" + app::toLowerAscii(kindNames.at(node->kind)) + "</span>";
}

}  // namespace fl
