#include "core/calendar_date.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The day number of a date of the proleptic Gregorian calendar and back (the civil algorithms of
// H. Hinnant): a date is a day of the calendar when it comes back as it went in.
long long dayNumber(long long year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

app::CalendarDate dateOfDayNumber(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = static_cast<long long>(yoe) + era * 400 + (month <= 2);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::string padded(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// Every day 0 to 32 of every month of the years where the leap rule turns, and of years drawn at
// random from the four-digit ones: read exactly when it is a day of the calendar.
TEST(CalendarDate, EveryWrittenDayReadsExactlyWhenTheCalendarHasIt)
{
    std::vector<int> years = {1, 4, 100, 200, 400, 1600, 1700, 1900, 2000, 2023, 2024, 2026, 2100, 2400, 9996, 9999};
    std::mt19937 random(126);
    for (int i = 0; i < 200; ++i) years.push_back(std::uniform_int_distribution<int>(1, 9999)(random));
    for (const int year : years)
        for (int month = 1; month <= 12; ++month)
            for (int day = 0; day <= 32; ++day) {
                const std::string text = padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2);
                SCOPED_TRACE(text);
                const app::CalendarDate back =
                    dateOfDayNumber(dayNumber(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
                const bool exists = day >= 1 && back.year == year && back.month == month && back.day == day;
                const auto read = app::readIsoDate(text);
                ASSERT_EQ(read.has_value(), exists);
                if (read) {
                    EXPECT_EQ(read->year, year);
                    EXPECT_EQ(read->month, month);
                    EXPECT_EQ(read->day, day);
                }
            }
}

TEST(CalendarDate, OnlyTheFormYearMonthDayIsRead)
{
    for (const char* text :
         {"2026-3-05", "2026-03-5", "20260305", " 2026-03-05", "2026-03-05 ", "2026/03/05", "+026-03-05", "-026-03-05",
          "2026-+3-05", "0000-01-01", "2026-00-10", "2026-13-10", "2026-03-00", "2026-03-05T14:07:09.000Z",
          "\xEF\xBC\x92"
          "026-03-05",
          "", "5.3.2026"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(app::readIsoDate(text).has_value());
    }
}

}  // namespace
