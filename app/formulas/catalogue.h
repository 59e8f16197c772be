#pragma once
// The page catalogue (the features a teacher can switch off) and the topic tree of the
// formula finder. Both are fixed tables, built once on first use.

#include <string>
#include <vector>

namespace fl {

struct CatalogueEntry {
    std::string id;  // feature id, as the school profile stores it
    std::string title;
    std::vector<std::string> pageIds;  // route ids the feature covers
    std::vector<std::string> keys;     // switch-off keys; one ending in "|" covers a prefix
};

struct FormulaSection {
    std::string id;  // path segment; "" for the root
    std::string title;
    std::string description;
    std::string icon;  // route id whose page icon the tile shows
    std::vector<std::string> formulaIds;
    std::vector<std::string> pageIds;  // related calculator and other pages
    std::vector<FormulaSection> children;
    std::string lockKey;  // catalogue id that switches the whole node off, or ""
};

// The 25 features in catalogue order.
const std::vector<CatalogueEntry>& pageCatalogue();
// The first entry with exactly this id, or nullptr.
const CatalogueEntry* findCatalogueEntry(const std::string& id);

// The root of the finder's topic tree.
const FormulaSection& formulaSections();
// The node named by a path of ids joined by "/" ("" is the root, "dc/ohm"), or nullptr.
// Empty segments never match, so "dc/", "dc//ohm" and "/dc" fail.
const FormulaSection* findSection(const std::string& path);

}  // namespace fl
