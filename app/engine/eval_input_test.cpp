#include "engine/eval_input.h"

#include <clocale>
#include <cmath>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/strings.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"
#include "engine/typed_number_test_support.h"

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
    {"230/\u221A"
     "3",
     230 / std::sqrt(3.0)},
    {"2\u00B7\u03C0\u00B7"
     "50",
     fl::twoPi * 50},
    {"2,2K", kNaN},
    {"3e", kNaN},
    {"1,5,3", kNaN},
    {"x+1", kNaN},
    {"ans", kNaN},
    {"k", kNaN},
    {"4k7", kNaN},    // never 4·10³⁷
    {"1e400", kNaN},  // overflows to infinity: unreadable like any other
    {"-1e400", kNaN},
    {"1e308k", kNaN},  // finite number, infinite once the prefix is applied
    {"1/0", kNaN},
    {"ln(0)", kNaN},
    {"\u221A(-1)", kNaN},
    {"1e-400", 0},  // underflow reads as 0, as strtod gives it
};

}  // namespace

TEST(EvalInput, ReadsWhatUsersType)
{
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

TEST(EvalInput, EmptyFlag)
{
    for (const char* text : {"", "   ", "\t\r\n"}) {
        SCOPED_TRACE(text);
        bool empty = false;
        EXPECT_TRUE(std::isnan(evalInput(text, &empty)));
        EXPECT_TRUE(empty);
    }
    EXPECT_TRUE(std::isnan(evalInput("", nullptr)));
    EXPECT_EQ(evalInput("7"), 7);
}

TEST(EvalInput, AllMicroFormsAgree)
{
    EXPECT_EQ(evalInput("50\u00B5"), evalInput("50u"));
    EXPECT_EQ(evalInput("50\u03BC"), evalInput("50u"));
}

TEST(EvalInput, CommaLocaleDoesNotChangeReading)
{
    if (!std::setlocale(LC_ALL, "da_DK.UTF-8") && !std::setlocale(LC_ALL, "da_DK.utf8"))
        GTEST_SKIP() << "no Danish locale installed";
    const double comma = evalInput("4,7k");
    const double point = evalInput("4.7k");
    const double typed = evalInput(
        "2\u00B7\u03C0\u00B7"
        "50\u00B7"
        "0,1");
    const double parsed = fl::evalNode(fl::parseExpr("0.25*4"), {});
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(comma, 4700);
    EXPECT_EQ(point, 4700);
    EXPECT_DOUBLE_EQ(typed, fl::twoPi * 50 * 0.1);
    EXPECT_EQ(parsed, 1);
}

// A field of a known unit also reads a value followed by that unit; another unit is named.
TEST(EvalInput, ValueFollowedByTheFieldsUnit)
{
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
        {"5m", "m", 5, ""},  // in a field in metres, m is the unit
        {"25 m", "m", 25, ""},
        {"300 mm", "m", 0.3, ""},
        {"1,2 km", "m", 1200, ""},
        {"5m", "V", 0.005, ""},     // elsewhere a lone m is milli
        {"5,5 kW", "kW", 5.5, ""},  // a unit with a prefix of its own
        {"5,5kW", "kW", 5.5, ""},
        {"5500 W", "kW", 5.5, ""},  // the same quantity under another prefix is converted
        {"0,0055 MW", "kW", 5.5, ""},
        {"5 kkW", "kW", kNaN, "kkW"},
        {"0,4 kV", "kV", 0.4, ""},
        {"400 V", "kV", 0.4, ""},
        {"100 kVA", "kVA", 100, ""},
        {"100 VA", "kVA", 0.1, ""},
        {"2,5 mm²", "mm²", 2.5, ""},
        {"2,5 kmm²", "mm²", kNaN, "kmm²"},
        {"2,5 mm", "mm²", kNaN, "mm"},
        {"85 %", "%", 85, ""},
        {"85%", "%", 85, ""},
        {"30°", "°", 30, ""},
        {"0,8 Ω/km", "Ω/km", 0.8, ""},
        {"0,8 mΩ/km", "Ω/km", 0.0008, ""},
        {"0,8 Ω", "Ω/km", kNaN, "Ω"},
        {"2,5 kr/kWh", "kr/kWh", 2.5, ""},
        {"2,5 kr", "kr/kWh", kNaN, "kr"},
        {"12 kWh", "kWh", 12, ""},
        {"12 kWh", "W", kNaN, "kWh"},
        {"47 µF", "F", 47e-6, ""},
        {"2 VA", "A", kNaN, "VA"},  // the A of VA is no ampere
        {"2 kVA", "A", kNaN, "kVA"},
        {"2 Nm", "m", kNaN, "Nm"},
        {"5 Hz", "H", kNaN, "Hz"},
        {"-3 V", "V", -3, ""},
        {"1e3 W", "W", 1000, ""},
        {"5,5 kV", "W", kNaN, "kV"},
        {"400 VA", "W", kNaN, "VA"},
        {"5,5 kW", "", kNaN, "kW"},  // a field without a unit names the unit typed in it
        {"W", "W", kNaN, ""},        // no number
        {"2·3 W", "W", 6, ""},       // a calculation carries its unit too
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

TEST(EvalInput, OverlongTextIsUnreadable)
{
    EXPECT_TRUE(std::isnan(evalInput(std::string(2000, '1'))));
    EXPECT_TRUE(std::isnan(evalInput("1" + std::string(5000, '0') + "k")));
    EXPECT_TRUE(std::isnan(evalInput(std::string(100000, '(') + "1")));
    // Surrounding white space does not count towards the bound.
    EXPECT_EQ(evalInput(std::string(5000, ' ') + "4,7k" + std::string(5000, ' ')), 4700);
}

// Random bytes and hostile nesting into every layer of the reader: each call gives a value
// or its documented error, never a crash or another exception type.
TEST(TypedInputFuzz, RandomTextNeverCrashes)
{
    const std::vector<std::string> pieces = {"(",
                                             ")",
                                             "**",
                                             "*",
                                             "/",
                                             "+",
                                             "-",
                                             "^",
                                             ",",
                                             ".",
                                             "e",
                                             "E",
                                             " ",
                                             "0",
                                             "1",
                                             "9",
                                             "k",
                                             "m",
                                             "M",
                                             "\u00B5",
                                             "\u03BC",
                                             "\u221A",
                                             "\u03C0",
                                             "\u00B7",
                                             "\u2212",
                                             "\u207B\u00B9",
                                             "sin",
                                             "asin",
                                             "PI",
                                             "pi",
                                             "ans",
                                             "x",
                                             "_",
                                             "sqrt(",
                                             "ln(",
                                             "\xFF",
                                             "\xC2",
                                             "\x80",
                                             std::string(1, '\0'),
                                             "\t"};
    const std::string parserErrors[] = {"parse: ", "uventet ", "forventede ", "rest i ", "Udtrykket "};
    const std::string typedErrors[] = {"parse: ",    "uventet ",    "forventede ",  "rest i ",
                                       "Udtrykket ", "Ukendt tegn", "Ukendt navn: "};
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

TEST(TypedInputFuzz, DeepNestingNeverCrashes)
{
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

namespace {

// What a person types for a quantity, read for its field's unit: the value in the field's unit,
// or the unit (or bare prefix) refused and what to write instead.
TEST(QuantityReader, ReadsEveryWayOfWritingTheFieldsQuantity)
{
    struct Case {
        const char* text;
        const char* unit;
        double value;           // NaN: refused
        const char* otherUnit;  // what was refused
        const char* writeIn;
    };
    const Case cases[] = {
        {"5,5 kW", "kW", 5.5, "", ""},
        {"5,5kW", "kW", 5.5, "", ""},
        {"5.5 kW", "kW", 5.5, "", ""},
        {"5500 W", "kW", 5.5, "", ""},
        {"6325,449549 W", "kW", 6.325449549, "", ""},
        {"5,5 KW", "kW", 5.5, "", ""},
        {"5,5 kw", "kW", 5.5, "", ""},
        {"5,5 k", "kW", kNaN, "k", "kW"},
        {"5,5 k", "W", 5500, "", ""},
        {"2 m", "mm", 2000, "", ""},  // a metre, never milli
        // Centi is a length's: a metre's and a square metre's, no other unit's.
        {"2500 cm", "m", 25, "", ""},
        {"9514 cm", "m", 95.14, "", ""},
        {"2500 CM", "m", 25, "", ""},
        {"0,025 km", "m", 25, "", ""},
        {"25000 mm", "m", 25, "", ""},
        {"25 cm", "mm", 250, "", ""},
        {"0,025 cm²", "mm²", 2.5, "", ""},
        {"25 cm", "mm²", kNaN, "cm", "mm²"},
        {"5 c", "Ω", kNaN, "", ""},
        {"5 cF", "F", kNaN, "cF", "F"},
        {"2,5 m", "mm²", kNaN, "m", "mm²"},
        {"0,8 m", "Ω/km", kNaN, "m", "Ω/km"},
        {"2,5 mm2", "mm²", 2.5, "", ""},
        {"0,000001 m²", "mm²", 1, "", ""},
        {"0,8 ohm/km", "Ω/km", 0.8, "", ""},
        {"0,8 Ohm/KM", "Ω/km", 0.8, "", ""},
        {"4,7 kohm", "Ω", 4700, "", ""},
        {"4,7 ohms", "Ω", 4.7, "", ""},
        {"4,7 kohms", "Ω", 4700, "", ""},
        {"4,7 Ohms", "Ω", 4.7, "", ""},
        {"4,7 kohms", "V", kNaN, "kohms", "V"},
        // A unit the table does not hold reads only as itself; under another prefix it is a unit.
        {"5 kg", "kg", 5, "", ""},
        {"5 g", "kg", kNaN, "g", "kg"},
        {"5 mkg", "kg", kNaN, "mkg", "kg"},
        {"4,7 k\u2126", "Ω", 4700, "", ""},
        {"0,5 uf", "µF", 0.5, "", ""},
        {"470 nF", "µF", 0.47, "", ""},
        {"50 hz", "Hz", 50, "", ""},
        {"5 kJ", "J", 5000, "", ""},
        {"2 kvar", "VAr", 2000, "", ""},
        {"5 mw", "kW", 5e-6, "", ""},  // m is milli, M mega, in any case of the unit
        {"5 MW", "kW", 5000, "", ""},
        {"5 kVa", "kW", kNaN, "kVa", "kW"},
        {"5 kV", "kW", kNaN, "kV", "kW"},
        {"90 min", "h", kNaN, "min", "h"},
        {"8 timer", "h", 8, "", ""},
        {"8 h", "h", 8, "", ""},
        {"365 dage", "døgn", 365, "", ""},
        {"365 døgn", "dage", 365, "", ""},
        {"2 h", "dage", kNaN, "h", "dage"},
        {"30 grader", "°", 30, "", ""},
        {"85 %", "", 0.85, "", ""},
        {"85 %", "%", 85, "", ""},
        {"85 %", "W", kNaN, "%", "W"},
        {"5,5 kW", "", kNaN, "kW", ""},
        {"4,7k", "", 4700, "", ""},
        {"330,19·10⁻⁶", "F", 330.19e-6, "", ""},
        {"330,19·10⁻⁶ F", "F", 330.19e-6, "", ""},
        {"4,5·10³ W", "kW", 4.5, "", ""},
        {"\u22125 kW", "W", -5000, "", ""},
        {"\u22125", "W", -5, "", ""},
        {"1\u00A0000 W", "W", 1000, "", ""},
        {"230/√3", "V", 230 / std::sqrt(3.0), "", ""},
        {"2·3 W", "W", 6, "", ""},
        {"5 xyz", "W", kNaN, "", ""},
        {"5 kkW", "kW", kNaN, "kkW", "kW"},
        // A calculation carries the unit after it, for the whole calculation.
        {"2*17,5 m", "m", 35, "", ""},
        {"70/2 m", "m", 35, "", ""},
        {"2 · 12,5 m", "m", 25, "", ""},
        {"2*12,5 mm", "m", 0.025, "", ""},
        {"2*115 V", "V", 230, "", ""},
        {"(1+2) kV", "V", 3000, "", ""},
        {"2*17,5m", "V", 0.035, "", ""},  // in volts the m is milli, as in "17,5m"
        {"2*115 A", "V", kNaN, "A", "V"},
        {"2k*2", "kW", kNaN, "k", "kW"},  // no bare prefix where the unit holds one, inside or after
        {"2m*3", "m", kNaN, "", ""},      // nor a prefix where the letter is the field's unit: a unit inside
        {"170/2 %", "", 0.85, "", ""},
        // Blanks join digit groups only.
        {"1 000 000", "W", 1e6, "", ""},
        {"12 345,5 W", "W", 12345.5, "", ""},
        {"35 m m", "m", kNaN, "", ""},
        {"5 1/2", "", kNaN, "", ""},
        {"1000 000", "W", kNaN, "", ""},
        {"0,000 001", "W", kNaN, "", ""},
        {"5 k W", "W", kNaN, "", ""},
        // Where no unit stands, m is a metre like mm and km, never milli.
        {"3 m", "", kNaN, "m", ""},
        {"3m", "", kNaN, "m", ""},
        {"2*3 m", "", kNaN, "m", ""},
        {"3 k", "", 3000, "", ""},
        {"3 M", "", kNaN, "M", ""},  // "3 m" with caps lock on as likely as mega
        {"3M*2", "", kNaN, "M", ""},
        {"3 G", "", 3e9, "", ""},
        {"3 M", "W", 3e6, "", ""},
        // A degree field takes degrees: π is radians.
        {"π/6", "°", kNaN, "π", "°"},
        {"pi/6", "°", kNaN, "π", "°"},
        {"0,5236 rad", "°", kNaN, "rad", "°"},
        {"30·π", "", 30 * fl::pi, "", ""},
        {"sin⁻¹(0,5)", "°", 30, "", ""},
        // Caps lock on the field's own unit, and units written as words.
        {"2,5 MM2", "mm²", 2.5, "", ""},
        {"2,5 MM²", "mm²", 2.5, "", ""},
        {"35 M", "m", 35, "", ""},
        {"5 MA", "mA", 5e9, "", ""},  // written exactly: mega
        {"8 H", "h", 8, "", ""},
        {"85 procent", "", 0.85, "", ""},
        {"85 PROCENT", "", 0.85, "", ""},
        {"50 procent", "W", kNaN, "procent", "W"},
        {"8 h", "h/dag", 8, "", ""},
        {"8 timer", "h/dag", 8, "", ""},
        {"8 timer/dag", "h/dag", 8, "", ""},
        {"90 min", "h/dag", kNaN, "min", "h/dag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.unit);
        const QuantityReading r = readQuantity(c.text, c.unit);
        EXPECT_FALSE(r.empty);
        if (std::isnan(c.value)) {
            EXPECT_FALSE(r.ok()) << r.value;
        } else {
            ASSERT_TRUE(r.ok());
            EXPECT_NEAR(r.value, c.value, 1e-12 * std::abs(c.value));
        }
        EXPECT_EQ(r.otherUnit, c.otherUnit);
        EXPECT_EQ(r.writeIn, c.writeIn);
    }
    EXPECT_DOUBLE_EQ(readQuantity("50 %", "", PercentAs::Rise).value, 1.5);
    EXPECT_DOUBLE_EQ(readQuantity("1,5", "", PercentAs::Rise).value, 1.5);
}

TEST(QuantityReader, RefusalsNameTheFieldAndQuoteTheText)
{
    const auto said = [](const std::string& text, const std::string& unit) {
        return readingRefusal(readQuantity(text, unit), "P", text);
    };
    EXPECT_EQ(said("5,5 k", "kW"), "P skal skrives i kW (du skrev 5,5 k).");
    EXPECT_EQ(said("5500 VA", "W"), "P skal skrives i W (du skrev 5500 VA).");
    EXPECT_EQ(said("5 kW", ""), "P skal skrives som et tal uden enhed (du skrev 5 kW).");
    EXPECT_EQ(said("5x", "kW"), "Jeg kan ikke læse P (du skrev 5x).");
    EXPECT_EQ(said("π/6", "°"), "P skal skrives i grader, fx 30 (du skrev π/6).");
    EXPECT_EQ(said("0,5236 rad", "°"), "P skal skrives i grader, fx 30 (du skrev 0,5236 rad).");
    EXPECT_EQ(said("3 M", ""), "P skal skrives som et tal uden enhed (du skrev 3 M).");
    EXPECT_EQ(said(std::string(1001, '1'), "kW"), "P er for lang til at læse (over 1 000 tegn).");
    EXPECT_TRUE(readQuantity(std::string(1001, '1'), "kW").tooLong);
    EXPECT_EQ(said("5,5 kW", "kW"), "");
    EXPECT_EQ(said("  ", "kW"), "");
    EXPECT_TRUE(readQuantity("  ", "kW").empty);
}

// Only a blank (a space, a no-break, thin or narrow no-break space) stands between digit groups; a
// line end or a tab stands between two values pasted from two lines or two cells, and is refused
// showing it. A text of blanks alone of any kind is empty.
TEST(QuantityReader, ALineEndOrTabIsNoBlankBetweenDigitGroups)
{
    struct Case {
        const char* text;
        double value;      // NaN: refused
        const char* said;  // the refusal, "" when read or empty
        bool empty;
    };
    const Case cases[] = {
        {"230 400", 230400, "", false},
        {"230\u00A0400", 230400, "", false},
        {"230\u2009400", 230400, "", false},
        {"230\u202F400", 230400, "", false},
        {"230\n400", kNaN, "Jeg kan ikke læse U (du skrev 230\u23CE400).", false},
        {"230\r\n400", kNaN, "Jeg kan ikke læse U (du skrev 230\u23CE400).", false},
        {"230\t400", kNaN, "Jeg kan ikke læse U (du skrev 230\u21E5400).", false},
        {"1 000\n000", kNaN, "Jeg kan ikke læse U (du skrev 1 000\u23CE000).", false},
        {"230\n+400", kNaN, "Jeg kan ikke læse U (du skrev 230\u23CE+400).", false},
        {"230\n", 230, "", false},
        {"\t230\r\n", 230, "", false},
        {"\u00A0230\u202F", 230, "", false},
        {"\u00A0", kNaN, "", true},
        {"\u2009 \u202F\u00A0", kNaN, "", true},
        {" \t\n", kNaN, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        for (const char* unit : {"V", ""}) {
            SCOPED_TRACE(unit);
            const QuantityReading r = readQuantity(c.text, unit);
            EXPECT_EQ(r.empty, c.empty);
            if (std::isnan(c.value)) {
                EXPECT_FALSE(r.ok()) << r.value;
            } else {
                EXPECT_DOUBLE_EQ(r.value, c.value);
            }
            EXPECT_EQ(readingRefusal(r, "U", r.typed), c.said);
            bool empty = !c.empty;
            const double read = evalInput(c.text, &empty);
            EXPECT_EQ(empty, c.empty);
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(read)) << read;
            } else {
                EXPECT_DOUBLE_EQ(read, c.value);
            }
        }
    }
}

// A text that cannot be read is refused quoting it whole and naming the part that could not be
// read: an x written for times, or a unit inside a calculation, which is no other unit.
TEST(QuantityReader, RefusalsNameWhatCouldNotBeRead)
{
    struct Case {
        const char* text;
        const char* unit;
        const char* part;  // "" when the refusal names no part
        const char* said;
    };
    const Case cases[] = {
        {"2x17,5 m", "m", "x", "Jeg kan ikke læse L (du skrev 2x17,5 m – skriv * for gange, ikke x)."},
        {"2 X 17,5", "m", "X", "Jeg kan ikke læse L (du skrev 2 X 17,5 – skriv * for gange, ikke X)."},
        {"3x16 A", "A", "x", "Jeg kan ikke læse L (du skrev 3x16 A – skriv * for gange, ikke x)."},
        {"3x16", "", "x", "Jeg kan ikke læse L (du skrev 3x16 – skriv * for gange, ikke x)."},
        {"17,5m*2", "m", "m",
         "Jeg kan ikke læse L (du skrev 17,5m*2 – enheden m kan kun stå til sidst, efter hele regnestykket)."},
        {"17,5 m + 17,5 m", "m", "m",
         "Jeg kan ikke læse L (du skrev 17,5 m + 17,5 m – enheden m kan kun stå til sidst, efter hele "
         "regnestykket)."},
        {"5,5 kW + 500 W", "W", "kW",
         "Jeg kan ikke læse L (du skrev 5,5 kW + 500 W – enheden kW kan kun stå til sidst, efter hele "
         "regnestykket)."},
        {"2 A * 3", "V", "A",
         "Jeg kan ikke læse L (du skrev 2 A * 3 – enheden A kan kun stå til sidst, efter hele regnestykket)."},
        // Where no unit stands, any unit is refused as a unit.
        {"17,5 m + 2", "", "", "L skal skrives som et tal uden enhed (du skrev 17,5 m + 2)."},
        // A unit at the end is another unit, not a unit inside; a second number is no calculation.
        {"2*17,5 A", "m", "", "L skal skrives i m (du skrev 2*17,5 A)."},
        {"1 4/10 mm2", "mm²", "", "Jeg kan ikke læse L (du skrev 1 4/10 mm2)."},
        {"5 xyz", "W", "", "Jeg kan ikke læse L (du skrev 5 xyz)."},
        // The part is quoted from the text, escaped as the text is.
        {"2 k<b>W+1 W", "W", "k<b>W",
         "Jeg kan ikke læse L (du skrev 2 k&lt;b&gt;W+1 W – enheden k&lt;b&gt;W kan kun stå til sidst, efter hele "
         "regnestykket)."},
        {"250 øre/kWh", "kr/kWh", "", "L skal skrives i kr/kWh (du skrev 250 øre/kWh)."},
        // A label pasted with the value is no calculation: nothing in it is a unit typed wrong.
        {"l = 25 m", "m", "", "Jeg kan ikke læse L (du skrev l = 25 m)."},
        {"l=25m", "m", "", "Jeg kan ikke læse L (du skrev l=25m)."},
        {"U: 230 V", "V", "", "Jeg kan ikke læse L (du skrev U: 230 V)."},
        {"I = 16 mA", "A", "", "Jeg kan ikke læse L (du skrev I = 16 mA)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.unit);
        const QuantityReading r = readQuantity(c.text, c.unit);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.unread.of(r.typed), c.part);
        EXPECT_EQ(readingRefusal(r, "L", htmlAttrEscape(r.typed)), c.said);
    }
    // What reads stays read: the x of a name, a unit after the whole calculation, 5π m.
    EXPECT_DOUBLE_EQ(readQuantity("2*17,5 m", "m").value, 35);
    EXPECT_NEAR(readQuantity("5π m", "m").value, 5 * fl::pi, 1e-12);
    EXPECT_NEAR(readQuantity("5 πm", "m").value, 5 * fl::pi, 1e-12);
}

// "1.500" reads as 1,5; the reading says so, since 1 500 may have been meant.
TEST(QuantityReader, APointBeforeThreeDigitsIsFlagged)
{
    struct Case {
        const char* text;
        bool flagged;
    };
    const Case cases[] = {{"1.500", true},    {"-12.250", true}, {"1,500", false},     {"1.5", false},
                          {"0.500", false},   {"1.5000", false}, {"1.500.000", false}, {"1.500 W", true},
                          {"7.500 kW", true}, {"1,500 W", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QuantityReading r = readQuantity(c.text, "W");
        EXPECT_EQ(r.pointWithThousands, c.flagged);
    }
    EXPECT_DOUBLE_EQ(readQuantity("1.500", "W").value, 1.5);
}

// The reading says when one number was typed with a per cent sign, as the unit after it names it:
// a per cent inside a calculation or beside another unit is no per cent sign of the number.
TEST(QuantityReader, APerCentSignIsSaid)
{
    struct Case {
        const char* text;
        const char* unit;
        bool perCent;
        double value;
    };
    const Case cases[] = {{"87 %", "", true, 0.87},   {"87%", "", true, 0.87},    {"87 procent", "", true, 0.87},
                          {"87 pct", "", true, 0.87}, {"105 %", "", true, 1.05},  {"87", "", false, 87},
                          {"0,87", "", false, 0.87},  {"870 m", "", false, kNaN}, {"174/2 %", "", false, 0.87},
                          {"5 %", "%", true, 5},      {"87 %", "W", false, kNaN}, {"5,5 kW", "kW", false, 5.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QuantityReading r = readQuantity(c.text, c.unit);
        EXPECT_EQ(r.perCent, c.perCent);
        if (std::isnan(c.value))
            EXPECT_FALSE(r.ok());
        else
            EXPECT_NEAR(r.value, c.value, 1e-12);
    }
    // Every text read in a plain-number field says a per cent exactly when its unit is one.
    std::mt19937 rng(8713);
    const char* pieces[] = {"1", "0", "5", "8", ",", " ", "%", "k", "m", "/", "2", "procent", "e", "pct", "*", "W"};
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n) text += pieces[rng() % 16];
        const QuantityReading r = readQuantity(text, "");
        if (!r.ok()) continue;
        SCOPED_TRACE(text);
        EXPECT_EQ(r.perCent, typedBaseUnit(text) == "%");
    }
}

// With the decimal point chosen the program writes "1.234" itself, and reads it back as written.
// A comma before three digits is then the one that may part thousands: "1,500" is flagged.
TEST(QuantityReader, WithTheDecimalPointChosenAPointIsOnlyADecimalPoint)
{
    const DisplaySettingsScope point(false);
    for (const char* text : {"1.500", "7.500 W", "2*1.120", "-12.250"}) {
        SCOPED_TRACE(text);
        const QuantityReading r = readQuantity(text, "W");
        EXPECT_TRUE(r.ok());
        EXPECT_FALSE(r.pointWithThousands);
    }
    for (const char* text : {"1,500", "7,500 W", "2*1,120", "-12,250", "1 000,500"}) {
        SCOPED_TRACE(text);
        const QuantityReading r = readQuantity(text, "W");
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.pointWithThousands);
    }
    for (const char* text : {"1,5", "0,500", "1,5000", "1.500,250"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readQuantity(text, "W").pointWithThousands);
    }
    EXPECT_DOUBLE_EQ(readQuantity("1,500", "W").value, 1.5);
    EXPECT_DOUBLE_EQ(readQuantity("1.234", "W").value, 1.234);
    EXPECT_DOUBLE_EQ(readQuantity(app::formatNumber(2.25, 5), "W").value, 2.25);
}

using app::test::randomTypedNumber;
using app::test::TypedNumber;

TEST(QuantityReader, SeededValuesWithEverySpellingReadAsTheBareValueScaled)
{
    struct Field {
        const char* unit;
        const char* base;
        int power;
        double factor;  // of the field's own prefix, to the power
        bool caseFree;  // another ASCII case is this unit alone
    };
    const Field fields[] = {
        {"W", "W", 1, 1, true},      {"kW", "W", 1, 1e3, true},     {"V", "V", 1, 1, true},
        {"kV", "V", 1, 1e3, true},   {"A", "A", 1, 1, true},        {"mA", "A", 1, 1e-3, true},
        {"Ω", "Ω", 1, 1, true},      {"kΩ", "Ω", 1, 1e3, true},     {"F", "F", 1, 1, true},
        {"µF", "F", 1, 1e-6, true},  {"Hz", "Hz", 1, 1, true},      {"m", "m", 1, 1, false},
        {"mm", "m", 1, 1e-3, false}, {"mm²", "m²", 2, 1e-6, false}, {"Ω/km", "Ω/km", 1, 1, true},
        {"J", "J", 1, 1, true},      {"kWh", "Wh", 1, 1e3, true},   {"VA", "VA", 1, 1, true},
        {"kVA", "VA", 1, 1e3, true}, {"VAr", "VAr", 1, 1, true},    {"H", "H", 1, 1, false},
        {"mH", "H", 1, 1e-3, false}, {"s", "s", 1, 1, true},
    };
    struct Prefix {
        const char* written;
        double factor;
    };
    const Prefix prefixes[] = {{"", 1},     {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"µ", 1e-6},
                               {"μ", 1e-6}, {"m", 1e-3},  {"k", 1e3},  {"M", 1e6},  {"G", 1e9}};
    // Other spellings of a base, each read as the base.
    const auto spellings = [](const std::string& base) -> std::vector<std::string> {
        if (base == "Ω") return {"Ω", "ohm", "Ohm", "OHM", "\u2126"};
        if (base == "Ω/km") return {"Ω/km", "ohm/km", "Ω/KM", "\u2126/km"};
        if (base == "m²") return {"m²", "m2", "m^2"};
        if (base == "VAr") return {"VAr", "var", "VAR"};
        return {base};
    };
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 20000; ++round) {
        const Field& field = fields[std::size_t(rng() % std::size(fields))];
        const Prefix& prefix = prefixes[std::size_t(rng() % std::size(prefixes))];
        const std::vector<std::string> ways = spellings(field.base);
        std::string way = ways[std::size_t(rng() % ways.size())];
        if (field.caseFree && coin(rng))
            way = coin(rng) ? toLowerAscii(way) : [&] {
                std::string up = way;
                for (char& ch : up)
                    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
                return up;
            }();
        // A k may be written K; m and M stay as they are, they differ.
        std::string p = prefix.written;
        if (p == "k" && coin(rng)) p = "K";
        const std::string unit = p + way;
        const TypedNumber number = randomTypedNumber(rng);
        const std::string text = number.text + (coin(rng) ? " " : "") + unit;
        SCOPED_TRACE(text + " in " + field.unit);
        const QuantityReading bare = readQuantity(number.text, field.unit);
        ASSERT_TRUE(bare.ok());
        ASSERT_NEAR(bare.value, number.value, 1e-12 * std::abs(number.value));
        const QuantityReading read = readQuantity(text, field.unit);
        ASSERT_TRUE(read.ok()) << read.otherUnit;
        const double expected = number.value * std::pow(prefix.factor, field.power) / field.factor;
        ASSERT_NEAR(read.value, expected, 1e-12 * std::abs(expected));
    }
}

// How a text should come out of the reader: the value a person meant, a refusal naming the text,
// or a question (a point before three digits, "7.500", which may be 7,5 or 7 500).
enum class Meant { Value, Refused, Asked };

// A unit written after a number, and what one of it is in the field: factor 0 means refused.
struct Written {
    const char* text;
    double factor;
};

// A kind of field, with the ways of writing its own unit, the other units of its quantity and the
// units of other quantities, each with its factor to the field's unit worked out by hand.
struct FieldKind {
    const char* unit;
    std::vector<Written> own;     // the field's unit, capitals and words included
    std::vector<Written> others;  // other units and prefixes, converted or refused
};

// "1 234 567" with one of the blanks a person or a pasted text puts between digit groups.
std::string groupedDigits(long long n, std::mt19937& rng)
{
    static const char* const blanks[] = {" ", "\u00A0", "\u2009", "\u202F"};
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += blanks[rng() % std::size(blanks)];
        out += digits[i];
    }
    return out;
}

TEST(QuantityReader, SeededEveryFieldKindTimesEveryTextShape)
{
    const Written refusedElsewhere[] = {{"V", 0}, {"A", 0}, {"Hz", 0}};
    const std::vector<FieldKind> kinds = {
        // With a unit.
        {"W", {{"W", 1}, {"w", 1}}, {{"kW", 1e3}, {"KW", 1e3}, {"MW", 1e6}, {"mW", 1e-3}, {"k", 1e3}, {"VA", 0}}},
        {"Ω",
         {{"Ω", 1}, {"ohm", 1}, {"OHM", 1}, {"Ohm", 1}},
         {{"kΩ", 1e3}, {"kohm", 1e3}, {"KOHM", 1e3}, {"MΩ", 1e6}, {"mΩ", 1e-3}, {"M", 1e6}, {"procent", 0}}},
        {"mm²",
         {{"mm²", 1}, {"mm2", 1}, {"MM2", 1}, {"MM²", 1}},
         {{"m²", 1e6}, {"mm", 0}, {"m", 0}, {"k", 0}, {"timer", 0}}},
        // Lengths.
        {"m", {{"m", 1}, {"M", 1}}, {{"mm", 1e-3}, {"km", 1e3}, {"cm", 1e-2}, {"m²", 0}, {"ohm", 0}}},
        {"mm", {{"mm", 1}, {"MM", 1}}, {{"m", 1e3}, {"km", 1e6}, {"mm²", 0}}},
        // Without a unit, and a fraction such as cos φ: a per cent is a hundredth, a unit is refused.
        // A capital that caps lock makes of a unit is refused as the unit is ("3 M" as "3 m").
        {"",
         {},
         {{"%", 0.01},
          {"procent", 0.01},
          {"PROCENT", 0.01},
          {"k", 1e3},
          {"m", 0},
          {"mm", 0},
          {"cm", 0},
          {"km", 0},
          {"M", 0},
          {"MM", 0},
          {"CM", 0},
          {"KM", 0},
          {"K", 0},
          {"G", 1e9},
          {"ohm", 0},
          {"timer", 0}}},
        // Degrees: radians refused, by name or by π (the Radians shape).
        {"°", {{"°", 1}, {"grader", 1}, {"GRADER", 1}}, {{"rad", 0}, {"k", 0}, {"M", 0}, {"%", 0}}},
        {"%", {{"%", 1}, {"procent", 1}, {"PROCENT", 1}, {"pct", 1}}, {{"m", 0}, {"W", 0}}},
        // Hours.
        {"h", {{"h", 1}, {"H", 1}, {"timer", 1}, {"TIMER", 1}, {"t", 1}}, {{"min", 0}, {"dage", 0}, {"procent", 0}}},
        {"h/dag",
         {{"h/dag", 1}, {"h", 1}, {"timer", 1}, {"Timer", 1}, {"timer/dag", 1}},
         {{"min", 0}, {"dage", 0}, {"ohm", 0}}},
    };
    enum Shape {
        Number,
        OwnUnit,
        OtherUnit,
        Calculation,
        CalculationWithUnit,
        DoubledUnit,
        MixedNumber,
        DigitGroups,
        ThousandsPoint,
        WithPi,
        TimesX,
        UnitInside,
        Shapes
    };
    std::mt19937 rng(84);
    std::uniform_int_distribution<int> coin(0, 1), small(1, 9), shapeOf(0, Shapes - 1);
    // With the decimal point chosen (a round in four) the comma is the separator that may part thousands.
    std::string separator = ".";
    const auto positive = [&] {
        TypedNumber n = randomTypedNumber(rng);
        while (n.value <= 0 || n.text.find(separator) != std::string::npos) n = randomTypedNumber(rng);
        return n;
    };
    const auto blank = [&] { return std::string(coin(rng) ? " " : ""); };
    // "7.500": a point before three digits, which may be 7,5 or 7 500; "7,500" with the point chosen.
    const std::regex pointThousands("^(-|\u2212)?[1-9][0-9]*\\.[0-9]{3}$");
    const std::regex commaThousands("^(-|\u2212)?[1-9][0-9]*,[0-9]{3}$");
    for (int round = 0; round < 40000; ++round) {
        const bool pointChosen = rng() % 4 == 0;
        const DisplaySettingsScope setting(!pointChosen);
        separator = pointChosen ? "," : ".";
        const std::regex& thousands = pointChosen ? commaThousands : pointThousands;
        const FieldKind& kind = kinds[rng() % kinds.size()];
        // A written unit: the field's own, another of its quantity, or one of another quantity.
        const auto anyUnit = [&]() -> Written {
            if (!kind.own.empty() && coin(rng)) return kind.own[rng() % kind.own.size()];
            if (coin(rng) || kind.others.empty()) return refusedElsewhere[rng() % std::size(refusedElsewhere)];
            return kind.others[rng() % kind.others.size()];
        };
        std::string text;
        Meant meant = Meant::Value;
        double value = 0;
        std::string named;  // what a refusal names besides the field
        const auto afterValue = [&](double x, const Written& w, const std::string& sep) {
            text += sep + w.text;
            meant = w.factor == 0 ? Meant::Refused : Meant::Value;
            value = x * w.factor;
        };
        const int shape = shapeOf(rng);
        switch (shape) {
        case Number: {
            const TypedNumber n = randomTypedNumber(rng);
            text = n.text;
            value = n.value;
            if (std::regex_match(text, thousands)) meant = Meant::Asked;
            break;
        }
        case OwnUnit:
        case OtherUnit: {
            const TypedNumber n = randomTypedNumber(rng);
            text = n.text;
            const Written w = shape == OwnUnit && !kind.own.empty() ? kind.own[rng() % kind.own.size()] : anyUnit();
            afterValue(n.value, w, blank());
            if (meant == Meant::Value && std::regex_match(n.text, thousands)) meant = Meant::Asked;
            break;
        }
        case Calculation:
        case CalculationWithUnit: {
            TypedNumber a = positive(), b = positive();
            // A number inside that reads two ways makes the calculation read two ways.
            const bool pointInside = coin(rng) && coin(rng);
            if (pointInside) {
                const int whole = std::uniform_int_distribution<int>(1, 999)(rng);
                const int part = std::uniform_int_distribution<int>(0, 999)(rng);
                TypedNumber& inside = coin(rng) ? a : b;
                inside.text = std::to_string(whole) + separator + std::to_string(1000 + part).substr(1);
                inside.value = whole + part / 1000.0;
            }
            const int op = int(rng() % 3);
            const char* const ops[] = {"*", "/", "\u00B7"};
            text = a.text + (coin(rng) ? " " : "") + ops[op] + blank() + b.text;
            value = op == 1 ? a.value / b.value : a.value * b.value;
            if (shape == CalculationWithUnit) afterValue(value, anyUnit(), blank());
            if (pointInside && meant == Meant::Value) meant = Meant::Asked;
            break;
        }
        case DoubledUnit: {
            const Written w = anyUnit();
            text = std::to_string(small(rng)) + blank() + w.text + " " + w.text;
            meant = Meant::Refused;
            break;
        }
        case MixedNumber:
            text = std::to_string(small(rng)) + " " + std::to_string(small(rng)) + "/" + std::to_string(small(rng) + 1);
            if (coin(rng)) text += " " + std::string(anyUnit().text);
            meant = Meant::Refused;
            break;
        case DigitGroups: {
            const long long n = std::uniform_int_distribution<long long>(1000, 999999999)(rng);
            text = groupedDigits(n, rng);
            value = double(n);
            if (coin(rng)) afterValue(value, anyUnit(), " ");
            break;
        }
        case ThousandsPoint: {
            const int whole = std::uniform_int_distribution<int>(1, 999)(rng);
            const int part = std::uniform_int_distribution<int>(0, 999)(rng);
            const std::string three = std::to_string(1000 + part).substr(1);
            text = std::to_string(whole) + separator + three;
            value = whole + part / 1000.0;
            meant = Meant::Asked;
            // With the field's own unit after it, the point reads two ways just the same.
            if (!kind.own.empty() && coin(rng)) {
                const Written w = kind.own[rng() % kind.own.size()];
                text += blank() + w.text;
                value *= w.factor;
            }
            break;
        }
        case WithPi: {
            // An angle in radians, or any number with π where the field is no degree field.
            const int n = small(rng);
            const int form = int(rng() % 3);
            text = form == 0   ? "π/" + std::to_string(n)
                   : form == 1 ? std::to_string(n) + "π"
                               : std::to_string(n) + "*pi";
            value = form == 0 ? fl::pi / n : n * fl::pi;
            const bool degrees = std::string(kind.unit) == "°";
            if (degrees) meant = Meant::Refused;
            if (!degrees && form != 2 && !kind.own.empty() && coin(rng))
                afterValue(value, kind.own[rng() % kind.own.size()], " ");
            if (degrees) named = "grader";
            break;
        }
        case TimesX: {
            // "3x16 A": the x is named, whatever follows.
            const char x = coin(rng) ? 'x' : 'X';
            text = std::to_string(small(rng)) + blank() + x + blank() + positive().text;
            if (coin(rng)) text += " " + std::string(anyUnit().text);
            meant = Meant::Refused;
            named = std::string("ikke ") + x;
            break;
        }
        case UnitInside: {
            // "17,5 m + 17,5 m": a unit before the end of a calculation is named where the field
            // has a unit; where none stands it is refused as any unit is.
            const Written w = kind.own.empty() ? refusedElsewhere[rng() % std::size(refusedElsewhere)]
                                               : kind.own[rng() % kind.own.size()];
            const char* const ops[] = {"+", "*", "-", "/"};
            text = positive().text + blank() + w.text + blank() + ops[rng() % 4] + blank() + positive().text;
            if (coin(rng)) text += " " + std::string(w.text);
            meant = Meant::Refused;
            if (!kind.own.empty()) named = "enheden " + std::string(w.text) + " kan kun stå til sidst";
            break;
        }
        }
        SCOPED_TRACE(::testing::PrintToString(text) + " in " + kind.unit +
                     (pointChosen ? ", decimal point chosen" : ""));
        const QuantityReading r = readQuantity(text, kind.unit);
        ASSERT_FALSE(r.empty);
        if (meant == Meant::Refused) {
            ASSERT_FALSE(r.ok()) << r.value;
            const std::string said = readingRefusal(r, "X", text);
            ASSERT_NE(said.find("X"), std::string::npos) << said;
            // The whole text is quoted, with the part that could not be read named after it.
            const std::size_t quoted = said.find("(du skrev " + text);
            ASSERT_NE(quoted, std::string::npos) << said;
            const char after = said[quoted + std::string("(du skrev ").size() + text.size()];
            ASSERT_TRUE(after == ')' || after == ' ') << said;
            ASSERT_NE(said.find(named), std::string::npos) << said;
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.otherUnit;
        ASSERT_NEAR(r.value, value, 1e-9 * std::abs(value));
        ASSERT_EQ(r.pointWithThousands, meant == Meant::Asked);
    }
}

// A prefix alone scales a field whose unit has none and is refused where the unit holds one.
TEST(QuantityReader, SeededBarePrefixesScaleOrAreRefused)
{
    const std::pair<const char*, bool> fields[] = {
        {"W", true},   {"V", true},   {"A", true},    {"Ω", true},     {"F", true},   {"Hz", true}, {"", true},
        {"kW", false}, {"mA", false}, {"mm²", false}, {"Ω/km", false}, {"kV", false}, {"%", false}, {"°", false}};
    const std::pair<const char*, double> prefixes[] = {{"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"µ", 1e-6},
                                                       {"k", 1e3},   {"M", 1e6},  {"G", 1e9}};
    std::mt19937 rng(2026);
    for (int round = 0; round < 5000; ++round) {
        const auto& [unit, scales] = fields[std::size_t(rng() % std::size(fields))];
        const auto& [prefix, factor] = prefixes[std::size_t(rng() % std::size(prefixes))];
        const TypedNumber number = randomTypedNumber(rng);
        const std::string text = number.text + (rng() % 2 ? " " : "") + prefix;
        SCOPED_TRACE(text + " in " + unit);
        const QuantityReading r = readQuantity(text, unit);
        // Where no unit stands, "M" is as likely a metre typed with caps lock on: refused.
        if (scales && !(*unit == '\0' && std::string(prefix) == "M")) {
            ASSERT_TRUE(r.ok());
            ASSERT_NEAR(r.value, number.value * factor, 1e-12 * std::abs(number.value * factor));
        } else {
            ASSERT_FALSE(r.ok());
            ASSERT_EQ(r.otherUnit, prefix);
            ASSERT_EQ(r.writeIn, unit);
        }
    }
}

// What the program writes for a person reads back as the value, to the digits written.
TEST(QuantityReader, SeededOwnOutputReadsBack)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-12, 11);
    for (int round = 0; round < 5000; ++round) {
        const double x = (rng() % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string shown = formatNumber(x, 5);
        SCOPED_TRACE(shown);
        const QuantityReading r = readQuantity(shown, "W");
        ASSERT_TRUE(r.ok());
        ASSERT_NEAR(r.value, x, 1e-4 * std::abs(x));
        const QuantityReading withUnit = readQuantity(formatQuantity(x, "kW"), "W");
        ASSERT_TRUE(withUnit.ok());
        ASSERT_NEAR(withUnit.value, 1000 * x, 1e-4 * std::abs(1000 * x));
    }
}

// A value's line on a sheet is written from the reading its value came from: the text as typed
// where it says more, and a number with a prefix as the reader read it.
TEST(QuantityReaderEcho, EveryTypedFormIsRestatedAsRead)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    struct Case {
        const char* symbol;
        const char* typed;
        double value;
        const char* unit;
        const char* line;
    };
    const Case cases[] = {
        {"R", "4,7k", 4700, "Ω", "<span class=\"v\">R</span> = 4,7 kΩ = 4700 Ω"},
        {"R", "4,7 k", 4700, "Ω", "<span class=\"v\">R</span> = 4,7 kΩ = 4700 Ω"},
        {"C", "50u", 5e-5, "F", "<span class=\"v\">C</span> = 50 µF = 50·10⁻⁶ F"},
        {"C", "50µ", 5e-5, "F", "<span class=\"v\">C</span> = 50 µF = 50·10⁻⁶ F"},
        {"C", "50μ", 5e-5, "F", "<span class=\"v\">C</span> = 50 µF = 50·10⁻⁶ F"},  // Greek mu written as micro
        {"U", "230", 230, "V", "<span class=\"v\">U</span> = 230 V"},
        {"U", " 230 ", 230, "V", "<span class=\"v\">U</span> = 230 V"},
        {"U", "400/√3", 230.94010767585033, "V", "<span class=\"v\">U</span> = 400/√3 V = 230,94 V"},
        {"U", "1e3", 1000, "V", "<span class=\"v\">U</span> = 1e3 V = 1000 V"},
        {"phi", "90/3", 30, "°", "<span class=\"v\">φ</span> = 90/3° = 30°"},
        {"n", "6/2", 3, "", "<span class=\"v\">n</span> = 6/2 = 3"},
        {"U_N", "0,4k", 400, "V", "<span class=\"v\">U<sub>N</sub></span> = 0,4 kV = 400 V"},
        // Typed with the field's unit: the unit is not written twice.
        {"P", "5,5 kW", 5500, "W", "<span class=\"v\">P</span> = 5,5 kW = 5500 W"},
        {"P", "5,5 kW", 5.5, "kW", "<span class=\"v\">P</span> = 5,5 kW"},
        {"R", "7 Ω", 7, "Ω", "<span class=\"v\">R</span> = 7 Ω"},
        {"l", "25 m", 25, "m", "<span class=\"v\">l</span> = 25 m"},
        {"l", "300 mm", 0.3, "m", "<span class=\"v\">l</span> = 300 mm = 0,3 m"},
        {"n", "1445 o/min", 1445, "o/min", "<span class=\"v\">n</span> = 1445 o/min"},
        // Typed in another unit or spelling: as typed, then as read, the field's unit not added.
        {"P", "5500 W", 5.5, "kW", "<span class=\"v\">P</span> = 5500 W = 5,5 kW"},
        {"P", "5,5 KW", 5.5, "kW", "<span class=\"v\">P</span> = 5,5 KW = 5,5 kW"},
        {"q", "2,5 mm2", 2.5, "mm²", "<span class=\"v\">q</span> = 2,5 mm2 = 2,5 mm²"},
        {"R", "4,7 kohm", 4700, "Ω", "<span class=\"v\">R</span> = 4,7 kohm = 4700 Ω"},
        // Read two ways before: the metre with caps lock on is no megametre, and a number in the
        // program's own writing keeps its prefix with the unit.
        {"l", "35 M", 35, "m", "<span class=\"v\">l</span> = 35 M = 35 m"},
        {"U", "−4,7k", -4700, "V", "<span class=\"v\">U</span> = −4,7 kV = −4700 V"},
        // A plain number's digits where they say more than its value (more digits than the sheet
        // prints, zeros at the end) or where its value would take a power of ten: every typed value in
        // the one form it was typed in, the decimal mark and minus as the sheet writes them.
        {"I", "3,36598", 3.36598, "A", "<span class=\"v\">I</span> = 3,36598 A"},
        {"I", "1,00", 1, "A", "<span class=\"v\">I</span> = 1,00 A"},
        {"I", "1,10 A", 1.1, "A", "<span class=\"v\">I</span> = 1,10 A"},
        {"U", "-4,70", -4.7, "V", "<span class=\"v\">U</span> = −4,70 V"},
        {"C", "0,0001013211836", 0.0001013211836, "F", "<span class=\"v\">C</span> = 0,0001013211836 F"},
        {"R", "12000000", 12e6, "Ω", "<span class=\"v\">R</span> = 12000000 Ω"},
        {"R", "0,000001", 1e-6, "Ω", "<span class=\"v\">R</span> = 0,000001 Ω"},
        {"I", "0,0002403", 2.403e-4, "A", "<span class=\"v\">I</span> = 0,0002403 A"},
        {"I", "0,0002420", 2.42e-4, "A", "<span class=\"v\">I</span> = 0,0002420 A"},
        {"R", "100", 100, "Ω", "<span class=\"v\">R</span> = 100 Ω"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QuantityReading reading = readQuantity(c.typed, c.unit);
        EXPECT_NEAR(reading.value, c.value, 1e-12 * std::fabs(c.value));
        EXPECT_EQ(htmlEquationLine(c.symbol, reading, reading.value, c.unit), c.line);
    }
}

// Seeded numbers of one to four significant digits over twelve decades, typed with a prefix in
// every way a person writes one: the line restates the number and the prefix the generator typed,
// and the value is the number scaled by the prefix. Typed without a prefix, nothing is restated
// but zeros typed after the decimal comma.
TEST(QuantityReaderEcho, SeededPrefixedNumbersAreRestatedAsTyped)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    struct Prefix {
        const char* typed;
        const char* written;
        double factor;
    };
    const Prefix prefixes[] = {{"k", "k", 1e3},  {"M", "M", 1e6},  {"G", "G", 1e9}, {"m", "m", 1e-3},
                               {"µ", "µ", 1e-6}, {"u", "µ", 1e-6}, {"n", "n", 1e-9}};
    const char* const units[] = {"Ω", "V", "A", "W", "H", "F", "Hz", "s"};
    std::mt19937 gen(4711);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    for (int k = 0; k < 4000; ++k) {
        int mantissa = 1 + pick(9);
        const int digits = 1 + pick(4);
        for (int d = 1; d < digits; ++d) mantissa = mantissa * 10 + pick(10);
        const int shift = pick(12) - 3 - (digits - 1);  // the number from 10⁻³ up to 10⁹
        std::string text = std::to_string(mantissa);
        if (shift > 0) text += std::string(static_cast<std::size_t>(shift), '0');
        if (shift < 0) {
            const std::size_t decimals = static_cast<std::size_t>(-shift);
            if (text.size() <= decimals) text.insert(0, decimals - text.size() + 1, '0');
            text.insert(text.size() - decimals, ",");
        }
        const double number = mantissa * std::pow(10.0, shift);
        const Prefix& p = prefixes[pick(7)];
        const std::string unit = units[pick(8)];
        const bool negative = unit == "V" && pick(3) == 0;
        const std::string sign = negative ? (pick(2) ? "-" : "\u2212") : "";
        const std::string blank = pick(2) ? " " : "";
        const std::string typedForms[] = {sign + text + blank + p.typed, sign + text + blank + p.typed + unit,
                                          " " + sign + text + p.typed + " "};
        const std::string& typed = typedForms[pick(3)];
        SCOPED_TRACE(typed + " in " + unit);
        const QuantityReading reading = readQuantity(typed, unit);
        const double signedNumber = negative ? -number : number;
        EXPECT_NEAR(reading.value, signedNumber * p.factor, 1e-12 * std::fabs(signedNumber * p.factor));
        // Zeros typed after the decimal comma say more than the number (five digits, the zeros
        // dropped), and a number written without the power of ten its value takes is so written: then
        // it stands as typed.
        const bool zerosTyped = (text.find(',') != std::string::npos && text.back() == '0') ||
                                formatNumber(signedNumber, 5).find("·10") != std::string::npos;
        const std::string restated = zerosTyped ? (negative ? "\u2212" : "") + text : formatNumber(signedNumber, 5);
        EXPECT_EQ(htmlEquationLine("X", reading, reading.value, unit),
                  htmlValueSpan("X") + " = " + restated + " " + p.written + unit + " = " +
                      formatQuantity(signedNumber * p.factor, unit));
        // Typed without a prefix, the number stands as its value, or as typed where that differs.
        const QuantityReading plain = readQuantity((negative ? "-" : "") + text + blank + unit, unit);
        EXPECT_EQ(
            htmlEquationLine("X", plain, plain.value, unit),
            htmlValueSpan("X") + " = " +
                (zerosTyped ? (negative ? "\u2212" : "") + text + " " + unit : formatQuantity(signedNumber, unit)));
    }
}

// Whether a text is a plain number, alone or before the unit it is read in, is said by the reader,
// for the value field and the sheets' lines alike.
TEST(ReadQuantity, SaysWhetherTheTextIsAPlainNumber)
{
    struct Case {
        const char* typed;
        const char* unit;
        bool plain, beforeUnit;
    };
    const Case cases[] = {
        {"230", "V", true, false},     {" -4,7 ", "A", true, false}, {"1.500", "", true, false},
        {"25 m", "m", false, true},    {"25m", "m", false, true},    {"-0,5 Ω", "Ω", false, true},
        {"25 m", "", false, false},    {"25 mm", "m", false, false}, {"4,7k", "Ω", false, false},
        {"4,7 kΩ", "Ω", false, false}, {"1e3", "", false, false},    {"2*3 V", "V", false, false},
        {"230/√3", "V", false, false}, {"", "V", false, false},      {"m", "m", false, false},
        {"5 V", "A", false, false},    {"abc", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.unit);
        const QuantityReading reading = readQuantity(c.typed, c.unit);
        EXPECT_EQ(reading.plain, c.plain);
        EXPECT_EQ(reading.plainBeforeUnit, c.beforeUnit);
    }
}

// A calculation as the reader works it out: its blanks and the program's powers of ten written
// plainly, a blank between two numbers or words refused.
TEST(PlainCalculation, TakesTheBlanksAndPowersOfTenTheReaderTakes)
{
    struct Case {
        const char* typed;
        const char* plain;  // nullptr: refused
    };
    const Case cases[] = {
        {"3 000", "3000"},       {"ans+3 000", "ans+3000"},    {"879,696 k", "879,696k"},
        {"2 · 4,7 k", "2·4,7k"}, {"1.2646·10⁻⁶", "1.2646e-6"}, {"−3,3·10³*2", "-3,3e3*2"},
        {"5 1/2", nullptr},      {"1000 000", nullptr},        {"sin 30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string plain = "untouched";
        EXPECT_EQ(app::plainCalculation(c.typed, plain), c.plain != nullptr);
        EXPECT_EQ(plain, c.plain ? c.plain : "untouched");
    }
}

}  // namespace

namespace {

// The blanks a person or a paste puts between a number and its unit or around a sign.
const char* const kBlanks[] = {"", " ", "  ", "\u00A0", "\u2009", "\u202F"};

// Whether a span starts and ends on whole characters of the text and lies inside it.
bool onCharacters(const std::string& text, const TextSpan& span)
{
    const auto starts = [&](std::size_t at) {
        return at == text.size() || (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
    };
    return span.offset + span.length <= text.size() && starts(span.offset) && starts(span.offset + span.length);
}

// Whether the text is blanks alone, as the reader takes them between a value and its unit.
bool allBlanks(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = blankLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A typed text built from parts whose places the generator knows, and what it reads as.
struct Built {
    std::string text;
    double value = kNaN;       // NaN: not read
    std::string valuePart;     // the number or calculation as typed
    std::string unitPart;      // the unit or prefix as typed, "" for none
    std::string unreadPart;    // the part a refusal names, "" for none
    std::size_t unreadAt = 0;  // where it stands in the text as the reading quotes it
};

}  // namespace

// Seeded texts of every class a person types into a value field: plain numbers over twelve decades
// with a decimal comma or point and a sign, digit groups, prefixes alone, units with and without a
// prefix and in capitals, calculations with and without a unit after them, trailing junk, blanks
// of every kind, empty fields, an x for times and a unit inside a calculation. The spans the
// reading carries index exactly what the generator put there: the value as typed, the unit as
// typed with only blanks between them, and the part a refusal names; the value and unit as read,
// typed again without the blanks, read back to the same value, as does a prefix as restated.
TEST(QuantityReaderSpans, SeededSpansIndexWhatWasReadAndWhatWasNot)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    struct Prefix {
        const char* typed;
        double factor;
    };
    const Prefix prefixes[] = {{"k", 1e3}, {"M", 1e6}, {"G", 1e9}, {"m", 1e-3}, {"µ", 1e-6}, {"u", 1e-6}, {"n", 1e-9}};
    // Capitals that caps lock makes of a prefix before the unit ("9 KΩ").
    const Prefix capitals[] = {{"K", 1e3}, {"N", 1e-9}, {"U", 1e-6}};
    const char* const units[] = {"V", "A", "W", "Ω", "F", "H", "Hz", "s"};
    std::mt19937 rng(1130);
    const auto pick = [&](std::size_t n) {
        return std::size_t(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
    };
    const auto blank = [&] { return std::string(kBlanks[pick(std::size(kBlanks))]); };
    const auto someBlank = [&] { return std::string(kBlanks[1 + pick(std::size(kBlanks) - 1)]); };
    for (int round = 0; round < 20000; ++round) {
        const std::string unit = units[pick(std::size(units))];
        Built b;
        const app::test::TypedNumber n = app::test::randomTypedNumber(rng);
        const std::size_t shape = pick(10);
        if (shape == 0) {  // nothing but blanks
            b.text = blank() + (pick(2) ? "\t" : "") + blank();
        } else if (shape <= 5) {
            b.valuePart = n.text;
            b.value = n.value;
            if (shape == 2) {  // digit groups: a whole number of four to seven digits
                const long long whole = 1000 + (long long)(pick(9000000));
                std::string digits = std::to_string(whole), grouped;
                const std::string group = someBlank();
                for (std::size_t i = 0; i < digits.size(); ++i) {
                    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += group;
                    grouped += digits[i];
                }
                b.valuePart = grouped;
                b.value = double(whole);
            }
            if (shape == 3) {  // a calculation
                const int a = 1 + int(pick(99)), c = 1 + int(pick(9));
                const std::size_t op = pick(3);
                const std::string sign[] = {"*", "/", "+"};
                b.valuePart = std::to_string(a) + blank() + sign[op] + blank() + std::to_string(c);
                b.value = op == 0 ? double(a) * c : op == 1 ? double(a) / c : double(a) + c;
            }
            double factor = 1;
            switch (pick(5)) {
            case 0:
                break;
            case 1:
                b.unitPart = unit;
                break;
            case 2: {
                const Prefix& p = prefixes[pick(std::size(prefixes))];
                b.unitPart = std::string(p.typed) + unit;
                factor = p.factor;
                break;
            }
            case 3: {
                const Prefix& p = prefixes[pick(std::size(prefixes))];
                b.unitPart = p.typed;
                factor = p.factor;
                break;
            }
            default: {
                const Prefix& p = capitals[pick(std::size(capitals))];
                b.unitPart = std::string(p.typed) + unit;
                factor = p.factor;
            }
            }
            b.value *= factor;
            const std::string between = b.unitPart.empty() ? "" : blank();
            b.text = blank() + b.valuePart + between + b.unitPart + blank();
            // Trailing junk: a word no field takes.
            if (pick(8) == 0) {
                b.text += someBlank() + "xyz";
                b.value = kNaN;
            }
        } else if (shape <= 7) {  // an x for times, blanks and tabs around it
            const std::string a = std::to_string(1 + pick(99)), c = std::to_string(1 + pick(99));
            const std::string x = pick(2) ? "x" : "X";
            const std::string before = pick(3) == 0 ? "\t" : blank(), after = blank();
            b.text = a + before + x + after + c + (pick(2) ? someBlank() + unit : "");
            // A tab is shown as "⇥" when the text is quoted.
            b.unreadAt = a.size() + (before == "\t" ? std::string("\u21E5").size() : before.size());
            b.unreadPart = x;
        } else {  // a unit inside a calculation
            const Prefix& p = prefixes[pick(std::size(prefixes))];
            const std::string first = pick(2) ? std::string(p.typed) + unit : unit;
            const std::string a = n.text, lead = blank(), before = blank();
            b.text = lead + a + before + first + blank() + "+" + blank() + "2" + someBlank() + unit;
            b.unreadAt = a.size() + before.size();
            b.unreadPart = first;
        }
        SCOPED_TRACE(::testing::PrintToString(b.text) + " in " + unit);
        const QuantityReading r = readQuantity(b.text, unit);
        EXPECT_TRUE(onCharacters(r.typed, r.asRead.value));
        EXPECT_TRUE(onCharacters(r.typed, r.asRead.unit));
        EXPECT_TRUE(onCharacters(r.typed, r.unread));
        if (!r.ok()) {
            EXPECT_TRUE(std::isnan(b.value)) << r.value;
            EXPECT_TRUE(r.asRead.value.empty() && r.asRead.unit.empty());
            EXPECT_EQ(r.unread.empty(), b.unreadPart.empty());
            if (!b.unreadPart.empty()) {
                EXPECT_EQ(r.unread.of(r.typed), b.unreadPart);
                EXPECT_EQ(r.unread.offset, b.unreadAt);
                EXPECT_TRUE(endsWith(unreadNote(r), " " + b.unreadPart) ||
                            unreadNote(r).find(" " + b.unreadPart + " ") != std::string::npos)
                    << unreadNote(r);
            }
            continue;
        }
        EXPECT_TRUE(r.unread.empty());
        ASSERT_FALSE(std::isnan(b.value)) << r.value;
        EXPECT_NEAR(r.value, b.value, 1e-12 * std::fabs(b.value));
        // The value from the start, the unit to the end, blanks alone between them.
        EXPECT_EQ(r.asRead.value.offset, 0u);
        EXPECT_EQ(r.asRead.value.of(r.typed), b.valuePart);
        EXPECT_EQ(r.asRead.unit.of(r.typed), b.unitPart);
        EXPECT_EQ(r.asRead.unit.offset + r.asRead.unit.length, r.typed.size());
        const std::size_t valueEnd = r.asRead.value.offset + r.asRead.value.length;
        ASSERT_LE(valueEnd, r.asRead.unit.offset);
        EXPECT_TRUE(allBlanks(r.typed.substr(valueEnd, r.asRead.unit.offset - valueEnd)));
        // Read again from what the reading restates: the same value.
        const QuantityReading again = readQuantity(r.asRead.value.of(r.typed) + r.asRead.unit.of(r.typed), unit);
        EXPECT_NEAR(again.value, r.value, 1e-12 * std::fabs(r.value));
        // The number with its prefix as a sheet restates it, to five digits.
        if (!r.prefix.empty()) {
            const std::string restated = formatNumber(r.number, 5) + " " + r.prefix + (r.asRead.barePrefix ? "" : unit);
            EXPECT_NEAR(readQuantity(restated, unit).value, r.value, 5e-5 * std::fabs(r.value)) << restated;
        }
    }
}

// Where the reader found the value, the unit and the part a refusal names, for the texts that show
// each way of writing them.
TEST(QuantityReaderSpans, NamedTextsSplitAsRead)
{
    struct Case {
        const char* typed;
        const char* unit;
        const char* value;  // the value as read, "" when the text is not read
        const char* unitTyped;
        bool barePrefix;
    };
    const Case cases[] = {
        {"230", "V", "230", "", false},
        {" 25 m ", "m", "25", "m", false},
        {"4,7k", "Ω", "4,7", "k", true},
        {"4,7 kΩ", "Ω", "4,7", "kΩ", false},
        {"4,7 kohm", "Ω", "4,7", "kohm", false},
        {"2 * 17,5 m", "m", "2 * 17,5", "m", false},
        {"2*17,5mm", "m", "2*17,5", "mm", false},
        {"(2+3) kW", "W", "(2+3)", "kW", false},
        {"2*7µ", "V", "2*7", "µ", true},
        {"5 Ω / km", "Ω/km", "5", "Ω / km", false},
        {"1 000 V", "V", "1 000", "V", false},
        {"1\u00A0000\u2009V", "V", "1\u00A0000", "V", false},
        {"1,2·10⁻⁶ F", "F", "1,2·10⁻⁶", "F", false},
        {"−4,7k", "V", "−4,7", "k", true},
        {"87 %", "", "87", "%", false},
        {"35 M", "m", "35", "M", false},  // the metre with caps lock on
        {"9 KΩ", "Ω", "9", "KΩ", false},
        {"400/√3", "V", "400/√3", "", false},
        {"5,07·10¹²", "A", "5,07·10¹²", "", false},
        {"1.500", "", "1.500", "", false},  // reads two ways, read as one of them
        {"5500 W", "mA", "", "", false},
        {"5 xyz", "W", "", "", false},
        {"", "V", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.unit);
        const QuantityReading r = readQuantity(c.typed, c.unit);
        EXPECT_EQ(r.asRead.value.of(r.typed), c.value);
        EXPECT_EQ(r.asRead.unit.of(r.typed), c.unitTyped);
        EXPECT_EQ(r.asRead.barePrefix, c.barePrefix);
        EXPECT_TRUE(r.unread.empty());
    }

    struct Unread {
        const char* typed;
        const char* unit;
        const char* part;
        std::size_t offset;  // in the text as the reading quotes it
    };
    const Unread unread[] = {
        {"2x17,5 m", "m", "x", 1},
        {"−2x3", "", "x", 4},
        {"3\tx16", "", "x", 4},     // quoted "3⇥x16"
        {"2\r\n3x16", "", "x", 5},  // quoted "2⏎3x16"
        {"5,5 kW + 500 W", "W", "kW", 4},
        {"5,5\u00A0kW + 500 W", "W", "kW", 5},
        {"17,5m*2", "m", "m", 4},
        {"2 A * 3", "V", "A", 2},
        {"5,5 k W + 500 W", "W", "k W", 4},  // the run the refusal names, as typed
        {"2*17,5 A", "m", "", 0},
        {"230\n400", "V", "", 0},
    };
    for (const Unread& c : unread) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.unit);
        const QuantityReading r = readQuantity(c.typed, c.unit);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.unread.of(r.typed), c.part);
        if (*c.part) {
            EXPECT_EQ(r.unread.offset, c.offset);
        }
        EXPECT_TRUE(r.asRead.value.empty() && r.asRead.unit.empty());
    }
}
