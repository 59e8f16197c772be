#pragma once
// The figure ids of the formula collection for which an illustration is drawn.

#include <string>

namespace fl {

// True for exactly the illustrated ids; case-sensitive, "" is never one.
bool hasFormulaFigure(const std::string& figureId);

}  // namespace fl
