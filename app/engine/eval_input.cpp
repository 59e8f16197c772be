#include "engine/eval_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/config.h"
#include "core/format.h"

#include "core/strings.h"
#include "core/value_input.h"
#include "engine/reading_question.h"
#include "engine/typed_eval.h"

namespace app {

double evalInput(const std::string& text, bool* empty)
{
    constexpr double kUnreadable = std::numeric_limits<double>::quiet_NaN();
    const std::string t = trimBlanks(text);
    if (empty) *empty = t.empty();
    // Overlong text is unreadable before any pattern matching sees it; two lines or two cells
    // pasted are two values.
    if (t.empty() || t.size() > fl::maxTypedLength || t.find_first_of("\t\n\v\f\r") != std::string::npos)
        return kUnreadable;

    double result = kUnreadable;
    double value = 0;
    std::string prefix;
    if (parseNumber(t, value, prefix)) {
        result = prefix.empty() ? value : value * prefixFactors.at(prefix);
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

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A unit a typed value may carry. Units of one quantity share a base; a prefix scales by its
// factor to the power (mm² is 10⁻⁶ m²).
struct BaseUnit {
    const char* symbol;
    int power;
    bool prefixes;  // takes an SI prefix ("kW", "mΩ/km")
    bool bare;      // a prefix alone may stand for it ("4,7k" in an Ω field)
};

// Longer symbols first within a shared ending, so "Ω/km" is not read as "Ω" and the rest.
const BaseUnit baseUnits[] = {
    {"Ω/km", 1, true, false}, {"kr/kWh", 1, false, false}, {"o/min", 1, false, false}, {"VAr", 1, true, true},
    {"VA", 1, true, true},    {"Wh", 1, true, true},       {"W", 1, true, true},       {"V", 1, true, true},
    {"A", 1, true, true},     {"Ω", 1, true, true},        {"Hz", 1, true, true},      {"F", 1, true, true},
    {"H", 1, true, true},     {"m²", 2, true, false},      {"m", 1, true, true},       {"s", 1, true, true},
    {"J", 1, true, true},     {"Nm", 1, true, true},       {"°C", 1, false, false},    {"°F", 1, false, false},
    {"K", 1, false, false},   {"°", 1, false, false},      {"%", 1, false, false},     {"kr", 1, false, false},
    {"min", 1, false, false}, {"h", 1, false, false},      {"dage", 1, false, false},  {"år", 1, false, false},
    {"rad", 1, false, false}, {"hk", 1, false, false},
};

// Other ways of writing a unit, each for one unit only, matched ignoring ASCII case.
struct Spelling {
    const char* written;
    const char* symbol;
};
const Spelling spellings[] = {
    {"m2", "m²"},  {"m^2", "m²"},    {"var", "VAr"},        {"grader", "°"},  {"grad", "°"}, {"timer", "h"},
    {"time", "h"}, {"t", "h"},       {"døgn", "dage"},      {"dag", "dage"},  {"d", "dage"}, {"minutter", "min"},
    {"sek", "s"},  {"rpm", "o/min"}, {"omdr/min", "o/min"}, {"procent", "%"}, {"pct", "%"},  {"°c", "°C"},
};

struct UnitParse {
    const BaseUnit* base = nullptr;
    double factor = 1;  // of the prefix, raised to the base's power
};

// Centi, which a length takes ("2500 cm") and nothing else: no prefix of the other units.
const std::string centiPrefix = "c";

double prefixFactor(const std::string& prefix, int power)
{
    if (prefix.empty()) return 1;
    if (prefix == centiPrefix) return std::pow(1e-2, power);
    const auto found = prefixFactors.find(prefix);
    return found == prefixFactors.end() ? kNaN : std::pow(found->second, power);
}

// Every base unit (with a prefix where it takes one) the symbol is written as exactly, or, with
// ignoreCase, with the unit in another ASCII case ("kw", "Hz" as "HZ") and, failing that, the
// prefix too ("KW"); "m" stays milli and "M" mega where either reads.
std::vector<UnitParse> parseUnit(const std::string& symbol, bool ignoreCase)
{
    const std::string lower = toLowerAscii(symbol);
    const auto collect = [&](bool prefixCaseFree) {
        std::vector<UnitParse> found;
        for (const BaseUnit& base : baseUnits) {
            const std::string b = base.symbol;
            const auto tryPrefix = [&](const std::string& prefix) {
                const std::string whole = prefix + b;
                bool match = whole == symbol;
                if (!match && ignoreCase && toLowerAscii(whole) == lower)
                    match = prefixCaseFree || symbol.compare(0, prefix.size(), prefix) == 0;
                if (match) found.push_back({&base, prefixFactor(prefix, base.power)});
            };
            tryPrefix("");
            if (base.prefixes)
                for (const auto& entry : prefixFactors) tryPrefix(entry.first);
            if (b == "m" || b == "m²") tryPrefix(centiPrefix);
        }
        return found;
    };
    std::vector<UnitParse> found = collect(false);
    if (found.empty() && ignoreCase) found = collect(true);
    return found;
}

// The symbol with a spelling of a unit replaced by the unit ("4,7 kohm" and "4,7 kohms" → "kΩ",
// "mm2" → "mm²").
std::string respell(std::string symbol)
{
    symbol = replaceAll(symbol, "\u2126", "Ω");
    for (std::size_t at = toLowerAscii(symbol).find("ohm"); at != std::string::npos;
         at = toLowerAscii(symbol).find("ohm")) {
        const bool plural = at + 3 < symbol.size() && (symbol[at + 3] == 's' || symbol[at + 3] == 'S');
        symbol.replace(at, plural ? 4 : 3, "Ω");
    }
    const std::string lower = toLowerAscii(symbol);
    for (const Spelling& s : spellings) {
        const std::string w = s.written;
        if (lower == w) return s.symbol;
        // A prefix before a spelled unit: "kohm", "kvar".
        if (lower.size() > w.size() && lower.compare(lower.size() - w.size(), w.size(), w) == 0) {
            const std::string prefix = symbol.substr(0, symbol.size() - w.size());
            if (prefixFactors.count(prefix) || prefix == "K") return prefix + s.symbol;
        }
    }
    return symbol;
}

// The field's unit as a base and the factor of its prefix, or no base for a unit not in the
// table (it then reads only as itself).
UnitParse fieldUnit(const std::string& unit)
{
    const std::vector<UnitParse> parses = parseUnit(respell(unit), false);
    return parses.empty() ? UnitParse{} : parses.front();
}

// "−" as "-", the blanks gone, "·10⁻⁶" as "e-6": the program's own writing. False when a blank
// stands between two words or numbers (removeBlanks).
bool plainTyped(const std::string& text, std::string& plain)
{
    std::string out;
    if (!removeBlanks(replaceAll(text, "\u2212", "-"), out)) return false;
    static const char* const superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    for (const char* times : {"·10", "×10", "*10^"}) {
        const std::size_t at = out.find(times);
        if (at == std::string::npos || at == 0 || !isDigit(out[at - 1])) continue;
        std::size_t i = at + std::string(times).size();
        std::string exponent = "e";
        if (out.compare(i, 3, "⁻") == 0) {
            exponent += '-';
            i += 3;
        } else if (i < out.size() && out[i] == '-') {
            exponent += '-';
            ++i;
        }
        const std::size_t digitsStart = exponent.size();
        while (i < out.size()) {
            bool matched = false;
            for (int d = 0; d < 10; ++d) {
                const std::string sup = superscripts[d];
                if (out.compare(i, sup.size(), sup) == 0) {
                    exponent += char('0' + d);
                    i += sup.size();
                    matched = true;
                    break;
                }
            }
            if (!matched && isDigit(out[i]) && std::string(times) == "*10^") {
                exponent += out[i++];
                matched = true;
            }
            if (!matched) break;
        }
        if (exponent.size() > digitsStart) out = out.substr(0, at) + exponent + out.substr(i);
    }
    plain = out;
    return true;
}

// "1.500": a whole number, one point and exactly three digits, which could be meant as 1 500 where
// the comma is the decimal sign. With the decimal point chosen the roles swap: "1.234" is what the
// program writes itself and reads one way, and "1,500" is the one that may be 1 500.
bool looksLikeThousands(const std::string& t)
{
    const char separator = appConfig().decimalComma ? '.' : ',';
    const char decimal = appConfig().decimalComma ? ',' : '.';
    const std::size_t point = t.find(separator);
    if (point == std::string::npos || t.find(separator, point + 1) != std::string::npos ||
        t.find(decimal) != std::string::npos)
        return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (point == i || (point == i + 1 && t[i] == '0')) return false;
    for (; i < point; ++i)
        if (!isDigit(t[i])) return false;
    if (t.size() < point + 4) return false;
    for (i = point + 1; i < point + 4; ++i)
        if (!isDigit(t[i])) return false;
    return point + 4 == t.size();
}

// The first number inside a calculation that reads two ways ("7.500" in "2*7.500"), "" for none.
// A number followed by an exponent ("1.500e3") reads one way.
std::string thousandsInside(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isDigit(s[i]) || (i > 0 && (isDigit(s[i - 1]) || s[i - 1] == '.' || s[i - 1] == ','))) continue;
        std::size_t end = i;
        while (end < s.size() && (isDigit(s[end]) || s[end] == '.' || s[end] == ',')) ++end;
        const std::string number = s.substr(i, end - i);
        const bool exponent = end < s.size() && (s[end] == 'e' || s[end] == 'E');
        if (!exponent && looksLikeThousands(number)) return number;
        i = end;
    }
    return "";
}

// The number and what follows it in s (blanks gone): false when s starts with no number.
bool splitNumber(const std::string& s, double& number, std::string& rest)
{
    std::string copy = s;
    const std::size_t comma = copy.find(',');
    if (comma != std::string::npos) copy[comma] = '.';
    const std::size_t sign = !copy.empty() && (copy[0] == '+' || copy[0] == '-') ? 1 : 0;
    const std::size_t n = numberLength(copy, sign);
    if (n == 0) return false;
    std::string prefix;
    if (!parseNumber(s.substr(0, sign + n), number, prefix)) return false;
    rest = s.substr(sign + n);
    return true;
}

// Whether a sign of the typed calculations written beyond ASCII starts at i: "·", "×", "÷", "−", "√", "π".
bool calculationSignAt(const std::string& s, std::size_t i)
{
    for (const char* sign : {"\u00B7", "\u00D7", "\u00F7", "\u2212", "\u221A", "\u03C0"})
        if (s.compare(i, std::char_traits<char>::length(sign), sign) == 0) return true;
    return false;
}

// Whether the symbol starts with a letter, "ø" and "Ω" as well as "k"; a sign such as "π" is none.
bool startsWithLetter(const std::string& symbol)
{
    if (symbol.empty()) return false;
    if (isLetter(symbol[0])) return true;
    return static_cast<unsigned char>(symbol[0]) >= 0xC0 && !calculationSignAt(symbol, 0);
}

// Whether the letters of a typed unit are all capitals ("MM2", "KW", "M"), as with caps lock on.
bool inCapitals(const std::string& symbol)
{
    bool capital = false;
    for (char c : symbol) {
        if (c >= 'a' && c <= 'z') return false;
        capital = capital || (c >= 'A' && c <= 'Z');
    }
    return capital;
}

// Whether symbol, as written, is a unit of the field's quantity.
bool writtenExactlyAs(const std::string& symbol, const UnitParse& field)
{
    for (const UnitParse& p : parseUnit(symbol, false))
        if (p.base == field.base) return true;
    return false;
}

// The period a rate is counted over ("/dag" of "h/dag"), "" for any other unit.
std::string periodOf(const std::string& unit)
{
    const std::string period = "/dag";
    return unit.size() > period.size() && endsWith(unit, period) ? period : "";
}

// Whether the symbol is the unit with an SI prefix before it ("kg" of "g").
bool prefixedBy(const std::string& symbol, const std::string& unit)
{
    return symbol.size() > unit.size() && endsWith(symbol, unit) &&
           prefixFactors.count(symbol.substr(0, symbol.size() - unit.size())) > 0;
}

// What the rest after the number gives in the field: the factor to the field's unit, or a
// refusal written into r (otherUnit, writeIn). NaN without a refusal: not a unit at all.
double unitFactor(const std::string& rest, const std::string& unit, PercentAs percent, double number,
                  QuantityReading& r, double& value)
{
    const UnitParse field = fieldUnit(unit);
    const bool barePrefixAllowed = unit.empty() || (field.base && field.factor == 1 && field.base->bare);
    const auto refuse = [&](const std::string& typedUnit) {
        r.otherUnit = typedUnit;
        r.writeIn = unit;
        return kNaN;
    };
    if (rest == unit && !unit.empty()) return 1;
    const std::string symbol = respell(rest);
    if (symbol == "%" && field.base == nullptr && unit.empty()) {
        value = percent == PercentAs::Rise ? 1 + number / 100 : number / 100;
        return 1;
    }
    // The field's own unit with caps lock on ("2,5 MM2" in mm², "35 M" in m, "8 H" in h) is that
    // unit, never mega; one of its quantity written exactly ("5 MA" in mA) is what was written.
    if (!unit.empty() && inCapitals(rest) && toLowerAscii(symbol) == toLowerAscii(respell(unit)) &&
        !writtenExactlyAs(rest, field))
        return 1;
    const std::string period = periodOf(unit);
    if (!period.empty()) {
        // Hours in an h/dag field: the day is in the field's name.
        const std::string per = endsWith(rest, period) ? rest.substr(0, rest.size() - period.size()) : rest;
        const double f = unitFactor(per, unit.substr(0, unit.size() - period.size()), percent, number, r, value);
        if (!r.otherUnit.empty()) refuse(rest);
        return f;
    }
    std::vector<UnitParse> parses = parseUnit(symbol, false);
    const bool isPrefix = prefixFactors.count(rest) > 0;
    if (parses.empty() && !isPrefix) parses = parseUnit(symbol, true);
    if (!parses.empty()) {
        // In a field of a known unit, one reading of the same quantity is enough.
        for (const UnitParse& p : parses)
            if (field.base && p.base == field.base) {
                bool agree = true;
                for (const UnitParse& q : parses)
                    if (q.base == field.base && q.factor != p.factor) agree = false;
                if (agree) {
                    value = number * (p.factor / field.factor);
                    return 1;
                }
                return refuse(rest);
            }
        if (!unit.empty() && !field.base && toLowerAscii(symbol) == toLowerAscii(unit)) return 1;
    }
    // Where no unit stands, "3 m" is a metre as "3 mm" is a millimetre: a unit, never milli. "3 M" is
    // as likely "3 m" with caps lock on as mega, and is refused as it is.
    if (unit.empty() && !parses.empty()) return refuse(rest);
    if (unit.empty() && isPrefix && inCapitals(rest) && !parseUnit(symbol, true).empty()) return refuse(rest);
    if (isPrefix) {
        if (!barePrefixAllowed) return refuse(rest);
        value = number * prefixFactors.at(rest);
        return 1;
    }
    if (!parses.empty()) return refuse(rest);
    if (!unit.empty() && toLowerAscii(symbol) == toLowerAscii(unit)) return 1;
    // In a field of a unit the table does not hold ("kg"), that unit under another prefix ("5 g",
    // "5 mkg") is a unit typed, not a text that cannot be read.
    if (!unit.empty() && !field.base && (prefixedBy(symbol, unit) || prefixedBy(unit, symbol))) return refuse(rest);
    // An unknown symbol that ends in a unit ("5 kkW", "2,5 kmm²", "250 øre/kWh") is still a unit typed.
    for (const BaseUnit& base : baseUnits) {
        const std::string b = base.symbol;
        if (symbol.size() > b.size() && symbol.compare(symbol.size() - b.size(), b.size(), b) == 0 &&
            startsWithLetter(symbol))
            return refuse(rest);
    }
    return kNaN;
}

// Whether each SI prefix inside a calculation reads as that prefix where it stands in the field:
// not in a field whose unit holds a prefix, and never where the letter is a unit ("2m·3" in m).
bool prefixesRead(const std::string& calculation, const std::string& unit, PercentAs percent, QuantityReading& r)
{
    for (const std::string& prefix : fl::typedPrefixes(calculation)) {
        QuantityReading alone;
        double value = 1;
        const double factor = unitFactor(prefix, unit, percent, 1, alone, value);
        const auto found = prefixFactors.find(prefix == "\u03BC" ? "\u00B5" : prefix);
        if (!std::isnan(factor) && found != prefixFactors.end() && value == found->second) continue;
        r.otherUnit = prefix;
        r.writeIn = unit;
        return false;
    }
    return true;
}

// Whether the character before end closes a calculation's last value: a digit, ")" or "π".
bool endsValue(const std::string& s, std::size_t end)
{
    return end > 0 && (isDigit(s[end - 1]) || s[end - 1] == ')' || (end >= 2 && s.compare(end - 2, 2, "\u03C0") == 0));
}

// A small calculation ("230/√3"), or one followed by a unit ("2*17,5m" in m is 35): the unit is
// read as after a number, for the whole calculation; a unit never becomes the last number's prefix.
// Gives where in s the unit starts, s.size() for none.
std::size_t readCalculation(const std::string& s, const std::string& unit, PercentAs percent, QuantityReading& r)
{
    for (std::size_t at = 1; at < s.size(); ++at) {
        if (!endsValue(s, at) || isDigit(s[at]) || s.find_first_of("()+-*=", at) != std::string::npos) continue;
        const std::string rest = s.substr(at);
        // Whether the rest is a unit at all is asked first: it is cheap, working the head out is not.
        QuantityReading read;
        double value = 1;
        if (std::isnan(unitFactor(rest, unit, percent, 1, read, value)) && read.otherUnit.empty()) continue;
        const std::string head = s.substr(0, at);
        const double calculated = evalInput(head);
        if (std::isnan(calculated)) continue;
        read = QuantityReading{};
        value = calculated;
        const double factor = unitFactor(rest, unit, percent, calculated, read, value);
        r.unitTyped = true;
        r.otherUnit = read.otherUnit;
        r.writeIn = read.writeIn;
        if (std::isnan(factor) || !prefixesRead(head, unit, percent, r)) return at;
        r.value = std::isfinite(value) ? value : kNaN;
        return at;
    }
    // A text that is no calculation at all (a label pasted with its value, "l = 25 m") cannot be
    // read; only one that is has a prefix to blame.
    const double calculated = evalInput(s);
    if (!std::isnan(calculated) && prefixesRead(s, unit, percent, r)) r.value = calculated;
    return s.size();
}

// Whether the field's values are degrees ("°").
bool degreeField(const std::string& unit)
{
    const UnitParse field = fieldUnit(unit);
    return field.base && std::string(field.base->symbol) == "°";
}

// Whether the text uses π ("π/6", "pi/6", "PI/6"): an angle in radians.
bool usesPi(const std::string& text)
{
    return text.find("\u03C0") != std::string::npos || toLowerAscii(text).find("pi") != std::string::npos;
}

// The text without any blank and with "−" as "-", for naming a part of one that could not be read
// at all ("2 x 17,5 m"), and where each of its bytes came from in the text: byte i of out is
// text[from[i], to[i]).
struct Compacted {
    std::string out;
    std::vector<std::size_t> from, to;
};

Compacted compacted(const std::string& text)
{
    Compacted c;
    const std::string minus = "\u2212";
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t blank = blankLength(text, i)) {
            i += blank;
            continue;
        }
        const std::size_t n = text.compare(i, minus.size(), minus) == 0 ? minus.size() : 1;
        c.out += n == 1 ? text[i] : '-';
        c.from.push_back(i);
        c.to.push_back(i + n);
        i += n;
    }
    return c;
}

// Where in the text the tail of s from k starts, s being the text as the reader works it out
// (plainTyped): the tail is a unit, whose only change is the blanks taken out. text.size() when the
// tail is empty; npos when the tail is not the text's.
std::size_t tailStart(const std::string& text, const std::string& s, std::size_t k)
{
    std::size_t j = text.size(), i = s.size();
    while (i > k) {
        if (const std::size_t blank = blankBefore(text, j)) {
            j -= blank;
        } else if (j > 0 && text[j - 1] == s[i - 1]) {
            --j;
            --i;
        } else {
            return std::string::npos;
        }
    }
    return j;
}

// The text with a line end shown as "⏎" and a tab as "⇥", and the span moved along with it.
std::string lineEndsShown(const std::string& text, TextSpan& span)
{
    std::string out;
    std::vector<std::size_t> at(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        at[i] = out.size();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\r' || text[i] == '\n')
            out += "\u23CE";
        else if (text[i] == '\t')
            out += "\u21E5";
        else
            out += text[i];
    }
    at[text.size()] = out.size();
    if (!span.empty()) span = {at[span.offset], at[span.offset + span.length] - at[span.offset]};
    return out;
}

// Where an x or X written for times between two values stands ("3x16", "2X(1+2)"), npos for none.
std::size_t timesSignX(const std::string& s)
{
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] != 'x' && s[i] != 'X') continue;
        const bool after = isDigit(s[i + 1]) || s[i + 1] == '(';
        if (endsValue(s, i) && after) return i;
    }
    return std::string::npos;
}

// Whether the character at i ends a unit written after a value: an operator, a bracket, a digit.
bool endsUnitRun(const std::string& s, std::size_t i)
{
    if (isDigit(s[i]) || std::string("+-*()=^,.").find(s[i]) != std::string::npos) return true;
    if (s[i] == '/') return i + 1 >= s.size() || !isLetter(s[i + 1]);
    return calculationSignAt(s, i);
}

// Whether the letters after a number read as a unit in the field, own or other: "m" in a metre field
// is the metre, not milli, where a prefix alone would scale ("2k*3" in W).
bool readsAsUnit(const std::string& run, const std::string& unit)
{
    QuantityReading scratch;
    double value = 1;
    const double factor = unitFactor(run, unit, PercentAs::Fraction, 1, scratch, value);
    const auto prefix = prefixFactors.find(run);
    if (prefix != prefixFactors.end()) return !std::isnan(factor) && value != prefix->second;
    return !std::isnan(factor) || !scratch.otherUnit.empty();
}

// Where a unit written after a value with more of the calculation after it stands ("kW" in
// "5,5kW+500W", "m" in "17,5m*2"): its start and length in s, an empty span for none.
TextSpan unitInsideCalculation(const std::string& s, const std::string& unit)
{
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!endsValue(s, i) || endsUnitRun(s, i)) continue;
        std::size_t end = i;
        while (end < s.size() && !endsUnitRun(s, end)) ++end;
        if (end == s.size()) return {};
        // Digits after the letters are part of the unit ("mm2") or a second number ("1 4/10 mm2").
        std::size_t unitEnd = end;
        while (unitEnd < s.size() && isDigit(s[unitEnd])) ++unitEnd;
        if (unitEnd > end && (unitEnd == s.size() || !endsUnitRun(s, unitEnd) || isDigit(s[unitEnd]) ||
                              s[unitEnd] == ',' || s[unitEnd] == '.' || !readsAsUnit(s.substr(i, unitEnd - i), unit))) {
            i = end;
            continue;
        }
        if (s[end] == ',' || s[end] == '.') {
            i = end;
            continue;
        }
        if (readsAsUnit(s.substr(i, unitEnd - i), unit)) return {i, unitEnd - i};
        i = end;
    }
    return {};
}

// A text that could not be read, with the part its refusal names: an x for times, or, in a field
// with a unit, a unit inside the calculation. Either is no other unit, whatever the reader took it
// for on the way ("x17,5m" after "2").
void nameUnreadPart(QuantityReading& r, const std::string& unit)
{
    if (r.ok() || r.empty || r.tooLong) return;
    const Compacted c = compacted(r.typed);
    TextSpan part;
    if (const std::size_t x = timesSignX(c.out); x != std::string::npos) part = {x, 1};
    if (part.empty() && !unit.empty()) {
        part = unitInsideCalculation(c.out, unit);
        r.unitInside = !part.empty();
    }
    if (part.empty()) return;
    const std::size_t start = c.from[part.offset];
    r.unread = {start, c.to[part.offset + part.length - 1] - start};
    r.otherUnit.clear();
    r.writeIn.clear();
}

// The SI prefix a number was read with on the field's unit: the rest after it is the prefix alone
// or the prefix and the field's unit, and scales the number ("k" of "4,7k" and of "4,7kΩ" in Ω).
// "" for "35 M" in a metre field, which reads as the metre itself (scale 1).
std::string readPrefix(const std::string& rest, const std::string& unit, double scale)
{
    if (scale == 1) return "";
    const std::string prefix = !unit.empty() && rest.size() > unit.size() && endsWith(rest, unit)
                                   ? rest.substr(0, rest.size() - unit.size())
                                   : rest;
    return prefixFactors.count(prefix) ? prefix : "";
}

// What one of the unit typed after a number is in the field's unit ("k" 1000 in W, "mm" 0,001 in m).
double unitScale(const std::string& rest, const std::string& unit)
{
    QuantityReading scratch;
    double scale = 1;
    unitFactor(rest, unit, PercentAs::Fraction, 1, scratch, scale);
    return scale;
}

// The text as read, split at the unit after the number or calculation, which starts in s (the
// text as plainTyped gives it) at unitStart: the whole text is the value when no unit follows, or
// when the unit is not found in the text as it stands.
AsRead splitAsRead(const std::string& text, const std::string& s, std::size_t unitStart, const std::string& unit)
{
    const std::size_t at = unitStart >= s.size() ? std::string::npos : tailStart(text, s, unitStart);
    if (at == std::string::npos) return {{0, text.size()}, {text.size(), 0}, false};
    std::size_t valueEnd = at;
    while (const std::size_t blank = blankBefore(text, valueEnd)) valueEnd -= blank;
    const std::string rest = s.substr(unitStart);
    return {{0, valueEnd}, {at, text.size() - at}, readPrefix(rest, unit, unitScale(rest, unit)) == rest};
}

// A voltage written as on a rating plate, "400/230": two plain numbers, one about √3 times the
// other, the voltage between phases and the one to neutral of a three-phase net. Marks the reading
// with the pair in the field's unit (a unit typed after it scales both as it scales the quotient)
// and tells whether it is one.
bool markRatingPlate(QuantityReading& r, const std::string& unit)
{
    const UnitParse field = fieldUnit(unit);
    if (!r.ok() || !field.base || std::string(field.base->symbol) != "V") return false;
    std::string value;
    if (!plainTyped(r.asRead.value.of(r.typed), value)) return false;
    const std::size_t slash = value.find('/');
    if (slash == std::string::npos || value.find('/', slash + 1) != std::string::npos) return false;
    const std::string first = value.substr(0, slash), second = value.substr(slash + 1);
    double a = 0, b = 0;
    std::string prefix;
    if (!isPlainNumber(first) || !isPlainNumber(second) || !parseNumber(first, a, prefix) ||
        !parseNumber(second, b, prefix) || !(a > 0) || !(b > 0))
        return false;
    // 400/230, 690/400, 230/133 and the like are √3 apart to their rounding.
    if (std::fabs(std::max(a, b) / std::min(a, b) / std::sqrt(3.0) - 1) > 0.02) return false;
    const double scale = r.value * b / a;
    r.plateFirst = a * scale;
    r.plateSecond = b * scale;
    return true;
}

QuantityReading readTyped(const std::string& text, const std::string& unit, PercentAs percent)
{
    QuantityReading r;
    r.value = kNaN;
    r.typed = trimBlanks(text);
    r.empty = r.typed.empty();
    if (r.empty) return r;
    if (r.typed.size() > fl::maxTypedLength) {
        r.tooLong = true;
        return r;
    }
    std::string s;
    if (!plainTyped(r.typed, s)) return r;
    double number = 0;
    std::string rest;
    if (splitNumber(s, number, rest)) {
        if (rest.empty()) {
            r.value = std::isfinite(number) ? number : kNaN;
            r.pointWithThousands = std::isfinite(number) && looksLikeThousands(s);
            if (r.pointWithThousands) r.pointNumber = s;
            if (r.ok()) r.halfUnit = typedHalfUnit(s);
            if (r.ok()) r.asRead = splitAsRead(r.typed, s, s.size(), unit);
            return r;
        }
        double value = number;
        const double factor = unitFactor(rest, unit, percent, number, r, value);
        r.unitTyped = !std::isnan(factor) || !r.otherUnit.empty();
        if (!std::isnan(factor)) {
            r.value = std::isfinite(value) ? value : kNaN;
            r.pointWithThousands = r.ok() && looksLikeThousands(s.substr(0, s.size() - rest.size()));
            if (r.pointWithThousands) r.pointNumber = s.substr(0, s.size() - rest.size());
            // The unit's scale is what one of it reads as; a per cent grows by a hundredth either way.
            const double scale = unitScale(rest, unit);
            if (r.ok()) r.halfUnit = typedHalfUnit(s.substr(0, s.size() - rest.size())) * std::fabs(scale);
            r.prefix = r.ok() ? readPrefix(rest, unit, scale) : "";
            r.perCent = respell(rest) == "%";
            if (!r.prefix.empty()) r.number = number;
            if (r.ok()) r.asRead = splitAsRead(r.typed, s, s.size() - rest.size(), unit);
            return r;
        }
        if (!r.otherUnit.empty()) return r;
    }
    const std::size_t unitStart = readCalculation(s, unit, percent, r);
    if (r.ok()) r.asRead = splitAsRead(r.typed, s, unitStart, unit);
    // "2*7.500" is 15 or 15 000 as "7.500" is 7,5 or 7 500.
    if (r.ok()) r.pointNumber = thousandsInside(s);
    r.pointWithThousands = !r.pointNumber.empty();
    return r;
}

}  // namespace

QuantityReading readQuantity(const std::string& text, const std::string& unit, PercentAs percent)
{
    QuantityReading r = readTyped(text, unit, percent);
    r.unit = unit;
    // A degree field takes degrees: "π/6" is an angle in radians, refused as "0,5236 rad" is.
    if (r.ok() && degreeField(unit) && usesPi(r.typed)) {
        r = QuantityReading{};
        r.typed = trimBlanks(text);
        r.unit = unit;
        r.unitTyped = true;
        r.otherUnit = "\u03C0";
        r.writeIn = unit;
    }
    markRatingPlate(r, unit);
    r.plain = isPlainNumber(r.typed);
    const std::size_t numberEnd = r.typed.size() - std::min(r.typed.size(), unit.size());
    r.plainBeforeUnit = !unit.empty() && numberEnd > 0 && r.typed.compare(numberEnd, unit.size(), unit) == 0 &&
                        isPlainNumber(r.typed.substr(0, numberEnd));
    nameUnreadPart(r, unit);
    // Quoted, a line end or a tab would show as a blank ("230 400", which reads): shown as itself.
    if (!r.ok() && r.typed.find_first_of("\t\n\r") != std::string::npos) r.typed = lineEndsShown(r.typed, r.unread);
    return r;
}

std::string typedBaseUnit(const std::string& text)
{
    double number = 0;
    std::string plain, rest;
    if (trimBlanks(text).size() > fl::maxTypedLength || !plainTyped(trimBlanks(text), plain) ||
        !splitNumber(plain, number, rest) || rest.empty())
        return "";
    const std::string symbol = respell(rest);
    std::vector<UnitParse> parses = parseUnit(symbol, false);
    if (parses.empty() && !prefixFactors.count(rest)) parses = parseUnit(symbol, true);
    if (parses.empty()) return "";
    for (const UnitParse& p : parses)
        if (p.base != parses.front().base) return "";
    return parses.front().base->symbol;
}

std::string readingRefusal(const QuantityReading& reading, const std::string& name, const std::string& typed)
{
    if (reading.empty || reading.ok()) return "";
    // The name opens these sentences: "vinklen for v1" as "Vinklen for v1".
    const std::string head = fl::capitalize(name);
    if (reading.tooLong) return head + " er for lang til at læse (over 1 000 tegn).";
    if (!reading.otherUnit.empty()) {
        if (reading.writeIn.empty()) return head + " skal skrives som et tal uden enhed (du skrev " + typed + ").";
        // "30 V", "0,5236 rad" and "π/6" in a degree field alike.
        if (degreeField(reading.writeIn)) return head + " skal skrives i grader, fx 30 (du skrev " + typed + ").";
        return head + " skal skrives i " + reading.writeIn + " (du skrev " + typed + ").";
    }
    return "Jeg kan ikke læse " + name + " (du skrev " + typed + unreadNote(reading) + ").";
}

std::string unreadNote(const QuantityReading& reading)
{
    if (reading.unread.empty()) return "";
    // Quoted from the text, so escaped as the callers escape the text.
    const std::string part = htmlAttrEscape(reading.unread.of(reading.typed));
    if (reading.unitInside) return " – enheden " + part + " kan kun stå til sidst, efter hele regnestykket";
    return " – skriv * for gange, ikke " + part;
}

bool plainCalculation(const std::string& text, std::string& plain)
{
    return plainTyped(text, plain);
}

std::string twoWayNumberInside(const std::string& text)
{
    const std::string t = trim(text);
    std::string plain;
    if (t.size() > fl::maxTypedLength || !plainTyped(t, plain)) return "";
    return thousandsInside(plain);
}

double evalInputIn(const std::string& text, const std::string& unit, bool* empty, std::string* otherUnit)
{
    const QuantityReading r = readQuantity(text, unit);
    if (empty) *empty = r.empty;
    if (otherUnit && !r.otherUnit.empty()) *otherUnit = r.otherUnit;
    return r.value;
}

}  // namespace app
