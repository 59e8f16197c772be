#include "core/agreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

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
