#include "tools/solvers/calc_tables.h"
#include "core/math_constants.h"

namespace fl {

const std::map<std::string, std::string> motorQuantities = {
    {"U_N", "Spænding"},
    {"f", "Frekvens"},
    {"P_2", "Afgivet effekt (akseleffekt)"},
    {"I_N", "Mærkestrøm"},
    {"cosphi", "Effektfaktor"},
    {"eta", "Virkningsgrad"},
    {"nr", "Omdrejningstal"},
    {"p", "Antal polpar"},
    {"k_st", "Startstrømsfaktor"},
    {"P_1", "Optaget effekt"},
    {"P_tab", "Tab"},
    {"S", "Tilsyneladende effekt"},
    {"Q", "Reaktiv effekt"},
    {"n_s", "Synkront omdrejningstal"},
    {"s", "Slip"},
    {"f_r", "Rotorfrekvens"},
    {"M", "Moment"},
    {"I_st", "Startstrøm (direkte start)"},
    {"I_stY", "Startstrøm (stjerne-trekant)"},
};

const std::vector<ColourCode> digitColours = {
    {"sort", "#111", 0},   {"brun", "#7b3f00", 1}, {"rød", "#d32f2f", 2}, {"orange", "#f57c00", 3},
    {"gul", "#fdd835", 4}, {"grøn", "#2e7d32", 5}, {"blå", "#1565c0", 6}, {"violet", "#7b1fa2", 7},
    {"grå", "#8a8a8a", 8}, {"hvid", "#f5f5f5", 9},
};

// Defined after digitColours in this file, so it copies a complete table.
const std::vector<ColourCode> multiplierColours = [] {
    std::vector<ColourCode> rows = digitColours;
    rows.push_back({"guld", "#c9a227", -1});
    rows.push_back({"sølv", "#b8b8b8", -2});
    return rows;
}();

const std::vector<ColourCode> toleranceColours = {
    {"brun", "#7b3f00", 1},   {"rød", "#d32f2f", 2},      {"grøn", "#2e7d32", 0.5},
    {"blå", "#1565c0", 0.25}, {"violet", "#7b1fa2", 0.1}, {"grå", "#8a8a8a", 0.05},
    {"guld", "#c9a227", 5},   {"sølv", "#b8b8b8", 10},    {"ingen", "none", 20},
};

FieldUnits fieldUnitsOf(const std::vector<ToolField>& fields)
{
    FieldUnits units;
    for (const ToolField& f : fields)
        if (!f.unit.empty()) units[f.id] = f.unit;
    return units;
}

std::vector<FieldQuantity> fieldRanges(const std::vector<ToolField>& fields)
{
    std::vector<FieldQuantity> ranges;
    for (const ToolField& f : fields)
        if (f.quantity) ranges.push_back({f.id, *f.quantity});
    return ranges;
}

// Q keeps its sign: a capacitive load gives it back.
const std::vector<ToolField> threePhaseFields = {
    {"U_N", "Netspænding (mellem to faser)", "V", "400", Quantity::Voltage},
    {"U_F", "Fasespænding (over én belastning)", "V", "", Quantity::Voltage},
    {"I_N", "Netstrøm (i ledningen)", "A", "", Quantity::Current},
    {"I_F", "Fasestrøm (gennem én belastning)", "A", "", Quantity::Current},
    {"R", "Modstand pr. fase (ved cos φ under 1: impedansen Z pr. fase)", "Ω", "", Quantity::Resistance},
    {"cosphi", "Effektfaktor (1 for ren modstand)", "", "1", Quantity::PowerFactor},
    {"P", "Aktiv effekt i alt", "W", "", Quantity::ActivePower},
    {"S", "Tilsyneladende effekt i alt", "VA", "", Quantity::ApparentPower},
    {"Q", "Reaktiv effekt i alt", "VAr", ""},
};

const std::vector<ToolFieldGroup> trafoGroups = {
    {"Primær",
     {{"U_P", "Primærspænding", "V", "", Quantity::Voltage},
      {"I_P", "Primærstrøm", "A", "", Quantity::Current},
      {"N_P", "Antal primærvindinger", "", "", Quantity::Turns}}},
    {"Fælles",
     {{"n", "Omsætningsforhold (n = U<sub>P</sub> / U<sub>S</sub>)", "", "", Quantity::Ratio},
      {"S", "Transformerens størrelse", "VA", "", Quantity::ApparentPower},
      {"NV", "Vindinger pr. volt", "vind./V", "", Quantity::TurnsPerVolt}}},
    {"Sekundær",
     {{"U_S", "Sekundærspænding", "V", "", Quantity::Voltage},
      {"I_S", "Sekundærstrøm", "A", "", Quantity::Current},
      {"N_S", "Antal sekundærvindinger", "", "", Quantity::Turns},
      {"R_B", "Belastningens modstand (valgfri)", "Ω", "", Quantity::Resistance}}},
};

const std::vector<CalcStep> trafoRules = {
    {"n", "U_P/U_S", "Omsætningsforhold ud fra spændingerne (n = U<sub>P</sub> / U<sub>S</sub>)", "9 og formelhjulet",
     nullptr},
    {"n", "N_P/N_S", "Omsætningsforhold ud fra vindingerne (n = N<sub>P</sub> / N<sub>S</sub>)", "9 og formelhjulet",
     nullptr},
    {"n", "I_S/I_P", "Omsætningsforhold ud fra strømmene (n = I<sub>S</sub> / I<sub>P</sub>)", "9 og formelhjulet",
     nullptr},
    {"S", "U_P*I_P", "Transformerens størrelse på primærsiden (S = U<sub>P</sub> · I<sub>P</sub>)", "9 og formelhjulet",
     nullptr},
    {"S", "U_S*I_S", "Transformerens størrelse på sekundærsiden (S = U<sub>S</sub> · I<sub>S</sub>)",
     "9 og formelhjulet", nullptr},
    {"N_P", "U_P*NV", "Primærvindinger ud fra vindinger pr. volt (N<sub>P</sub> = U<sub>P</sub> · N/V)", "formelhjulet",
     nullptr},
    {"N_S", "U_S*NV", "Sekundærvindinger ud fra vindinger pr. volt (N<sub>S</sub> = U<sub>S</sub> · N/V)",
     "formelhjulet", nullptr},
    {"U_S", "I_S*R_B", "Belastningen på sekundærsiden – Ohms lov (U<sub>S</sub> = I<sub>S</sub> · R<sub>B</sub>)", "3",
     nullptr},
};

const std::vector<UnitCategory> unitCategories = {
    {"Præfikser", {}},
    {"Energi", {{"J", 1}, {"kJ", 1000}, {"MJ", 1000000}, {"Wh", 3600}, {"kWh", 3600000}, {"MWh", 3600000000.0}}},
    {"Effekt", {{"W", 1}, {"kW", 1000}, {"MW", 1000000}, {"hk (hestekraft)", 735.5}}},
    {"Tværsnit og diameter", {}},
    {"Vinkel", {{"grader (°)", 1}, {"radianer", 180 / fl::pi}}},
    {"Tid", {{"s", 1}, {"ms", 0.001}, {"min", 60}, {"h", 3600}, {"døgn", 86400}, {"år (365 døgn)", 31536000}}},
    {"Længde", {{"mm", 0.001}, {"cm", 0.01}, {"m", 1}, {"km", 1000}}},
    {"Temperatur", {}},
};

}  // namespace fl
