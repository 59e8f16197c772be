#pragma once
// A date written as "2025-03-14", read from outside (a teacher's due date, a data file's time of
// writing): a day of the calendar, or nothing, so that no other text is shown as a date.

#include <optional>
#include <string_view>

namespace app {

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's last
};

// The date text is exactly, four-digit year, two-digit month and day; nothing for any other text
// or a day the month does not have.
std::optional<CalendarDate> readIsoDate(std::string_view text);

}  // namespace app
