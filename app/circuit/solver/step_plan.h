#pragma once
// The step plan of a circuit whose component values are known: equal references as steps,
// the step writer chosen by topology, the steps worked out in the values, the check rows,
// the names the sheet will miss and how the sheet should read the steps.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/kreds_sheet.h"
#include "circuit/solver/topology.h"
#include "rules/rule_eval.h"

namespace fl {

using EqualPairs = std::vector<std::pair<std::string, std::string>>;

struct StepPlan {
    bool stuck = false;  // the mixed way cannot start
    std::vector<std::string> unknownComponents;
    VarMap values;
    std::vector<SheetStep> rows;
    std::vector<std::string> missing;
    std::vector<CalcStepEx> checks;
    bool stopped = false;
    bool parallel = false;  // the whole circuit is one parallel block (helper voltage or rules)
    AcLayout sheet;
};

// The plan for circuit; block is the parallel group of a parallel topology.
StepPlan equalComponentsSteps(const Circuit& circuit, CircuitTopology topology, const CNodePtr& block, VarMap values,
                              const AngleNames& angles, const EqualPairs& equalPairs);

// The unit shown with an equal reference (a, b): unitOf(b), else the unit of a's kind letter.
std::string equalRefUnit(const std::string& a, const std::string& b);

// One row a = b = value per pair, with the note.
StepBody equalRefTable(const EqualPairs& pairs, const VarMap& values, const std::string& note);

}  // namespace fl
