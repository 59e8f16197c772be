#include "circuit/model/names.h"

#include <set>
#include <vector>

#include "core/strings.h"

namespace fl {

std::string groupLetters(int index)
{
    // A … Z, then AA, AB, … like spreadsheet columns.
    std::string name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

namespace {

// A name this node may keep: its kind and a number for a component, capital letters for a group.
bool fitsNode(const CNodePtr& node)
{
    const std::string& name = node->name;
    if (node->isGroup) {
        if (name.empty()) return false;
        for (char ch : name)
            if (ch < 'A' || ch > 'Z') return false;
        return true;
    }
    if (name.size() <= node->kind.size() || name.compare(0, node->kind.size(), node->kind) != 0) return false;
    for (std::size_t i = node->kind.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9' || (i == node->kind.size() && name[i] == '0')) return false;
    return true;
}

std::string firstFreeName(const CNodePtr& node, const std::set<std::string>& taken)
{
    for (int n = 0;; ++n) {
        const std::string name = node->isGroup ? groupLetters(n) : node->kind + app::intToString(n + 1);
        if (!taken.count(name)) return name;
    }
}

}  // namespace

bool namesReadable(const CNodePtr& root)
{
    std::set<std::string> taken;
    bool readable = true;
    forEachNode(root, [&](const CNodePtr& node) {
        if (node->id == "root" || node->name.empty()) return;
        if (node->name.size() > maxPartNameChars || !fitsNode(node) || !taken.insert(node->name).second)
            readable = false;
    });
    return readable;
}

void assignNames(const Circuit& c)
{
    if (c.transient) return;
    // Names stay with their nodes, so adding or moving a part renames no other part (the student's
    // drawing on paper keeps matching). A new node, or one whose name an earlier node holds, takes
    // the first free name of its kind, in pre-order: a tree named for the first time counts R1, R2, …
    std::set<std::string> taken;
    std::vector<CNodePtr> fresh;
    forEachNode(c.root, [&](const CNodePtr& node) {
        if (node->id == "root") return;
        if (fitsNode(node) && taken.insert(node->name).second) return;
        fresh.push_back(node);
    });
    for (const CNodePtr& node : fresh) {
        node->name = firstFreeName(node, taken);
        taken.insert(node->name);
    }
}

std::string groupName(const CNodePtr& node)
{
    if (node->id == "root") return "hele kredsen";
    if (!node->isGroup) return node->name;
    return (node->kind == "P" ? "parallelgruppe " : "seriegruppe ") + node->name;
}

std::string groupHeading(const CNodePtr& node)
{
    if (node->id == "root") return "Hele kredsen";
    if (node->isGroup) return (node->kind == "P" ? "Parallelgruppe " : "Seriegruppe ") + node->name;
    return node->name + " <span class=\"crumb\">" + app::toLowerAscii(kindNames.at(node->kind)) + "</span>";
}

}  // namespace fl
