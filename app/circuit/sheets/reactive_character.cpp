#include "circuit/sheets/reactive_character.h"

#include <cmath>

namespace fl {

int reactiveCharacter(double reactive, double scale)
{
    if (!std::isfinite(reactive) || reactive == 0) return kOhmic;
    const double size = std::isfinite(scale) ? std::fabs(scale) : 0.0;
    if (std::fabs(reactive) <= kOhmicShare * size) return kOhmic;
    return reactive > 0 ? kInductive : kCapacitive;
}

const char* characterWord(int character)
{
    return character > 0 ? "induktiv" : character < 0 ? "kapacitiv" : "ohmsk";
}

}  // namespace fl
