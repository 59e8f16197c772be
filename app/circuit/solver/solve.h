#pragma once
// The solve driver: the current circuit with everything typed into it becomes either one
// Danish message saying what to fix, or a complete calculation sheet.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/meters.h"
#include "rules/rule_eval.h"

namespace fl {

struct CircuitOut {
    std::string message;  // the one message of a failed solve; empty on success
    std::string sheetHtml;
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

// Solves circuit with the circuit describer installed. The solver works on the current circuit:
// circuit is current meanwhile, and the one current before is current again on every way out.
// Exceptions of the engine pass on to the caller.
CircuitOut solveCircuit(const Circuit& circuit);
// One run of the driver; retryCoil is null except in the ideal-coil retry, which names the coil.
CircuitOut solveDriver(const std::shared_ptr<MeterInfo>& meters, const std::string* retryCoil);

}  // namespace fl
