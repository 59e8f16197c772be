/*
 * Compares the clock text for ordinary, negative and non-finite seconds, and for values at and
 * beyond the 32-bit limit, with fixed strings.
 */
#include "practice/engine/min_sec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FormatMinSec, RoundsHalfAwayAndClampsBelowZero)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5, hence 62:05. 599.99 is rounded
    // to 600 before it is split, which keeps it from showing as 9:60.
    const Case cases[] = {
        {0, "0:00"},
        {59.4, "0:59"},
        {59.5, "1:00"},
        {61, "1:01"},
        {-3, "0:00"},
        {-0.4, "0:00"},
        {3600, "60:00"},
        {3725, "62:05"},
        {9.5, "0:10"},
        {599.99, "10:00"},
        {-1e300, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {-std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {-std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(fl::formatMinSec(c.seconds), c.text);
    }
}

TEST(FormatMinSec, HugeValuesStayWithinTheCounter)
{
    // 2147483647 s = 35791394 min 7 s; anything larger is held there rather than overflowing.
    EXPECT_EQ(fl::formatMinSec(2147483647.0), "35791394:07");
    EXPECT_EQ(fl::formatMinSec(1e300), "35791394:07");
    EXPECT_EQ(fl::formatMinSec(std::numeric_limits<double>::infinity()), "35791394:07");
}

}  // namespace
