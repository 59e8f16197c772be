#include "core/value_ranges.h"

#include <cmath>
#include <limits>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"

namespace fl {

namespace {

constexpr double none = std::numeric_limits<double>::infinity();
constexpr double absoluteZero = -273.15;

const std::map<Quantity, ValueRange>& rangeTable()
{
    static const std::map<Quantity, ValueRange> table{
        {Quantity::Length, {0, false, none, false, "Længden", false}},
        {Quantity::Diameter, {0, false, none, false, "Diameteren", false}},
        {Quantity::CrossSection, {0, false, none, false, "Tværsnittet", true}},
        {Quantity::LengthOrZero, {0, true, none, false, "Længden", false}},
        {Quantity::Current, {0, false, none, false, "Strømmen", false}},
        {Quantity::Resistance, {0, false, none, false, "Modstanden", false}},
        {Quantity::ResistanceOrZero, {0, true, none, false, "Modstanden", false}},
        {Quantity::ResistancePerKm, {0, false, none, false, "Modstanden pr. km", false}},
        {Quantity::ReactancePerKm, {0, true, none, false, "Reaktansen pr. km", false}},
        {Quantity::Reactance, {0, true, none, false, "Reaktansen", false}},
        {Quantity::Inductance, {0, false, none, false, "Induktansen", false}},
        {Quantity::Capacitance, {0, false, none, false, "Kapaciteten", false}},
        {Quantity::Frequency, {0, false, none, false, "Frekvensen", false}},
        {Quantity::ApparentPower, {0, false, none, false, "Den tilsyneladende effekt", false}},
        {Quantity::ActivePower, {0, false, none, false, "Effekten", false}},
        {Quantity::Voltage, {0, false, none, false, "Spændingen", false}},
        {Quantity::VoltageOrZero, {0, true, none, false, "Spændingen", false}},
        {Quantity::CurrentOrZero, {0, true, none, false, "Strømmen", false}},
        {Quantity::PowerOrZero, {0, true, none, false, "Effekten", false}},
        {Quantity::Simultaneity, {0, false, 1, true, "Samtidighedsfaktoren", false}},
        {Quantity::Expansion, {1, true, none, false, "Udvidelsesfaktoren", false}},
        {Quantity::TripFactor, {1, true, none, false, "Faktoren", false}},
        {Quantity::PowerFactor, {0, false, 1, true, "Effektfaktoren", false}},
        {Quantity::Efficiency, {0, false, 1, true, "Virkningsgraden", false, " (eller 100 %)"}},
        {Quantity::Speed, {0, false, none, false, "Omdrejningstallet", true}},
        {Quantity::Turns, {0, false, none, false, "Antallet af vindinger", true, "", "", true}},
        {Quantity::TurnsPerVolt, {0, false, none, false, "Vindingstallet pr. volt", true}},
        {Quantity::Ratio, {0, false, none, false, "Omsætningsforholdet", true}},
        {Quantity::DropLimit, {0, false, 100, false, "Grænsen for spændingsfaldet", false, " %"}},
        {Quantity::HoursPerDay, {0, true, 24, true, "Timetallet pr. dag", true}},
        {Quantity::Days, {0, true, none, false, "Antallet af dage", true, "", "", true}},
        {Quantity::Duration, {0, false, none, false, "Tiden", false}},
        {Quantity::Price, {0, true, none, false, "Prisen", false}},
        {Quantity::EnergyPrice, {0, false, none, false, "Elprisen", false}},
        {Quantity::Temperature, {absoluteZero, true, none, false, "Temperaturen", false}},
        {Quantity::Resistivity, {0, false, none, false, "Resistiviteten", false}},
        {Quantity::DropPerCent, {0, true, 100, true, "Spændingsfaldet", true, " %"}},
        {Quantity::ReactivePower, {-none, false, none, false, "Den reaktive effekt", false}},
        {Quantity::ReactivePowerOrZero, {0, true, none, false, "Den reaktive effekt", false}},
        {Quantity::PhaseAngle, {-90, true, 90, true, "Vinklen", false, "", "°"}},
        {Quantity::Energy, {0, true, none, false, "Energien", false}},
        {Quantity::Torque, {0, false, none, false, "Momentet", true}},
        {Quantity::AngularFrequency, {0, false, none, false, "Vinkelfrekvensen", false}},
        {Quantity::FrequencyOrZero, {0, true, none, false, "Frekvensen", false}},
        {Quantity::Slip, {0, true, 100, true, "Slippet", true, " %"}},
        {Quantity::Saving, {-none, false, none, false, "Besparelsen", false}},
        {Quantity::YearlySaving, {0, false, none, false, "Besparelsen", false}},
        {Quantity::InstantVoltage, {-none, false, none, false, "Øjebliksværdien", false}},
        {Quantity::Cells, {0, false, none, false, "Antallet af celler", true, "", "", true}},
        {Quantity::PolePairs, {0, false, none, false, "Antallet af polpar", true, "", "", true}},
        {Quantity::Edges, {3, true, none, false, "Antallet af kanter", true, "", "", true}},
        {Quantity::Side, {0, false, none, false, "Siden", false, "", "", false, true}},
        {Quantity::Height, {0, false, none, false, "Højden", false, "", "", false, true}},
        {Quantity::Base, {0, false, none, false, "Grundlinjen", false, "", "", false, true}},
        {Quantity::Diagonal, {0, false, none, false, "Diagonalen", false, "", "", false, true}},
        {Quantity::Radius, {0, false, none, false, "Radien", false, "", "", false, true}},
        {Quantity::Perimeter, {0, false, none, false, "Omkredsen", false, "", "", false, true}},
        {Quantity::ArcLength, {0, false, none, false, "Buelængden", false, "", "", false, true}},
        {Quantity::Area, {0, false, none, false, "Arealet", true, "", "", false, true}},
        {Quantity::VectorComponent, {-none, false, none, false, "Komposanten", false}},
        {Quantity::RightAngle, {0, false, 90, false, "Vinklen", false, "", "°"}},
        {Quantity::TriangleAngle, {0, false, 180, false, "Vinklen", false, "", "°"}},
        {Quantity::PolygonAngle, {60, true, 180, false, "Vinklen", false, "", "°"}},
        {Quantity::AngleSum, {180, true, none, false, "Vinkelsummen", false, "", "°"}},
        {Quantity::ArcAngle, {0, false, 360, true, "Vinklen", false, "", "°"}},
        {Quantity::DirectionAngle, {-360, true, 360, true, "Vinklen", false, "", "°"}},
        {Quantity::CurveAngle, {-360, true, 360, true, "Vinklen", false, "", "°"}},
        {Quantity::ElapsedAngle, {0, false, none, false, "Vinklen", false, "", "°"}},
    };
    return table;
}

bool aboveLow(const ValueRange& r, double v)
{
    return r.lowIncluded ? v >= r.low : v > r.low;
}
bool belowHigh(const ValueRange& r, double v)
{
    return r.highIncluded ? v <= r.high : v < r.high;
}

// Whether v is a whole number, as a count must be.
bool wholeNumber(double v)
{
    return v == std::round(v);
}

// What the value breaks, as the end of the sentence before the quote.
std::string brokenRule(const ValueRange& r, double v)
{
    const std::string zero = std::string("0") + r.boundUnit;
    const auto high = [&r] { return app::formatNumber(r.high) + r.boundUnit + r.highNote; };
    if (aboveLow(r, v) && belowHigh(r, v)) return " skal være et helt tal";  // only a count's is refused here
    if (r.high < none && r.low == 0 && !r.lowIncluded && (v <= 0 || !belowHigh(r, v)))
        return " skal være større end " + zero + " og " + (r.highIncluded ? "højst " : "mindre end ") + high();
    if (!belowHigh(r, v)) return (r.highIncluded ? " kan højst være " : " skal være mindre end ") + high();
    if (r.low == absoluteZero) return " kan ikke være under det absolutte nulpunkt, −273,15 °C";
    if (r.low == 0 && v < 0 && !r.aboveZeroWording)
        return std::string(" kan ikke være ") + (r.neuter ? "negativt" : "negativ");
    if (r.low == 0) return " skal være større end " + zero;
    return " skal være mindst " + app::formatNumber(r.low) + r.boundUnit;
}

}  // namespace

const char* const tooLargeText = "Resultatet bliver for stort til at regne med – tjek værdierne.";

const ValueRange& valueRange(Quantity quantity)
{
    return rangeTable().at(quantity);
}

bool inRange(Quantity quantity, double value)
{
    const ValueRange& r = valueRange(quantity);
    return std::isfinite(value) && aboveLow(r, value) && belowHigh(r, value);
}

bool typedValuePossible(Quantity quantity, double value)
{
    return inRange(quantity, value) && (!valueRange(quantity).whole || wholeNumber(value));
}

bool fractionOfOne(Quantity quantity)
{
    return quantity == Quantity::Efficiency || quantity == Quantity::PowerFactor;
}

std::string rangeRefusal(Quantity quantity, double value, const std::string& labelHtml, const std::string& typed)
{
    if (typedValuePossible(quantity, value)) return "";
    return labelHtml + brokenRule(valueRange(quantity), value) + " (du skrev " + app::htmlAttrEscape(app::trim(typed)) +
           ").";
}

std::string resultRefusal(Quantity quantity, double value, const std::string& id, const std::string& unit)
{
    const ValueRange& r = valueRange(quantity);
    if (inRange(quantity, value) || !std::isfinite(value)) return "";
    // 1,0000000000002 is a worked 1, where 1 is allowed; a bound the range leaves out is refused
    // worked as it is typed.
    if ((r.lowIncluded && equalToLastDigits(value, r.low)) ||
        (r.highIncluded && r.high < none && equalToLastDigits(value, r.high)))
        return "";
    std::string noun = r.noun;
    if (!noun.empty() && noun[0] >= 'A' && noun[0] <= 'Z') noun[0] = static_cast<char>(noun[0] - 'A' + 'a');
    // Written with the digits that show on which side of the end it breaks it lies.
    const double end = std::fabs(value - r.low) <= std::fabs(value - r.high) ? r.low : r.high;
    return "Med disse tal bliver " + noun + " " + app::htmlValueSpan(id) + " = " +
           app::formatQuantityApart(value, end, unit) + ", men " + (r.neuter ? "det" : "den") + brokenRule(r, value) +
           " – tjek værdierne.";
}

PartSpan partSpan(CircuitPart part)
{
    switch (part) {
    case CircuitPart::Coil:
        return {1e-8, 1e4};
    case CircuitPart::Capacitor:
        return {1e-15, 100};
    case CircuitPart::CoilResistance:
        return {1e-4, 1e7};
    case CircuitPart::Source:
        return {1e-7, 1e7};
    case CircuitPart::Resistor:
        break;
    }
    return {1e-4, 1e8};
}

std::string fieldLabel(Quantity quantity, const std::string& id)
{
    return std::string(valueRange(quantity).noun) + " " + app::htmlValueSpan(id);
}

std::string rangeRefusals(const std::map<std::string, double>& values, const std::map<std::string, std::string>& texts,
                          const std::vector<FieldQuantity>& fields)
{
    std::vector<std::string> sentences;
    for (const FieldQuantity& field : fields) {
        const auto value = values.find(field.id);
        if (value == values.end()) continue;
        const auto text = texts.find(field.id);
        const std::string refusal = rangeRefusal(field.quantity, value->second, fieldLabel(field.quantity, field.id),
                                                 text == texts.end() ? app::formatNumber(value->second) : text->second);
        if (!refusal.empty()) sentences.push_back(refusal);
    }
    return app::joinStrings(sentences, " ");
}

}  // namespace fl
