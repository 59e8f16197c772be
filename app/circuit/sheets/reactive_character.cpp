/*
 * Sorts a signed reactive quantity into inductive, capacitive or ohmic, and tells whether a sum is
 * only rounding; both judge against a size the caller gives.
 */
#include "circuit/sheets/reactive_character.h"

#include <cmath>

namespace fl {

int reactiveCharacter(double reactive, double scale)
{
    if (!std::isfinite(reactive) || reactive == 0) return kOhmic;
    // A scale that is not finite counts as 0, so -2 against NaN is still capacitive.
    const double size = std::isfinite(scale) ? std::fabs(scale) : 0.0;
    if (std::fabs(reactive) <= kOhmicShare * size) return kOhmic;
    return reactive > 0 ? kInductive : kCapacitive;
}

bool cancels(double sum, double terms)
{
    if (!std::isfinite(sum) || sum == 0) return true;
    return std::fabs(sum) <= kRoundingShare * (std::isfinite(terms) ? std::fabs(terms) : 0.0);
}

const char* characterWord(int character)
{
    return character > 0 ? "induktiv" : character < 0 ? "kapacitiv" : "ohmsk";
}

}  // namespace fl
