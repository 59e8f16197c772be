/*
 * Turns a circuit variable name such as "U_R1" into a Danish phrase. The whole name is tried
 * first; otherwise it is split at the first underscore into a prefix, which picks the wording, and
 * a part, which names a group, a component or a kind. Groups are looked up by name in the
 * circuit's tree, so a group is recognised once names have been assigned. An unknown prefix gives
 * an empty string, while an unknown part is still shown, in a value span.
 */
#include "circuit/solver/describe.h"

#include <map>

#include "circuit/model/circuit.h"
#include "core/html.h"
#include "core/strings.h"

namespace fl {

namespace {

const std::map<std::string, std::string>& wholeCircuitDescriptions()
{
    static const std::map<std::string, std::string> table = {
        {"U", "kildespændingen"},
        {"I", "den samlede strøm fra kilden"},
        {"Z", "kredsens samlede impedans"},
        {"X_tot", "kredsens samlede reaktans"},
        {"P", "den samlede aktive effekt"},
        {"Q", "den samlede reaktive effekt"},
        {"S", "den samlede tilsyneladende effekt"},
        {"cosphi", "kredsens effektfaktor"},
        {"phi", "faseforskydningen mellem U og I"},
        {"Iw", "den samlede virkestrøm (i fase med U)"},
        {"Ib", "den samlede reaktive strøm"},
        {"f", "frekvensen"},
        {"U_h", "en hjælpespænding at regne med"},
        {"I_h", "den samlede strøm ved hjælpespændingen"},
        {"P_tot", "den samlede effekt"},
        {"Iw_h", "virkestrømmen ved hjælpespændingen"},
        {"Ib_h", "den reaktive strøm ved hjælpespændingen"},
    };
    return table;
}

// The group of circuit with that name, if any.
CNodePtr groupNamed(const Circuit& circuit, const std::string& part)
{
    // The first match in walk order wins, and the root is passed over, so its name is not taken
    // for a group.
    CNodePtr hit;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (!hit && node->isGroup && node->id != "root" && node->name == part) hit = node;
    });
    return hit;
}

std::string reactanceOf(const Circuit& circuit, const std::string& part)
{
    // A part needs its number to get the inductive or capacitive wording: "X_L1" does, while "X_C"
    // and a group's "X_A" fall through to the neutral phrase.
    if (isNumberedName(part, 'L')) return "den induktive reaktans i " + describeNamePart(circuit, part);
    if (isNumberedName(part, 'C')) return "den kapacitive reaktans i " + describeNamePart(circuit, part);
    return "reaktansen i " + describeNamePart(circuit, part);
}

std::string describeByPrefix(const Circuit& circuit, const std::string& prefix, const std::string& part)
{
    // X is handled apart because its wording depends on the part too; the rules below hold fixed
    // text to put before and after the part.
    if (prefix == "X") return reactanceOf(circuit, part);
    static const std::map<std::string, std::pair<const char*, const char*>> rules = {
        {"U", {"spændingen over ", ""}},
        {"I", {"strømmen gennem ", ""}},
        {"Z", {"impedansen af ", ""}},
        {"R", {"den ohmske modstand i ", ""}},
        {"P", {"den aktive effekt i ", ""}},
        {"Q", {"den reaktive effekt i ", ""}},
        {"S", {"den tilsyneladende effekt i ", ""}},
        {"cosphi", {"effektfaktoren for ", ""}},
        {"phi", {"vinklen mellem U og strømmen i ", ""}},
        {"Iw", {"virkestrømmen i ", " (i fase med U)"}},
        {"Ib", {"den reaktive strøm i ", ""}},
        {"Ih", {"strømmen i ", " ved hjælpespændingen"}},
    };
    auto it = rules.find(prefix);
    if (it == rules.end()) return "";
    return it->second.first + describeNamePart(circuit, part) + it->second.second;
}

}  // namespace

bool isNumberedName(const std::string& name, char letter)
{
    // The size test comes first, so name[0] is not read from an empty string and a lone letter is
    // refused.
    if (name.size() < 2 || name[0] != letter) return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (!app::isDigit(name[i])) return false;
    return true;
}

std::string describeNamePart(const Circuit& circuit, const std::string& part)
{
    // Groups first: the third group is called "C", the 12th "L" and the 18th "R".
    if (const CNodePtr group = groupNamed(circuit, part))
        return (group->kind == "P" ? "parallelgruppe " : "seriegruppe ") + part;
    if (isNumberedName(part, 'R')) return "ohmsk modstand " + part.substr(1);
    if (isNumberedName(part, 'L')) return "spole " + part.substr(1);
    if (isNumberedName(part, 'C')) return "kondensator " + part.substr(1);
    if (part == "R") return "de ohmske modstande";
    if (part == "L") return "spolerne";
    if (part == "C") return "kondensatorerne";
    return app::htmlValueSpan(part);
}

std::string describeVariable(const Circuit& circuit, const std::string& name)
{
    const bool ac = circuit.mode == CircuitMode::ac;
    if (name == "R_tot") return ac ? "kredsens ækvivalente modstand (den ohmske del)" : "kredsens samlede modstand";
    const auto& table = wholeCircuitDescriptions();
    // Names such as "X_tot" and "U_h" hold an underscore too, so the whole name must be tried
    // before the split; otherwise "X_tot" would read as the reactance of a part called "tot".
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    const std::size_t cut = name.find('_');
    // "R1" has no underscore and "U_" has nothing after it, so neither has a part to describe.
    // "_R1" gets past this test, but its empty prefix matches no rule.
    if (cut == std::string::npos || cut + 1 == name.size()) return "";
    return describeByPrefix(circuit, name.substr(0, cut), name.substr(cut + 1));
}

}  // namespace fl
