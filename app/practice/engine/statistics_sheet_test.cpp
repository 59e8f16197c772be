#include "practice/engine/statistics_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/config.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "figures/fig_style.h"
#include "formulas/formula.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/practice_stats.h"

namespace {

// 2026-03-12 12:00 in Copenhagen (UTC+1).
constexpr std::int64_t kNoon12March = 1773313200;

class StatisticsSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        setenv("TZ", "Europe/Copenhagen", 1);
        tzset();
        app::dataStore().setPath("");
        app::dataStore().remove("exam_hist");
        app::appConfig().lockedPages.clear();
        app::currentPalette() = app::lightPalette();
        fl::resetPracticeStats();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void set(fl::StatMap& map, const std::string& key, int right, int total) { map[key] = {right, total, 0.0}; }
    static fl::PracticeStats& stats() { return fl::practiceStats(); }
    static std::string sheet() { return fl::statisticsHtmlAt(kNoon12March); }
    bool hadTz_ = false;
    std::string savedTz_;
};

const std::string kHead =
    "<div class=\"card\"><div class=\"crumb\">Øv dig</div><h2>Statistik</h2><p class=\"hint\">Her kan du se, hvordan "
    "det går i Øvelser og Eksamen – og hvilke emner du skal øve mere. \"Mine svage emner\" giver dig flest opgaver i "
    "dem, du oftest regner forkert. Statistikken gemmes kun på denne computer.</p>";

TEST_F(StatisticsSheet, NoAnswersGivesTheHeadAndTheButtonOnly)
{
    fl::addExamHistory({"1.3.2026", "Alt blandet", 7, 10, "5:00"});
    EXPECT_EQ(sheet(), kHead +
                           "<div class=\"msg\">Du har ikke svaret på nogen opgaver endnu. Lav nogle Øvelser eller en "
                           "Eksamen, så dukker din statistik op her.</div><p><a class=\"btn primary\" "
                           "href=\"go:ovelser\">Gå til Øvelser</a></p></div>");
}

TEST_F(StatisticsSheet, KeyFiguresAndCategoriesWeakestFirst)
{
    set(stats().byCategory, "circ:dc|Serieforbindelse", 3, 4);
    set(stats().byCategory, "tekst:kedel", 0, 1);
    set(stats().byCategory, "circ:ac|Kompensering", 0, 5);
    set(stats().byCategory, "sub:El-lære|Effekt", 2, 3);
    set(stats().byCategory, "tekst:motor", 1, 8);
    set(stats().byDay, "2026-03-12", 6, 21);
    const std::string html = sheet();
    EXPECT_EQ(html.rfind(kHead, 0), 0u);
    EXPECT_NE(html.find("<span>Opgaver besvaret</span>"), std::string::npos);
    EXPECT_NE(html.find("href=\"ov:svag\">Øv mine svage emner</a> &nbsp; <a class=\"btn ghost\" "
                        "href=\"act:streset\">Nulstil statistik</a></p></div>"),
              std::string::npos);
    // 0/5 (0.917), 1/8 (0.833), 0/1 (0.75), 2/3 (0.375), 3/4 (0.3).
    const auto a = html.find("Kredsløb (vekselstrøm): Kompensering");
    const auto b = html.find("Tekstopgave: Motorens mærkeplade");
    const auto c = html.find("Tekstopgave: Elkedel");
    const auto d = html.find("Effekt <span class=\"crumb\">(el-lære)</span>");
    const auto e = html.find("Kredsløb (jævnstrøm): Serieforbindelse");
    ASSERT_NE(e, std::string::npos);
    EXPECT_TRUE(a < b && b < c && c < d && d < e) << html;
    EXPECT_NE(html.find("<td>3</td><td>67 %</td><td><span class=\"lvl mid\">På vej</span></td><td><a class=\"chip "
                        "big\" href=\"ov:sub:El-lære|Effekt\">Øv</a></td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>8</td><td>13 %</td><td><span class=\"lvl svag\">Svag</span>"), std::string::npos);
    // Opgaver 21, rigtige 6: 29 %.
    EXPECT_NE(html.find("29"), std::string::npos);
    // Not tried: every open category but the two tried ones, as chips in list order.
    EXPECT_NE(html.find("<h3 class=\"sh\">Emner du ikke har prøvet endnu</h3>"), std::string::npos);
    EXPECT_EQ(html.find("href=\"ov:circ:ac|Kompensering\">Kompensering</a>"), std::string::npos);
    EXPECT_NE(html.find("href=\"ov:circ:dc|Parallelforbindelse\">Parallelforbindelse</a> &nbsp;·&nbsp; <a "),
              std::string::npos);
}

TEST_F(StatisticsSheet, ChartBarsAndLocalDays)
{
    set(stats().byCategory, "tekst:kedel", 11, 12);
    set(stats().byDay, "2026-03-12", 5, 8);   // today, the busiest day
    set(stats().byDay, "2026-03-10", 3, 4);   // i = 11
    set(stats().byDay, "2026-02-26", 0, 99);  // fifteen days back: outside the chart
    const fl::SheetImages images;
    EXPECT_NE(sheet().find("Grøn = rigtige, rød = forkerte"), std::string::npos);
    ASSERT_EQ(fl::openSheetImages().figures().size(), 1u);
    const std::string html = fl::openSheetImages().figures()[0];
    const std::string& bad = app::currentPalette().bad;
    const std::string& ok = app::currentPalette().ok;
    EXPECT_NE(html.find("<rect x=\"470\" y=\"75\" width=\"26\" height=\"55\" rx=\"3\" fill=\"" + bad +
                        "\" fill-opacity=\"0.55\"/><rect x=\"470\" y=\"88.8\" width=\"26\" height=\"41.3\" rx=\"3\" "
                        "fill=\"" +
                        ok + "\"/>"),
              std::string::npos);
    EXPECT_NE(html.find(fl::figText(483, 67, "4", "middle", "mut")), std::string::npos);
    EXPECT_NE(html.find("<rect x=\"550\" y=\"20\" width=\"26\" height=\"110\""), std::string::npos);
    EXPECT_EQ(count(html, "<rect"), 4);
    EXPECT_NE(html.find(fl::figText(43, 146, "27/2", "middle", "mut")), std::string::npos);
    EXPECT_NE(html.find(fl::figText(563, 146, "12/3", "middle", "mut")), std::string::npos);
}

TEST_F(StatisticsSheet, OldAnswersLeaveOnlyTheLabels)
{
    set(stats().byCategory, "tekst:kedel", 1, 2);
    set(stats().byDay, "2025-12-01", 1, 2);
    const fl::SheetImages images;
    EXPECT_NE(sheet().find("<h3 class=\"sh\">De sidste 14 dage</h3>"), std::string::npos);
    ASSERT_EQ(fl::openSheetImages().figures().size(), 1u);
    const std::string& svg = fl::openSheetImages().figures()[0];
    EXPECT_EQ(count(svg, "<rect"), 0);
    EXPECT_EQ(count(svg, "<line"), 1);
    EXPECT_NE(svg.find(fl::figText(563, 146, "12/3", "middle", "mut")), std::string::npos);
}

TEST_F(StatisticsSheet, DayKeysStepCalendarDaysOverDaylightChanges)
{
    struct Case {
        std::int64_t now;
        const char* first;
        const char* second;
        const char* last;
    };
    const Case cases[] = {
        // 2026-03-30 00:30 summer time: the short 29 March is still one day.
        {1774823400, "2026-03-17", "2026-03-18", "2026-03-30"},
        // 2026-10-25 23:30 winter time: the long day is not counted twice.
        {1792967400, "2026-10-12", "2026-10-13", "2026-10-25"},
        {kNoon12March, "2026-02-27", "2026-02-28", "2026-03-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        const auto keys = fl::recentDayKeys(c.now, 14);
        ASSERT_EQ(keys.size(), 14u);
        EXPECT_EQ(keys.front(), c.first);
        EXPECT_EQ(keys[1], c.second);
        EXPECT_EQ(keys.back(), c.last);
        for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);
    }
    const auto spring = fl::recentDayKeys(1774823400, 14);
    EXPECT_NE(std::find(spring.begin(), spring.end(), "2026-03-29"), spring.end());
}

TEST_F(StatisticsSheet, FormulasMostOftenWrong)
{
    set(stats().byCategory, "sub:El-lære|Effekt", 0, 50);
    int n = 0;
    std::vector<std::string> ids;
    for (const auto& f : fl::formulas()) {
        if (n == 9) break;
        set(stats().bySubKey, f.id, 0, 1 + n);  // 1 … 9 wrong
        ids.push_back(f.id);
        ++n;
    }
    set(stats().bySubKey, "ikke-en-formel", 0, 100);
    set(stats().bySubKey, ids[0] + "x", 0, 100);
    const std::string html = sheet();
    EXPECT_EQ(count(html, "\">Se formlen</a>"), 8);
    EXPECT_EQ(html.find("ikke-en-formel"), std::string::npos);
    EXPECT_EQ(html.find("href=\"go:" + ids[0] + "\""), std::string::npos);  // the one with least wrong
    const auto most = html.find("href=\"go:" + ids[8] + "\"");
    const auto next = html.find("href=\"go:" + ids[7] + "\"");
    EXPECT_TRUE(most != std::string::npos && most < next);
    EXPECT_NE(html.find("<td>9</td><td>9</td><td><a class=\"chip big\" href=\"go:" + ids[8]), std::string::npos);
}

TEST_F(StatisticsSheet, EveryCategoryTriedAndTheLastExams)
{
    for (const auto& key : fl::exerciseCategories()) set(stats().byCategory, key, 1, 1);
    fl::addExamHistory({"1.3.2026", "Alt blandet", 7, 10, "5:00"});
    const std::string html = sheet();
    EXPECT_EQ(html.find("Emner du ikke har prøvet endnu"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"card\"><h3 class=\"sh\">Dine seneste eksamener</h3>" +
                        fl::examHistoryHtml(fl::examHistory()) + "</div>"),
              std::string::npos);
}

TEST_F(StatisticsSheet, TextsFromTheDataFileAreEscaped)
{
    set(stats().byCategory, "tekst:<img src=x>", 0, 1);
    set(stats().byCategory, "circ:dc|\"><script>", 0, 1);
    app::dataStore().put("exam_hist",
                         app::Json::parse(R"([{"c":"<b>Alt</b>","d":"<i>1.3.2026","n":4,"s":2,"t":"<u>"}])"));
    const std::string html = sheet();
    EXPECT_EQ(html.find("<img src=x"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>Alt"), std::string::npos);
    EXPECT_EQ(html.find("<i>1"), std::string::npos);
    EXPECT_EQ(html.find("<u>"), std::string::npos);
    EXPECT_NE(html.find("href=\"ov:circ:dc|&quot;&gt;&lt;script&gt;\""), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;b>Alt&lt;/b>"), std::string::npos);
}

TEST(PercentOf, RoundsHalfAway)
{
    struct Case {
        int right, total, percent;
    };
    const Case cases[] = {{0, 0, 0}, {2, 3, 67}, {1, 8, 13}, {1, 3, 33}, {5, 5, 100}};
    for (const auto& c : cases) EXPECT_EQ(fl::percentOf(c.right, c.total), c.percent) << c.right << "/" << c.total;
}

}  // namespace
