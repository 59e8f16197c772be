/*
 * Answers whether a figure id is illustrated by looking it up in a fixed set. The set is a
 * separate list from the drawer table behind formulaFigure, so an id added to one must be added to
 * the other.
 */
#include "figures/figure_catalogue.h"

#include <set>

namespace fl {

bool hasFormulaFigure(const std::string& figureId)
{
    // Built once, on the first call. It also holds "komp" and the "tf" ids, which count as
    // illustrated even while no drawer is installed for them.
    static const std::set<std::string> ids{
        "circ",   "par2",    "formod", "shunt", "wire",  "vd",   "batt",  "trafo",    "eff",   "ZRL",
        "ZRC",    "ZRLC",    "Zcoil",  "URL",   "URC",   "URLC", "cosZ",  "cosU",     "cosP",  "SPQ",
        "Pac",    "Qac",     "phiT",   "rt",    "trig",  "t45",  "t30",   "triA",     "triS",  "heron",
        "rect",   "square",  "paral",  "trap",  "rhomb", "poly", "circO", "circA",    "circD", "arc",
        "sector", "segment", "vec1",   "parI",  "komp",  "tfY",  "tfD",   "tfDbrudt", "tfPow"};
    return ids.count(figureId) > 0;
}

}  // namespace fl
