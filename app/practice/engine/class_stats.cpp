#include "practice/engine/class_stats.h"

#include "core/json.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/practice_stats.h"

namespace fl {

std::string classStatsJson()
{
    app::Json topics = app::Json::object();
    for (const auto& [key, e] : categoryStatsSnapshot()) {
        if (e.total <= 0) continue;
        app::Json topic = app::Json::object();
        topic["r"] = e.right;
        topic["n"] = e.total;
        topic["name"] = categoryDisplayName(key, true);
        topics[key] = std::move(topic);
    }
    int exams = 0;
    double percentSum = 0.0;
    for (const ExamRecord& r : examHistory()) {
        if (r.count <= 0) continue;
        ++exams;
        percentSum += r.right * 100.0 / r.count;
    }
    app::Json summary = app::Json::object();
    summary["avg"] = exams > 0 ? percentSum / exams : 0.0;
    summary["n"] = exams;
    app::Json out = app::Json::object();
    out["topics"] = std::move(topics);
    out["exams"] = std::move(summary);
    return out.dump(0);
}

}  // namespace fl
