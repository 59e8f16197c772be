#pragma once
// The value of what a user types into a value field: a number with an optional SI prefix
// ("4,7k", "50µ"), or a small calculation such as "230/√3".

#include <string>

#include "core/value_input.h"

namespace app {

// How a per cent is read in a field whose values are plain numbers: "85 %" in η is 0,85; in a
// factor that says how much a value grows ("50 % = 1,5") it is 1,5.
enum class PercentAs { Fraction, Rise };

// The one reader of a typed quantity. unit is the field's ("kW", "mm²", "Ω/km", "%", "°", "h/dag";
// "" for a plain number). Read: a number, a prefix, a small calculation ("230/√3") as evalInput
// reads them, and a calculation followed by a unit as a number followed by it ("2*17,5 m" in m is
// 35); the field's unit with or without a blank, in another case or spelling that can only be it
// ("5,5 KW", "2,5 mm2", "2,5 MM2", "4,7 kohm", "0,5 uf", "8 timer" in h/dag); the same unit under
// another prefix, converted ("5500 W" in a kW field is 5,5; "25 km" in a metre field 25 000); a
// per cent in a plain-number field ("85 %", "85 procent"); the program's own output
// ("330,19·10⁻⁶", "−5 kW"); blanks between digit groups ("1 000 000"). Refused naming what was
// typed: another unit ("5,5 kV" in a W field), a bare prefix where the unit holds one already
// ("5,5 k" in kW, "0,8 m" in Ω/km), a unit in a plain-number field ("3 m" as "3 mm", and "3 M",
// which caps lock makes of it), π in a degree field ("π/6" is radians); unreadable: a blank between
// two words or numbers ("35 m m", "5 1/2"), an "x" for times ("3x16 A") and a unit inside a
// calculation ("17,5 m + 17,5 m"), the last two named in unreadPart. Never throws.
QuantityReading readQuantity(const std::string& text, const std::string& unit, PercentAs percent = PercentAs::Fraction);

// The unit of a typed value without its prefix ("V" for "0,4 kV", "Ω" for "4,7 kohm", "°" for
// "30°"), "" when the text is no number followed by a known unit.
std::string typedBaseUnit(const std::string& text);

// The text as the reader works a calculation out: "−" as "-", the blanks it allows gone (between
// digit groups, after a number, around a sign: "3 000", "4,7 k"), the program's powers of ten as
// exponents ("1,2·10⁻⁶" as "1,2e-6"). False, writing nothing, where a blank stands between two
// words or numbers ("5 1/2").
bool plainCalculation(const std::string& text, std::string& plain);

// The sentence for a reading that failed, "" when it was read or left empty. name names the field
// and typed quotes the text; both go in as given, so a caller writing HTML escapes typed:
// "P skal skrives i kW (du skrev 5,5 k).", "Jeg kan ikke læse P (du skrev 5x).", "A skal skrives i
// grader, fx 30 (du skrev π/6).", "Jeg kan ikke læse I (du skrev 3x16 A – skriv * for gange, ikke x)."
std::string readingRefusal(const QuantityReading& reading, const std::string& name, const std::string& typed);

// What a refusal adds after the quoted text to name the part it could not read, " – skriv * for
// gange, ikke x" or " – enheden kW kan kun stå til sidst, efter hele regnestykket"; "" when the
// reading names no part. The part is quoted from the text escaped for HTML, as callers escape the
// text they quote ("k&lt;W" of "5 k<W + 2 W").
std::string unreadNote(const QuantityReading& reading);

// The value of a typed field; NaN when it cannot be read or is not finite.
// *empty (when given) tells whether the trimmed text is empty.
double evalInput(const std::string& text, bool* empty = nullptr);

// readQuantity's value for a field whose values are in unit ("W", "kW", "mm²"). When it is
// refused for a unit or bare prefix, *otherUnit (when given) receives what was typed.
double evalInputIn(const std::string& text, const std::string& unit, bool* empty, std::string* otherUnit);

}  // namespace app
