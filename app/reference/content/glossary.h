#pragma once
// The glossary: 163 terms from basic electricity to mathematics, each with its explanation,
// symbol, unit, formulas, figure key and the pages and formulas where the term is used.

#include <functional>
#include <string>
#include <vector>

namespace fl {

struct GlossEntry {
    std::string group;               // one of the seven topics, e.g. "Vekselstrøm"
    std::string section;             // heading within the group
    std::string title;               // the term; its identity in "gl:" links, card ids and "gle:" keys
    std::string symbol;              // HTML, only <sub> markup; may be empty
    std::string unit;                // plain text; may be empty
    std::string text;                // one paragraph of HTML, only <sub> markup
    std::string formula;             // HTML (<sub>, <sup>, &nbsp;); may be empty
    std::string key;                 // figure or component-symbol key; may be empty
    std::vector<std::string> links;  // route ids: formula ids or search-index pages

    // Stores the members unchanged, except that an entry of the group "Vekselstrøm" links
    // the circuit page in its AC mode: each link "kreds" becomes "kredsac".
    GlossEntry(std::string group, std::string section, std::string title, std::string symbol, std::string unit,
               std::string text, std::string formula, std::string key, std::vector<std::string> links);
};

// The whole table in stored order, built on the first call; the same vector every time.
const std::vector<GlossEntry>& glossary();

// Whether the teacher's switch-offs leave the entry visible: its section key
// "gl:" + group + "|" + section is asked first, then its entry key "gle:" + title.
bool glossaryVisible(const GlossEntry& entry);
// The same test against any key predicate (true = open).
bool glossaryVisible(const GlossEntry& entry, const std::function<bool(const std::string&)>& isOpen);

// The entries as written, in stored order; glossary() keeps one copy of them.
std::vector<GlossEntry> glossaryEntries();

}  // namespace fl
