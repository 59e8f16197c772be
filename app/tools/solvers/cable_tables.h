#pragma once
// Cable reference data: the standard cross-sections, the conductor resistance per km of
// copper and aluminium, and the reactance per km of the cable types the picker offers.

#include <string>
#include <vector>

namespace fl {

// The 16 standard cross-sections in mm², ascending; their position is the section index.
const std::vector<double>& cableSections();

// Conductor resistance in Ω/km by section index; NaN where the metal is not made.
extern const std::vector<double> copperResistance;
extern const std::vector<double> aluminiumResistance;

struct CableType {
    std::string id;                 // stored key, lower-case ASCII
    std::string label;              // shown in the picker
    std::vector<double> reactance;  // Ω/km by section index, NaN where not made
};

// The ten cable types in the picker's order.
const std::vector<CableType>& cableTypes();

// First index whose section lies within 1e-9 of the given one, −1 when none (NaN too).
int sectionIndex(double section);
// Resistance per km of the metal at the section; NaN when the section or the value is missing.
double conductorR(bool aluminium, double section);
// Reactance per km of the type (id matched exactly) at the section; NaN when missing.
double cableX(const std::string& typeId, double section);

// The same tables under the names the sizing calculator reads.
inline const std::vector<double>& stdSections()
{
    return cableSections();
}
inline const std::vector<double>& copperOhmPerKm = copperResistance;
inline const std::vector<double>& aluOhmPerKm = aluminiumResistance;

}  // namespace fl
