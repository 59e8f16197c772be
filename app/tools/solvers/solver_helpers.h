#pragma once
// Helpers every worked solver shares: naming quantities in step notes, label highlighting
// in figures, the given-or-computed test, a figure as an image, and joining HTML pieces.

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/calc_steps.h"
#include "figures/drawer_helpers.h"
#include "tools/solvers/records.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// A solver's outcome once its computation has thrown: no sheet and no values, the failure box
// naming what went wrong; the calculator's name stays.
void failWith(ToolOut& out, const std::exception& e);

// A describer that owns the descriptions: a known name gives its cleanDescription, any
// other name "".
Describer describeFn(std::map<std::string, std::string> descriptions);

// Highlights nothing.
HighlightFn noK();
// "hl" for a name that is not a key of given (a computed quantity), "" for a given one.
// The function keeps its own copy of the keys, so it may outlive the caller's map.
HighlightFn hlFn(const std::map<std::string, double>& given);

// Whether the name is a key of the map; the value is not looked at (NaN counts).
bool hasInput(const std::map<std::string, double>& values, const std::string& name);
// Whether the field was read into a number.
bool hasInput(const ToolInputs& inputs, const std::string& name);

// The pieces in order, nothing between them.
std::string concat(const std::vector<std::string>& pieces);

}  // namespace fl
