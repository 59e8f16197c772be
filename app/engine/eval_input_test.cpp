#include "engine/eval_input.h"

#include <clocale>
#include <cmath>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/parser.h"
#include "engine/typed_eval.h"

using namespace app;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct InputCase {
    const char* text;
    double value;  // NaN: unreadable
};

// What a user types and what the field must read.
const InputCase kInputs[] = {
    {" 230 ", 230},
    {"4,7k", 4700},
    {"4,7 k", 4700},
    {"0.5m", 0.0005},
    {"50\u00B5", 50 * 1e-6},
    {"50\u03BC", 50 * 1e-6},
    {"50u", 50 * 1e-6},
    {"2,2M", 2200000},
    {"2,2 M", 2200000},
    {"1 000", 1000},
    {"1E3", 1000},
    {"1e-3", 0.001},
    {"-.5", -0.5},
    {"+3", 3},
    {"\t12\n", 12},
    {"230/\u221A" "3", 230 / std::sqrt(3.0)},
    {"2\u00B7\u03C0\u00B7" "50", 2 * 3.141592653589793 * 50},
    {"2,2K", kNaN},
    {"3e", kNaN},
    {"1,5,3", kNaN},
    {"x+1", kNaN},
    {"ans", kNaN},
    {"k", kNaN},
    {"4k7", kNaN},      // never 4·10³⁷
    {"1e400", kNaN},    // overflows to infinity: unreadable like any other
    {"-1e400", kNaN},
    {"1e308k", kNaN},   // finite number, infinite once the prefix is applied
    {"1/0", kNaN},
    {"ln(0)", kNaN},
    {"\u221A(-1)", kNaN},
    {"1e-400", 0},      // underflow reads as 0, as strtod gives it
};

}  // namespace

TEST(EvalInput, ReadsWhatUsersType) {
    for (const auto& c : kInputs) {
        SCOPED_TRACE(c.text);
        bool empty = true;
        const double got = evalInput(c.text, &empty);
        EXPECT_FALSE(empty);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_DOUBLE_EQ(got, c.value);
    }
}

TEST(EvalInput, EmptyFlag) {
    for (const char* text : {"", "   ", "\t\r\n"}) {
        SCOPED_TRACE(text);
        bool empty = false;
        EXPECT_TRUE(std::isnan(evalInput(text, &empty)));
        EXPECT_TRUE(empty);
    }
    EXPECT_TRUE(std::isnan(evalInput("", nullptr)));
    EXPECT_EQ(evalInput("7"), 7);
}

TEST(EvalInput, AllMicroFormsAgree) {
    EXPECT_EQ(evalInput("50\u00B5"), evalInput("50u"));
    EXPECT_EQ(evalInput("50\u03BC"), evalInput("50u"));
}

TEST(EvalInput, CommaLocaleDoesNotChangeReading) {
    if (!std::setlocale(LC_ALL, "da_DK.UTF-8") && !std::setlocale(LC_ALL, "da_DK.utf8"))
        GTEST_SKIP() << "no Danish locale installed";
    const double comma = evalInput("4,7k");
    const double point = evalInput("4.7k");
    const double typed = evalInput("2\u00B7\u03C0\u00B7" "50\u00B7" "0,1");
    const double parsed = fl::evalNode(fl::parseExpr("0.25*4"), {});
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(comma, 4700);
    EXPECT_EQ(point, 4700);
    EXPECT_DOUBLE_EQ(typed, 2 * 3.141592653589793 * 50 * 0.1);
    EXPECT_EQ(parsed, 1);
}

// A field of a known unit also reads a value followed by that unit; another unit is named.
TEST(EvalInput, ValueFollowedByTheFieldsUnit) {
    struct Case {
        const char* text;
        const char* unit;
        double value;           // NaN: unreadable
        const char* otherUnit;  // the unit typed when it is not the field's
    };
    const Case cases[] = {
        {"5,5 kW", "W", 5500, ""},
        {"5,5kW", "W", 5500, ""},
        {"5500 W", "W", 5500, ""},
        {" 230V ", "V", 230, ""},
        {"1445 o/min", "o/min", 1445, ""},
        {"10 mA", "A", 0.01, ""},
        {"4,7 kΩ", "Ω", 4700, ""},
        {"2,5 mm²", "mm²", 2.5, ""},
        {"50 Hz", "Hz", 50, ""},
        {"5m", "m", 5, ""},          // in a field in metres, m is the unit
        {"25 m", "m", 25, ""},
        {"300 mm", "m", 0.3, ""},
        {"1,2 km", "m", 1200, ""},
        {"5m", "V", 0.005, ""},      // elsewhere a lone m is milli
        {"5,5 kW", "kW", 5.5, ""},   // a unit with a prefix of its own
        {"5,5kW", "kW", 5.5, ""},
        {"5500 W", "kW", kNaN, "W"},  // not converted: the field asks for kW
        {"0,0055 MW", "kW", kNaN, "W"},
        {"5 kkW", "kW", kNaN, "kkW"},
        {"0,4 kV", "kV", 0.4, ""},
        {"400 V", "kV", kNaN, "V"},
        {"100 kVA", "kVA", 100, ""},
        {"100 VA", "kVA", kNaN, "VA"},
        {"2,5 mm²", "mm²", 2.5, ""},
        {"2,5 kmm²", "mm²", kNaN, "kmm²"},
        {"2,5 mm", "mm²", kNaN, "m"},
        {"85 %", "%", 85, ""},
        {"85%", "%", 85, ""},
        {"30°", "°", 30, ""},
        {"0,8 Ω/km", "Ω/km", 0.8, ""},
        {"0,8 mΩ/km", "Ω/km", kNaN, "mΩ/km"},
        {"0,8 Ω", "Ω/km", kNaN, "Ω"},
        {"2,5 kr/kWh", "kr/kWh", 2.5, ""},
        {"2,5 kr", "kr/kWh", kNaN, "kr"},
        {"12 kWh", "kWh", 12, ""},
        {"12 kWh", "W", kNaN, "kWh"},
        {"47 µF", "F", 47e-6, ""},
        {"2 VA", "A", kNaN, "VA"},     // the A of VA is no ampere
        {"2 kVA", "A", kNaN, "VA"},
        {"2 Nm", "m", kNaN, "Nm"},
        {"5 Hz", "H", kNaN, "Hz"},
        {"-3 V", "V", -3, ""},
        {"1e3 W", "W", 1000, ""},
        {"5,5 kV", "W", kNaN, "V"},
        {"400 VA", "W", kNaN, "VA"},
        {"5,5 kW", "", kNaN, ""},    // a field without a known unit reads as before
        {"W", "W", kNaN, ""},        // no number
        {"2·3 W", "W", kNaN, ""},   // only a plain value carries a unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool empty = true;
        std::string other;
        const double value = evalInputIn(c.text, c.unit, &empty, &other);
        EXPECT_FALSE(empty);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_NEAR(value, c.value, 1e-12 * std::abs(c.value));
        EXPECT_EQ(other, c.otherUnit);
    }
    bool empty = false;
    EXPECT_TRUE(std::isnan(evalInputIn("  ", "W", &empty, nullptr)));
    EXPECT_TRUE(empty);
}

TEST(EvalInput, OverlongTextIsUnreadable) {
    EXPECT_TRUE(std::isnan(evalInput(std::string(2000, '1'))));
    EXPECT_TRUE(std::isnan(evalInput("1" + std::string(5000, '0') + "k")));
    EXPECT_TRUE(std::isnan(evalInput(std::string(100000, '(') + "1")));
    // Surrounding white space does not count towards the bound.
    EXPECT_EQ(evalInput(std::string(5000, ' ') + "4,7k" + std::string(5000, ' ')), 4700);
}

// Random bytes and hostile nesting into every layer of the reader: each call gives a value
// or its documented error, never a crash or another exception type.
TEST(TypedInputFuzz, RandomTextNeverCrashes) {
    const std::vector<std::string> pieces = {
        "(", ")", "**", "*", "/", "+", "-", "^", ",", ".", "e", "E", " ", "0", "1", "9", "k", "m", "M",
        "\u00B5", "\u03BC", "\u221A", "\u03C0", "\u00B7", "\u2212", "\u207B\u00B9", "sin", "asin", "PI",
        "pi", "ans", "x", "_", "sqrt(", "ln(", "\xFF", "\xC2", "\x80", std::string(1, '\0'), "\t"};
    const std::string parserErrors[] = {"parse: ", "uventet ", "forventede ", "rest i ", "Udtrykket "};
    const std::string typedErrors[] = {"parse: ", "uventet ", "forventede ", "rest i ", "Udtrykket ", "Ukendt tegn",
                                       "Ukendt navn: "};
    const auto startsWithOneOf = [](const std::string& msg, const auto& prefixes) {
        for (const std::string& p : prefixes)
            if (msg.compare(0, p.size(), p) == 0) return true;
        return false;
    };

    std::mt19937 rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int i = 0; i < length; ++i) {
            if (rng() % 3 == 0)
                text += static_cast<char>(rng() & 0xFF);
            else
                text += pieces[rng() % pieces.size()];
        }
        SCOPED_TRACE(::testing::PrintToString(text));
        try {
            fl::parseExpr(text);
        } catch (const std::runtime_error& e) {
            ASSERT_TRUE(startsWithOneOf(e.what(), parserErrors)) << e.what();
        }
        try {
            fl::evalExpression(text, nullptr);
        } catch (const std::runtime_error& e) {
            ASSERT_TRUE(startsWithOneOf(e.what(), typedErrors)) << e.what();
        }
        const double v = evalInput(text);
        ASSERT_TRUE(std::isnan(v) || std::isfinite(v));
    }
}

TEST(TypedInputFuzz, DeepNestingNeverCrashes) {
    for (std::size_t depth : {10u, 199u, 500u, 5000u, 200000u}) {
        SCOPED_TRACE(depth);
        const std::string texts[] = {
            std::string(depth, '('),
            std::string(depth, '(') + "1" + std::string(depth, ')'),
            std::string(depth, '-') + "1",
            [&] {
                std::string s;
                for (std::size_t i = 0; i < depth; ++i) s += "\u221A(";
                return s + "4";
            }(),
        };
        for (const std::string& text : texts) {
            try {
                fl::parseExpr(text);
            } catch (const std::runtime_error&) {
            }
            try {
                fl::evalExpression(text, nullptr);
            } catch (const std::runtime_error&) {
            }
            const double v = evalInput(text);
            EXPECT_TRUE(std::isnan(v) || std::isfinite(v));
        }
    }
    EXPECT_EQ(evalInput(std::string(100, '(') + "2" + std::string(100, ')')), 2);
}
