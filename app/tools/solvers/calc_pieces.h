#pragma once
// Small pieces the transformer, motor, three-phase and triangle calculators share: the lines
// that report given values which do not fit a rule, a load box on a wire, a transformer
// winding, a row of value labels, and one worked step of the triangle.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/sheet_card.h"
#include "figures/drawer_helpers.h"
#include "rules/rule_eval.h"

namespace fl {

// One line per rule, joined with "<br>": title, the value given and what the formula gives.
std::string mismatchText(const std::vector<CalcStepEx>& rules);
// The motor calculator's shorter line for one rule.
std::string motorMismatchLine(const CalcStepEx& rule);

// A winding of seven half circles of radius 10 from (x, 80) down to (x, 220); sweep 1 bulges
// to the right, 0 to the left.
std::string coilPath(double x, int sweep);

// A load on the wire from (x1, y1) to (x2, y2): the wire in the text colour, then a 48 × 18 box
// centred on its midpoint and turned along it. A wire of no length gets an upright box.
void componentBox(std::vector<std::string>& elements, double x1, double y1, double x2, double y2);

// One label per (symbol, unit), centred at x = 95 + 156 · i on the line y: the value from the map,
// or " = ?" when it has none; the class from highlight.
void labelRow(std::vector<std::string>& elements, const std::map<std::string, double>& values,
              const HighlightFn& highlight, double y, const std::vector<std::pair<std::string, std::string>>& rows);

// Works target = formula out into values and appends (title, the worked HTML) to steps.
void triangleStep(std::vector<app::PlainStep>& steps, VarMap& values, const AngleNames* angles,
                  const std::string& title, const std::string& target, const std::string& formula,
                  const std::string& unit);

}  // namespace fl
