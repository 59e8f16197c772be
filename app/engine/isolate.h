#pragma once
// Rearranging subject = expression for one quantity, one operation per line with a Danish note.
// Choosing between such a rearrangement and a stored form of a collection formula is
// fl::solveFor (worked/solve_for.h).

#include <string>
#include <utility>
#include <vector>

#include "core/sheet_records.h"
#include "engine/node.h"

namespace fl {

struct Isolated {
    std::vector<EqStep> steps;  // every line of the rearrangement
    NodePtr expr;               // what the target equals; empty until an isolation succeeds
};

// Solves subject = expr for target. False when the target does not occur exactly once
// (out untouched), or when no rule applies or the pass limit is reached (out then holds
// the lines made so far). Formula images of the lines are registered as they are made.
bool isolate(const NodePtr& expr, const std::string& subject, const std::string& target, Isolated& out);

}  // namespace fl
