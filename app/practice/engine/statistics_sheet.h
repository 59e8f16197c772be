#pragma once
// The statistics sheet: totals, the last 14 days as a bar chart, the categories weakest first,
// the formulas most often wrong, the categories not tried yet and the last exams.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

// The whole sheet of the statistics page, from the statistics, the exam history and the store.
std::string statisticsHtml();
// The same, with "now" given in seconds since 1970.
std::string statisticsHtmlAt(std::int64_t nowSeconds);
// 0 when total is 0, else right·100/total rounded half away from zero.
std::int32_t percentOf(std::int32_t right, std::int32_t total);
// The local day keys of the count days up to and including the day of nowSeconds, oldest first.
// Steps whole calendar days, so a day of 23 or 25 hours is neither skipped nor doubled.
std::vector<std::string> recentDayKeys(std::int64_t nowSeconds, int count);

}  // namespace fl
