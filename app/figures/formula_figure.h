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

}  // namespace fl
