#pragma once
// Energy and price of a list of appliances, with the saving and payback time of replacing an
// old appliance by a new one.

#include <array>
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

// The calculator's fields in the page's order, with their units and ranges: the price ("k_el"),
// then the comparison's four ("P1w", "P2w", "tt", "Inv"). The page shows them, the solver reads
// and refuses by them; the appliances are rows of a table of their own.
extern const std::vector<ToolField> energyFields;

// Fills out (kind "Energi og pris") with the sheet "ensheet", or with the message that says
// what is missing. compare: old power in W, new power in W, hours of use per year, price of
// the new appliance in kr, as typed in the fields of energyFields after the price. A failure
// while computing becomes the failure message; nothing is thrown.
void energySolve(ToolOut& out, const std::string& priceText, const std::vector<EnergyRow>& rows,
                 const std::array<std::string, 4>& compare);

}  // namespace fl
