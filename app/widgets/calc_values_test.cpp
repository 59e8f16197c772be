#include "widgets/calc_values.h"

#include "core/config.h"
#include "core/snap_to_zero.h"

#include <gtest/gtest.h>

namespace {

TEST(CalcValuesTest, SnapToZeroRelativeToWhatTheValueWasWorkedFrom)
{
    EXPECT_EQ(app::snapToZero(1e-13, 1.0), 0.0);
    EXPECT_EQ(app::snapToZero(-9.99e-13, 1.0), 0.0);
    EXPECT_EQ(app::snapToZero(-2e-12, 1.0), -2e-12);
    EXPECT_EQ(app::snapToZero(1e-13, 1e-13), 1e-13);  // a picofarad is a value, not noise
    EXPECT_EQ(app::snapToZero(3e-4, 230.0), 3e-4);
    EXPECT_EQ(app::snapToZero(1e-8, 1e3), 1e-8);
    EXPECT_EQ(app::snapToZero(1e-10, 1e3), 0.0);  // 10⁻¹³ of what it came from
    EXPECT_EQ(app::snapToZero(42.0, 42.0), 42.0);
}

TEST(CalcValuesTest, AnswerTextFollowsScaleAndDecimalSign)
{
    struct Case {
        double v;
        double scale;
        bool comma;
        const char* text;
    };
    const Case cases[] = {
        {4.7e-6, 1e-6, true, "4,7µ"},
        {4.7e-6, 1e-6, false, "4.7µ"},
        {0.05, 1e-6, true, "0,05"},        // not below 0.01: the plain six-digit form
        {4.7e-6, 1.0, true, "0,0000047"},  // micro form only for an answer in micro units
        {4.89361702127, 1.0, true, "4,89362"},
        {115, 1.0, true, "115"},
        {-0.5, 1.0, false, "-0.5"},
        {1e-13, 1.0, true, "0,0000000000001"},  // a small answer is a value, not 0
        {-2e-13, 1e-6, true, "-0,0000002µ"},
        {2e-12, 1e-6, true, "0,000002µ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        app::appConfig().decimalComma = c.comma;
        EXPECT_EQ(app::calcAnswerText(c.v, c.scale), c.text);
    }
    app::appConfig().decimalComma = true;
}

}  // namespace
