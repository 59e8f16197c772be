#pragma once
// The unit converter: a value shown in every unit of its category, under every SI prefix, as
// a temperature on three scales, or a round conductor's cross-section from its diameter and back.

#include <string>

namespace fl {

// The texts as typed into the value, diameter and cross-section fields, quoted by a refusal;
// an empty text is quoted as its number written out.
struct UnitsTyped {
    std::string value, diameter, section;
};

// A pair table for the category (a title of unitCategories), or "" when the input gives none.
// v: the typed value (NaN when empty); unitText: the unit typed for "Præfikser"; unitIndex: the
// "from" unit (for "Temperatur" 0 °C, 1 K, 2 °F); d and q: diameter in mm and cross-section in
// mm² for "Tværsnit og diameter". Never throws.
std::string unitsCalc(const std::string& category, double v, const std::string& unitText, int unitIndex, double d,
                      double q, const UnitsTyped& typed = {});

}  // namespace fl
