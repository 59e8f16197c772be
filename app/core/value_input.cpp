#include "core/value_input.h"

#include <cmath>

#include "core/format.h"
#include "core/si_prefixes.h"
#include "core/strings.h"

namespace app {

namespace {

const std::map<std::string, double>& prefixFactorTable()
{
    static const std::map<std::string, double> table = [] {
        std::map<std::string, double> factors;
        for (const SiPrefix& p : siPrefixes()) factors.emplace(p.symbol, p.factor);
        return factors;
    }();
    return table;
}

std::size_t skipDigits(const std::string& s, std::size_t i)
{
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Length of the leading "[+-]number", or 0 when no number follows the sign.
std::size_t signedNumberLength(const std::string& s)
{
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t n = numberLength(s, sign);
    return n ? sign + n : 0;
}

// Whether the blank in [from, to) holds a line end or a tab: two values pasted from two lines or two
// cells of a sheet, never one number.
bool breaksLine(const std::string& s, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (s[i] != ' ' && isSpace(s[i])) return true;
    return false;
}

// What a character next to a blank is part of: a number, a word (a unit, a name) or neither (an
// operator, a bracket). Each multi-byte character is classed by its lead byte's character.
enum class Side { Digit, Separator, Word, Other };

Side sideOf(const std::string& s, std::size_t at)
{
    const char c = s[at];
    if (isDigit(c)) return Side::Digit;
    if (c == ',' || c == '.') return Side::Separator;
    if (isLetter(c) || c == '%' || c == '_') return Side::Word;
    if (static_cast<unsigned char>(c) < 0x80) return Side::Other;
    // Operators, constants and powers of the typed calculations ("·10⁻⁶"); other characters (µ, Ω,
    // °, æ) belong to words.
    for (const char* sign : {"\u00B7", "\u00D7", "\u00F7", "\u2212", "\u221A", "\u03C0", "\u00B2", "\u00B3", "\u00B9"})
        if (s.compare(at, std::char_traits<char>::length(sign), sign) == 0) return Side::Other;
    // U+2070 to U+207F: the superscript digits and signs.
    if (s.compare(at, 2, "\xE2\x81") == 0 && at + 2 < s.size() && static_cast<unsigned char>(s[at + 2]) >= 0xB0)
        return Side::Other;
    return Side::Word;
}

// The start of the character that ends just before end.
std::size_t characterStart(const std::string& s, std::size_t end)
{
    std::size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Whether the blank in [from, to) is inside digit groups: a whole part's first group of one to three
// digits or a later group of three before it, a group of exactly three after it.
bool joinsDigitGroups(const std::string& s, std::size_t from, std::size_t to)
{
    std::size_t start = from;
    while (start > 0 && isDigit(s[start - 1])) --start;
    const std::size_t before = from - start;
    const bool laterGroup = start > 0 && blankLength(s, characterStart(s, start)) > 0;
    if (start > 0 && !laterGroup && sideOf(s, characterStart(s, start)) == Side::Separator) return false;
    if (before == 0 || before > 3 || (laterGroup && before != 3)) return false;
    const std::size_t after = skipDigits(s, to) - to;
    return after == 3;
}

}  // namespace

const std::map<std::string, double>& prefixFactors = prefixFactorTable();

std::size_t blankLength(const std::string& s, std::size_t i)
{
    if (isSpace(s[i])) return 1;
    for (const char* blank : {"\u00A0", "\u2009", "\u202F"})
        if (s.compare(i, std::char_traits<char>::length(blank), blank) == 0)
            return std::char_traits<char>::length(blank);
    return 0;
}

std::size_t blankBefore(const std::string& s, std::size_t end)
{
    if (end == 0) return 0;
    if (isSpace(s[end - 1])) return 1;
    for (const char* blank : {"\u00A0", "\u2009", "\u202F"}) {
        const std::size_t n = std::char_traits<char>::length(blank);
        if (end >= n && s.compare(end - n, n, blank) == 0) return n;
    }
    return 0;
}

std::string TextSpan::of(const std::string& text) const
{
    if (offset >= text.size()) return "";
    return text.substr(offset, length);
}

bool QuantityReading::ok() const
{
    return std::isfinite(value);
}

bool removeBlanks(const std::string& text, std::string& out)
{
    std::string kept;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && blankLength(text, end)) end += blankLength(text, end);
        if (end == i) {
            kept += text[i++];
            continue;
        }
        if (i > 0 && end < text.size()) {
            if (breaksLine(text, i, end)) return false;
            const Side left = sideOf(text, characterStart(text, i));
            const Side right = sideOf(text, end);
            const bool inNumber =
                left != Side::Word && left != Side::Other && right != Side::Word && right != Side::Other;
            if (inNumber && !(left == Side::Digit && right == Side::Digit && joinsDigitGroups(text, i, end)))
                return false;
            if (left == Side::Word && right != Side::Other) return false;
        }
        i = end;
    }
    out = kept;
    return true;
}

bool parseNumber(const std::string& text, double& value, std::string& prefix)
{
    std::string s;
    if (!removeBlanks(text, s)) return false;
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos) s[comma] = '.';

    const std::size_t n = signedNumberLength(s);
    if (n == 0) return false;
    const std::string rest = s.substr(n);
    if (!rest.empty() && !prefixFactorTable().count(rest)) return false;

    // readDouble, like from_chars, takes no "+"; the sign is known to stand first.
    std::string_view numberPart(s.data(), n);
    if (numberPart[0] == '+') numberPart.remove_prefix(1);
    double number = 0;
    readDouble(numberPart, number);
    value = number;
    prefix = rest;
    return true;
}

std::string trimBlanks(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    for (;;) {
        if (b < e && static_cast<unsigned char>(text[b]) <= 0x20) {
            ++b;
        } else if (b < e && blankLength(text, b)) {
            b += blankLength(text, b);
        } else {
            break;
        }
    }
    while (e > b) {
        if (static_cast<unsigned char>(text[e - 1]) <= 0x20) {
            --e;
            continue;
        }
        const std::size_t start = characterStart(text, e);
        if (start < b || !blankLength(text, start) || start + blankLength(text, start) != e) break;
        e = start;
    }
    return text.substr(b, e - b);
}

bool isPlainNumber(const std::string& text)
{
    const std::string t = trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t intStart = i;
    i = skipDigits(t, i);
    std::size_t digits = i - intStart;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        const std::size_t fracStart = ++i;
        i = skipDigits(t, i);
        digits += i - fracStart;
    }
    return digits > 0 && i == t.size();
}

double typedHalfUnit(const std::string& text)
{
    double value = 0;
    std::string prefix;
    std::string s;
    if (!parseNumber(text, value, prefix) || !removeBlanks(text, s)) return 0;
    for (char& c : s)
        if (c == ',') c = '.';
    const std::size_t start = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t end = start + numberLength(s, start);
    const std::string number = s.substr(start, end - start);
    const std::size_t e = number.find_first_of("eE");
    const std::string mantissa = number.substr(0, e);
    int exponent = 0;
    if (e != std::string::npos) {
        double x = 0;
        std::string_view digits(number.data() + e + 1, number.size() - e - 1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        readDouble(digits, x);
        // A power of ten beyond any double's leaves the value 0 or infinite: taken as exact, and
        // kept from overflowing the int.
        if (!(std::fabs(x) <= 400)) return 0;
        exponent = static_cast<int>(x);
    }
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const double factor = prefix.empty() ? 1.0 : prefixFactorTable().at(prefix);
    return 0.5 * std::pow(10.0, exponent - decimals) * factor;
}

}  // namespace app
