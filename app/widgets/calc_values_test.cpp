#include "widgets/calc_values.h"

#include "core/config.h"

#include <gtest/gtest.h>

namespace {

TEST(CalcValuesTest, SnapToZeroOnlyBelowTheLimit)
{
    EXPECT_EQ(app::snapToZero(1e-13), 0.0);
    EXPECT_EQ(app::snapToZero(-9.99e-13), 0.0);
    EXPECT_EQ(app::snapToZero(-2e-12), -2e-12);
    EXPECT_EQ(app::snapToZero(1e-12), 1e-12);
    EXPECT_EQ(app::snapToZero(42.0), 42.0);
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
        {1e-13, 1.0, true, "0"},    // what the history row shows, not 0,0000000000001
        {-2e-13, 1e-6, true, "0µ"},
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
