#pragma once
// The whole answer sheet of a collection formula solved for one unknown: what is known and
// sought, the formula, the isolation, the worked numbers, a second answer, the check,
// the illustration and the FACIT.

#include <map>
#include <string>

#include "core/sheet_text.h"
#include "core/value_input.h"
#include "engine/calc_steps.h"
#include "engine/eval.h"

namespace fl {

struct Formula;

// Shown by callers in place of a sheet when the solution fails.
extern const std::string noRealAnswerText;

// A formula's worked solution: the value found and the sheet that works it out.
struct WorkedSolution {
    double value = 0;
    SheetText sheet;
};

// known: the values typed for the other quantities; typed: field id -> the reading of the text the
// user typed, restated beside the value. Throws what the parser, the evaluation or the main
// calculation throws ("intet reelt svar", "mangler x"); no partial sheet is returned.
WorkedSolution formulaSolution(const Formula& formula, const VarMap& known,
                               const std::map<std::string, app::QuantityReading>& typed, const std::string& unknown);

// What the formula page shows for the empty field: the worked solution, or in its place a message
// box saying why there is none: a result no installation has (the range rule of
// core/value_ranges.h, as a typed value is held to it), one too large for a number, or none
// that is real.
struct FormulaAnswer {
    bool ok = false;
    double value = 0;  // the answer when ok
    SheetText sheet;   // the worked solution, or the message box
};

FormulaAnswer answerFormula(const Formula& formula, const VarMap& known,
                            const std::map<std::string, app::QuantityReading>& typed, const std::string& unknown);

}  // namespace fl
