#include "core/agreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/display_scope_test_support.h"
#include "core/installation_limits.h"

namespace {

// Equal to the last digits is relative at every size: a microvolt is measured against itself.
TEST(EqualToLastDigits, RelativeAtEverySize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a, b, scale;
        bool equal;
    };
    const Case cases[] = {
        {230, 230 * (1 + 1e-15), 0, true},
        {230, 230.0002, 0, true},
        {230, 230.0003, 0, false},
        {2e-6, 2.1e-6, 0, false},
        {47e-6, 48e-6, 0, false},
        {47e-12, 47e-12 * (1 + 1e-12), 0, true},
        {0, 0, 0, true},
        {0, 1e-13, 0, false},
        {1e-13, 0, 1000, true},  // a difference that cancels
        {-5, 5, 0, false},
        {nan, nan, 0, false},
        {1, nan, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b << " scale " << c.scale);
        EXPECT_EQ(fl::equalToLastDigits(c.a, c.b, c.scale), c.equal);
        EXPECT_EQ(fl::equalToLastDigits(c.b, c.a, c.scale), c.equal);
    }
}

// Over twenty decades, a value worked out again through a chain of operations is equal to it,
// and one that a typed rounding moved is not.
TEST(EqualToLastDigits, AChainOfArithmeticIsEqualARoundingIsNot)
{
    std::mt19937 gen(895);
    std::uniform_real_distribution<double> mantissa(1, 10), decade(-12, 8);
    for (int i = 0; i < 2000; ++i) {
        const double x = mantissa(gen) * std::pow(10.0, std::floor(decade(gen)));
        const double y = mantissa(gen);
        const double again = std::sqrt((x * y) * (x * y)) / y * std::sin(0.7) / std::sin(0.7);
        SCOPED_TRACE(x);
        EXPECT_TRUE(fl::equalToLastDigits(again, x));
        EXPECT_FALSE(fl::equalToLastDigits(x * (1 + 1e-4), x));
    }
}

// Two values are one to the reader when the arithmetic's last digits or the printed ones tell them
// alike, in either rounding mode and whichever form the formatter writes each in: a reading typed
// "0,00100000" against a worked 0,99999999995 mA (written "0,001 A" and "1 mA") is the same number.
TEST(SamePrinted, AlikeToTheLastDigitsOrAsPrinted)
{
    struct Case {
        double a, b;
        const char* unit;
        bool p5, d2;
    };
    const Case cases[] = {
        {0.001, 0.99999999995e-3, "A", true, true},
        {0.001, 1.0000001e-3, "A", true, true},
        {230, 230.004, "V", true, true},       // printed alike: 230 V
        {2, 2.4, "A", false, false},           // the rounding of a typed 2
        {0.001, 1.0002e-3, "A", false, true},  // five digits tell it, two decimals of mA do not
        {4.7e-9, 4.7e-9 * (1 + 1e-9), "F", true, true},
        {-3, 3, "A", false, false},
        {std::numeric_limits<double>::quiet_NaN(), 1, "A", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b << " " << c.unit);
        {
            DisplaySettingsScope scope(true, app::RoundingMode::precise);
            EXPECT_EQ(fl::samePrinted(c.a, c.b, c.unit), c.p5);
            EXPECT_EQ(fl::samePrinted(c.b, c.a, c.unit), c.p5);
        }
        DisplaySettingsScope scope(true, app::RoundingMode::formulaBook);
        EXPECT_EQ(fl::samePrinted(c.a, c.b, c.unit), c.d2);
    }
}

// Over twelve decades, a value and the same value moved in its last digits are alike, and one moved
// in its fourth digit is not.
TEST(SamePrinted, TheLastDigitsNeverSeparateAValueFromItself)
{
    DisplaySettingsScope scope(true, app::RoundingMode::precise);
    std::mt19937 gen(1351);
    std::uniform_real_distribution<double> mantissa(1, 10), decade(-9, 3), nudge(-1e-7, 1e-7);
    for (int i = 0; i < 3000; ++i) {
        const double x = mantissa(gen) * std::pow(10.0, std::floor(decade(gen)));
        SCOPED_TRACE(x);
        EXPECT_TRUE(fl::samePrinted(x, x * (1 + nudge(gen)), "A"));
        EXPECT_FALSE(fl::samePrinted(x, x * (1 + 2e-3), "A"));
    }
}

TEST(WithinLimit, AtMostTheLimitAsComputed)
{
    const double limit = fl::kPublicSupplyDrop.lighting;
    EXPECT_TRUE(fl::withinLimit(2.9, limit));
    EXPECT_TRUE(fl::withinLimit(0.1 * 30, limit));  // 3,0000000000000004
    EXPECT_TRUE(fl::withinLimit(limit * (1 + 1e-12), limit));
    EXPECT_FALSE(fl::withinLimit(3.001, limit));
    EXPECT_FALSE(fl::withinLimit(std::numeric_limits<double>::quiet_NaN(), limit));
}

}  // namespace
