#include "formulas/formula_quantities.h"

namespace fl {

namespace {

// A variable named by its symbol and unit (and its name, where the symbol means two things); none
// where the unit alone would name a quantity it is not (the coil's own resistance may be 0, a
// saving may be negative).
struct SymbolRow {
    const char* symbol;
    const char* unit;
    std::optional<Quantity> quantity;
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
    {"u_t", "V", std::nullopt},
    {"P_tab", "W", Quantity::PowerOrZero},
    {"f_r", "Hz", std::nullopt},
    {"B", "kr", std::nullopt},
};

// Every other variable by its unit alone.
struct UnitRow {
    const char* unit;
    Quantity quantity;
};

const UnitRow unitRows[] = {
    {"V", Quantity::Voltage},     {"A", Quantity::Current},          {"Ω", Quantity::Resistance},
    {"W", Quantity::ActivePower}, {"kW", Quantity::PowerOrZero},     {"VA", Quantity::ApparentPower},
    {"F", Quantity::Capacitance}, {"H", Quantity::Inductance},       {"Hz", Quantity::Frequency},
    {"m", Quantity::Length},      {"mm", Quantity::Diameter},        {"mm²", Quantity::CrossSection},
    {"o/min", Quantity::Speed},   {"h", Quantity::Duration},         {"h/dag", Quantity::HoursPerDay},
    {"dage", Quantity::Days},     {"kr/kWh", Quantity::EnergyPrice}, {"kr", Quantity::Price},
};

}  // namespace

std::optional<Quantity> formulaQuantity(const FormulaVar& var)
{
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
        if (const std::optional<Quantity> quantity = formulaQuantity(var)) fields.push_back({var.symbol, *quantity});
    return fields;
}

}  // namespace fl
