#pragma once
// Fixed data read by several calculators and their pages: the row of a calculator's field table
// (each calculator's own table stands beside its solver), the motor name-plate quantities, the
// resistor colour code, the transformer's rules and the unit converter's categories. Built at
// program start, only read afterwards.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value_ranges.h"
#include "engine/eval_input.h"
#include "rules/rule_eval.h"
#include "tools/solvers/records.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// One colour of the resistor colour code; value is the digit, the multiplier's
// power-of-ten exponent or the tolerance in per cent, depending on the table.
struct ColourCode {
    std::string name;    // Danish colour name
    std::string colour;  // CSS colour for drawing, or "none"
    double value = 0;
};

// One input field of a calculator, a row of its table: what its page shows and what its solver
// reads a typed value in ("16 A" in the field of amperes) and refuses by.
struct ToolField {
    std::string id;       // the quantity's symbol and the field id
    std::string label;    // HTML
    std::string unit;     // may be empty
    std::string initial;  // the text the field starts with
    // The range a typed value must lie in; none for a field whose sign is free.
    std::optional<Quantity> quantity = std::nullopt;
    // How a per cent reads in the field when it has no unit: a fraction ("85 %" is 0,85) or a
    // rise ("50 %" is 1,5).
    app::PercentAs percent = app::PercentAs::Fraction;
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
// The same ranges, those of the ids in first in their order (a sheet's order of its givens, which
// its refusals follow), the rest after them in the fields' order.
std::vector<FieldQuantity> fieldRanges(const std::vector<ToolField>& fields, const std::vector<std::string>& first);
// The typed texts (id -> text) read as the table's page reads them: each in its row's unit, a per
// cent as its row says.
ToolInputs readFields(const std::map<std::string, std::string>& texts, const std::vector<ToolField>& fields);
// The row of the id; throws std::out_of_range for an id the table lacks.
const ToolField& fieldOf(const std::vector<ToolField>& fields, const std::string& id);
// The fields of the groups, in order.
std::vector<ToolField> fieldsOf(const std::vector<ToolFieldGroup>& groups);

extern const std::map<std::string, std::string> motorQuantities;
extern const std::vector<ColourCode> digitColours;       // index = digit
extern const std::vector<ColourCode> multiplierColours;  // found by exponent, front to back
extern const std::vector<ColourCode> toleranceColours;   // addressed by index
extern const std::vector<CalcStep> trafoRules;
extern const std::vector<UnitCategory> unitCategories;

}  // namespace fl
