#include "formulas/formula_quantities.h"

#include "core/strings.h"

namespace fl {

namespace {

// A variable of the listed formulas (ids separated by blanks) by its symbol: the geometry's
// lengths and angles carry no unit that tells them apart, and one symbol means another quantity
// from formula to formula ("V" an acute angle, each angle of a polygon, the angle of an arc).
struct FormulaRow {
    const char* ids;
    const char* symbol;
    Quantity quantity;
};

const FormulaRow formulaRows[] = {
    {"pyth heron", "a b c", Quantity::Side},
    {"triS rect", "a b", Quantity::Side},
    {"trap", "a b", Quantity::Side},
    {"square t30h t30l", "a", Quantity::Side},
    {"t30h", "c", Quantity::Side},
    {"t30l", "b", Quantity::Side},
    {"t45", "x y", Quantity::Side},
    {"polyA", "x", Quantity::Side},
    {"sinV", "mod hyp", Quantity::Side},
    {"cosV", "hos hyp", Quantity::Side},
    {"tanV", "mod hos", Quantity::Side},
    {"triA trap paral", "h", Quantity::Height},
    {"triA paral", "g", Quantity::Base},
    {"rhomb", "d1 d2", Quantity::Diagonal},
    {"circO circA sector segment", "r", Quantity::Radius},
    {"circAd arc", "d", Quantity::Diameter},
    {"circO", "O", Quantity::Perimeter},
    {"arc", "b", Quantity::ArcLength},
    {"triA triS heron trap paral rect rhomb square polyA circA circAd sector segment", "A", Quantity::Area},
    {"vecL vecX vecY", "v", Quantity::Length},
    {"vecL vecX", "x", Quantity::VectorComponent},
    {"vecL vecY", "y", Quantity::VectorComponent},
    {"sinV cosV tanV", "V", Quantity::RightAngle},
    {"triS", "C", Quantity::TriangleAngle},
    {"polyV", "V", Quantity::PolygonAngle},
    {"polyS", "Vs", Quantity::AngleSum},
    {"polyV polyS polyA", "n", Quantity::Edges},
    {"arc sector segment", "V", Quantity::ArcAngle},
    {"vecX vecY", "V", Quantity::DirectionAngle},
    {"acInst", "alpha", Quantity::CurveAngle},
    {"acVinkel", "alpha", Quantity::ElapsedAngle},
    {"phi Qac tfQ tfQf", "phi", Quantity::PhaseAngle},
    {"Qac SPQ tfQ tfQf", "Q", Quantity::ReactivePower},
    {"QX QUI", "Q", Quantity::ReactivePowerOrZero},
    {"kompQ kompC", "QC", Quantity::ReactivePowerOrZero},
    {"cells", "n", Quantity::Cells},
    {"motNs", "p", Quantity::PolePairs},
    {"enBes", "B", Quantity::Saving},
};

// Every other variable by its symbol and unit (and its name, where the symbol means two things);
// the unit alone would name a quantity it is not (the coil's own resistance may be 0).
struct SymbolRow {
    const char* symbol;
    const char* unit;
    Quantity quantity;
    const char* name = "";  // the variable's name where the symbol is not enough; "" for any
};

const SymbolRow symbolRows[] = {
    {"cosphi", "", Quantity::PowerFactor},
    {"cosphi1", "", Quantity::PowerFactor},
    {"cosphi2", "", Quantity::PowerFactor},
    {"eta", "", Quantity::Efficiency},
    {"N1", "", Quantity::Turns},
    {"N2", "", Quantity::Turns},
    {"u", "", Quantity::Ratio},
    {"k_st", "", Quantity::TripFactor},
    {"k_a", "", Quantity::TripFactor},
    {"X", "Ω", Quantity::Reactance},
    {"XL", "Ω", Quantity::Reactance},
    {"XC", "Ω", Quantity::Reactance},
    {"RL", "Ω", Quantity::ResistanceOrZero},
    // An impedance's resistance may be none, as in the AC calculator ("tom = 0").
    {"R", "Ω", Quantity::ResistanceOrZero, "Ohmsk modstand"},
    {"R", "Ω", Quantity::ResistanceOrZero, "Seriemodstand"},
    {"dU", "V", Quantity::VoltageOrZero},
    {"UI", "V", Quantity::VoltageOrZero},
    {"u_t", "V", Quantity::InstantVoltage},
    {"P_tab", "W", Quantity::PowerOrZero},
    {"f_r", "Hz", Quantity::FrequencyOrZero},
    {"dUp", "%", Quantity::DropPerCent},
    {"s", "%", Quantity::Slip},
};

// Every other variable by its unit alone.
struct UnitRow {
    const char* unit;
    Quantity quantity;
};

const UnitRow unitRows[] = {
    {"V", Quantity::Voltage},
    {"A", Quantity::Current},
    {"Ω", Quantity::Resistance},
    {"W", Quantity::ActivePower},
    {"kW", Quantity::PowerOrZero},
    {"VA", Quantity::ApparentPower},
    {"F", Quantity::Capacitance},
    {"H", Quantity::Inductance},
    {"Hz", Quantity::Frequency},
    {"m", Quantity::Length},
    {"mm", Quantity::Diameter},
    {"mm²", Quantity::CrossSection},
    {"o/min", Quantity::Speed},
    {"h", Quantity::Duration},
    {"h/dag", Quantity::HoursPerDay},
    {"dage", Quantity::Days},
    {"kr/kWh", Quantity::EnergyPrice},
    {"kr", Quantity::Price},
    {"Ω·mm²/m", Quantity::Resistivity},
    {"kWh", Quantity::Energy},
    {"J", Quantity::Energy},
    {"s", Quantity::Duration},
    {"år", Quantity::Duration},
    {"kr/år", Quantity::YearlySaving},
    {"Nm", Quantity::Torque},
    {"rad/s", Quantity::AngularFrequency},
};

bool listed(const char* list, const std::string& word)
{
    for (const std::string& item : app::splitString(list, ' '))
        if (item == word) return true;
    return false;
}

}  // namespace

std::optional<Quantity> formulaQuantity(const Formula& formula, const FormulaVar& var)
{
    for (const FormulaRow& row : formulaRows)
        if (listed(row.ids, formula.id) && listed(row.symbol, var.symbol)) return row.quantity;
    for (const SymbolRow& row : symbolRows)
        if (var.symbol == row.symbol && var.unit == row.unit && (!*row.name || var.name == row.name))
            return row.quantity;
    for (const UnitRow& row : unitRows)
        if (var.unit == row.unit) return row.quantity;
    return std::nullopt;
}

std::vector<FieldQuantity> formulaFieldQuantities(const Formula& formula)
{
    std::vector<FieldQuantity> fields;
    for (const FormulaVar& var : formula.vars)
        if (const std::optional<Quantity> quantity = formulaQuantity(formula, var))
            fields.push_back({var.symbol, *quantity});
    return fields;
}

}  // namespace fl
