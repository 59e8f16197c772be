#pragma once
// The sidebar's groups of route ids and the search index that titles every non-formula page.
// Fixed tables, built once on first use.

#include <string>
#include <vector>

namespace fl {

struct NavGroup {
    std::string id;  // "n_udr" ...
    std::string title;
    std::vector<std::string> pageIds;  // entries in display order; titles come from the index
};

struct SearchEntry {
    std::string id;        // route id
    std::string title;     // display title of the page
    std::string keywords;  // lower-case search words separated by single spaces; may be empty
};

// The eight groups in sidebar order.
const std::vector<NavGroup>& navMenu();
// The 38 entries in index order.
const std::vector<SearchEntry>& searchIndex();
// The first entry with exactly this route id, or nullptr (formula ids have none).
const SearchEntry* findSearchEntry(const std::string& id);

}  // namespace fl
