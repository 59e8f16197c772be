#pragma once
// A sheet step of worked formula rows: the cable sizing, the compensation and the other cable
// solvers write their steps with it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/sheet_records.h"

namespace fl {

// One worked calculation of a sheet step.
struct CalcLine {
    std::string name;  // result variable
    std::string expr;  // formula text
    std::string unit;  // "" for a pure number
};

// The sheet under construction: its values and its steps, both changed in place, and the
// angle names handed to every worked row (null: none).
struct SheetContext {
    std::map<std::string, double>& vars;
    std::vector<SheetStep>& steps;
    const std::set<std::string>* angles = nullptr;
};

// Works the rows out in order into the values and appends one step whose body is the intro
// followed by the worked rows. A row without a real answer throws ("intet reelt svar") and
// no step is appended; rows worked before it keep their values.
void addFormulaStep(SheetContext& sheet, const std::string& title, const std::string& ref,
                    const std::vector<CalcLine>& rows, const std::string& intro);

}  // namespace fl
