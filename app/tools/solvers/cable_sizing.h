#pragma once
// Cable sizing by voltage drop: the smallest standard cross-section whose drop stays within
// the limit, single-phase (out and back) or symmetric three-phase, with the worked sheet.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> cableFields;

// Reads "U", "I" (or "P" with "cosphi"), "Lk" and "dUpmax" of the field map; rho is the
// resistivity in Ω·mm²/m (0.0175 exactly is copper, any other aluminium). Fills out with the
// sheet and the value "q", or a bad message box. Never throws.
void cableSolve(ToolOut& out, const std::map<std::string, std::string>& fields, bool threePhase, double rho);

}  // namespace fl
