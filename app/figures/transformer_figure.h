#pragma once
// A two-winding transformer: primary left, secondary right, the iron core between them, and
// beside the leads every value of the formula that is known.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// U1, I1, N1 left and U2, I2, N2 right, each only when it has a value, and the ratio u
// below ("trafo").
std::string drawTransformer(const FigureValues& vars, const HighlightFn& hl);
// The same drawing with the names U1, I1, N1 and U2, I2, N2 and no values, as a term explains it.
std::string drawTransformerNames();

}  // namespace fl
