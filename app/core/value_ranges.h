#pragma once
// What values an installation can have: one table from a field's quantity to its allowed range,
// read by every calculator and by the circuit solver before anything is computed.

#include <map>
#include <string>
#include <vector>

namespace fl {

enum class Quantity {
    Length,            // > 0
    Diameter,          // > 0
    CrossSection,      // > 0
    LengthOrZero,      // ≥ 0: a fault right at the board
    Current,           // > 0
    Resistance,        // > 0
    ResistanceOrZero,  // ≥ 0: no resistor, or a coil without losses
    ResistancePerKm,   // > 0
    ReactancePerKm,    // ≥ 0
    Reactance,         // ≥ 0: one component's reactance
    Inductance,        // > 0
    Capacitance,       // > 0
    Frequency,         // > 0
    ApparentPower,     // > 0
    ActivePower,       // > 0
    Voltage,           // > 0
    VoltageOrZero,     // ≥ 0: a reading or a known value in a circuit
    CurrentOrZero,     // ≥ 0
    PowerOrZero,       // ≥ 0
    Simultaneity,      // (0; 1]: a simultaneity factor
    Expansion,         // ≥ 1: an expansion factor
    TripFactor,        // ≥ 1: trip factors and the heating factor k_v
    PowerFactor,       // (0; 1]
    Efficiency,        // (0; 1], or typed in per cent
    Speed,             // > 0: revolutions per minute
    Turns,             // > 0: windings of a transformer
    TurnsPerVolt,      // > 0
    Ratio,             // > 0: a transformer's turns ratio
    DropLimit,         // (0; 100), in per cent
    HoursPerDay,       // [0; 24]: 0 for an appliance not in use
    Days,              // ≥ 0
    Duration,          // > 0: hours of use
    Price,             // ≥ 0
    EnergyPrice,       // > 0: what a kWh costs
    Temperature,       // ≥ −273,15 °C
};

// The range of a quantity and the words a refusal uses for it.
struct ValueRange {
    double low;
    bool lowIncluded;
    double high;  // +∞ for none
    bool highIncluded;
    const char* noun;           // definite, capitalised: "Længden"
    bool neuter;                // "negativt" rather than "negativ"
    const char* highNote = "";  // after the upper bound: " %", " (eller 100 %)"
};

// What a refusal says when a result is too large for a number to hold.
extern const char* const tooLargeText;

const ValueRange& valueRange(Quantity quantity);

// Whether a finite value lies in the quantity's range.
bool inRange(Quantity quantity, double value);

// "" when the value is possible; else one sentence naming the field by labelHtml (already
// HTML) and quoting the typed text (escaped here, quotes too):
// "<label> kan ikke være negativ (du skrev -15)." or "<label> skal være større end 0 (du skrev 0)."
std::string rangeRefusal(Quantity quantity, double value, const std::string& labelHtml, const std::string& typed);

// "" when a worked value is possible (a difference in the arithmetic's last digits from a bound
// included); else one sentence, in place of an answer no installation has, naming the quantity by
// its symbol id and saying what it breaks: "Med disse tal bliver effektfaktoren cos φ = 2, men den
// skal være større end 0 og højst 1 – tjek værdierne."
std::string resultRefusal(Quantity quantity, double value, const std::string& id, const std::string& unit);

// The parts of a circuit and a source of it, by what they can be at all.
enum class CircuitPart { Resistor, Coil, Capacitor, CoilResistance, Source };

// The least and the largest value a part can have: no circuit holds a 100 F capacitor or a 10⁴ H
// coil. The solver tries an unknown part within these, and a part worked beyond them is none.
struct PartSpan {
    double least;
    double largest;
};

PartSpan partSpan(CircuitPart part);

// The quantity's noun and the field's symbol as a value span: "Længden l".
std::string fieldLabel(Quantity quantity, const std::string& id);

struct FieldQuantity {
    std::string id;
    Quantity quantity;
};

// The refusal of every listed field that holds a value out of its range, each named by
// fieldLabel, joined by " "; "" when all are possible. Fields without a value are skipped.
std::string rangeRefusals(const std::map<std::string, double>& values, const std::map<std::string, std::string>& texts,
                          const std::vector<FieldQuantity>& fields);

}  // namespace fl
