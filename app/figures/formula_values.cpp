/*
 * Reads the value map and highlight function a FormulaValues refers to and turns them into labels,
 * classes and shape sides; the two side overloads differ only in where the number comes from.
 */
#include "figures/formula_values.h"

#include "core/symbols.h"
#include "figures/illustration_support.h"

namespace fl {

std::string FormulaValues::label(const char* name, const std::string& unit) const
{
    return valueLabel(vars_, name, unit);
}

std::string FormulaValues::cls(const std::string& name) const
{
    // Calling an empty function would throw, so without one every name is plain.
    return hl_ ? hl_(name) : "";
}

ShapeSide FormulaValues::side(Pt a, Pt b, const char* name) const
{
    return {a, b, label(name), cls(name)};
}

ShapeSide FormulaValues::side(Pt a, Pt b, const char* name, double value) const
{
    return {a, b, app::svgQuantityLabel(name, value, ""), cls(name)};
}

}  // namespace fl
