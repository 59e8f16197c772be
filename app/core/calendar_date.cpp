/*
 * Checks the text's shape, then its digits, then the calendar, and gives no date once one of them
 * fails.
 */
#include "core/calendar_date.h"

#include "core/strings.h"

#include <cstddef>

namespace app {

std::optional<CalendarDate> readIsoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // The -1 for a non-digit fails the tests against 1 below, so it needs no check of its
            // own.
            if (!isDigit(text[i])) return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
    // 2000 and 2024 are leap years but 1900 is not, so "1900-02-29" is refused.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.day > monthDays[date.month - 1]) return std::nullopt;
    return date;
}

}  // namespace app
