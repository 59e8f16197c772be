#pragma once
// The solve driver: a circuit with everything typed into it becomes either one Danish message
// saying what to fix, or a complete calculation sheet.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/meters.h"
#include "core/sheet_text.h"
#include "rules/rule_eval.h"

namespace fl {

struct CircuitOut {
    std::string message;  // the one message of a failed solve; empty on success
    SheetText sheet;      // the calculation sheet
    VarMap values;
    std::vector<CalcStepEx> failedChecks;
    std::vector<SheetStep> steps;
    std::vector<std::string> givenLines;
    std::vector<std::string> missing;
    bool stopped = false;
    std::set<std::string> givenNames;   // the quantities the task gave
    std::vector<std::string> searched;  // found by trying (the trial step), in search order
    bool severalSolutions = false;      // another set of values fits the givens as well
};

// Solves circuit with the circuit describer installed; reads no other circuit. The names of
// its nodes are assigned in its tree, as a drawing does; nothing else of it changes.
// Exceptions of the engine pass on to the caller.
CircuitOut solveCircuit(const Circuit& circuit);

// Solves as solveCircuit does without writing the calculation sheet (sheet stays empty): for a
// sheet of its own made from the steps and what was given. Half the solve's time at 75 parts was
// the sheet, its two drawings of the circuit most.
CircuitOut solveCircuitSteps(const Circuit& circuit);

// What a solve finds, for a caller that shows no sheet (whether a task's answer depends on one of
// its values): the one message of a failed solve, else the values.
struct CircuitValues {
    std::string message;
    VarMap values;
};

// Solves as solveCircuitSteps does, with any sheet's lists open or none: no sheet is written and
// no circuit drawn, and the formula images of the steps go with lists of its own. Writing the
// sheet to drop it took more than half of a 75-part solve.
CircuitValues solveCircuitValues(const Circuit& circuit);

}  // namespace fl
