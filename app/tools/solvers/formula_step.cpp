/*
 * Works a list of formula rows into html and appends them to a sheet as one step.
 */
#include "tools/solvers/formula_step.h"

#include "engine/calc_steps.h"

namespace fl {

void addFormulaStep(SheetContext& sheet, const std::string& title, const std::string& ref,
                    const std::vector<CalcLine>& rows, const std::string& intro)
{
    std::string body = intro;
    // Must finish before the push below, so that a row that throws leaves the steps untouched.
    for (const CalcLine& row : rows) body += calcWithSteps(row.name, row.expr, sheet.vars, row.unit, sheet.angles).html;
    sheet.steps.push_back(SheetStep{title, ref, body, "", ""});
}

}  // namespace fl
