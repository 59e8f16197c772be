/*
 * Builds the statistics page as one HTML string from the answer counters, the exam history and the
 * lists of categories and formulas. statisticsHtmlAt copies the counters once, adds up the
 * category totals, and then either shows a short invitation to start or joins the cards in page
 * order. The cards for formulas, untried topics and exams return an empty string when they have
 * nothing to show, so they drop out of the page. The current time enters as a parameter and
 * decides which days the chart covers.
 */
#include "practice/engine/statistics_sheet.h"

#include <map>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>

#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/sheet_records.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/time_fields.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "formulas/formula.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/practice_stats.h"

namespace fl {

namespace {

// The drawing is laid out for this number: the last column starts at 30 + 40 * 13 = 550 and ends
// at 576, inside a width of 600. The chart heading also spells out 14, so a change here needs both
// adapted.
constexpr int kChartDays = 14;
constexpr std::size_t kMaxFormulaRows = 8;

struct StatsCopy {
    StatMap byCategory, bySubKey, byDay;
};

StatsCopy copyStats()
{
    const PracticeStats& stats = practiceStats();
    // The three maps are copied under one lock, so the figures, chart and tables describe the same
    // moment. The HTML is then built without holding up a thread that records answers.
    std::lock_guard<std::recursive_mutex> lock(stats.mutex);
    return {stats.byCategory, stats.bySubKey, stats.byDay};
}

// The score of the weak pick before its power: high for a weak category.
double weakness(const StatEntry& e)
{
    // The added 0.5 and 1 pull small samples towards one half and keep the divisor above zero. One
    // wrong of one gives 1.5 / 2 = 0.75, while ten wrong of ten gives 10.5 / 11, about 0.95, so
    // repeated errors rank as weaker than a single one.
    return ((e.total - e.right) + 0.5) / (static_cast<double>(e.total) + 1);
}

std::string str(std::int64_t n)
{
    return std::to_string(n);
}

// The card div is left open here. Both paths in statisticsHtmlAt add the content and the closing
// tag, keyFigures doing so for the full page.
std::string head()
{
    return "<div class=\"card\"><div class=\"crumb\">Øv dig</div><h2>Statistik</h2><p class=\"hint\">Her kan du se, "
           "hvordan det går i Øvelser og Eksamen – og hvilke emner du skal øve mere. \"Mine svage emner\" giver dig "
           "flest opgaver i dem, du oftest regner forkert. Statistikken gemmes kun på denne computer.</p>";
}

std::string keyFigures(const StatsCopy& s, std::int64_t answered, std::int64_t right)
{
    // The sums are 64-bit but percentOf takes 32-bit values, so both are capped before the
    // narrowing cast.
    const std::vector<ResultRow> rows{
        {"<span>Opgaver besvaret</span>", static_cast<double>(answered), "", false},
        {"<span>Rigtige</span>", static_cast<double>(right), "", false},
        {"<span>Rigtige i procent</span>",
         static_cast<double>(percentOf(static_cast<std::int32_t>(std::min<std::int64_t>(right, INT32_MAX)),
                                       static_cast<std::int32_t>(std::min<std::int64_t>(answered, INT32_MAX)))),
         "%", false},
        {"<span>Emner øvet</span>", static_cast<double>(s.byCategory.size()), "", false},
        {"<span>Dage med øvelser</span>", static_cast<double>(s.byDay.size()), "", false},
    };
    // The five figures stand in one row.
    return app::htmlKvGrid(rows, rows.size()) +
           "<p><a class=\"btn primary\" href=\"ov:svag\">Øv mine svage emner</a> &nbsp; "
           "<a class=\"btn ghost\" href=\"act:streset\">Nulstil statistik</a></p></div>";
}

// "12/3" from the day key 2026-03-12.
std::string dayLabel(const std::string& key)
{
    // A key too short to hold a date is shown as it is. For the rest, stoi drops the leading zero,
    // so month 03 becomes 3.
    if (key.size() < 10) return key;
    return str(std::stoi(key.substr(8, 2))) + "/" + str(std::stoi(key.substr(5, 2)));
}

std::string chart(const StatMap& byDay, std::int64_t now)
{
    const std::vector<std::string> days = recentDayKeys(now, kChartDays);
    std::vector<StatEntry> counts;
    // Starting at 1 keeps the bar heights from dividing by zero when no day in the range has
    // answers.
    std::int32_t max = 1;
    for (const auto& d : days) {
        const auto it = byDay.find(d);
        // A day without answers gets a zero entry, so it keeps its column and date label but has
        // no bars.
        counts.push_back(it == byDay.end() ? StatEntry{} : it->second);
        max = std::max(max, counts.back().total);
    }
    const app::Palette& pal = app::inkPalette();
    std::string body = "<line" + figStrokeAttrs("ln") + " x1=\"24\" y1=\"130\" x2=\"590\" y2=\"130\"/>";
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double x = 30 + 40.0 * static_cast<double>(i);
        const StatEntry& e = counts[i];
        if (e.total != 0) {
            // The busiest day fills 110 units above the baseline at 130. With a maximum of 10, a
            // day with 4 right of 5 gets a red bar 55 high and a green one 44 high. The green is
            // drawn later and covers the lower part, so the 11 units of red left on top are the
            // wrong answers.
            const double hT = e.total * 110.0 / max;
            const double hR = e.right * 110.0 / max;
            body += "<rect x=\"" + fmtCoord(x) + "\" y=\"" + fmtCoord(130 - hT) + "\" width=\"26\" height=\"" +
                    fmtCoord(hT) + "\" rx=\"3\" fill=\"" + pal.bad + "\" fill-opacity=\"0.55\"/>";
            body += "<rect x=\"" + fmtCoord(x) + "\" y=\"" + fmtCoord(130 - hR) + "\" width=\"26\" height=\"" +
                    fmtCoord(hR) + "\" rx=\"3\" fill=\"" + pal.ok + "\"/>";
            body += figText(x + 13, 122 - hT, str(e.total), "middle", "mut");
        }
        body += figText(x + 13, 146, dayLabel(days[i]), "middle", "mut");
    }
    return "<div class=\"card\"><h3 class=\"sh\">De sidste 14 dage</h3>" +
           app::htmlSvgFigure(body, 600, 156, "Grøn = rigtige, rød = forkerte", 600) + "</div>";
}

std::string categoryTable(const StatMap& byCategory)
{
    // A map cannot be reordered by its values, so the entries are copied to a vector. The stable
    // sort leaves equally weak categories in key order.
    std::vector<std::pair<std::string, StatEntry>> rows(byCategory.begin(), byCategory.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return weakness(a.second) > weakness(b.second); });
    std::string html =
        "<div class=\"card\"><h3 class=\"sh\">Dine emner – de svageste først</h3><div class=\"tbl\">"
        "<table class=\"sttab\"><tr><th>Emne</th><th>Svar</th><th>Rigtige</th><th></th><th></th></tr>";
    for (const auto& [key, e] : rows) {
        const Rating rating = ratingOf(e);
        html += "<tr><td>" + categoryDisplayName(key, false) + "</td><td>" + str(e.total) + "</td><td>" +
                str(percentOf(e.right, e.total)) + " %</td><td><span class=\"lvl " + rating.level + "\">" +
                rating.label + "</span></td><td><a class=\"chip big\" href=\"ov:" + app::htmlAttrEscape(key) +
                "\">Øv</a></td></tr>";
    }
    return html + "</table></div></div>";
}

std::string formulaTable(const StatMap& bySubKey)
{
    struct Row {
        const Formula* formula;
        StatEntry e;
    };
    std::vector<Row> rows;
    // A sub-key gets a row only if it has a wrong answer and names a known formula; others are
    // passed over without notice.
    for (const auto& [key, e] : bySubKey)
        if (e.total - e.right > 0)
            if (const Formula* f = findFormula(key)) rows.push_back({f, e});
    if (rows.empty()) return "";
    // The number of wrong answers decides first and the weakness breaks ties: 4 wrong of 5 comes
    // before 4 of 20, but after 5 of 50. The cut to the row limit has to follow the sort, or it
    // would drop rows by key order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const std::int64_t wa = a.e.total - a.e.right;
        const std::int64_t wb = b.e.total - b.e.right;
        if (wa != wb) return wa > wb;
        return weakness(a.e) > weakness(b.e);
    });
    if (rows.size() > kMaxFormulaRows) rows.resize(kMaxFormulaRows);
    std::string html =
        "<div class=\"card\"><h3 class=\"sh\">Formler du oftest regner forkert</h3><div class=\"tbl\">"
        "<table class=\"sttab\"><tr><th>Formel</th><th>Forkerte</th><th>Svar</th><th></th></tr>";
    for (const Row& r : rows)
        html += "<tr><td>" + app::subscriptMarkup(r.formula->title) + "</td><td>" +
                str(static_cast<std::int64_t>(r.e.total) - r.e.right) + "</td><td>" + str(r.e.total) +
                "</td><td><a class=\"chip big\" href=\"go:" + r.formula->id + "\">Se formlen</a></td></tr>";
    return html + "</table></div></div>";
}

std::string untriedCategories(const StatMap& byCategory)
{
    // A sheet shows links as plain text: a dot between them keeps the names apart.
    std::vector<std::string> keys;
    for (const std::string& key : exerciseCategories())
        if (!byCategory.count(key)) keys.push_back(key);
    // Two topics of one name (the formulas of a group and the circuits of a kind) each show
    // what kind they are.
    std::map<std::string, int> uses;
    // The names are counted in a pass of their own because the first chip must already know
    // whether a later one shares its name. Tried categories are not counted, so a name shared with
    // one of them stays in its plain form.
    for (const std::string& key : keys) ++uses[categoryDisplayName(key, true)];
    std::vector<std::string> chips;
    for (const std::string& key : keys) {
        const std::string plain = categoryDisplayName(key, true);
        // The plain name is escaped here, while the longer form is inserted as it stands, as in
        // the category table.
        const std::string shown = uses[plain] > 1 ? categoryDisplayName(key, false) : app::htmlEscape(plain);
        chips.push_back("<a class=\"chip big\" href=\"ov:" + app::htmlAttrEscape(key) + "\">" + shown + "</a>");
    }
    if (chips.empty()) return "";
    return "<div class=\"card\"><h3 class=\"sh\">Emner du ikke har prøvet endnu</h3><p class=\"chips\">" +
           app::joinStrings(chips, " &nbsp;·&nbsp; ") + "</p></div>";
}

std::string lastExams()
{
    const std::vector<ExamRecord> records = examHistory();
    if (records.empty()) return "";
    return "<div class=\"card\"><h3 class=\"sh\">Dine seneste eksamener</h3>" + examHistoryHtml(records) + "</div>";
}

}  // namespace

std::int32_t percentOf(std::int32_t right, std::int32_t total)
{
    if (total == 0) return 0;
    // Multiplying by 100.0 moves the sum into double, so a large count cannot overflow. Halves
    // round up: 1 of 8 is 12.5 and gives 13.
    return static_cast<std::int32_t>(std::lround(right * 100.0 / total));
}

std::vector<std::string> recentDayKeys(std::int64_t nowSeconds, int count)
{
    const std::tm today = app::localTimeOf(static_cast<std::time_t>(nowSeconds));
    std::vector<std::string> keys;
    // Counting down puts the oldest day first and today last, the left-to-right order of the
    // chart.
    for (int back = count - 1; back >= 0; --back) {
        // Local noon of the day, normalised by mktime: never near a daylight-saving jump.
        std::tm day = today;
        day.tm_hour = 12;
        day.tm_min = 0;
        day.tm_sec = 0;
        // The day may fall to zero or below, and mktime carries it into the month before: 3 March
        // minus 13 is day -10, which becomes 18 February in a year without a leap day.
        day.tm_mday -= back;
        // With -1 mktime works out daylight saving for that date. Today's flag could be wrong for
        // a day on the other side of a clock change and would shift the hour.
        day.tm_isdst = -1;
        keys.push_back(dayKey(static_cast<std::int64_t>(std::mktime(&day))));
    }
    return keys;
}

std::string statisticsHtml()
{
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return statisticsHtmlAt(now);
}

std::string statisticsHtmlAt(std::int64_t nowSeconds)
{
    const StatsCopy s = copyStats();
    std::int64_t answered = 0;
    std::int64_t right = 0;
    // Totals come from the categories because recordAnswer counts each accepted answer there once;
    // the sub-key map misses answers given without a sub-key.
    for (const auto& [key, e] : s.byCategory) {
        answered += e.total;
        right += e.right;
    }
    // Without answers the page ends here, so the exam list and the untried topics are left out
    // too.
    if (answered == 0)
        return head() +
               app::htmlMessageBox(
                   "Du har ikke svaret på nogen opgaver endnu. Lav nogle Øvelser eller en Eksamen, "
                   "så dukker din statistik op her.") +
               "<p><a class=\"btn primary\" href=\"go:ovelser\">Gå til Øvelser</a></p></div>";
    return head() + keyFigures(s, answered, right) + chart(s.byDay, nowSeconds) + categoryTable(s.byCategory) +
           formulaTable(s.bySubKey) + untriedCategories(s.byCategory) + lastExams();
}

}  // namespace fl
