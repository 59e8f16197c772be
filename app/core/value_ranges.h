#pragma once
// What values an installation can have: one table from a field's quantity to its allowed range,
// read by every calculator and by the circuit solver before anything is computed.

#include <map>
#include <string>
#include <vector>

namespace fl {

enum class Quantity {
    Length,               // > 0
    Diameter,             // > 0
    CrossSection,         // > 0
    LengthOrZero,         // ≥ 0: a fault right at the board
    Current,              // > 0
    Resistance,           // > 0
    ResistanceOrZero,     // ≥ 0: no resistor, or a coil without losses
    ResistancePerKm,      // > 0
    ReactancePerKm,       // ≥ 0
    Reactance,            // ≥ 0: one component's reactance
    Inductance,           // > 0
    Capacitance,          // > 0
    Frequency,            // > 0
    ApparentPower,        // > 0
    ActivePower,          // > 0
    Voltage,              // > 0
    VoltageOrZero,        // ≥ 0: a reading or a known value in a circuit
    CurrentOrZero,        // ≥ 0
    PowerOrZero,          // ≥ 0
    Simultaneity,         // (0; 1]: a simultaneity factor
    Expansion,            // ≥ 1: an expansion factor
    TripFactor,           // ≥ 1: trip factors and the heating factor k_v
    PowerFactor,          // (0; 1]
    Efficiency,           // (0; 1], or typed in per cent
    Speed,                // > 0: revolutions per minute
    Turns,                // > 0: windings of a transformer
    TurnsPerVolt,         // > 0
    Ratio,                // > 0: a transformer's turns ratio
    DropLimit,            // (0; 100), in per cent
    HoursPerDay,          // [0; 24]: 0 for an appliance not in use
    Days,                 // ≥ 0
    Duration,             // > 0: hours of use
    Price,                // ≥ 0
    EnergyPrice,          // > 0: what a kWh costs
    Temperature,          // ≥ −273,15 °C
    Resistivity,          // > 0: a conductor's ρ
    DropPerCent,          // [0; 100]: a voltage drop in per cent of the supply
    ReactivePower,        // any sign: a capacitive load's is negative
    ReactivePowerOrZero,  // ≥ 0: what one coil or capacitor, or a compensation, takes or gives
    PhaseAngle,           // [−90°; 90°]: below 0 where the current leads
    Energy,               // ≥ 0
    Torque,               // > 0
    AngularFrequency,     // > 0
    FrequencyOrZero,      // ≥ 0: the rotor's, 0 at the synchronous speed
    Slip,                 // [0; 100], in per cent
    Saving,               // any sign: a new appliance that uses more saves a negative amount
    YearlySaving,         // > 0: a saving that pays an investment back
    InstantVoltage,       // any sign: a sine is negative half the time
    // The counts a student types, whole numbers.
    Cells,      // ≥ 1
    PolePairs,  // ≥ 1
    Edges,      // ≥ 3: a polygon's
    // Geometry: lengths in any one unit, angles in degrees.
    Side,             // > 0: a side of a triangle or a polygon
    Height,           // > 0
    Base,             // > 0: a triangle's or a parallelogram's base line
    Diagonal,         // > 0
    Radius,           // > 0
    Perimeter,        // > 0
    ArcLength,        // > 0
    Area,             // > 0
    VectorComponent,  // any sign: a vector pointing left or down
    RightAngle,       // (0°; 90°): an acute angle of a right triangle
    TriangleAngle,    // (0°; 180°)
    PolygonAngle,     // [60°; 180°): each angle of a regular polygon
    AngleSum,         // ≥ 180°: a polygon's
    ArcAngle,         // (0°; 360°]: the angle of an arc, a sector or a segment
    DirectionAngle,   // [−360°; 360°]: a vector's, either way round
    CurveAngle,       // [−360°; 360°]: a point on a sine, before its zero crossing too
    ElapsedAngle,     // > 0: how far a sine has come in a time
};

// The range of a quantity and the words a refusal uses for it.
struct ValueRange {
    double low;
    bool lowIncluded;
    double high;  // +∞ for none
    bool highIncluded;
    const char* noun;            // definite, capitalised: "Længden"
    bool neuter;                 // "negativt" rather than "negativ"
    const char* highNote = "";   // after the upper bound: " %", " (eller 100 %)"
    const char* boundUnit = "";  // after either bound: "°"
    bool whole = false;          // a count: only whole numbers
    // A negative value is refused as one not above 0 ("Siden a skal være større end 0"), as a
    // length of geometry is, rather than as negative.
    bool aboveZeroWording = false;
};

// What a refusal says when a result is too large for a number to hold.
extern const char* const tooLargeText;

const ValueRange& valueRange(Quantity quantity);

// Whether a finite value lies in the quantity's range (a count worked out may lie there without
// being whole).
bool inRange(Quantity quantity, double value);

// Whether a typed value is one the quantity can have: in its range, and whole for a count.
bool typedValuePossible(Quantity quantity, double value);

// Whether the quantity is a fraction of at most 1 (η, cos φ): a per cent of 1 % or less typed for
// it ("0,87 %") is the fraction written with the sign by habit, asked about, never computed with.
bool fractionOfOne(Quantity quantity);

// "" when a typed value is possible; else one sentence naming the field by labelHtml (already
// HTML) and quoting the typed text (escaped here, quotes too):
// "<label> kan ikke være negativ (du skrev -15).", "<label> skal være større end 0 (du skrev 0)."
// or, for a count, "<label> skal være et helt tal (du skrev 1000,5)."
std::string rangeRefusal(Quantity quantity, double value, const std::string& labelHtml, const std::string& typed);

// "" when a worked value is possible (a difference in the arithmetic's last digits from a bound
// the range includes passes; a bound it leaves out is refused as a typed value is); else one sentence, in place of an
// answer no installation has, naming the quantity by its symbol id and saying what it breaks: "Med disse tal bliver
// effektfaktoren cos φ = 2, men den skal være større end 0 og højst 1 – tjek værdierne."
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
