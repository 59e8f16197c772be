#pragma once
// The illustration drawn beside a formula of the collection.

#include <functional>
#include <map>
#include <string>

namespace fl {

struct Formula;

// HTML of the formula's illustration drawn with the given values. highlight answers each
// quantity symbol with "hl" (the quantity sought), "" (another quantity) or "mut".
// "" for an id without a drawer. May throw; callers leave the figure out then.
std::string formulaFigure(const std::string& figureId, const std::map<std::string, double>& values,
                          const std::function<std::string(const std::string&)>& highlight, const Formula& formula);

// A drawer that lives with the calculators above this layer (the power triangles).
using FormulaFigureDrawer =
    std::function<std::string(const std::string& figureId, const std::map<std::string, double>& values,
                              const std::function<std::string(const std::string&)>& highlight)>;

// Installs the drawer of one of the ids "komp", "tfPow", "tfY", "tfD" and "tfDbrudt"; until then they draw
// nothing. Called at start-up, before any figure is drawn; other ids are ignored.
void setFormulaFigureDrawer(const std::string& figureId, FormulaFigureDrawer draw);

}  // namespace fl
