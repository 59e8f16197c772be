#pragma once
// Resistors that are all in series or all in parallel: the total resistance and, with a supply
// voltage, every current, voltage and power, a check by Kirchhoff's laws, a drawing and a table.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// The calculator's fields in the page's order: the list of resistances ("R", read a value at a
// time in its unit and range) and the supply voltage ("U"). The page shows them, the solver reads
// and refuses by them.
extern const std::vector<ToolField> resFields;

// fields: the ids of resFields -> typed text (a missing id is blank). "R" holds the resistances
// separated by blanks or ";" ("12 24 8", "2,5; 4,7k"); a blank voltage means none is given.
// series false means parallel.
ToolOut resSolve(const std::map<std::string, std::string>& fields, bool series);

}  // namespace fl
