#pragma once
// Power-factor compensation: the capacitive reactive power and the capacitors (one for a
// single-phase load, three in delta or star) that lift cos φ to the wanted value.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order, with their units and ranges: the page shows them,
// the solver reads and refuses by them.
extern const std::vector<ToolField> compensationFields;

// Reads "P" (or "I"), "cosphi1", "cosphi2", "U" and "f" of the field map; net is "1"
// single-phase, "D" three capacitors in delta, anything else three in star. Fills out with
// the sheet and the values "C" and "QC", or a bad message box. Never throws.
void compSolve(ToolOut& out, const std::map<std::string, std::string>& fields, const std::string& net);

}  // namespace fl
