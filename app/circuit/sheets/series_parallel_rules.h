#pragma once
// The two laws of a series/parallel circuit as step material: one current through a series
// group, one voltage over a parallel group. For direct current they are rules for evalStep;
// for the complex-number method they are sheet steps evaluated line by line.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"
#include "core/step_body.h"
#include "rules/rule_eval.h"

namespace fl {

// (target, expression) pairs, evaluated in order.
using FormulaList = std::vector<std::pair<std::string, std::string>>;

// What the laws of a circuit with groups at resonance take from its sheet: the nodes that block the
// current (a parallel group at resonance, a series group holding one), and for a group whose voltage
// (series) or current (parallel) divides in a way the numbers cannot give, the members it divides
// between; members alike at resonance share it equally.
struct ResonantSplits {
    std::set<const CNode*> open;
    std::map<const CNode*, std::vector<CNodePtr>> untold;  // group -> members whose share is not known
    std::map<const CNode*, std::vector<CNodePtr>> equal;   // group -> alike members that share it equally
};

// For a group, one rule per member: I(member) = I(group) in a series group, U(member) =
// U(group) otherwise. A component adds nothing.
void dcSeriesParallelRules(const CNodePtr& node, std::vector<CalcStep>& rules);

// Evaluates each formula into the map with calcWithSteps (unit by unitOf) and appends one
// step {title, page, intro + the worked lines} explained by the rule with key rule. Failures
// pass through.
void formulaRow(std::vector<SheetStep>& steps, VarMap& values, const AngleNames* angles, const std::string& title,
                const std::string& page, const FormulaList& formulas, const StepBody& intro,
                const std::string& rule = "");

// Walks down from the root writing one row per group with members: I_c = I_G and U_c =
// I_c*Z_c in a series group, U_c = U_G and I_c = U_c/Z_c in a parallel one, a group's row
// before those of the groups inside it. A root whose only member is a group hands its I and
// U (0 when missing) to that group and writes no row of its own. Every Z_c, I and U must be
// in the map; failures pass through. A group in splits.open carries (almost) no current and has no
// Z: in a parallel group its I is ≈ 0, in a series group the one member that blocks takes the group's
// whole voltage (the others carry I ≈ 0). A member whose share is untold gets no U (series) or I
// (parallel), and alike members get an equal share. A group whose voltage (and in series whose
// current) is not known writes no row.
void complexSeriesParallelRows(const CNodePtr& root, VarMap& values, const AngleNames* angles,
                               std::vector<SheetStep>& steps, const ResonantSplits* splits = nullptr);

}  // namespace fl
