#include "core/value_input.h"

#include <cmath>
#include <limits>

#include "core/format.h"
#include "core/strings.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"

namespace app {

namespace {

const std::map<std::string, double>& prefixFactorTable() {
    static const std::map<std::string, double> table{
        {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"\u00B5", 1e-6}, {"\u03BC", 1e-6},
        {"m", 1e-3},  {"k", 1e3},  {"M", 1e6},  {"G", 1e9}};
    return table;
}


std::size_t skipDigits(const std::string& s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Length of the leading "[+-]number", or 0 when no number follows the sign.
std::size_t signedNumberLength(const std::string& s) {
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t n = fl::numberLength(s, sign);
    return n ? sign + n : 0;
}

}  // namespace

const std::map<std::string, double>& prefixFactors = prefixFactorTable();

bool parseNumber(const std::string& text, double& value, std::string& prefix) {
    std::string s;
    for (char c : text)
        if (!isSpace(c)) s += c;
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

bool parseNumberWithSuffix(const std::string& text, double& value, std::string& prefix) {
    double v = 0;
    std::string p;
    if (!parseNumber(text, v, p) || p.empty()) return false;
    value = v;
    prefix = p;
    return true;
}

double evalInput(const std::string& text, bool* empty) {
    constexpr double kUnreadable = std::numeric_limits<double>::quiet_NaN();
    const std::string t = trim(text);
    if (empty) *empty = t.empty();
    // Overlong text is unreadable before any pattern matching sees it.
    if (t.empty() || t.size() > fl::maxTypedLength) return kUnreadable;

    double result = kUnreadable;
    double value = 0;
    std::string prefix;
    if (parseNumber(t, value, prefix)) {
        result = prefix.empty() ? value : value * prefixFactorTable().at(prefix);
    } else {
        try {
            result = fl::evalExpression(t, nullptr);
        } catch (...) {
            return kUnreadable;
        }
    }
    // "1e400" overflows to infinity; callers test for NaN only.
    return std::isfinite(result) ? result : kUnreadable;
}

bool isPlainNumber(const std::string& text) {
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

}  // namespace app
