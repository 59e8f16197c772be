#pragma once
// The flash-card schedule: five Leitner boxes kept under "fc", and the practice round of one
// deck with its re-queued cards.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fl {

struct CardState {
    std::int32_t box = 1;    // 1 … 5
    std::int32_t seen = 0;   // gradings
    std::int32_t known = 0;  // gradings "Kunne den"
    double due = 0.0;        // ms since 1970 UTC; 0 = due at once
};

using CardSchedule = std::map<std::string, CardState>;

struct CardRound {
    std::string deck;
    std::vector<std::string> cards;  // grows when cards are re-queued
    std::size_t pos = 0;             // the round is over when pos >= cards.size()
    bool flipped = false;
    bool hintShown = false;
    std::int32_t gradeCounts[3] = {0, 0, 0};  // gradings 0, 1 and 2 in this round
    std::set<std::string> requeued;           // re-queued after "Næsten" in this round
    bool active = false;
};

// Days until a card in the box is due again, indexed by box.
extern const std::int32_t boxDays[6];

// The one schedule, loaded from the store on first use.
CardSchedule& cardSchedule();
// Fills the schedule from "fc"; boxes outside 1 … 5 and counters are clamped on the way in.
void loadCardSchedule(CardSchedule& schedule);
// Writes the whole schedule under "fc".
void saveCardSchedule();

// Grades the current card (0 "Kunne ikke", 1 "Næsten", 2 "Kunne den"), saves and moves on.
// The round must have a current card.
void gradeCard(CardRound& round, std::int32_t grade);
// A new round of at most 20 cards: due cards (lowest box, earliest due first), then new cards
// shuffled; with anyway, the whole deck when nothing is due or new.
void buildCardRound(CardRound& round, const std::string& deck, bool anyway);

}  // namespace fl
