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
// The title without its equation; a title that is an equation and nothing more gives the group
// (or the topic).
std::string formulaTaskTitle(const Formula& formula);
// A quantity's name as the question asks for it: lowered where a sentence would, and without a
// parenthesised part holding a number, which would give the value away ("(230 V)").
std::string askedQuantityName(const std::string& name);
// The left side of the first equation in a title: the words that lead it, before its colon or
// parenthesis ("Fejl i trekant – en fase afbrudt: P_fejl = …") or before its symbol
// ("Effekttrekant S² = P² + Q²"), and the symbol it defines. No "=": both empty; an equation
// alone ("cos φ = R / Z"): no lead.
struct TitleEquation {
    std::string lead;
    std::string symbol;
};
TitleEquation titleEquation(const std::string& title);
// The title without parenthesised formula parts such as "(U = R · I)".
std::string plainFormulaTitle(const std::string& title);

}  // namespace fl
