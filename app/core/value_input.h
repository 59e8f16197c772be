#pragma once
// Reading the numbers a user types into a value field: "230", "4,7k", "50µ", "2,2 M", "1e-3".
// A small calculation such as "230/√3" is read by evalInput (engine/eval_input.h).

#include <cstddef>
#include <limits>
#include <map>
#include <string>

namespace app {

// The longest text a typed field takes: the readers refuse longer ones unread, and what a field
// holds may be stored, so every field is bounded to it.
constexpr std::size_t kMaxTypedLength = 1000;

// A stretch of a typed text, in bytes: where it starts and how long it is.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool empty() const { return length == 0; }
    // The characters of text the span covers ("" where it runs past the end).
    std::string of(const std::string& text) const;
};

// What was read, as it was typed: the number or calculation, and the unit or prefix typed after
// it, each a span of the typed text. "2 * 17,5 m" is "2 * 17,5" and "m", "4,7k" is "4,7" and "k",
// "400/√3" is all value; the blank between them, if any, is the rest.
struct AsRead {
    TextSpan value;
    TextSpan unit;            // empty when no unit or prefix was typed
    bool barePrefix = false;  // the unit is a prefix alone on the field's unit ("k" of "4,7k" in Ω)
};

// What a person typed, read for a field whose values are in a given unit: what the one reader
// (readQuantity, engine/eval_input.h) made of it, handed on to whatever restates or refuses it.
struct QuantityReading {
    double value = std::numeric_limits<double>::quiet_NaN();  // in the field's unit; NaN unless read
    bool empty = false;                                       // nothing but white space was typed
    bool tooLong = false;                                     // over the length anyone types; not read at all
    std::string typed;                                        // the text, trimmed
    std::string unit;                                         // the field's unit it was read in
    std::string otherUnit;            // a unit or a bare prefix the field does not take ("VA", "k"); "" otherwise
    std::string writeIn;              // the unit to write instead when otherUnit is set; "" for a bare number
    bool unitTyped = false;           // a unit or a prefix follows the number ("22,98 A", "47u")
    bool perCent = false;             // a per cent sign follows the one number ("87 %", "87 procent")
    bool pointWithThousands = false;  // "1.500" ("1,500" with the decimal point chosen), also in a calculation
    std::string pointNumber;          // the number that reads two ways, blanks out ("7.500", "-1000.500"); "" if none
    // A voltage written as on a rating plate, "400/230": the two voltages in the field's unit, as
    // typed (400 and 230, the one between phases and the one to neutral, in either order); 0 for
    // any other text. It reads two ways, never as the division.
    double plateFirst = 0, plateSecond = 0;
    double halfUnit =
        0;  // half a unit in the last typed digit, in the field's unit ("4,7 kΩ" in Ω: 50); 0 for a calculation
    // What of an unreadable text its refusal names, as a span of typed: an "x" written for times
    // ("2x17,5 m"), or a unit inside a calculation ("kW" in "5,5 kW + 500 W"); empty when it names
    // no part.
    TextSpan unread;
    bool unitInside = false;  // the unread part is a unit that stands inside a calculation
    // A number followed by an SI prefix on the field's unit, as read: the number before the prefix
    // and the prefix as typed ("4,7" and "k" of "4,7k" and of "4,7 kΩ" in an Ω field); NaN and ""
    // for any other text, "35 M" in a metre field among them (the metre with caps lock on).
    double number = std::numeric_limits<double>::quiet_NaN();
    std::string prefix;
    // The text is an ordinary decimal number (isPlainNumber): alone ("230", "-4,7"), or with the
    // unit it was read in after it ("25 m" in a metre field). What restates a reading asks these.
    bool plain = false;
    bool plainBeforeUnit = false;
    // The text split as it was read, for restating it; empty spans unless the text was read.
    AsRead asRead;
    bool ok() const;
    bool ratingPlate() const { return plateFirst > 0; }
    // Read, but meant one of two ways: a thousands point or a rating plate's pair. Asked about,
    // never computed with.
    bool readsTwoWays() const { return pointWithThousands || ratingPlate(); }
};

// Factor of each SI prefix accepted after a typed number ("µ" and "μ" both micro).
extern const std::map<std::string, double>& prefixFactors;

// A number (decimal comma or point, optional exponent) with an optional known prefix.
// value is the number before the prefix is applied; prefix is "" when none was typed.
// On false neither argument is written.
bool parseNumber(const std::string& text, double& value, std::string& prefix);
// The text without its blanks (white space, no-break and thin spaces), which may stand between a
// number and its unit, around an operator, and between digit groups ("1 000 000", "12 345,5").
// False, writing nothing, when a blank stands between two words or two numbers ("35 m m",
// "5 1/2", "1000 000"): taken out, it would make one of them; and for a line end or a tab
// anywhere inside ("230⏎400", "230⇥400": two values pasted, never one number).
bool removeBlanks(const std::string& text, std::string& out);
// The length of the blank (white space, a no-break or thin space) that starts at i, or that ends
// at end; 0 for none.
std::size_t blankLength(const std::string& text, std::size_t i);
std::size_t blankBefore(const std::string& text, std::size_t end);
// The text without white space, control characters and the blanks removeBlanks takes (no-break,
// thin, narrow no-break) at either end: a text of blanks alone is empty.
std::string trimBlanks(const std::string& text);
// An ordinary decimal number: sign, digits, at most one "." or ",", no prefix or exponent. The
// reader decides it once for what was typed (QuantityReading::plain).
bool isPlainNumber(const std::string& text);
// Half a unit in the last digit a number was typed with, prefix applied: "21,35" gives 0.005,
// "4,7k" 50, "1e-3" 0.0005. 0 for anything parseNumber does not read (a calculation is exact).
double typedHalfUnit(const std::string& text);

}  // namespace app
