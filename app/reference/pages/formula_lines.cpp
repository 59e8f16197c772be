/*
 * Turns a formula's symbol and expression pairs into HTML lines, the main form separately from the
 * rewritten ones.
 */
#include "reference/pages/formula_lines.h"

#include "core/html.h"
#include "core/strings.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "formulas/formula.h"
#include "worked/solve_for.h"

#include <vector>

namespace app {

std::string mainFormHtml(const fl::Formula& formula)
{
    if (formula.forms.empty()) return std::string();
    const auto& [symbol, expression] = formula.forms.front();
    return htmlValueSpan(symbol) + " = " + fl::formulaHtml(fl::parseExpr(expression));
}

std::string otherFormsHtml(const fl::Formula& formula)
{
    const auto forms = fl::rewrittenForms(formula);
    std::vector<std::string> shown;
    // Starts at 1 because index 0 is the main form, which mainFormHtml shows. An empty list ends
    // the loop at once.
    for (std::size_t i = 1; i < forms.size(); ++i)
        shown.push_back(htmlValueSpan(forms[i].first) + " = " + forms[i].second);
    return joinStrings(shown, " &nbsp;&nbsp;·&nbsp;&nbsp; ");
}

}  // namespace app
