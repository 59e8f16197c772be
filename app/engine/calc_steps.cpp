#include "engine/calc_steps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/html.h"
#include "core/snap_to_zero.h"
#include "core/sheet_records.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"

namespace fl {

namespace {

// A tree still unreduced after this many rounds is left out; the result row follows anyway.
constexpr int kMaxReductionRounds = 20;
constexpr int kShownDigits = 5;  // the digits a row writes a number with
constexpr int kMaxExtraDigits = 10;

thread_local Describer currentDescriber;

bool isNumberLike(const NodePtr& node)
{
    return node->kind == Num || node->kind == Pi;
}

// A number with a minus before it ("−7,2257"): the value row says it again with its unit, so the
// row has nothing to show. A minus before a negative number ("−(−3)") shows the sign turned.
bool negatedNumber(const NodePtr& node)
{
    return node->kind == Sum && node->terms.size() == 1 && node->terms.front().sign < 0 &&
           node->terms.front().node->kind == Num && node->terms.front().node->value >= 0;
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

// The tree as a row shows it: the numbers under a sum whose terms nearly cancel get as many more
// digits as the cancellation takes away, so the row can be followed from the numbers it shows.
// Terms that cancel to the arithmetic's last digits are a true 0 and get none.
NodePtr withCancellationDigits(const NodePtr& node, int extra)
{
    if (node->kind == Num) {
        if (extra <= 0 || node->hasText) return node;
        auto shown = std::make_shared<Node>(*node);
        shown->hasText = true;
        shown->text = app::formatNumber(node->value, kShownDigits + extra) + (node->angle ? "°" : "");
        return shown;
    }
    if (node->kind == Sum) {
        try {
            double sum = 0, largest = 0;
            for (const Term& t : node->terms) {
                const double v = t.sign * evalNode(t.node, VarMap{});
                sum += v;
                largest = std::max(largest, std::fabs(v));
            }
            if (app::snapToZero(sum, largest) != 0 && largest > 10 * std::fabs(sum))
                extra += static_cast<int>(std::ceil(std::log10(largest / std::fabs(sum))));
        } catch (const std::exception&) {
            // a name without a value: nothing to weigh yet
        }
        extra = std::min(extra, kMaxExtraDigits);
    }
    return mapChildren(node, [extra](const NodePtr& child) { return withCancellationDigits(child, extra); });
}

}  // namespace

StepBody Calc::body() const
{
    return equationPart(rows);
}

Calc calcWithSteps(const std::string& target, const std::string& formula, VarMap& values, const std::string& unit,
                   const std::set<std::string>* angles)
{
    return computeSteps(target, parseExpr(formula), values, unit, angles);
}

Calc computeSteps(const std::string& target, const NodePtr& tree, VarMap& values, const std::string& unit,
                  const std::set<std::string>* angles)
{
    const double v = evalNodeSnapped(tree, values);
    if (!std::isfinite(v)) {
        if (outgrowsNumbers(tree, values)) throw ResultTooLarge();
        throw std::runtime_error("intet reelt svar");
    }

    std::vector<EqStep> rows;
    pushStep(rows, EqStep{app::htmlValueSpan(target), formulaHtml(tree), "", false});
    std::string lastShown = nodeMarkup(tree);

    NodePtr current = substitute(tree, values, angles);
    for (int round = 0; round < kMaxReductionRounds && current->kind != Num; ++round) {
        const NodePtr shown = withCancellationDigits(current, 0);
        std::string markup = nodeMarkup(shown);
        if (markup != lastShown && !negatedNumber(shown)) {
            pushStep(rows, EqStep{"", formulaHtml(shown), "", false});
            lastShown = std::move(markup);
        }
        current = reduceInner(current);
    }

    pushStep(rows, EqStep{"", "<b>" + app::formatQuantity(v, unit) + "</b>", describe(target), false});
    values[target] = v;
    std::string html = app::htmlEquationTable(rows);
    return Calc{v, std::move(html), std::move(rows)};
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
    if (allChildrenNumbers(node)) return mkNum(evalNodeSnapped(node, VarMap{}), givesAngle(node));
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
