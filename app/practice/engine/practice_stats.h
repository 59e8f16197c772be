#pragma once
// Answer counters per category, per task sub-key and per local day, kept under "ov_stats",
// the practice clock and the rating of a counter.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "core/json.h"

namespace fl {

struct StatEntry {
    std::int32_t right = 0;
    std::int32_t total = 0;
    double last = 0.0;  // ms since 1970 UTC
};

using StatMap = std::map<std::string, StatEntry>;

struct PracticeStats {
    StatMap byCategory;
    StatMap bySubKey;
    StatMap byDay;
    // Held by every reader and writer of the maps: the school link reads them on its own thread.
    mutable std::recursive_mutex mutex;
};

struct Rating {
    std::string level;  // chip class: "ny", "svag", "mid", "god"
    std::string label;
};

// The one instance, loaded from the store on first use.
PracticeStats& practiceStats();
void loadPracticeStats(PracticeStats& stats);
void savePracticeStats();
void statsToJson(app::Json& target, const std::string& name, const StatMap& map);
void statsFromJson(const app::Json& value, const std::string& name, StatMap& map);

// Counts one judged answer and saves; an empty category counts nothing.
void recordAnswer(const std::string& category, const std::string& subKey, bool correct);
void resetPracticeStats();
// A copy of the category counters taken under the lock.
StatMap categoryStatsSnapshot();

Rating ratingOf(const StatEntry& entry);
// The local calendar date "2026-03-12" of a moment in seconds since 1970.
std::string dayKey(std::int64_t seconds);
// Milliseconds since 1970-01-01 UTC, whole.
double nowMs();

}  // namespace fl
