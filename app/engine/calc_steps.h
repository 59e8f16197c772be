#pragma once
// Worked calculation: a formula, the same formula with the numbers put in, the expression
// reduced innermost-first, and the bold result with a note from the thread's describer.

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/step_body.h"
#include "engine/eval.h"
#include "engine/node.h"

namespace fl {

// The value of a worked calculation and its rows as an equation table.
struct Calc {
    double value = 0;
    std::string html;
    std::vector<EqStep> rows;  // the rows of the table html is; empty when html is more

    // The table as a part of a step's body.
    StepBody body() const;
};

// Short Danish description of a quantity by its symbol, or "".
using Describer = std::function<std::string(const std::string&)>;

// What a worked calculation throws when its result is too large for a number to hold (no
// division by 0 made it infinite): a "intet reelt svar" of its own, which a page may word apart.
struct ResultTooLarge : std::runtime_error {
    ResultTooLarge() : std::runtime_error("intet reelt svar: resultatet er for stort") {}
};

// Parses the text and runs computeSteps. Parser failures pass through unchanged.
Calc calcWithSteps(const std::string& target, const std::string& formula, VarMap& values, const std::string& unit,
                   const std::set<std::string>* angles = nullptr);

// Works the tree out and writes the result into values[target]. Throws "intet reelt svar"
// for an infinite or NaN result (ResultTooLarge where it outgrew a number) and lets evaluation
// failures pass; on any failure the map is left as it was.
Calc computeSteps(const std::string& target, const NodePtr& tree, VarMap& values, const std::string& unit,
                  const std::set<std::string>* angles = nullptr);

// The tree with every variable that has a value replaced by a number; names in the angle
// set become angle numbers.
NodePtr substitute(const NodePtr& node, const VarMap& values, const std::set<std::string>* angles = nullptr);

// One round of reduction: every node whose children are all numbers becomes a number.
NodePtr reduceInner(const NodePtr& node);

// Installs d on the calling thread and returns the describer it replaces (possibly empty).
Describer pushDescriber(Describer d);
// Installs d again; pass what pushDescriber returned.
void popDescriber(Describer d);
// The installed describer's text for the name, "" when none is installed.
std::string describe(const std::string& name);

// Restores the previous describer on every way out, an exception included.
struct DescriberScope {
    explicit DescriberScope(Describer d) : prev_(pushDescriber(std::move(d))) {}
    ~DescriberScope() { popDescriber(std::move(prev_)); }
    DescriberScope(const DescriberScope&) = delete;
    DescriberScope& operator=(const DescriberScope&) = delete;

    Describer prev_;
};

}  // namespace fl
