#pragma once
// Worked lines of the parallel-circuit sheet, bound to the caller's variable map, angle
// names and branch signs: compute a value when it is missing, check it when it is known,
// the label of a branch, and the impedance and angle of a branch with both R and X.

#include <string>

#include "circuit/model/circuit.h"
#include "circuit/sheets/node_visitors.h"
#include "core/step_body.h"
#include "rules/rule_eval.h"

namespace fl {

class BranchSteps {
public:
    BranchSteps(VarMap& values, const AngleNames* angles, const ReactanceSigns& signs)
        : values_(values), angles_(angles), signs_(signs)
    {
    }

    // Nothing when target is a key of the map; else the worked lines, and the map holds the value.
    StepBody stepIfUnknown(const std::string& target, const std::string& expression, const std::string& unit);
    // The worked lines on a copy of the map, then the verdict against the stored value.
    StepBody checkStep(const std::string& target, const std::string& expression, const std::string& unit);
    // checkStep when target is a key of the map, else stepIfUnknown.
    StepBody stepOrCheck(const std::string& target, const std::string& expression, const std::string& unit);

    // Code "C", or a negative entry in the sign map.
    bool isCapacitiveBranch(const CNodePtr& node) const;
    // "seriegren A (R1 + L1, kapacitiv)" or "R1 (modstand)", names as value spans.
    std::string branchLabel(const CNodePtr& node) const;
    // R and X (groups only), z, cos φ and φ of a branch with both R and X.
    StepBody branchAngleSteps(const CNodePtr& node);

private:
    int signEntry(const std::string& name) const;

    VarMap& values_;
    const AngleNames* angles_;
    const ReactanceSigns& signs_;
};

}  // namespace fl
