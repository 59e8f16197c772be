#pragma once
// One generated practice task: question, answer in base units, worked solution and
// the statistics keys its answer is counted under.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/sheet_text.h"

namespace fl {

struct Exercise {
    bool ok = false;     // false: no task could be made
    std::string kind;    // "formel" or "kreds"
    std::string title;   // HTML
    std::string source;  // HTML line above the title
    std::string questionHtml;
    std::string equationHtml;  // formula tasks only
    double answer = 0.0;       // base unit (a capacitance in farad)
    double inputScale = 1.0;   // 0.000001 when asked in µF
    bool count = false;        // the answer is a count: a whole number
    std::string unit;          // unit shown next to the answer field
    SheetText solution;
    std::string category;  // "sub:topic|group" or "circ:mode|title"
    std::string subKey;    // formula id; empty for circuit tasks
    std::vector<ToolValue> givens;
    bool counted = false;          // set once by the exercise page
    std::string asked;             // the asked quantity: formula symbol or circuit value key
    std::vector<ToolValue> drawn;  // circuit tasks: the component values on the drawing
    // Circuit tasks: whether the answer depends on a value, given or drawn, of the task; a coil's
    // current beside a parallel resistor and capacitor does not depend on them. Unset: on every.
    std::function<bool(const ToolValue&)> dependsOn;
};

// Two tasks are the same when they ask the same quantity of the same template (formula or circuit
// template) with the same values it depends on (dependsOn), matched by name; values it does not
// depend on may differ or be missing (a circuit of two branches and one of three), and tasks
// whose answers differ are never the same. A task that names no asked quantity (made by hand) is
// told apart by its question text. The sheet, the exam and every other place that keeps tasks
// apart ask this.
bool sameTask(const Exercise& a, const Exercise& b);

// What a sheet or an exam with fewer distinct tasks than asked says: "Emnet gav kun 14
// forskellige opgaver – du bad om 20."; "" when as many were made as asked.
std::string fewerTasksText(std::size_t made, int asked);

// The worked solution inside the solution card.
SheetText exerciseSolutionHtml(const SheetText& solution);

}  // namespace fl
