#pragma once
// A moment's calendar fields, on every system the program builds for.

#include <ctime>

namespace app {

// In the local time zone.
inline std::tm localTimeOf(std::time_t at)
{
    std::tm fields{};
#ifdef _WIN32
    localtime_s(&fields, &at);
#else
    localtime_r(&at, &fields);
#endif
    return fields;
}

// In UTC.
inline std::tm utcTimeOf(std::time_t at)
{
    std::tm fields{};
#ifdef _WIN32
    gmtime_s(&fields, &at);
#else
    gmtime_r(&at, &fields);
#endif
    return fields;
}

}  // namespace app
