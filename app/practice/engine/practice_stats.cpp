/*
 * Counts judged answers in three maps held by one shared instance and keeps them as one JSON
 * object in the store. An answer goes from recordAnswer through count into the maps under the
 * mutex; savePracticeStats then turns the maps into JSON and writes them. The first call of
 * practiceStats loads the saved state, so counting continues from there. The mutex guards the
 * three maps together, so code that reads them while another thread may record has to hold it or
 * work on a snapshot.
 */
#include "practice/engine/practice_stats.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/store.h"
#include "core/store_keys.h"
#include "core/time_fields.h"
#include "practice/engine/stored_count.h"

namespace fl {

namespace {

const char* const kKey = "ov_stats";
const app::ReadStoreKeys practiceStatsKeys([] { return app::StoreKeys{{kKey, app::readsObject}}; });

// An unseen key starts at 0 of 0. Total is raised before right because right may grow only while
// it is below total: a correct answer turns 2 of 3 into 3 of 4. At INT32_MAX total stops instead
// of overflowing.
void count(StatMap& map, const std::string& key, bool correct, double now)
{
    StatEntry& e = map[key];
    if (e.total < INT32_MAX) ++e.total;
    if (correct && e.right < e.total) ++e.right;
    e.last = now;
}

// n with leading zeros to the width.
std::string padded(int n, std::size_t width)
{
    std::string digits = std::to_string(n);
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

}  // namespace

PracticeStats& practiceStats()
{
    // The lambda runs once, and threads that arrive meanwhile wait for it. The loader is handed
    // the new object because calling practiceStats() from inside it would re-enter an initialiser
    // that is still running.
    static PracticeStats* stats = [] {
        auto* s = new PracticeStats;  // kept to the end of the program, read by the sync thread
        loadPracticeStats(*s);
        return s;
    }();
    return *stats;
}

void loadPracticeStats(PracticeStats& stats)
{
    const app::Json stored = app::dataStore().get(kKey, app::Json::object());
    std::lock_guard<std::recursive_mutex> lock(stats.mutex);
    statsFromJson(stored, "t", stats.byCategory);
    statsFromJson(stored, "f", stats.bySubKey);
    statsFromJson(stored, "d", stats.byDay);
}

void savePracticeStats()
{
    PracticeStats& stats = practiceStats();
    app::Json o = app::Json::object();
    {
        // The lock covers building the JSON and is released before the store write, so readers of
        // the maps do not wait for that write.
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        statsToJson(o, "t", stats.byCategory);
        statsToJson(o, "f", stats.bySubKey);
        statsToJson(o, "d", stats.byDay);
    }
    app::dataStore().put(kKey, o);
}

void statsToJson(app::Json& target, const std::string& name, const StatMap& map)
{
    app::Json members = app::Json::object();
    for (const auto& [key, e] : map) {
        app::Json entry = app::Json::object();
        entry["r"] = e.right;
        entry["n"] = e.total;
        entry["last"] = e.last;
        members[key] = std::move(entry);
    }
    target[name] = std::move(members);
}

void statsFromJson(const app::Json& value, const std::string& name, StatMap& map)
{
    if (!value.isObject()) return;
    const app::Json& members = value.get(name);
    if (!members.isObject()) return;
    // Entries are merged: a stored key replaces its namesake and other keys in the map stay. A
    // member that is not an object still creates its key, with zero counts.
    for (const auto& [key, e] : members.members()) {
        StatEntry entry;
        if (e.isObject()) {
            entry.right = storedCount(e.get("r"));
            entry.total = storedCount(e.get("n"));
            const double last = e.get("last").numberOr(0.0);
            entry.last = std::isfinite(last) && last > 0 ? last : 0.0;
        }
        map[key] = entry;
    }
}

void recordAnswer(const std::string& category, const std::string& subKey, bool correct)
{
    if (category.empty()) return;
    PracticeStats& stats = practiceStats();
    {
        // One lock spans all three maps, so a reader holding it cannot find an answer in one map
        // and miss it in another.
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        count(stats.byCategory, category, correct, nowMs());
        if (!subKey.empty()) count(stats.bySubKey, subKey, correct, nowMs());
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        count(stats.byDay, dayKey(seconds), correct, nowMs());
    }
    savePracticeStats();
}

void resetPracticeStats()
{
    PracticeStats& stats = practiceStats();
    {
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        stats.byCategory.clear();
        stats.bySubKey.clear();
        stats.byDay.clear();
    }
    savePracticeStats();
}

StatMap categoryStatsSnapshot()
{
    const PracticeStats& stats = practiceStats();
    std::lock_guard<std::recursive_mutex> lock(stats.mutex);
    return stats.byCategory;
}

Rating ratingOf(const StatEntry& entry)
{
    if (entry.total < 3) return {"ny", "For få svar"};
    const double ratio = static_cast<double>(entry.right) / entry.total;
    if (ratio < 0.6) return {"svag", "Svag"};
    if (ratio < 0.85) return {"mid", "På vej"};
    return {"god", "Stærk"};
}

std::string dayKey(std::int64_t seconds)
{
    // tm_year counts from 1900 and tm_mon from 0. The leading zeros make the text order of the
    // keys in byDay the date order.
    const std::tm local = app::localTimeOf(static_cast<std::time_t>(seconds));
    return padded(local.tm_year + 1900, 4) + "-" + padded(local.tm_mon + 1, 2) + "-" + padded(local.tm_mday, 2);
}

double nowMs()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(ms);
}

}  // namespace fl
