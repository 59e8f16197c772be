#pragma once
// The ideal single-phase transformer with an optional load: its drawing and its solver.

#include <map>
#include <string>

#include "figures/drawer_helpers.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The 680 × 285 drawing; labels show each value or "= ?", classed by highlight.
std::string trafoSvg(const std::map<std::string, double>& values, const HighlightFn& highlight);

// The calculator's fields in the page's groups and order, with their units and ranges: the page
// shows them, the solver reads and refuses by them.
extern const std::vector<ToolFieldGroup> trafoGroups;

// Solves the transformer from the page's fields (id -> typed text).
ToolOut trafoSolve(const std::map<std::string, std::string>& fields);

}  // namespace fl
