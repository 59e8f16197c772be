#pragma once
// The expression of a collection formula for one of its quantities: the main form itself, its
// isolation, or a stored form; and the formula rewritten for each quantity.

#include <string>
#include <utility>
#include <vector>

#include "engine/isolate.h"
#include "engine/node.h"

namespace fl {

struct Formula;

struct SolvedForm {
    NodePtr expr;           // the expression for the asked quantity; never empty
    bool isolated = false;  // made by isolate (else the main form itself or a stored form)
    Isolated isolation;     // the lines when isolated, else empty
};

// The formula's expression for target: the main form itself, its isolation, the stored form
// of that symbol, or the number 0. Parser failures pass through.
SolvedForm solveFor(const Formula& formula, const std::string& target);

// {symbol, formula HTML of solveFor(symbol).expr} for each entry of the formula's forms.
std::vector<std::pair<std::string, std::string>> rewrittenForms(const Formula& formula);

}  // namespace fl
