#include "practice/engine/categories.h"

#include <algorithm>

#include "core/strings.h"
#include "formulas/lookups.h"
#include "practice/engine/circuit_templates.h"
#include "practice/engine/tekst_task.h"

namespace fl {

const std::vector<std::pair<std::string, std::string>>& categoryTable()
{
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"alle", "Alt blandet"},          {"svag", "Mine svage emner"}, {"el", "Formler – el-lære"},
        {"ma", "Formler – matematik"},    {"tf", "Formler – trefaset"}, {"dc", "Kredsløb – jævnstrøm"},
        {"ac", "Kredsløb – vekselstrøm"},
    };
    return table;
}

std::string formulaCategory(const Formula& formula)
{
    return practiceKey(formula);
}

namespace {

void appendOnce(std::vector<std::string>& list, const std::string& key)
{
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The prefix that the compound keys of a plain topic key begin with.
std::string plainKeyPrefix(const std::string& key)
{
    if (key == "el") return "sub:" + topicElLaere + "|";
    if (key == "tf") return "sub:" + topicTrefaset + "|";
    if (key == "ma") return "sub:" + topicMatematik + "|";
    return "circ:" + key + "|";
}

}  // namespace

std::vector<std::string> exerciseCategories()
{
    std::vector<std::string> keys;
    for (const std::string* topic : {&topicElLaere, &topicTrefaset, &topicMatematik})
        for (const Formula& f : formulas())
            if (f.topic == *topic) appendOnce(keys, formulaCategory(f));
    for (const std::string mode : {"dc", "ac"})
        for (const CircuitTemplate& t : circuitTemplates(mode)) appendOnce(keys, "circ:" + mode + "|" + t.title);
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const std::string& k) { return !isKeyOpen(k); }),
               keys.end());
    return keys;
}

bool isCategoryAvailable(const std::string& key)
{
    if (key == "alle" || key == "svag") return true;
    if (key.find(':') != std::string::npos) return isKeyOpen(key);
    const std::string prefix = plainKeyPrefix(key);
    const auto open = exerciseCategories();
    return std::any_of(open.begin(), open.end(), [&](const std::string& k) { return startsWith(k, prefix); });
}

std::string categoryLabel(const std::string& key)
{
    for (const auto& row : categoryTable())
        if (row.first == key) return row.second;
    if (key.find(':') != std::string::npos) return categoryDisplayName(key, true);
    return key;
}

std::string categoryDisplayName(const std::string& key, bool plain)
{
    const auto colon = key.find(':');
    const std::string prefix = colon == std::string::npos ? key : key.substr(0, colon);
    const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
    const auto bar = rest.find('|');
    const std::string a = bar == std::string::npos ? rest : rest.substr(0, bar);
    const std::string b = bar == std::string::npos ? "" : rest.substr(bar + 1);
    // Keys may come from an edited data file: the HTML form escapes what it takes from them.
    if (prefix == "sub") {
        if (plain) return b;
        const char* word = a == topicElLaere ? "el-lære" : a == topicTrefaset ? "trefaset" : "matematik";
        return app::htmlEscape(b) + " <span class=\"crumb\">(" + word + ")</span>";
    }
    if (prefix == "tekst") {
        const TekstKind* kind = findTextKind(rest);
        const std::string title = kind ? kind->title : rest;
        return plain ? title : "Tekstopgave: " + app::htmlEscape(title);
    }
    if (plain) return b;
    return std::string("Kredsløb ") + (a == "dc" ? "(jævnstrøm)" : "(vekselstrøm)") + ": " + app::htmlEscape(b);
}

}  // namespace fl
