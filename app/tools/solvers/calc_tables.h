#pragma once
// Fixed data read by several calculators and their pages: the motor name-plate quantities,
// the resistor colour code, the three-phase fields, the transformer's fields and rules and
// the unit converter's categories. Built at program start, only read afterwards.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value_ranges.h"
#include "rules/rule_eval.h"
#include "tools/solvers/records.h"

namespace fl {

// One colour of the resistor colour code; value is the digit, the multiplier's
// power-of-ten exponent or the tolerance in per cent, depending on the table.
struct ColourCode {
    std::string name;    // Danish colour name
    std::string colour;  // CSS colour for drawing, or "none"
    double value = 0;
};

// One input field of a calculator: what its page shows and its solver reads.
struct ToolField {
    std::string id;       // the quantity's symbol and the field id
    std::string label;    // HTML
    std::string unit;     // may be empty
    std::string initial;  // the text the field starts with
    // The range a typed value must lie in; none for a field whose sign is free.
    std::optional<Quantity> quantity = std::nullopt;
};

struct ToolFieldGroup {
    std::string title;
    std::vector<ToolField> fields;
};

// One unit of a category; factor is its size in the category's base unit.
struct UnitDef {
    std::string name;
    double factor = 1;
};

struct UnitCategory {
    std::string title;
    std::vector<UnitDef> units;  // empty for categories the converter computes by its own rules
};

// The unit of each field that has one, as the solver reads the fields.
FieldUnits fieldUnitsOf(const std::vector<ToolField>& fields);
// The range of each field that has one, in the fields' order.
std::vector<FieldQuantity> fieldRanges(const std::vector<ToolField>& fields);

extern const std::map<std::string, std::string> motorQuantities;
extern const std::vector<ColourCode> digitColours;       // index = digit
extern const std::vector<ColourCode> multiplierColours;  // found by exponent, front to back
extern const std::vector<ColourCode> toleranceColours;   // addressed by index
extern const std::vector<ToolField> threePhaseFields;
extern const std::vector<ToolFieldGroup> trafoGroups;
extern const std::vector<CalcStep> trafoRules;
extern const std::vector<UnitCategory> unitCategories;

}  // namespace fl
