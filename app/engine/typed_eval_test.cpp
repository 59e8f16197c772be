/*
 * Checks evalExpression from typed text to number or message, mostly through two tables: texts
 * with the value they must give, and texts with the full message they must throw. typedError turns
 * the exception into a string, so failures can be compared like values. The other tests cover
 * names supplied by the caller, infinite and NaN results, the lookup tables, a comma locale, the
 * length limit and capitalize. The tests share only constant data, except that the locale test
 * changes a process-wide setting and puts it back.
 */
#include "engine/typed_eval.h"

#include "core/math_constants.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace fl;

namespace {

// Only std::runtime_error is turned into text; another exception type passes through and fails the
// test. A text that evaluates gives "(no error)", which matches no expected message.
std::string typedError(const std::string& text, const VarMap* vars = nullptr)
{
    try {
        evalExpression(text, vars);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

struct ValueCase {
    const char* text;
    double value;
};

// Typed notation and the value it must mean.
const ValueCase kValues[] = {
    {"2,5k", 2500},
    {"4,7\u00B5", 4.7e-6},  // micro sign
    {"4,7\u03BC", 4.7e-6},  // Greek mu
    {"4,7u", 4.7e-6},
    {"5m", 0.005},
    {"2.2M", 2.2e6},
    {"1G", 1e9},
    {"3p", 3e-12},
    {"1e3", 1000},
    {"1E-3", 0.001},
    {"3\u03C0", 3 * fl::pi},
    {"2pi", fl::twoPi},
    {"2 PI", fl::twoPi},
    {"2(3+4)", 14},
    {"(1+2)(3+4)", 21},
    {"(1+2) (3+4)", 21},
    {"2^3", 8},
    {"2^-1", 0.5},
    {"1,5^2", 2.25},
    {"1,5\u00B7"
     "2",
     3},
    {"1,5\u00D7"
     "2",
     3},
    {"6\u00F7"
     "4",
     1.5},
    {"\u2212"
     "2",
     -2},
    {"\u221A"
     "16",
     4},
    {"\u221A 16", 4},
    {"\u221A(9+7)", 4},
    {"\u221A"
     "2,25",
     1.5},
    {"2\u221A"
     "9",
     6},
    {"2 sin(30)", 2 * 0.49999999999999994},
    {"230/\u221A"
     "3",
     230 / std::sqrt(3.0)},
    {"2\u00B7\u03C0\u00B7"
     "50\u00B7"
     "0,1",
     fl::twoPi * 50 * 0.1},
    {"pi", fl::pi},
    {"PI", fl::pi},
    {"log(1000)", 3},
    {"abs(\u2212"
     "3)",
     3},
    {"4,7k/2", 2350},
};

struct ErrorCase {
    const char* text;
    std::string message;
};

// Parser messages quote the rewritten text, so "1,5,3" comes back as "1.5.3". In "5 k" the space
// keeps k from being a prefix, and in "2M(1)" the bracket does, so both letters are reported as
// names. In "3e" the number ends at 3 because no exponent digits follow, which leaves e as a name.
const ErrorCase kErrors[] = {
    {"2ans", "Ukendt navn: ans"},
    {"5mA", "Ukendt navn: mA"},
    {"5 k", "Ukendt navn: k"},
    {"k", "Ukendt navn: k"},
    {"2M(1)", "Ukendt navn: M"},
    {"4k7", "Ukendt navn: k7"},  // not 4e37: a digit after the letter is no prefix
    {"x+1", "Ukendt navn: x"},
    {"3e", "Ukendt navn: e"},
    {"2,2K", "Ukendt navn: K"},
    {"5f", "Ukendt navn: f"},
    {"5\u00B5"
     "A",
     "Ukendt tegn"},  // the micro sign stays when a letter follows
    {"10%", "Ukendt tegn"},
    {"2\u00B2", "Ukendt tegn"},  // ²
    {"\u00BD", "Ukendt tegn"},   // ½
    {"5\u20AC", "Ukendt tegn"},  // €
    {"\u00B5", "Ukendt tegn"},   // a micro sign after no digit
    {"x%", "Ukendt tegn"},       // characters are checked before names
    {"1=1", "Ukendt tegn"},
    {"[1]", "Ukendt tegn"},
    {"1,5,3", "rest i 1.5.3"},
    {"", "uventet slut"},
    {"2+", "uventet slut"},
    {"(2+3", "forventede ) i (2+3"},
    {"sin 30", "forventede ( i sin 30"},
};

}  // namespace

TEST(TypedEval, Values)
{
    for (const auto& c : kValues) {
        SCOPED_TRACE(c.text);
        // Allows a few units in the last place, since products with pi and the sine of 30 degrees
        // are rounded.
        EXPECT_DOUBLE_EQ(evalExpression(c.text, nullptr), c.value);
    }
}

TEST(TypedEval, InverseTrigonometryInDegrees)
{
    const char* texts[] = {"sin\u207B\u00B9(0,5)", "sin \u207B\u00B9(0,5)", "asin(0.5)"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(evalExpression(t, nullptr), 30.0, 1e-12);
    }
    EXPECT_EQ(evalExpression("tan\u207B\u00B9(1)", nullptr), 45.0);
    EXPECT_NEAR(evalExpression("cos\u207B\u00B9(0)", nullptr), 90.0, 1e-12);
}

TEST(TypedEval, Errors)
{
    for (const auto& c : kErrors) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(typedError(c.text), c.message);
    }
}

TEST(TypedEval, NamedValues)
{
    const VarMap ans{{"ans", 3}};
    // The rewrite puts in the star before "ans" whether or not the caller supplies it: "2ans"
    // becomes "2*ans", here 2*3 = 6. Without the value, the name check is what refuses the text.
    EXPECT_EQ(evalExpression("2ans", &ans), 6);
    EXPECT_EQ(evalExpression("2 ans", &ans), 6);
    EXPECT_EQ(evalExpression("ans^2", &ans), 9);
    EXPECT_EQ(typedError("2ans", nullptr), "Ukendt navn: ans");
    const VarMap empty;
    EXPECT_EQ(typedError("ans", &empty), "Ukendt navn: ans");
    // No multiplication is put in before other names.
    const VarMap x{{"x", 2}};
    // The name check accepts x because the map holds it, so the parser gets "2x" unchanged, reads
    // 2 and reports the rest.
    EXPECT_EQ(typedError("2x", &x), "rest i 2x");
    // Digits inside a name belong to the name.
    const VarMap u2{{"U2", 5}};
    EXPECT_EQ(evalExpression("2*U2", &u2), 10);
    EXPECT_EQ(typedError("U2"), "Ukendt navn: U2");
}

TEST(TypedEval, ResultIsNotCheckedForFiniteness)
{
    EXPECT_EQ(evalExpression("ln(0)", nullptr), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(evalExpression("1/0", nullptr), std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(evalExpression("\u221A(-1)", nullptr)));
}

TEST(TypedEval, Tables)
{
    EXPECT_EQ(typedExprNames, (std::set<std::string>{"sqrt", "abs", "log", "ln", "sin", "cos", "tan", "asin", "acos",
                                                     "atan", "PI", "pi"}));
    // The micro sign, the Greek mu and "u" are separate keys, so nine entries cover seven powers
    // of ten.
    EXPECT_EQ(siPrefixExponents.size(), 9u);
    EXPECT_EQ(siPrefixExponents.at("\u00B5"), -6);
    EXPECT_EQ(siPrefixExponents.at("\u03BC"), -6);
    EXPECT_EQ(siPrefixExponents.at("G"), 9);
    EXPECT_EQ(siPrefixExponents.count("T"), 0u);
}

TEST(TypedEval, CommaLocaleDoesNotChangeNumbers)
{
    // setlocale returns null for a locale that is not installed; the two spellings cover systems
    // that name it differently.
    if (!std::setlocale(LC_ALL, "da_DK.UTF-8") && !std::setlocale(LC_ALL, "da_DK.utf8"))
        GTEST_SKIP() << "no Danish locale installed";
    const double a = evalExpression("2,5k", nullptr);
    const double b = evalExpression("1.5*2", nullptr);
    const double c = evalExpression(
        "\u221A"
        "2,25",
        nullptr);
    // The locale belongs to the whole process, so it goes back to "C" before the tests that
    // follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(a, 2500);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 1.5);
}

TEST(TypedEval, LongTextIsRefusedBeforePatternMatching)
{
    // Grows to the longest sum of ones within the limit. A sum of n ones takes 2n - 1 bytes, so
    // its value is (size + 1) / 2: "1+1+1" has 5 bytes and gives 3.
    std::string sum = "1";
    while (sum.size() + 2 <= maxTypedLength) sum += "+1";
    EXPECT_EQ(evalExpression(sum, nullptr), static_cast<double>((sum.size() + 1) / 2));

    const std::string tooLong = sum + "+1";
    ASSERT_GT(tooLong.size(), maxTypedLength);
    EXPECT_EQ(typedError(tooLong), "Udtrykket er for langt.");
    const std::string huge(1000000, '1');
    EXPECT_EQ(typedError(huge), "Udtrykket er for langt.");
    // At 601 bytes this passes the length check, so the nesting of brackets needs a limit of its
    // own.
    EXPECT_EQ(typedError(std::string(300, '(') + "1" + std::string(300, ')')),
              "Udtrykket har for mange parenteser i hinanden.");

    // The worst texts within the bound run every pattern without harm.
    const std::string withinBound[] = {
        "1" + std::string(maxTypedLength - 2, ' ') + "(",
        "\u221A" + std::string(maxTypedLength - 3, ' '),
        "sin" + std::string(maxTypedLength - 6, ' ') + "\u207B",
        ")" + std::string(maxTypedLength - 2, ' ') + "(",
        std::string(maxTypedLength, 'x'),
        std::string(maxTypedLength, '('),
    };
    // Each text fills the limit exactly; the root sign and the superscript minus take three bytes
    // each in UTF-8, hence the 3 and 6 subtracted above.
    for (const std::string& text : withinBound) {
        SCOPED_TRACE(text.substr(0, 8));
        EXPECT_THROW(evalExpression(text, nullptr), std::runtime_error);
    }
    const double inf = std::numeric_limits<double>::infinity();
    // The limit applies to the typed bytes only: "sqrt(" and ")" replace the three-byte root sign
    // and make the rewritten text longer. A number with this many digits overflows to infinity
    // instead of throwing.
    EXPECT_EQ(evalExpression("\u221A" + std::string(maxTypedLength - 3, '1'), nullptr), inf);
    EXPECT_EQ(evalExpression(std::string(maxTypedLength, '9'), nullptr), inf);
}

TEST(TypedEval, Capitalize)
{
    EXPECT_EQ(capitalize("tr\u00E6k 5 fra"), "Tr\u00E6k 5 fra");
    // The first byte of a multi-byte UTF-8 letter is outside a-z, so the text stays as it is.
    EXPECT_EQ(capitalize("\u00E6ble"), "\u00E6ble");
    EXPECT_EQ(capitalize(""), "");
    EXPECT_EQ(capitalize("Allerede"), "Allerede");
    EXPECT_EQ(capitalize("1a"), "1a");
}
