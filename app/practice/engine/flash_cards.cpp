#include "practice/engine/flash_cards.h"

#include <algorithm>
#include <cmath>

#include "core/json.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "formulas/examples.h"
#include "practice/engine/card_faces.h"
#include "practice/engine/practice_stats.h"
#include "practice/engine/stored_count.h"

namespace fl {

namespace {

constexpr double kDayMs = 86400000.0;
constexpr std::size_t kRoundSize = 20;
const char* const kScheduleKey = "fc";
const app::ReadStoreKeys cardScheduleKeys([] { return app::StoreKeys{{kScheduleKey, app::readsObject}}; });

std::int32_t clampBox(std::int32_t box)
{
    return std::clamp<std::int32_t>(box, 1, 5);
}

void insertAt(std::vector<std::string>& cards, std::size_t index, const std::string& id)
{
    cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(std::min(index, cards.size())), id);
}

}  // namespace

const std::int32_t boxDays[6] = {0, 0, 1, 3, 7, 16};

CardSchedule& cardSchedule()
{
    static CardSchedule schedule = [] {
        CardSchedule s;
        loadCardSchedule(s);
        return s;
    }();
    return schedule;
}

void loadCardSchedule(CardSchedule& schedule)
{
    const app::Json stored = app::dataStore().get(kScheduleKey);
    if (!stored.isObject()) return;
    for (const auto& [id, value] : stored.members()) {
        CardState state;
        if (value.isObject()) {
            const app::Json& b = value.get("b");
            // A box from an edited file may be anything: clamp before the conversion.
            if (b.isNumber())
                state.box =
                    std::isnan(b.number) ? 1 : static_cast<std::int32_t>(std::clamp(std::trunc(b.number), 1.0, 5.0));
            state.seen = storedCount(value.get("n"));
            state.known = storedCount(value.get("ok"));
            const double due = value.get("due").numberOr(0.0);
            state.due = std::isfinite(due) ? due : 0.0;
        }
        schedule[id] = state;
    }
}

void saveCardSchedule()
{
    app::Json all = app::Json::object();
    for (const auto& [id, state] : cardSchedule()) {
        app::Json entry = app::Json::object();
        entry["b"] = state.box;
        entry["n"] = state.seen;
        entry["ok"] = state.known;
        entry["due"] = state.due;
        all[id] = std::move(entry);
    }
    app::dataStore().put(kScheduleKey, all);
}

void gradeCard(CardRound& round, std::int32_t grade)
{
    if (round.pos >= round.cards.size()) return;
    grade = std::clamp<std::int32_t>(grade, 0, 2);
    const std::string id = round.cards[round.pos];
    const double now = nowMs();
    CardSchedule& schedule = cardSchedule();
    auto found = schedule.find(id);
    CardState state = found != schedule.end() ? found->second : CardState{};
    state.box = clampBox(state.box);
    if (state.seen < INT32_MAX) ++state.seen;
    ++round.gradeCounts[grade];
    if (grade == 2) {
        if (state.known < INT32_MAX) ++state.known;
        state.box = std::min(state.box + 1, 5);
        state.due = now + boxDays[state.box] * kDayMs;
    } else if (grade == 1) {
        state.due = now + boxDays[state.box] * kDayMs * 0.5;
        if (round.requeued.insert(id).second) insertAt(round.cards, round.pos + 6, id);
    } else {
        state.box = 1;
        state.due = now;
        insertAt(round.cards, round.pos + 4, id);
    }
    schedule[id] = state;
    saveCardSchedule();
    ++round.pos;
    round.flipped = false;
    round.hintShown = false;
}

void buildCardRound(CardRound& round, const std::string& deck, bool anyway)
{
    const std::vector<std::string> ids = deckCards(deck);
    const double now = nowMs();
    const CardSchedule& schedule = cardSchedule();
    std::vector<std::string> due;
    std::vector<std::string> fresh;
    for (const std::string& id : ids) {
        auto found = schedule.find(id);
        if (found == schedule.end())
            fresh.push_back(id);
        else if (found->second.due <= now)
            due.push_back(id);
    }
    std::stable_sort(due.begin(), due.end(), [&](const std::string& a, const std::string& b) {
        const CardState& x = schedule.at(a);
        const CardState& y = schedule.at(b);
        return x.box != y.box ? x.box < y.box : x.due < y.due;
    });
    std::shuffle(fresh.begin(), fresh.end(), rng());
    std::vector<std::string> result = due;
    result.insert(result.end(), fresh.begin(), fresh.end());
    if (result.empty() && anyway) {
        result = ids;
        std::shuffle(result.begin(), result.end(), rng());
        auto boxOf = [&](const std::string& id) {
            auto found = schedule.find(id);
            return found == schedule.end() ? 0 : found->second.box;
        };
        std::stable_sort(result.begin(), result.end(),
                         [&](const std::string& a, const std::string& b) { return boxOf(a) < boxOf(b); });
    }
    if (result.size() > kRoundSize) result.resize(kRoundSize);
    round = CardRound{};
    round.deck = deck;
    round.cards = std::move(result);
    round.active = true;
}

}  // namespace fl
