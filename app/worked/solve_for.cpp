/*
 * Turns a formula's first form into an expression for the asked symbol, trying algebraic isolation
 * before falling back on stored text.
 */
#include "worked/solve_for.h"

#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "formulas/formula.h"

namespace fl {

SolvedForm solveFor(const Formula& formula, const std::string& target)
{
    // The list must not be empty: front() on an empty one is undefined.
    const auto& [subject, mainText] = formula.forms.front();
    NodePtr main = parseExpr(mainText);
    if (target == subject) return SolvedForm{main, false, {}};

    Isolated isolation;
    if (isolate(main, subject, target, isolation)) {
        NodePtr expr = isolation.expr;
        return SolvedForm{std::move(expr), true, std::move(isolation)};
    }
    // Reached only when isolate returns false; with duplicate symbols the first entry wins.
    for (const auto& [symbol, text] : formula.forms)
        if (symbol == target) return SolvedForm{parseExpr(text), false, {}};
    return SolvedForm{parseExpr("0"), false, {}};
}

std::vector<std::pair<std::string, std::string>> rewrittenForms(const Formula& formula)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Each pass parses the main form afresh, and output keeps the order of forms.
    for (const auto& form : formula.forms)
        out.emplace_back(form.first, formulaHtml(solveFor(formula, form.first).expr));
    return out;
}

}  // namespace fl
