#include "tools/solvers/units_calc.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/math_constants.h"
#include "core/format.h"
#include "core/html.h"
#include "core/value_ranges.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "engine/eval_input.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Prefix {
    const char* label;
    double factor;
};

const Prefix prefixes[] = {
    {"p (piko, 10⁻¹²)", 1e-12}, {"n (nano, 10⁻⁹)", 1e-9}, {"µ (mikro, 10⁻⁶)", 1e-6},
    {"m (milli, 10⁻³)", 1e-3},  {"(ingen)", 1},           {"k (kilo, 10³)", 1e3},
    {"M (mega, 10⁶)", 1e6},     {"G (giga, 10⁹)", 1e9},
};

constexpr double quarterPi = 0.7853981633974483;

std::string quoted(double value, const std::string& typed)
{
    return app::trim(typed).empty() ? app::formatNumber(value, 6) : typed;
}

// The refusal box of a value out of its range, or "".
std::string refusalBox(Quantity quantity, double value, const std::string& label, const std::string& typed)
{
    const std::string refusal = rangeRefusal(quantity, value, label, quoted(value, typed));
    return refusal.empty() ? "" : app::htmlMessageBox(refusal, true);
}

std::string crossSection(double d, double q, const UnitsTyped& typed)
{
    if (std::isfinite(d) && !inRange(Quantity::Diameter, d))
        return refusalBox(Quantity::Diameter, d, fieldLabel(Quantity::Diameter, "d"), typed.diameter);
    if (!std::isfinite(d) && std::isfinite(q) && !inRange(Quantity::CrossSection, q))
        return refusalBox(Quantity::CrossSection, q, fieldLabel(Quantity::CrossSection, "q"), typed.section);
    if (std::isfinite(d))
        return pairTable({{"Tværsnit q = π/4 · d²", app::formatQuantity(d * quarterPi * d, "mm²")},
                          {"Radius", app::formatQuantity(d * 0.5, "mm")}});
    if (std::isfinite(q)) {
        const double diameter = std::sqrt(q * 4 / fl::pi);
        return pairTable({{"Diameter d = √(4 · q / π)", app::formatQuantity(diameter, "mm")},
                          {"Radius", app::formatQuantity(diameter * 0.5, "mm")}});
    }
    return "";
}

// A unit that holds a prefix of its own ("kW", "mA", "kg") as the unit without it and the prefix's
// factor; any other unit as itself and 1. power is that of the unit a prefix stands before: a
// prefix before m² scales by its square (1 km² is 10⁶ m²), before m³ by its cube.
struct Unprefixed {
    std::string unit;
    double factor;
    int power;
};

Unprefixed withoutOwnLinearPrefix(const std::string& unit)
{
    const std::string base = app::typedBaseUnit("1 " + unit);
    if (!base.empty() && base != unit && base.find("\u00B2") == std::string::npos) {
        const double factor = app::readQuantity("1 " + unit, base).value;
        if (std::isfinite(factor) && factor > 0) return {base, factor, 1};
    }
    // The kilogram: the gram is no unit the reader knows, its prefixes are.
    const std::string gram = "g";
    if (unit.size() > gram.size() && app::endsWith(unit, gram)) {
        const auto prefix = app::prefixFactors.find(unit.substr(0, unit.size() - gram.size()));
        if (prefix != app::prefixFactors.end()) return {gram, prefix->second, 1};
    }
    // Areas and volumes also come in centi- and decimetres (cm², dm³).
    if (unit == "cm") return {"m", 1e-2, 1};
    if (unit == "dm") return {"m", 1e-1, 1};
    return {unit, 1, 1};
}

// The power written after a unit's first factor ("m²", "cm³", "m^2", "m3"), and that factor
// without it; power 1 and an empty symbol when there is none.
int writtenPower(const std::string& factor, std::string& symbol)
{
    struct Mark {
        const char* text;
        int power;
    };
    static const Mark marks[] = {{"\u00B2", 2}, {"\u00B3", 3}, {"^2", 2}, {"^3", 3}, {"2", 2}, {"3", 3}};
    for (const Mark& mark : marks) {
        const std::string text = mark.text;
        if (factor.size() <= text.size() || !app::endsWith(factor, text)) continue;
        symbol = factor.substr(0, factor.size() - text.size());
        // A bare digit is a power only straight after a letter ("m2", not "1,52").
        const char before = symbol.back();
        if (text.size() == 1 && !((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'))) continue;
        return mark.power;
    }
    symbol.clear();
    return 1;
}

Unprefixed withoutOwnPrefix(const std::string& unit)
{
    // A prefix stands before the first factor: "m²/s" is an area per second, "kWh/m²" energy per area.
    const std::size_t slash = unit.find('/');
    const std::string first = unit.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : unit.substr(slash);
    std::string symbol;
    const int power = writtenPower(first, symbol);
    const Unprefixed own = withoutOwnLinearPrefix(power == 1 ? first : symbol);
    const std::string mark = power == 1 ? "" : power == 2 ? "\u00B2" : "\u00B3";
    return {own.unit + mark + rest, std::pow(own.factor, power), power};
}

std::string prefixTable(double v, const std::string& unitText)
{
    const Unprefixed own = withoutOwnPrefix(app::trim(unitText));
    const std::string unit = app::htmlEscape(own.unit);
    Pairs pairs;
    for (const Prefix& prefix : prefixes) {
        const std::string label = prefix.label;
        const std::string symbol = label == "(ingen)" ? "" : app::splitString(label, ' ').front();
        const double scale = std::pow(prefix.factor, own.power);
        pairs.emplace_back(label, app::formatNumber(v * own.factor / scale, 6) + " " + symbol + unit);
    }
    return pairTable(pairs);
}

std::string temperatureTable(double v, int unitIndex, const std::string& typed)
{
    double c = unitIndex == 0 ? v : unitIndex == 1 ? v - 273.15 : (v - 32) * 5 / 9;
    if (std::fabs(c + 273.15) < 1e-9) c = -273.15;  // 0 K and −459,67 °F are absolute zero exactly
    if (!inRange(Quantity::Temperature, c))
        return app::htmlMessageBox(rangeRefusal(Quantity::Temperature, c, "Temperaturen",
                                                app::trim(quoted(v, typed)) + (unitIndex == 0   ? " °C"
                                                                               : unitIndex == 1 ? " K"
                                                                                                : " °F")),
                                   true);
    return pairTable({{"°C", app::formatNumber(c, 6)},
                      {"K", app::formatNumber(c + 273.15, 6)},
                      {"°F", app::formatNumber(c * 9 / 5 + 32, 6)}});
}

std::string tableOfUnits(const std::string& category, double v, int unitIndex)
{
    for (const UnitCategory& cat : unitCategories) {
        if (cat.title != category) continue;
        if (unitIndex < 0 || static_cast<std::size_t>(unitIndex) >= cat.units.size()) return "";
        const double f = cat.units[static_cast<std::size_t>(unitIndex)].factor;
        Pairs pairs;
        for (const UnitDef& u : cat.units) pairs.emplace_back(u.name, app::formatNumber(v * f / u.factor, 6));
        return pairTable(pairs);
    }
    return "";
}

}  // namespace

std::string unitsCalc(const std::string& category, double v, const std::string& unitText, int unitIndex, double d,
                      double q, const UnitsTyped& typed)
{
    if (category == "Tværsnit og diameter") return crossSection(d, q, typed);
    if (!std::isfinite(v)) return "";
    if (category == "Præfikser") return prefixTable(v, unitText);
    if (category == "Temperatur") return temperatureTable(v, unitIndex, typed.value);
    return tableOfUnits(category, v, unitIndex);
}

}  // namespace fl
