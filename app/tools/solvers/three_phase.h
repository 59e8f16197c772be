#pragma once
// A symmetric three-phase load in star (Y) or delta (Δ): every quantity of the star/delta sheet
// from what was typed, the same loads connected the other way, and the power with a fault.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> threePhaseFields;

// fields: the ids of threePhaseFields -> typed text; connection "Y" is star, anything else delta.
// Never throws; kind is "Trefaset" in every outcome and values stay empty.
ToolOut threePhaseSolve(const std::map<std::string, std::string>& fields, const std::string& connection);

}  // namespace fl
