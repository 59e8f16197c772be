#include "practice/engine/class_stats.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/store.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/practice_stats.h"

namespace {

class ClassStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::dataStore().setPath("");
        app::dataStore().remove("exam_hist");
        fl::resetPracticeStats();
    }
};

TEST_F(ClassStats, NothingRecorded)
{
    EXPECT_EQ(fl::classStatsJson(), R"({"exams":{"avg":0,"n":0},"topics":{}})");
}

TEST_F(ClassStats, TopicsAndExamAverage)
{
    fl::recordAnswer("tekst:kedel", "", true);
    fl::recordAnswer("tekst:kedel", "", false);
    fl::recordAnswer("circ:dc|Serieforbindelse", "", true);
    fl::practiceStats().byCategory["sub:El-lære|Ohms lov"] = {0, 0, 0.0};  // no answers: left out
    fl::addExamHistory({"1.3.2026", "Alt blandet", 7, 10, "5:00"});
    fl::addExamHistory({"2.3.2026", "Alt blandet", 0, 0, "0:01"});  // no questions: left out
    fl::addExamHistory({"3.3.2026", "Alt blandet", 2, 3, "2:00"});
    const std::string text = fl::classStatsJson();
    EXPECT_EQ(text.rfind(R"({"exams":{"avg":68.33333333333334,"n":2},"topics":{)", 0), 0u) << text;
    const app::Json j = app::Json::parse(text);
    const app::Json& topics = j.get("topics");
    ASSERT_EQ(topics.members().size(), 2u) << text;
    const app::Json& series = topics.get("circ:dc|Serieforbindelse");
    EXPECT_EQ(series.dump(), R"({"n":1,"name":"Serieforbindelse","r":1})");
    EXPECT_EQ(topics.get("tekst:kedel").get("n").numberOr(0), 2.0);
    EXPECT_EQ(topics.get("tekst:kedel").get("r").numberOr(0), 1.0);
}

}  // namespace
