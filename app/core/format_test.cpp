/*
 * Checks the formatters mostly through tables of inputs and exact expected texts, from the display
 * form down to the helpers that round, read and write plain decimals. The output depends on the
 * global display settings, so tests of display text hold a DisplaySettingsScope while they call
 * the formatter, and its destructor puts the settings back for the next test. Expected display
 * texts use the typographic minus and superscript exponents, while the plain writers keep the
 * ASCII minus.
 */
#include "core/format.h"

#include "core/display_scope_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace app;

namespace {

std::string formatWith(app::RoundingMode rounding, bool comma, double x, int digits = 5)
{
    // The returned string is built before scope is destroyed, so it is formatted with these
    // settings and the earlier ones are back when the caller goes on.
    DisplaySettingsScope scope(comma, rounding);
    return formatNumber(x, digits);
}

}  // namespace

TEST(Format, DisplayTable)
{
    // The first three texts come from formatNumber: precise with a comma, formula book with a
    // comma, and precise with a point. The last comes from formatNumber10, which has no
    // power-of-ten form, so 1e-13 is written out with all its zeros.
    struct Case {
        double x;
        const char* p5;
        const char* d2;
        const char* point;
        const char* ten;
    };
    const Case cases[] = {
        {0, "0", "0", "0", "0"},
        {1e-13, "100·10⁻¹⁵", "100·10⁻¹⁵", "100·10⁻¹⁵", "0,0000000000001"},  // a small value is shown, not 0
        {-1e-13, "−100·10⁻¹⁵", "−100·10⁻¹⁵", "−100·10⁻¹⁵", "-0,0000000000001"},
        {0.001, "0,001", "0,001", "0.001", "0,001"},
        {0.00099999, "999,99·10⁻⁶", "1·10⁻³", "999.99·10⁻⁶", "0,00099999"},
        {-0.0005, "−500·10⁻⁶", "−500·10⁻⁶", "−500·10⁻⁶", "-0,0005"},
        {0.000123456, "123,46·10⁻⁶", "123·10⁻⁶", "123.46·10⁻⁶", "0,000123456"},
        {0.012345, "0,012345", "0,0123", "0.012345", "0,012345"},
        {1.0 / 3, "0,33333", "0,333", "0.33333", "0,3333333333"},
        {2.5, "2,5", "2,5", "2.5", "2,5"},
        {3.14159265, "3,1416", "3,14", "3.1416", "3,14159265"},
        {1234.5678, "1234,6", "1234,57", "1234.6", "1234,5678"},
        {9999.99, "10000", "9999,99", "10000", "9999,99"},
        {123456.7, "123460", "123456,7", "123460", "123456,7"},
        {9999999, "10000000", "9999999", "10000000", "9999999"},
        {1e7, "10·10⁶", "10·10⁶", "10·10⁶", "10000000"},
        {12345678, "12,346·10⁶", "12,3·10⁶", "12.346·10⁶", "12345678"},
        {2.5e10, "25·10⁹", "25·10⁹", "25·10⁹", "25000000000"},
        {-4.7e-9, "−4,7·10⁻⁹", "−4,7·10⁻⁹", "−4.7·10⁻⁹", "-0,0000000047"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(formatWith(app::RoundingMode::precise, true, c.x), c.p5);
        EXPECT_EQ(formatWith(app::RoundingMode::formulaBook, true, c.x), c.d2);
        EXPECT_EQ(formatWith(app::RoundingMode::precise, false, c.x), c.point);
        // formatNumber10 reads the comma setting but not the rounding mode, so one expected text
        // per value is enough.
        DisplaySettingsScope scope(true, app::RoundingMode::precise);
        EXPECT_EQ(formatNumber10(c.x), c.ten);
    }
    // These stand outside the table because they have one answer, "?", whatever the rounding mode.
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {std::nan(""), inf, -inf}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(formatWith(app::RoundingMode::precise, true, x), "?");
        EXPECT_EQ(formatWith(app::RoundingMode::formulaBook, true, x), "?");
    }
}

TEST(Format, ModesAndDigits)
{
    // The formula book's two decimals need the default digit count; a text that is no mode reads
    // as the precise one.
    EXPECT_EQ(formatWith(app::RoundingMode::formulaBook, true, 1234.5678, 6), "1234,57");
    // Six significant digits of 1234.5678 happen to leave two decimals, so the precise mode gives
    // the same text as the line above.
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 1234.5678, 6), "1234,57");
    EXPECT_EQ(formatWith(app::roundingModeFromText("x"), true, 1234.5678), "1234,6");
    // The mode name is matched with its case: had "D2" been read as the formula book, the result
    // would be "3,14".
    EXPECT_EQ(formatWith(app::roundingModeFromText("D2"), true, 3.14159265), "3,1416");
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 3.14159265, 8), "3,1415927");
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, -3.14159265, 4), "−3,142");
    // The mantissa rounds up to 1000: the exponent moves on.
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 999999.9e-9, 5), "1·10⁻³");
    // The mantissa 9.999999 rounds to 10, which is below 1000, so the exponent stays at 9.
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 9.999999e9), "10·10⁹");
    // Exact powers of a thousand lie on the edge between two exponents; the mantissa must come out
    // as 1 and not as 1000 with the exponent below.
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 1e-9), "1·10⁻⁹");
    EXPECT_EQ(formatWith(app::RoundingMode::precise, true, 1e21), "1·10²¹");
    EXPECT_EQ(formatWith(app::RoundingMode::formulaBook, true, -2.345),
              "−2,35");  // "%.2f" of the double 2.345 (just above)
    // Below 1 the formula book rounds to three significant digits instead of two decimals, and the
    // trailing zeros are dropped.
    EXPECT_EQ(formatWith(app::RoundingMode::formulaBook, true, 0.5), "0,5");
}

// A number compared with another in a sentence is written with the digits it takes to stand on its
// side of it: never "1" for a value over 1, never the other number itself.
TEST(Format, ApartFromABound)
{
    struct Case {
        const char* rounding;
        double x, bound;
        const char* text;
    };
    // The rows cover the ways five digits can fail. 1500.04 would show as the bound itself,
    // 64779.4 would round to 64779 and land below its bound, and 0.9999996 needs seven digits
    // because six still give 1. In the "d2" rows 1.1066 is already apart as 1.11, while 1.0000154
    // would show as 1 and gets six digits.
    const Case cases[] = {
        {"p5", 1.0000154, 1, "1,00002"},
        {"p5", 1.1066, 1, "1,1066"},
        {"p5", 0.9999996, 1, "0,9999996"},
        {"p5", 6478, 6477.9, "6478"},
        {"p5", 6477.9, 6478, "6477,9"},
        {"p5", 64779.4, 64779.3, "64779,4"},
        {"p5", 1500.04, 1500, "1500,04"},
        {"p5", -0.1, 0, "−0,1"},
        {"d2", 1.0000154, 1, "1,00002"},
        {"d2", 1.1066, 1, "1,11"},
        {"p5", 1.00000000001, 1, "1,00000000001"},
        {"p5", 1, 1, "1"},
        {"p5", 2.5e-9, 2.4e-9, "2,5·10⁻⁹"},
        {"p5", 2.50001e-9, 2.5e-9, "2,50001·10⁻⁹"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DisplaySettingsScope scope(true, app::roundingModeFromText(c.rounding));
        EXPECT_EQ(formatApart(c.x, c.bound), c.text);
    }
}

TEST(Format, Quantities)
{
    DisplaySettingsScope scope(true, app::RoundingMode::precise);
    EXPECT_EQ(formatQuantity(0.0047, "A"), "0,0047 A");
    EXPECT_EQ(formatQuantity(36.8699, "°"), "36,87°");
    EXPECT_EQ(formatQuantity(12, ""), "12");
    EXPECT_EQ(formatQuantity(230, "V"), "230 V");
    EXPECT_EQ(formatQuantity(std::nan(""), "V"), "? V");
    // This scope is nested in the first, so on leaving the test it is undone first and the outer
    // one then restores the original settings. Five digits and two decimals agree on 36.87, so the
    // text is the same.
    DisplaySettingsScope d2(true, app::RoundingMode::formulaBook);
    EXPECT_EQ(formatQuantity(36.8699, "°"), "36,87°");
}

TEST(Format, BuildingStones)
{
    EXPECT_EQ(plainDecimal(-0.00012300, 5), "-0.000123");
    EXPECT_EQ(plainDecimal(1e20, 10), "100000000000000000000");
    // The zero of 120 is dropped with the trailing zeros of the mantissa and must be put back to
    // reach the units place.
    EXPECT_EQ(plainDecimal(120, 2), "120");
    EXPECT_EQ(plainDecimal(0, 3), "0");
    // A count of 0 is treated as one digit, and the tie at 1.5 goes to the even digit 2.
    EXPECT_EQ(plainDecimal(1.5, 0), "2");
    EXPECT_EQ(plainDecimal(123.456, 4), "123.5");
    EXPECT_EQ(shortestNumber(0.1), "0.1");
    EXPECT_EQ(shortestNumber(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(shortestNumber(-2.5e-7), "-0.00000025");
    EXPECT_EQ(roundSignificant(0, 5), "0");
    EXPECT_EQ(roundSignificant(123456, 2), "120000");
    EXPECT_EQ(superscriptInt("-12"), "⁻¹²");
    EXPECT_EQ(superscriptInt("30"), "³⁰");
    EXPECT_EQ(superscriptInt("4x"), "⁴x");
}

TEST(Format, CLocaleForms)
{
    EXPECT_EQ(fixedText(2.345, 2), "2.35");
    EXPECT_EQ(fixedText(-0.0, 0), "-0");
    // 301 digits do not fit the 128-character buffer, so this takes the path with the larger
    // string.
    EXPECT_EQ(fixedText(1e300, 0).size(), 301u);
    EXPECT_EQ(scientificText(-0.000123, 4), "-1.2300e-04");
    EXPECT_EQ(scientificText(1.0, 0), "1e+00");

    struct Case {
        const char* text;
        bool ok;
        double value;
        std::size_t used;
    };
    // A number may be followed by other text, and used tells where it ended: "1e" stops before the
    // "e" and "1,5" before the comma. The last three rows are outside the range of a double, yet
    // used still counts their whole exponent.
    const Case cases[] = {
        {"1.5", true, 1.5, 3},
        {"-.5x", true, -0.5, 3},
        {"1e", true, 1, 1},
        {"1,5", true, 1, 1},
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {"abc", false, 0, 0},
        {"1e999", true, std::numeric_limits<double>::infinity(), 5},
        {"-1e999", true, -std::numeric_limits<double>::infinity(), 6},
        {"0.0001e-999", true, 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 42 and 99 appear nowhere among the expected results, so a successful read that forgot to
        // set either output would fail.
        double v = 42;
        std::size_t used = 99;
        EXPECT_EQ(readDouble(c.text, v, &used), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(used, c.used);
        }
    }
}

TEST(Format, QuantitiesAndEquationsKeptOnOneLine)
{
    struct Case {
        const char* text;
        const char* kept;
    };
    // A blank after a number is joined to whatever word or sign follows, as in "10 og" and "0,8
    // ·", while the blank before a number stays ordinary unless "=" or "φ" precedes it. The last
    // row shows that blanks at the ends of the text are left alone.
    const Case cases[] = {
        {"Effektfaktoren er cos φ = 0,7 og", "Effektfaktoren er cos\u00a0φ\u00a0=\u00a00,7\u00a0og"},
        {"står: 4 kW · cos φ 0,8 · η", "står: 4\u00a0kW · cos\u00a0φ\u00a00,8\u00a0· η"},
        {"mærket 1800 W, 230 V. Den", "mærket 1800\u00a0W, 230\u00a0V. Den"},
        {"i alt 15 minutter", "i alt 15\u00a0minutter"},
        {"U = 230 V", "U\u00a0=\u00a0230\u00a0V"},
        {"mellem 10 og 20", "mellem 10\u00a0og 20"},
        {"tal 12 34", "tal 12 34"},                                                 // two numbers stay apart
        {"<span class=\"x 1\">2 A</span>", "<span class=\"x 1\">2\u00a0A</span>"},  // tags untouched
        {"4,7 <b>µF</b>", "4,7 <b>µF</b>"},
        {"", ""},
        {" 5 ", " 5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::keepQuantitiesTogether(c.text), c.kept);
    }
}

// The plain writer and a typed number take the decimal comma from the display setting alone; the
// number rounded to n digits is the one its n-digit text reads back as.
TEST(Format, PlainNumbersAndTypedDecimalsFollowTheCommaSetting)
{
    struct Case {
        double x;
        int digits;
        const char* comma;
        const char* point;
        double rounded;
    };
    // Large values stay positional and the minus stays ASCII here. The row with 17 digits must
    // give back the very double that 0.1 + 0.2 produces.
    const Case cases[] = {
        {2.5, 6, "2,5", "2.5", 2.5},
        {-0.0123456789, 6, "-0,0123457", "-0.0123457", -0.0123457},
        {1234567.89, 3, "1230000", "1230000", 1230000},
        {0.1 + 0.2, 17, "0,30000000000000004", "0.30000000000000004", 0.1 + 0.2},
        {0.816326530612, 3, "0,816", "0.816", 0.816},
        {0, 3, "0", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        {
            DisplaySettingsScope scope(true, app::RoundingMode::precise);
            EXPECT_EQ(formatPlain(c.x, c.digits), c.comma);
        }
        DisplaySettingsScope scope(false, app::RoundingMode::precise);
        EXPECT_EQ(formatPlain(c.x, c.digits), c.point);
        // Compared once per row, since rounding to a number does not depend on the comma setting.
        EXPECT_EQ(roundedSignificant(c.x, c.digits), c.rounded);
    }
    // NaN is unequal to itself, so it cannot be a table row checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(roundedSignificant(std::nan(""), 3)));
    DisplaySettingsScope scope(true, app::RoundingMode::precise);
    EXPECT_EQ(displayDecimal("4.70"), "4,70");  // as typed, trailing zero kept
    EXPECT_EQ(displayDecimal("47"), "47");
}
