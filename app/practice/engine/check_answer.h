#pragma once
// Judging a typed answer within 2 % and naming the likely mistake behind a wrong one.

#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "practice/engine/exercise.h"

namespace fl {

// The relative error a right answer may have.
constexpr double kAnswerTolerance = 0.02;

struct CheckResult {
    bool empty = false;       // nothing typed
    bool unreadable = false;  // no finite number, or one that reads two ways: asked about, never judged
    bool correct = false;     // relative error <= kAnswerTolerance
    bool roundedOff = false;  // right, but far enough off that the exact answer is worth showing
    double value = 0.0;       // typed value after the input scale
    double relError = 0.0;
    bool unitTyped = false;  // the text carries its own unit or prefix ("22,98 A", "47u")
    std::string otherUnit;   // unreadable: the unit typed in place of the answer's own
    std::string question;    // unreadable: what to ask of a text that reads two ways ("7.500"), else ""
};

// The answer typed for a task asked in unit (the unit shown beside the field: "A", "µF", "" for
// a pure number), read as every value field reads a typed quantity: "22,98", "22,98 A",
// "22.98A", "22980 mA". A plain number is multiplied by inputScale; one with its own prefix
// ("47u") or unit ("47 µF", "0,047 mF") is not.
CheckResult checkAnswer(const std::string& text, double answer, double inputScale, const std::string& unit);

// Whether typed passes for answer: within kAnswerTolerance of it, or 0 (give or take rounding
// noise) when the answer is 0, around which no relative error exists.
bool answerAgrees(double typed, double answer);

// Why an answer cannot be read, as the pages say it: the text quoted, and the unit to write it
// in when it was typed in another ("Jeg kan ikke læse dit svar „22,98 V“: det skal skrives i A."),
// or the question of one that reads two ways ("7.500 kan betyde 7,5 eller 7500 – …"). The example
// of a count is a whole number ("Skriv et helt tal, fx 12."). Plain text; the pages escape it.
std::string unreadableAnswerText(const std::string& text, const std::string& unit, const CheckResult& r,
                                 bool count = false);

// Whether a value the task prints would pass as its answer (answerAgrees).
// Any unit counts, since a bare number is read in the answer's own unit. A task whose answer
// copies what it prints is drawn again.
bool answerCopiesGiven(double answer, const std::vector<ToolValue>& givens);

// The explanation of a wrong, readable answer, or "" when no typical mistake fits.
std::string mistakeTip(double typed, double answer, const Exercise& task);

// HTML: the box a page shows under a checked answer. Unreadable: unreadableAnswerText as a bad
// box. Right: "✓ Rigtigt!", and where it was rounded off exactLead and the exact answer
// ("det præcise svar er 7,5 A"). Wrong: "✗ Ikke helt. Prøv igen – eller tryk \"Hint\"." with
// askFor as the button, and the mistakeTip where one fits.
std::string answerFeedbackHtml(const std::string& typed, const CheckResult& r, const Exercise& task,
                               const std::string& exactLead, const std::string& askFor);

}  // namespace fl
