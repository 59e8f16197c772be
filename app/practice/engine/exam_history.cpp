#include "practice/engine/exam_history.h"

#include <algorithm>
#include <cmath>

#include "core/json.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "practice/engine/stored_count.h"

namespace fl {

namespace {

constexpr std::size_t kMaxRecords = 10;
const char* const kKey = "exam_hist";
const app::ReadStoreKeys examHistoryKeys([] { return app::StoreKeys{{kKey, app::readsArray}}; });

std::string textOf(const app::Json& value)
{
    return value.isString() ? value.str() : std::string();
}

}  // namespace

std::vector<ExamRecord> examHistory()
{
    const app::Json stored = app::dataStore().get(kKey, app::Json());
    std::vector<ExamRecord> records;
    if (!stored.isArray()) return records;
    for (const app::Json& e : stored.items) {
        ExamRecord r;
        if (e.isObject()) {
            r.date = textOf(e.get("d"));
            r.topic = textOf(e.get("c"));
            r.time = textOf(e.get("t"));
            r.right = storedCount(e.get("s"));
            r.count = storedCount(e.get("n"));
        }
        records.push_back(std::move(r));
    }
    return records;
}

void addExamHistory(const ExamRecord& record)
{
    app::Json entry = app::Json::object();
    entry["d"] = record.date;
    entry["c"] = record.topic;
    entry["s"] = record.right;
    entry["n"] = record.count;
    entry["t"] = record.time;
    app::Json list;
    list.arr().push_back(std::move(entry));
    const app::Json stored = app::dataStore().get(kKey, app::Json());
    if (stored.isArray())
        for (const app::Json& e : stored.items) {
            if (list.items.size() >= kMaxRecords) break;
            list.items.push_back(e);
        }
    app::dataStore().put(kKey, list);
}

std::string examHistoryHtml(const std::vector<ExamRecord>& records)
{
    std::string html =
        "<div class=\"tbl\"><table><tr><th>Dato</th><th "
        "style=\"text-align:left\">Emne</th><th>Point</th><th>Tid</th></tr>";
    for (const auto& r : records) {
        const long percent = std::lround(r.right * 100.0 / std::max(r.count, std::int32_t{1}));
        // The texts come from the data file, which may have been edited or imported.
        html += "<tr><td>" + app::htmlEscape(r.date) + "</td><td style=\"text-align:left\">" +
                app::htmlEscape(r.topic) + "</td><td>" + std::to_string(r.right) + " af " + std::to_string(r.count) +
                " (" + std::to_string(percent) + " %)</td><td>" + app::htmlEscape(r.time) + "</td></tr>";
    }
    return html + "</table></div>";
}

}  // namespace fl
