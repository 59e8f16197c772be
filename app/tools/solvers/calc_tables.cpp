/*
 * Holds the constant tables of the calculators and turns rows of input fields into what parsing
 * needs. Reading a form derives units, rises and ranges from the same rows, so a field is parsed
 * and checked by one definition. The tables are built during program start, in the order they
 * stand here. A global initialiser in another source file must not read them, since C++ does not
 * fix the order between files.
 */
#include "tools/solvers/calc_tables.h"
#include "core/math_constants.h"

#include <algorithm>
#include <stdexcept>

namespace fl {

// Being a std::map, it is iterated in key order, not in the order written here.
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

// A row's position must equal its digit, because the colour code indexes this table directly by
// digit. Reordering or inserting rows would change the resistances shown.
const std::vector<ColourCode> digitColours = {
    {"sort", "#111", 0},   {"brun", "#7b3f00", 1}, {"rød", "#d32f2f", 2}, {"orange", "#f57c00", 3},
    {"gul", "#fdd835", 4}, {"grøn", "#2e7d32", 5}, {"blå", "#1565c0", 6}, {"violet", "#7b1fa2", 7},
    {"grå", "#8a8a8a", 8}, {"hvid", "#f5f5f5", 9},
};

// Defined after digitColours in this file, so it copies a complete table.
const std::vector<ColourCode> multiplierColours = [] {
    std::vector<ColourCode> rows = digitColours;
    // The negative exponents scale down: yellow, violet, gold is 47 · 0,1 = 4,7 Ω, and silver in
    // place of gold gives 0,47 Ω.
    rows.push_back({"guld", "#c9a227", -1});
    rows.push_back({"sølv", "#b8b8b8", -2});
    return rows;
}();

// Callers pass a row's index as the chosen tolerance, so the order here is part of the interface.
const std::vector<ColourCode> toleranceColours = {
    {"brun", "#7b3f00", 1},   {"rød", "#d32f2f", 2},      {"grøn", "#2e7d32", 0.5},
    {"blå", "#1565c0", 0.25}, {"violet", "#7b1fa2", 0.1}, {"grå", "#8a8a8a", 0.05},
    {"guld", "#c9a227", 5},   {"sølv", "#b8b8b8", 10},    {"ingen", "none", 20},
};

FieldUnits fieldUnitsOf(const std::vector<ToolField>& fields)
{
    FieldUnits units;
    // A field without a unit gets no entry at all, rather than an empty one.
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

std::vector<FieldQuantity> fieldRanges(const std::vector<ToolField>& fields, const std::vector<std::string>& first)
{
    std::vector<FieldQuantity> ranges = fieldRanges(fields);
    // An id not in first gets first.size() as its rank, so all unlisted ranges tie behind the
    // listed ones. With fields a, b, c and first = {b} the ranks are 1, 0, 1 and the result is b,
    // a, c.
    const auto rank = [&first](const FieldQuantity& range) {
        return std::find(first.begin(), first.end(), range.id) - first.begin();
    };
    // The sort must be stable, since the tied ranges have to keep the order of the fields.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [&rank](const FieldQuantity& a, const FieldQuantity& b) { return rank(a) < rank(b); });
    return ranges;
}

ToolInputs readFields(const std::map<std::string, std::string>& texts, const std::vector<ToolField>& fields)
{
    std::vector<std::string> rises;
    for (const ToolField& f : fields)
        if (f.percent == app::PercentAs::Rise) rises.push_back(f.id);
    ToolInputs inputs = parseToolInputs(texts, fieldUnitsOf(fields), rises);
    // Works on the parsed inputs together with the ranges, so it has to come after the parsing.
    askFractionPerCents(inputs, fieldRanges(fields));
    return inputs;
}

const ToolField& fieldOf(const std::vector<ToolField>& fields, const std::string& id)
{
    // The first row with the id wins. The result refers into the caller's vector, so it must not
    // be kept past that vector's life or a change to it; passing a temporary would leave it
    // dangling.
    for (const ToolField& f : fields)
        if (f.id == id) return f;
    throw std::out_of_range("no field " + id);
}

std::vector<ToolField> fieldsOf(const std::vector<ToolFieldGroup>& groups)
{
    std::vector<ToolField> fields;
    for (const ToolFieldGroup& group : groups) fields.insert(fields.end(), group.fields.begin(), group.fields.end());
    return fields;
}

// The second text of a row is the formula that is evaluated, the third is only its HTML
// description, so a change to one must be repeated in the other. Several rows give the same
// quantity by different routes, such as n from voltages, turns or currents.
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

// Multiplying by a unit's factor gives the base unit, and dividing by another's gives that unit: 2
// h is 2 · 3600 / 60 = 120 min. The base is the row with factor 1, which need not come first, as
// with m under lengths.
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
