#pragma once
// Formula practice tasks: realistic random values, one unknown and the worked solution.

#include <map>
#include <string>
#include <vector>

#include "formulas/formula.h"
#include "practice/engine/exercise.h"

namespace fl {

// A task from a formula of the topic and group ("" for any; "Andet" for formulas without a
// group); ok false when no formula is open or 80 tries failed.
Exercise makeFormulaExercise(const std::string& topic, const std::string& group);

// Starting values for every quantity but the main one.
std::map<std::string, double> drawFormulaValues(const Formula& formula);
// One realistic random value of a quantity.
double randomValueFor(const std::string& symbol, const std::string& unit, const Formula& formula);
// The symbols of the solve-for forms, in form order.
std::vector<std::string> solveSymbols(const Formula& formula);
std::string formulaTaskTitle(const Formula& formula);
// The title without parenthesised formula parts such as "(U = R · I)".
std::string plainFormulaTitle(const std::string& title);

}  // namespace fl
