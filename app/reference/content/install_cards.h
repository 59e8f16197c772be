#pragma once
// The installation sections (the installation page's tabs plus the verification tests) and the
// installation flash-card deck built from the reference tables and fixed texts.

#include <map>
#include <string>
#include <vector>

namespace fl {

extern const std::map<std::string, std::string> installSectionTitles;  // seven sections
extern const std::vector<std::string> installTabs;                     // six tabs, display order
extern const std::map<std::string, std::string> installTabTitles;      // the six tab titles

struct InstallCard {
    std::string id;     // "in:" + topic + ":" + name; the practice schedule is kept under it
    std::string topic;  // section key
    std::string front;  // HTML
    std::string back;   // HTML
};

// The 106 cards in deck order. A symbol card's front holds "__SYM:" + id + "__" and a
// floor-plan card's front "__PLAN:" + id + "__": the card face draws them in its own run.
std::vector<InstallCard> buildInstallCards();
// Built once on the first call; the same vector on every call.
const std::vector<InstallCard>& installCards();

// The "Øv … med kort" button paragraph for a tab key; std::out_of_range for any other key.
std::string cardsButtonHtml(const std::string& key);

}  // namespace fl
