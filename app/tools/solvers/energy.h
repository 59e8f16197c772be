#pragma once
// Energy and price of a list of appliances, with the saving and payback time of replacing an
// old appliance by a new one.

#include <map>
#include <string>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "tools/solvers/records.h"

namespace fl {

// One appliance as typed: name, power in W, hours per day, days.
struct EnergyRow {
    std::string name;
    std::string power;
    std::string hours;
    std::string days;
};

// The calculator's fields in the page's order, with their units and ranges: the price, then the
// comparison's ("P1w", "P2w", "tt", "Inv"). The page shows them, the solver reads and refuses by
// them; the appliances are rows of a table of their own.
extern const std::vector<ToolField> energyFields;

// The id of the price's row, the field above the appliances; every other row is the comparison's.
inline constexpr char energyPriceId[] = "k_el";

// Reads the typed texts of energyFields (id -> text; a missing id is blank) and the appliances.
// Fills out (kind "Energi og pris") with the sheet "ensheet", or with the message that says what
// is missing. The comparison is worked when P1w, P2w and tt hold values, its payback with Inv as
// well. A failure while computing becomes the failure message; nothing is thrown.
void energySolve(ToolOut& out, const std::map<std::string, std::string>& fields, const std::vector<EnergyRow>& rows);

}  // namespace fl
