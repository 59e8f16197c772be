/*
 * Builds the HTML and SVG fragments that several calculators put on their pages. The text helpers
 * return strings, while the figure helpers append to the caller's element list, where order
 * matters because SVG paints later elements over earlier ones. The triangle helper instead works
 * on the caller's value map, so a step can use what an earlier step stored.
 */
#include "tools/solvers/calc_pieces.h"

#include <cmath>
#include <limits>

#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "tools/solvers/figure_helpers.h"

namespace fl {

namespace {

// The joiner holds the whole difference between the two public wordings.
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
    // Each arc is relative and ends 20 below its start. That equals the diameter for radius 10, so
    // every arc is a half circle and sweep alone picks its side.
    for (int i = 0; i < 7; ++i) d += " a10 10 0 0 " + app::intToString(sweep) + " 0 20";
    return "<path" + figStrokeAttrs("wire") + " d=\"" + d + "\"/>";
}

void componentBox(std::vector<std::string>& elements, double x1, double y1, double x2, double y2)
{
    elements.push_back("<line fill=\"none\" stroke=\"" + app::inkPalette().text +
                       "\" stroke-width=\"3\" stroke-linejoin=\"round\" x1=\"" + fmtCoord(x1) + "\" y1=\"" +
                       fmtCoord(y1) + "\" x2=\"" + fmtCoord(x2) + "\" y2=\"" + fmtCoord(y2) + "\"/>");
    // (ux, uy) is the unit vector along the wire. A zero length would divide by zero, so the
    // direction then falls back to straight down.
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ux = length > 0 ? (x2 - x1) / length : 0;
    const double uy = length > 0 ? (y2 - y1) / length : 1;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    std::string points;
    // Corner x runs along the wire and y across it, rotated by (ux, uy) and moved to the midpoint.
    // For a wire from (0, 0) to (100, 0) the first corner (24, 9) lands on (74, 9). The corners go
    // round the edge in order; another order would make the outline cross itself.
    for (const Pt corner : {Pt{24, 9}, Pt{24, -9}, Pt{-24, -9}, Pt{-24, 9}})
        points +=
            fmtCoord(corner.x * ux - corner.y * uy + mx) + "," + fmtCoord(corner.x * uy + corner.y * ux + my) + " ";
    elements.push_back("<polygon" + figStrokeAttrs("comp") + " points=\"" + points + "\"/>");
}

void labelRow(std::vector<std::string>& elements, const std::map<std::string, double>& values,
              const HighlightFn& highlight, double y, const std::vector<std::pair<std::string, std::string>>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [symbol, unit] = rows[i];
        const auto it = values.find(symbol);
        // NaN stands for an absent value, so figLabel handles both in one way.
        const double value = it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
        pushFigText(elements, 95 + 156.0 * double(i), y, figLabel(symbol, value, unit), "middle", highlight(symbol));
    }
}

void triangleStep(std::vector<app::PlainStep>& steps, VarMap& values, const AngleNames* angles,
                  const std::string& title, const std::string& target, const std::string& formula,
                  const std::string& unit)
{
    // The formula is worked out before anything is appended, so one that throws leaves steps
    // unchanged.
    steps.emplace_back(title, calcWithSteps(target, formula, values, unit, angles).html);
}

}  // namespace fl
