/*
 * Turns doubles into decimal text and back through std::to_chars and std::from_chars. Rounding is
 * done in text: a value is written in scientific form at the wanted number of digits and read back
 * as a double, and shortestNumber then writes that double positionally. formatNumber chooses
 * between two decimals, significant digits and a power of ten, and leaves the typographic minus
 * and the decimal comma to the end, because readDouble understands neither. The display settings
 * are read from appConfig() at each call, so the same value can give another text once they
 * change.
 */
#include "core/format.h"

#include "core/config.h"
#include "core/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace app {

namespace {

std::string toCharsText(double x, std::chars_format fmt, int precision)
{
    char small[128];
    auto res = std::to_chars(small, small + sizeof small, x, fmt, precision);
    if (res.ec == std::errc()) return std::string(small, res.ptr);
    // Only "%f" of huge values or big precisions needs more room.
    std::string big(static_cast<std::size_t>(std::max(precision, 0)) + 400, '\0');
    // A double has at most 309 digits before the point, so 400 characters beyond the precision
    // also hold the sign and the point. That is why this second result is used without testing its
    // error code.
    res = std::to_chars(big.data(), big.data() + big.size(), x, fmt, precision);
    big.resize(static_cast<std::size_t>(res.ptr - big.data()));
    return big;
}

// from_chars reports a value out of range without giving it: decide from the
// decimal exponent of the span whether it overflowed or underflowed.
double outOfRangeValue(std::string_view span)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < span.size() && span[i] == '-') {
        negative = true;
        ++i;
    }
    long magnitude = 0;
    bool seenDigit = false;
    long intDigits = 0, leadingFractionZeros = 0;
    for (; i < span.size() && span[i] >= '0' && span[i] <= '9'; ++i) {
        if (span[i] != '0' || seenDigit) {
            seenDigit = true;
            ++intDigits;
        }
    }
    if (i < span.size() && span[i] == '.') {
        for (++i; i < span.size() && span[i] >= '0' && span[i] <= '9'; ++i) {
            if (!seenDigit && span[i] == '0')
                ++leadingFractionZeros;
            else
                seenDigit = true;
        }
    }
    // The power of ten of the first nonzero digit, before the written exponent is added. "1e999"
    // has one integer digit and gives 0, then 999, so infinity; "0.0001e-999" has three zeros
    // after the point and gives -4, then -1003, so zero.
    magnitude = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    if (i < span.size() && (span[i] == 'e' || span[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < span.size() && (span[i] == '+' || span[i] == '-')) expNegative = span[i++] == '-';
        long e = 0;
        // The cap keeps a very long exponent from overflowing the long, and 100000 is still far
        // beyond the range of a double.
        for (; i < span.size() && span[i] >= '0' && span[i] <= '9'; ++i)
            e = std::min(e * 10 + (span[i] - '0'), 100000L);
        magnitude += expNegative ? -e : e;
    }
    double v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

const char* superscriptOf(char c)
{
    switch (c) {
    case '0':
        return "⁰";
    case '1':
        return "¹";
    case '2':
        return "²";
    case '3':
        return "³";
    case '4':
        return "⁴";
    case '5':
        return "⁵";
    case '6':
        return "⁶";
    case '7':
        return "⁷";
    case '8':
        return "⁸";
    case '9':
        return "⁹";
    case '-':
        return "⁻";
    default:
        return nullptr;
    }
}

double readBack(const std::string& text)
{
    double v = 0;
    readDouble(text, v);
    return v;
}

void replaceFirstPoint(std::string& text)
{
    std::size_t at = text.find('.');
    if (at != std::string::npos) text.replace(at, 1, ",");
}

// The engineering power-of-ten form, "4.7·10⁻⁹" (point still ASCII).
std::string powerOfTenForm(double x, double a, int p)
{
    // The largest multiple of 3 not above the decimal exponent: for 4.7e-9 the logarithm is about
    // -8.33, a third of it rounds down to -3, and e is -9. The argument a must be the nonzero
    // magnitude of x, since the logarithm of 0 is not finite.
    int e = 3 * static_cast<int>(std::floor(std::log10(a) / 3));
    int prec = std::max(p - 1, 0);
    double m = readBack(scientificText(x / std::pow(10.0, e), prec));
    // Rounding can lift the mantissa to 1000. 999999.9e-9 at five digits starts as 999.9999 with e
    // = -6, rounds to 1000, and becomes 1 with e = -3.
    if (std::fabs(m) >= 1000) {
        m = readBack(scientificText(m / 1000, prec));
        e += 3;
    }
    return shortestNumber(m) + "·10" + superscriptInt(intToString(e));
}

}  // namespace

std::string fixedText(double x, int decimals)
{
    return toCharsText(x, std::chars_format::fixed, decimals);
}

std::string scientificText(double x, int precision)
{
    return toCharsText(x, std::chars_format::scientific, precision);
}

// On false, out and used keep their old values. Text after the number is no error, so a caller
// that needs the whole text to be a number must compare used with its length.
bool readDouble(std::string_view text, double& out, std::size_t* used)
{
    const char* first = text.data();
    const char* last = first + text.size();
    double v = 0;
    auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) return false;
    std::size_t n = static_cast<std::size_t>(res.ptr - first);
    // from_chars leaves v unchanged when the value is out of range but still reports where the
    // number ends, so the sign and size are worked out from exactly that span.
    if (res.ec == std::errc::result_out_of_range) v = outOfRangeValue(text.substr(0, n));
    out = v;
    if (used) *used = n;
    return true;
}

int roundTripDigits(double x)
{
    if (!std::isfinite(x) || x == 0) return 1;
    // The shortest exact text gives a lower bound; "%g" rounding may need one more.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    int digits = 0;
    for (const char* c = buf; c < res.ptr && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') ++digits;
    // Each precision is tried by writing and reading back. For 1/3 the count starts at 16 and
    // succeeds there; 17 significant digits are enough for every finite double, so the search can
    // end at that.
    for (int p = std::max(digits, 1); p <= 17; ++p) {
        auto g = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, p);
        double back = 0;
        std::from_chars(buf, g.ptr, back);
        if (back == x) return p;
    }
    return 17;
}

std::string superscriptInt(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (const char* s = superscriptOf(c))
            out += s;
        else
            out += c;
    }
    return out;
}

// Works by moving the point in the scientific text, so x is rounded once, by to_chars. A negative
// zero compares equal to 0 and gives "0" without a sign.
std::string plainDecimal(double x, int n)
{
    if (x == 0) return "0";
    std::string sci = scientificText(x, std::max(n - 1, 0));
    bool negative = !sci.empty() && sci[0] == '-';
    if (negative) sci.erase(0, 1);
    std::size_t ePos = sci.find('e');
    if (ePos == std::string::npos) return negative ? "-" + sci : sci;  // inf, nan
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int e = 0;
    const char* expFirst = sci.data() + ePos + 1;
    // from_chars accepts a minus but no plus, so the plus that to_chars writes in "e+02" has to be
    // skipped or the exponent would stay 0.
    if (*expFirst == '+') ++expFirst;
    std::from_chars(expFirst, sci.data() + sci.size(), e);

    // With e = 2, the digits "1235" are longer than the three integer places and give "123.5",
    // while "12" is filled up to "120". With e = -4, "123" gets three zeros after the point and
    // gives "0.000123".
    std::string out;
    if (e < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    } else if (digits.size() > static_cast<std::size_t>(e) + 1) {
        out = digits.substr(0, e + 1) + "." + digits.substr(e + 1);
    } else {
        out = digits + std::string(static_cast<std::size_t>(e) + 1 - digits.size(), '0');
    }
    return negative ? "-" + out : out;
}

std::string shortestNumber(double x)
{
    return plainDecimal(x, roundTripDigits(x));
}

std::string roundSignificant(double x, int n)
{
    if (x == 0) return "0";
    return shortestNumber(readBack(scientificText(x, std::max(n - 1, 0))));
}

namespace {

// How formatNumber rounds x written with digits: to two decimals (the "d2" setting, from 1 to 10⁷),
// else to significant digits.
struct DisplayRounding {
    bool twoDecimals;
    int significant;
};

DisplayRounding displayRounding(double x, int digits)
{
    const double a = std::fabs(x);
    const bool d2 = appConfig().rounding == RoundingMode::formulaBook && digits == 5;
    // In formula-book mode a value outside the two-decimal range gets three significant digits:
    // 0.012345 becomes 0.0123. Any digits argument other than 5 switches the mode off for that
    // call.
    return {d2 && a >= 1 && a < 1e7, d2 ? 3 : digits};
}

}  // namespace

// Uses the same displayRounding as formatNumber, so formatApart can judge the number a reader will
// see. A change to the rounding of one must be made in the other too.
double shownNumber(double x, int digits)
{
    const DisplayRounding r = displayRounding(x, digits);
    return r.twoDecimals ? readBack(fixedText(x, 2)) : roundedSignificant(x, r.significant);
}

std::string formatNumber(double x, int digits)
{
    if (!std::isfinite(x)) return "?";
    x += 0.0;  // no "−0"; a value's noise was set to 0 where it was worked out
    double a = std::fabs(x);
    const DisplayRounding rounding = displayRounding(x, digits);
    const int p = rounding.significant;

    std::string text;
    // The limits are tested on the unrounded value. 0.00099999 at three digits is therefore
    // written "1·10⁻³" although it rounds to 0.001, which itself is written positionally.
    if (rounding.twoDecimals)
        text = shortestNumber(readBack(fixedText(x, 2)));
    else if (a != 0 && (a < 0.001 || a >= 1e7))
        text = powerOfTenForm(x, a, p);
    else
        text = roundSignificant(x, p);

    // Only the sign of the number is left to replace here, since the minus of an exponent is
    // already a superscript.
    if (!text.empty() && text[0] == '-') text.replace(0, 1, "−");
    return displayDecimal(std::move(text));
}

std::string formatApart(double x, double bound, int digits)
{
    if (!std::isfinite(x) || !std::isfinite(bound) || x == bound) return formatNumber(x, digits);
    // The shown number must lie strictly on the same side of bound as x. Differing from bound is
    // not enough: 64779.4 at five digits is 64779, which falls below a bound of 64779.3.
    const auto apart = [&](double shown) { return shown != bound && (shown > bound) == (x > bound); };
    if (apart(shownNumber(x, digits))) return formatNumber(x, digits);
    // Digits are added one at a time, so 1.0000154 against 1 stops at six with 1.00002. If 16 do
    // not suffice, 17 do, because they identify the double itself.
    for (int n = std::max(digits, 1) + 1; n < 17; ++n)
        if (apart(roundedSignificant(x, n))) return formatNumber(x, n);
    return formatNumber(x, 17);
}

namespace {

// The number and the unit: none for "", no blank before "°".
std::string withUnit(std::string number, const std::string& unit)
{
    if (unit.empty()) return number;
    if (unit == "°") return number + unit;
    return number + " " + unit;
}

}  // namespace

std::string formatQuantity(double x, const std::string& unit)
{
    return withUnit(formatNumber(x, 5), unit);
}

std::string formatQuantityApart(double x, double bound, const std::string& unit)
{
    return withUnit(formatApart(x, bound, 5), unit);
}

std::string formatNumber10(double x)
{
    return formatPlain(x, 10);
}

std::string formatPlain(double x, int digits)
{
    return displayDecimal(roundSignificant(x, digits));
}

std::string displayDecimal(std::string pointText)
{
    if (appConfig().decimalComma) replaceFirstPoint(pointText);
    return pointText;
}

double roundedSignificant(double x, int n)
{
    if (x == 0 || !std::isfinite(x)) return x;
    // Going through text yields the double nearest to the decimal; scaling by a power of ten and
    // back would add rounding errors of its own.
    return readBack(scientificText(x, std::max(n - 1, 0)));
}

std::size_t numberLength(const std::string& s, std::size_t start)
{
    std::size_t j = start;
    while (j < s.size() && isDigit(s[j])) ++j;
    const bool leadingDigits = j > start;
    if (j < s.size() && s[j] == '.') {
        // A point with no digit on either side is not a number, but "5." counts with its point and
        // has length 2.
        if (!leadingDigits && !(j + 1 < s.size() && isDigit(s[j + 1]))) return 0;
        ++j;
        while (j < s.size() && isDigit(s[j])) ++j;
    }
    if (j == start) return 0;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        // The exponent is taken only when a digit follows, so "1e" and "2e+" both end before the
        // "e" and have length 1.
        if (k < s.size() && isDigit(s[k])) {
            while (k < s.size() && isDigit(s[k])) ++k;
            j = k;
        }
    }
    return j - start;
}

std::string keepQuantitiesTogether(const std::string& text)
{
    static const std::string noBreak = "\xC2\xA0";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        // Blanks at either end are copied as they are, which also keeps the reads of text[i - 1]
        // and text[i + 1] below inside the string.
        if (c != ' ' || inTag || i == 0 || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char before = text[i - 1], after = text[i + 1];
        // "230 V" is joined, but "12 34" is not, and neither is a number followed by a tag or a
        // second blank.
        const bool afterNumber = isDigit(before) && !isDigit(after) && after != ' ' && after != '<';
        const bool aroundEquals = after == '=' || before == '=';
        static const std::string phi = "φ";
        // φ takes two bytes in UTF-8, so it is compared as a string and not as a char. The test of
        // i comes first because i - 3 would wrap around near the start of the text.
        const bool cosPhi = text.compare(i + 1, phi.size(), phi) == 0 && i >= 3 && text.compare(i - 3, 3, "cos") == 0;
        // "cos φ 0,8" on a name plate: the symbol stays with its number.
        const bool phiNumber = isDigit(after) && i >= phi.size() && text.compare(i - phi.size(), phi.size(), phi) == 0;
        out += afterNumber || aroundEquals || cosPhi || phiNumber ? noBreak : std::string(1, c);
    }
    return out;
}

}  // namespace app
