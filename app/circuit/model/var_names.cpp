#include "circuit/model/var_names.h"

#include "circuit/model/cell_values.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "engine/eval_input.h"

namespace fl {

namespace {

bool isRoot(const CNodePtr& node)
{
    return node->id == "root";
}

// prefix + "_" + name for the root's special name or any other node.
std::string nodeVar(const CNodePtr& node, const char* rootName, const char* prefix)
{
    return isRoot(node) ? std::string(rootName) : prefix + node->name;
}

}  // namespace

std::string currentVarName(const CNodePtr& node)
{
    return nodeVar(node, "I", "I_");
}
std::string voltageVarName(const CNodePtr& node)
{
    return nodeVar(node, "U", "U_");
}
std::string powerVarName(const CNodePtr& node)
{
    return nodeVar(node, "P_tot", "P_");
}

std::string resistanceVarName(const CNodePtr& node)
{
    if (isRoot(node)) return "R_tot";
    return node->isGroup ? "R_" + node->name : node->name;
}

std::string ohmicVarName(const CNodePtr& node)
{
    if (isRoot(node)) return "R_tot";
    if (node->isGroup) return "R_" + node->name;
    if (node->kind == "R") return node->name;
    if (node->kind == "L" && coilHasOwnR(node)) return "R_" + node->name;
    return "";
}

bool reactanceVarName(const CNodePtr& node, int* sign, std::string* name)
{
    int s = 0;
    std::string n;
    if (isRoot(node)) {
        s = 1;
        n = "X_tot";
    } else if (node->isGroup || node->kind == "L") {
        s = 1;
        n = "X_" + node->name;
    } else if (node->kind == "C") {
        s = -1;
        n = "X_" + node->name;
    } else {
        return false;
    }
    if (sign) *sign = s;
    if (name) *name = std::move(n);
    return true;
}

std::string impedanceVarName(const CNodePtr& node)
{
    if (isRoot(node)) return "Z";
    if (node->isGroup) return "Z_" + node->name;
    if (node->kind == "R") return node->name;
    if (node->kind == "L" && coilHasOwnR(node)) return "Z_" + node->name;
    return "X_" + node->name;
}

int coilOwnRState(const CNodePtr& node, double* value)
{
    if (node->kind != "L") return 0;
    const std::string text = app::trim(node->ownR);
    if (text.empty()) return 0;
    if (text == "?") return 1;
    if (value) *value = solvedValue(cellReading(*node, "r"));
    return 2;
}

bool coilHasOwnR(const CNodePtr& node)
{
    return coilOwnRState(node, nullptr) != 0;
}

std::string equalRef(const std::string& text)
{
    const std::string t = app::trim(text);
    if (t.size() < 3 || t[0] != '=') return "";
    std::size_t i = 1;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) return "";
    const char letter = app::isLetter(t[i]) ? static_cast<char>(t[i] & ~0x20) : '\0';  // upper case
    if (letter != 'R' && letter != 'L' && letter != 'C') return "";
    ++i;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) return "";
    const std::string digits = t.substr(i);
    for (char c : digits)
        if (!app::isDigit(c)) return "";
    return std::string(1, letter) + digits;
}

}  // namespace fl
