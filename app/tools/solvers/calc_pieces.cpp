#include "tools/solvers/calc_pieces.h"

#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "figures/fig.h"
#include "figures/fig_style.h"

namespace fl {

namespace {

std::string mismatchLine(const CalcStepEx& rule, const char* joiner)
{
    return rule.title + ": " + app::htmlValueSpan(rule.var) + " = " + app::formatNumber(rule.given, 5) + joiner +
           app::formatNumber(rule.computed, 5);
}

}  // namespace

std::string mismatchText(const std::vector<CalcStepEx>& rules)
{
    std::vector<std::string> lines;
    for (const auto& rule : rules) lines.push_back(mismatchLine(rule, ", men formlen giver "));
    return app::joinStrings(lines, "<br>");
}

std::string motorMismatchLine(const CalcStepEx& rule)
{
    return mismatchLine(rule, ", formlen giver ");
}

std::string coilPath(double x, int sweep)
{
    std::string d = "M" + fmtCoord(x) + " 80";
    for (int i = 0; i < 7; ++i) d += " a10 10 0 0 " + app::intToString(sweep) + " 0 20";
    return "<path" + figStrokeAttrs("wire") + " d=\"" + d + "\"/>";
}

}  // namespace fl
