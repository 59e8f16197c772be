#pragma once
// Rearranging subject = expression for one quantity, one operation per line with a Danish
// note, and the choice between such a rearrangement and a stored form of a collection formula.

#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/step_row.h"

namespace fl {

struct Formula;

struct Isolated {
    std::vector<EqStep> steps;  // every line of the rearrangement
    NodePtr expr;               // what the target equals; empty until an isolation succeeds
};

struct SolvedForm {
    NodePtr expr;           // the expression for the asked quantity; never empty
    bool isolated = false;  // made by isolate (else the main form itself or a stored form)
    Isolated isolation;     // the lines when isolated, else empty
};

// Solves subject = expr for target. False when the target does not occur exactly once
// (out untouched), or when no rule applies or the pass limit is reached (out then holds
// the lines made so far). Formula images of the lines are registered as they are made.
bool isolate(const NodePtr& expr, const std::string& subject, const std::string& target, Isolated& out);

// The formula's expression for target: the main form itself, its isolation, the stored form
// of that symbol, or the number 0. Parser failures pass through.
SolvedForm solveFor(const Formula& formula, const std::string& target);

// {symbol, formula HTML of solveFor(symbol).expr} for each entry of the formula's forms.
std::vector<std::pair<std::string, std::string>> rewrittenForms(const Formula& formula);

}  // namespace fl
