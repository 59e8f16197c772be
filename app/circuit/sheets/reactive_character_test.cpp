#include "circuit/sheets/reactive_character.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// A decimal text as an exact count of 10⁻¹² ("31,4159" → 31415900000000).
std::int64_t picoUnits(const std::string& text)
{
    std::int64_t whole = 0, fraction = 0, scale = 1000000000000;
    bool negative = false, afterComma = false;
    for (char ch : text) {
        if (ch == '-')
            negative = true;
        else if (ch == ',')
            afterComma = true;
        else if (afterComma)
            fraction += (ch - '0') * (scale /= 10);
        else
            whole = whole * 10 + (ch - '0');
    }
    const std::int64_t value = whole * 1000000000000 + fraction;
    return negative ? -value : value;
}

double number(const std::string& text)
{
    std::string dotted = text;
    for (char& ch : dotted)
        if (ch == ',') ch = '.';
    double value = 0;
    std::from_chars(dotted.data(), dotted.data() + dotted.size(), value);
    return value;
}

int exactSign(std::int64_t x)
{
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

// A series circuit of R, two coils and a capacitor as typed: X = X_L1 + X_L2 − X_C worked in
// doubles and judged against |Z|, next to X worked exactly from the decimal texts.
TEST(ReactiveCharacter, SeriesReactancesAgainstExactArithmetic)
{
    struct Case {
        const char* r;
        const char* xl1;
        const char* xl2;
        const char* xc;
    };
    const Case cases[] = {
        {"10", "0,1", "0,2", "0,3"},  // each a rounded double: a sum off by 5·10⁻¹⁷
        {"10", "31,4159", "0", "31,4159"},
        {"330", "0", "0", "0"},
        {"0,001", "999999,9", "0,1", "1000000"},
        {"10", "31,4159", "0", "31,4163"},  // five typed digits off resonance
        {"10", "31,4163", "0", "31,4159"},
        {"1000000", "0,000001", "0", "0"},  // tiny, but real beside a large R
        {"10", "0,000000001", "0", "0"},    // 10⁻¹⁰ of Z: the rule calls it ohmic
        {"0", "5", "0", "3"},
        {"100", "7,6", "0,1", "7,699999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r) + " " + c.xl1 + " + " + c.xl2 + " − " + c.xc);
        const double x = number(c.xl1) + number(c.xl2) - number(c.xc);
        const double z = std::hypot(number(c.r), x);
        const std::int64_t exact = picoUnits(c.xl1) + picoUnits(c.xl2) - picoUnits(c.xc);
        // Exactly: ohmic when X is 0 or no more than the rule's share of R (Z ≥ R, and no case
        // lies near the bound).
        const long double share = static_cast<long double>(fl::kOhmicShare);
        const bool ohmic = exact == 0 || std::fabs(static_cast<long double>(exact)) <= share * picoUnits(c.r);
        EXPECT_EQ(fl::reactiveCharacter(x, z), ohmic ? fl::kOhmic : exactSign(exact));
    }
}

TEST(ReactiveCharacter, RoundingAgainstTheScaleIsOhmic)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double reactive, scale;
        int character;
    };
    const Case cases[] = {
        {7e-14, 10, fl::kOhmic},          // X of a series resonance worked in doubles
        {-4.09e-12, 3367.8, fl::kOhmic},  // Q_L − Q_C of a parallel resonance
        {3.4e-6, 820, fl::kOhmic},        // a resonance found by trying: cos φ = R/Z is 1 in doubles
        {2e-7, 10, fl::kInductive},
        {-2e-7, 10, fl::kCapacitive},
        {5e-13, 1e-12, fl::kInductive},  // a small circuit is judged by its own size
        {0.345, 76.7, fl::kInductive},
        {nan, 10, fl::kOhmic},
        {0, 0, fl::kOhmic},
        {-2, nan, fl::kCapacitive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reactive) + " " + std::to_string(c.scale));
        EXPECT_EQ(fl::reactiveCharacter(c.reactive, c.scale), c.character);
    }
    EXPECT_STREQ(fl::characterWord(fl::kInductive), "induktiv");
    EXPECT_STREQ(fl::characterWord(fl::kCapacitive), "kapacitiv");
    EXPECT_STREQ(fl::characterWord(fl::kOhmic), "ohmsk");
}

}  // namespace
