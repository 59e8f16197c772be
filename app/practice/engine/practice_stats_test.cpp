/*
 * Exercises the answer counters through their public functions: counting, saving and loading,
 * damaged input, reset, reading from a second thread, the rating limits and the local day key. The
 * counter tests share a fixture that empties the process-wide instance and its stored form first,
 * so they do not depend on their order. Ratings and day keys need no counters and run as plain
 * tests, the latter under a time zone it sets and puts back.
 */
#include "practice/engine/practice_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "core/store.h"
#include "practice/engine/exam_history.h"

namespace {

class Stats : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::dataStore().setPath("");
        // The instance outlives a single test, so counts from an earlier one would leak into the
        // next. The reset also saves, which puts three empty maps in the store as the starting
        // state.
        fl::resetPracticeStats();
    }
    static std::string stored() { return app::dataStore().get("ov_stats").dump(); }
};

TEST_F(Stats, EmptyCategoryCountsNothing)
{
    const std::string before = stored();
    fl::recordAnswer("", "ohm", true);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(before, R"({"d":{},"f":{},"t":{}})");
}

TEST_F(Stats, CountsPerCategorySubKeyAndDay)
{
    const double t0 = fl::nowMs();
    // The first answer has no sub-key, so the category and the day reach 2 while the sub-key map
    // holds one entry with a total of 1.
    fl::recordAnswer("sub:El-lære|Ohm", "", false);
    fl::recordAnswer("sub:El-lære|Ohm", "ohm", true);
    const fl::PracticeStats& s = fl::practiceStats();
    const fl::StatEntry& c = s.byCategory.at("sub:El-lære|Ohm");
    EXPECT_EQ(c.right, 1);
    EXPECT_EQ(c.total, 2);
    EXPECT_GE(c.last, t0);
    EXPECT_EQ(c.last, std::floor(c.last));
    EXPECT_EQ(s.bySubKey.size(), 1u);
    EXPECT_EQ(s.bySubKey.at("ohm").total, 1);
    ASSERT_EQ(s.byDay.size(), 1u);
    EXPECT_EQ(s.byDay.begin()->second.total, 2);
}

TEST_F(Stats, SaveLoadRoundTripAndOddValues)
{
    fl::recordAnswer("tekst:kedel", "", true);
    fl::recordAnswer("circ:dc|Serieforbindelse", "", false);
    fl::PracticeStats copy;
    fl::loadPracticeStats(copy);
    const fl::PracticeStats& live = fl::practiceStats();
    ASSERT_EQ(copy.byCategory.size(), 2u);
    // The times can be compared exactly because they are whole milliseconds, which a double holds
    // without loss at this size.
    for (const auto& [key, e] : live.byCategory) {
        EXPECT_EQ(copy.byCategory.at(key).right, e.right) << key;
        EXPECT_EQ(copy.byCategory.at(key).total, e.total) << key;
        EXPECT_EQ(copy.byCategory.at(key).last, e.last) << key;
    }
    EXPECT_EQ(copy.byDay.size(), 1u);
    const std::string text = stored();
    EXPECT_EQ(text.find(".0"), std::string::npos) << text;  // whole numbers without a fraction

    // An edited file: a string counter, a fraction, a negative and a huge one.
    fl::StatMap map;
    fl::statsFromJson(app::Json::parse(R"({"t":{"a":{"n":"4","r":2.9},"b":{"n":-5,"r":1e20,"last":12},"c":7}})"), "t",
                      map);
    // A number inside a string counts as 0 rather than being parsed, 2.9 is cut to 2, and 1e20 is
    // held at the 32-bit maximum. Right is not checked against total on loading, so b comes in
    // with 2147483647 right of 0.
    EXPECT_EQ(map.at("a").right, 2);
    EXPECT_EQ(map.at("a").total, 0);
    EXPECT_EQ(map.at("a").last, 0.0);
    EXPECT_EQ(map.at("b").total, 0);
    EXPECT_EQ(map.at("b").right, 2147483647);
    EXPECT_EQ(map.at("b").last, 12.0);
    EXPECT_EQ(map.at("c").total, 0);
    fl::StatMap none;
    fl::statsFromJson(app::Json("x"), "t", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Stats, ResetKeepsExamHistory)
{
    // The fixture does not clear the exam history, so it is emptied here for the final size of 1
    // to hold.
    app::dataStore().remove("exam_hist");
    fl::addExamHistory({"1.1.2026", "Alt blandet", 7, 10, "3:00"});
    fl::recordAnswer("el", "", true);
    fl::resetPracticeStats();
    EXPECT_EQ(stored(), R"({"d":{},"f":{},"t":{}})");
    EXPECT_EQ(fl::examHistory().size(), 1u);
}

TEST_F(Stats, RecordingWhileAnotherThreadReads)
{
    // The reader walks its own copy, so the writer may insert keys meanwhile. Right cannot exceed
    // total in a copy, since both change under the same lock.
    std::thread reader([] {
        for (int i = 0; i < 200; ++i) {
            const fl::StatMap snap = fl::categoryStatsSnapshot();
            for (const auto& [key, e] : snap) EXPECT_LE(e.right, e.total) << key;
        }
    });
    for (int i = 0; i < 50; ++i) fl::recordAnswer("cat" + std::to_string(i % 7), "", i % 2 == 0);
    reader.join();
    EXPECT_EQ(fl::categoryStatsSnapshot().size(), 7u);
}

TEST(Rating, Levels)
{
    struct Case {
        int right, total;
        const char* level;
        const char* label;
    };
    // Both limits belong to the upper level: 3 of 5 is exactly 0.6 and gives mid, 17 of 20 is 0.85
    // and gives god. 2 of 2 stays ny because it has fewer than three answers.
    const Case cases[] = {{2, 2, "ny", "For få svar"}, {2, 3, "mid", "På vej"}, {3, 5, "mid", "På vej"},
                          {17, 20, "god", "Stærk"},    {1, 3, "svag", "Svag"},  {0, 0, "ny", "For få svar"}};
    for (const auto& c : cases) {
        const fl::Rating r = fl::ratingOf({c.right, c.total, 0.0});
        EXPECT_EQ(r.level, c.level) << c.right << "/" << c.total;
        EXPECT_EQ(r.label, c.label) << c.right << "/" << c.total;
    }
}

TEST(DayKey, LocalMidnightAcrossBothDaylightChanges)
{
    const char* oldTz = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer from getenv. An unset
    // variable is told apart by the null pointer, so it is unset again at the end.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Copenhagen", 1);
    tzset();
    struct Case {
        long long seconds;
        const char* day;
    };
    // The pairs stand one second either side of a local midnight. The spring day lasts 82800 s, or
    // 23 hours, and the autumn day 90000 s, or 25 hours, so adding 86400 s per day would miss
    // these borders.
    const Case cases[] = {
        {1774738799, "2026-03-28"}, {1774738800, "2026-03-29"},  // midnight at UTC+1, the spring day
        {1774821599, "2026-03-29"}, {1774821600, "2026-03-30"},  // next midnight already at UTC+2
        {1792879199, "2026-10-24"}, {1792879200, "2026-10-25"},  // midnight at UTC+2, the autumn day
        {1792969199, "2026-10-25"}, {1792969200, "2026-10-26"},  // next midnight back at UTC+1
        {0, "1970-01-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(fl::dayKey(c.seconds), c.day) << c.seconds;
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
