#pragma once
// Small functions of the alternating-current step writers: the sign of a branch's reactance,
// two ways of joining terms into a sum, the code of a branch element, and two tests on the
// circuit tree.

#include <cstdint>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "engine/eval.h"

namespace fl {

// One term of a signed sum; text carries no sign of its own.
struct SignedTerm {
    std::int32_t sign = 1;  // negative: subtracted
    std::string text;
};

// -1 when the capacitors of the branch outweigh its coils at the map's frequency, else +1
// (also when f or a component value is missing).
int branchReactanceSign(const CNodePtr& branch, const VarMap& values);

// Terms not beginning with "-" first (stable), joined with "+"; a "-" term follows directly.
// No terms give "0".
std::string sumOfTerms(std::vector<std::string> terms);
// The terms in the given order with "-" or "+" before each (none before a first added term).
// No terms give "".
std::string signedTermSum(const std::vector<SignedTerm>& terms);

// The ohmic names of the branch's members joined with "+"; "0" when none has one.
std::string memberOhmicSum(const CNodePtr& branch);
// A group none of whose members has an ohmic part: its angle is ±90°, and rules that divide
// by its resistance say nothing.
bool branchWithoutResistance(const CNodePtr& branch);
// The members' reactance names, each signed by its own sign times branchSign, added ones
// first (stable), joined by signedTermSum; "0" when none has one.
std::string memberReactanceSum(const CNodePtr& branch, int branchSign);

// "G" for a group, "Lr" for a coil with own resistance, else the kind ("R", "L", "C", …).
std::string elementCode(const CNodePtr& node);
// No direct member is a group or a coil with own resistance.
bool allPlainLeaves(const CNodePtr& group);
// The circuit's one parallel group when its root holds only that group and every
// branch is a component or a series group of components; else empty.
CNodePtr singleParallelRoot(const Circuit& circuit);

}  // namespace fl
