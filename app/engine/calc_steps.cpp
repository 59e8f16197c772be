#include "engine/calc_steps.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/html.h"
#include "core/sheet_records.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"

namespace fl {

namespace {

// A tree still unreduced after this many rounds is left out; the result row follows anyway.
constexpr int kMaxReductionRounds = 20;

thread_local Describer currentDescriber;

bool isNumberLike(const NodePtr& node)
{
    return node->kind == Num || node->kind == Pi;
}

// An empty sum or product has no child that is not a number, so it reduces to its value.
bool allChildrenNumbers(const NodePtr& node)
{
    for (const NodePtr& child : children(node))
        if (!child || !isNumberLike(child)) return false;
    return true;
}

// The results of the inverse trigonometric functions are angles in degrees.
bool givesAngle(const NodePtr& node)
{
    return node->kind == Func && (node->name == "asin" || node->name == "acos" || node->name == "atan");
}

}  // namespace

Calc calcWithSteps(const std::string& target, const std::string& formula, VarMap& values, const std::string& unit,
                   const std::set<std::string>* angles)
{
    return computeSteps(target, parseExpr(formula), values, unit, angles);
}

Calc computeSteps(const std::string& target, const NodePtr& tree, VarMap& values, const std::string& unit,
                  const std::set<std::string>* angles)
{
    const double v = evalNodeSnapped(tree, values);
    if (!std::isfinite(v)) throw std::runtime_error("intet reelt svar");

    std::vector<EqStep> rows;
    pushStep(rows, EqStep{app::htmlValueSpan(target), formulaHtml(tree), "", false});
    std::string lastShown = nodeMarkup(tree);

    NodePtr current = substitute(tree, values, angles);
    for (int round = 0; round < kMaxReductionRounds && current->kind != Num; ++round) {
        std::string markup = nodeMarkup(current);
        if (markup != lastShown) {
            pushStep(rows, EqStep{"", formulaHtml(current), "", false});
            lastShown = std::move(markup);
        }
        current = reduceInner(current);
    }

    pushStep(rows, EqStep{"", "<b>" + app::formatQuantity(v, unit) + "</b>", describe(target), false});
    values[target] = v;
    return Calc{v, app::htmlEquationTable(rows)};
}

NodePtr substitute(const NodePtr& node, const VarMap& values, const std::set<std::string>* angles)
{
    if (node->kind == Var) {
        const auto it = values.find(node->name);
        if (it == values.end()) return node;
        return mkNum(it->second, angles != nullptr && angles->count(node->name) > 0);
    }
    return mapChildren(node, [&](const NodePtr& child) { return substitute(child, values, angles); });
}

NodePtr reduceInner(const NodePtr& node)
{
    if (node->kind == Num || node->kind == Pi || node->kind == Var) return node;
    if (allChildrenNumbers(node)) return mkNum(evalNode(node, VarMap{}), givesAngle(node));
    return mapChildren(node, [](const NodePtr& child) { return reduceInner(child); });
}

Describer pushDescriber(Describer d)
{
    Describer previous = std::move(currentDescriber);
    currentDescriber = std::move(d);
    return previous;
}

void popDescriber(Describer d)
{
    currentDescriber = std::move(d);
}

std::string describe(const std::string& name)
{
    return currentDescriber ? currentDescriber(name) : std::string();
}

}  // namespace fl
