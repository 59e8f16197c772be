#pragma once
// The question asked of a typed quantity that reads two ways, in place of a value or a verdict:
// "7.500" is 7,5 to the reader (a point is a decimal point) but may be a Danish 7 500; with the
// decimal point chosen in the settings, "7,500" is 7.5 to the reader but may be 7500.

#include <string>

#include "engine/eval_input.h"

namespace app {

// "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5." for a reading the reader flags as
// reading two ways (QuantityReading::readsTwoWays), "" for one that reads one way. The numbers are
// built from the digits typed, the decimal one written with the sign that reads one way under the
// display setting (the comma, or the point when it is chosen: "7,500 kan betyde 7.5 eller 7500 –
// skriv 7500 eller 7.5."); a voltage as on a rating plate is asked which of its two it is:
// "400/230 kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller 230.". Nothing
// else typed comes along, so the text goes into HTML as it is.
std::string twoReadingsQuestion(const QuantityReading& reading);

// The first number of a calculation that reads two ways, as readQuantity finds it ("7.500" in
// "2*7.500", also in "ans*7.500", which holds a name the reader does not know); "" for none.
std::string twoWayNumberInside(const std::string& text);

// The question for a line that an evaluator with names of its own reads (the calculator's "ans"):
// readQuantity's, for a plain number, where the reader reads the text, else the one for the first
// number inside that reads two ways ("2*ans*7.500"); "" for none.
std::string calculationQuestion(const std::string& text);

// The two readings alone, "7,5 eller 7500" or "400 V (mellem faserne) eller 230 V (til nul)", for
// the grey reading beside a field; "" for a reading that reads one way.
std::string twoReadingsChoice(const QuantityReading& reading);

// The question for a per cent typed in a field of a fraction of at most 1 (η, cos φ) that reads as
// 1 % or less: no motor has an η of 0,87 %, and one who writes the fraction adds "%" by habit:
// "0,87 % – mener du 87 %?". The text is quoted escaped; "" for any other reading.
std::string fractionPerCentQuestion(const QuantityReading& reading);

// What that question asks, alone, for the grey reading beside the field: "mener du 87 %?"; "" for
// any other reading.
std::string fractionPerCentMeant(const QuantityReading& reading);

// For a field that shows no reading of its own: the refusal of a reading that failed
// (readingRefusal, name and typed as it takes them), else the question of one that reads two
// ways, naming the field ("4.700 i R1 kan betyde …"), else "".
std::string readingProblem(const QuantityReading& reading, const std::string& name, const std::string& typed);

}  // namespace app
