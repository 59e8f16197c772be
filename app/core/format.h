// The number formatters for display and for text that goes back into a field.
// All conversions are locale-independent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Display text: rounding mode and decimal comma of the display configuration,
// engineering powers of ten ("4,7·10⁻⁹"), U+2212 minus, "?" when not finite.
std::string formatNumber(double x, int digits = 5);
// formatNumber(x, digits), or with as many more significant digits as it takes to show on which
// side of bound x lies: 1,0000154 against 1 gives "1,00002", never "1", which would say it is 1.
std::string formatApart(double x, double bound, int digits = 5);
// The value formatNumber(x, digits) writes, as a number: 0,00099999999995 shows as 1·10⁻³.
double shownNumber(double x, int digits = 5);
// formatNumber(x, 5) and the unit: none for "", no blank before "°".
std::string formatQuantity(double x, const std::string& unit);
// formatApart(x, bound, 5) and the unit, as formatQuantity writes it.
std::string formatQuantityApart(double x, double bound, const std::string& unit);
// 10 significant digits, no power of ten, ASCII "-", decimal comma when on.
std::string formatNumber10(double x);
// digits significant digits, positional, trailing zeros dropped, ASCII "-", decimal comma when
// on; formatPlain(x, roundTripDigits(x)) is every digit x has.
std::string formatPlain(double x, int digits);
// A number already written with an ASCII point (one the user typed, kept as typed) as the
// display writes it: the point a decimal comma when on. The writers above apply it themselves.
std::string displayDecimal(std::string pointText);
// x rounded to n significant digits, as a number: the nearest double to the n-digit decimal.
double roundedSignificant(double x, int n);
// n significant digits, positional, trailing zeros dropped; "0" for 0.
std::string roundSignificant(double x, int n);
// The fewest "%g" digits that read back exactly, written positionally.
std::string shortestNumber(double x);
// Positional text of x at n significant digits without trailing zeros.
std::string plainDecimal(double x, int n);
// Running text with no line break inside a quantity or an equation: the blank between a
// number and what follows it, both blanks around "=" and the one in "cos φ" become no-break
// spaces. Text inside markup tags is left alone.
std::string keepQuantitiesTogether(const std::string& text);
// "-12" gives "⁻¹²"; other characters are copied.
std::string superscriptInt(const std::string& text);

// The "C" locale printf forms, without touching the locale:
std::string fixedText(double x, int decimals);        // "%.*f"
std::string scientificText(double x, int precision);  // "%.*e"
// Reads the longest decimal prefix of text (as strtod in the "C" locale);
// false when there is none. Overflow gives ±infinity, underflow 0.
bool readDouble(std::string_view text, double& out, std::size_t* used = nullptr);
// Length of the number starting at text[start] (a digit, or a point before a digit): digits,
// an optional point and digits, an optional exponent with at least one digit; 0 when none starts there.
std::size_t numberLength(const std::string& text, std::size_t start);
// The fewest "%g" significant digits (1 to 17) that read back exactly as x.
int roundTripDigits(double x);

}  // namespace app
