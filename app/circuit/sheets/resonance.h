#pragma once
// Resonance typed to the last digits: a parallel group whose branches cancel blocks the current,
// a series group whose reactances cancel (and has no resistance) shorts what it sits across. The
// words the sheets say it with, and how the whole circuit meets its source.

#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

// The step's box of a parallel group that blocks, and the cause the sheet's stop names.
std::string blockedGroupText(const CNodePtr& group);
std::string blockedCause(const CNodePtr& group);
// The box of a parallel group whose other branches lead too little to tell beside what the ones that
// block (opens) still let through.
std::string nearlyBlockedGroupText(const CNodePtr& group, const std::vector<CNodePtr>& opens);
// The box that opens the sheet where groups at resonance block the whole current and a voltage
// drives it: what blocks, and what the sheet goes on to work. untold: the groups whose voltage
// divides between members the numbers cannot tell apart, with those members.
std::string blockedWholeText(const std::vector<CNodePtr>& blocking,
                             const std::vector<std::pair<CNodePtr, std::vector<CNodePtr>>>& untold);
// The same for a series group (the root: the whole circuit) whose reactances cancel to Z ≈ 0.
std::string seriesResonanceText(const CNodePtr& group);
std::string seriesResonanceCause(const CNodePtr& group);

// "R1, parallelgruppe A og parallelgruppe B": each as a step title names it.
std::string partNames(const std::vector<CNodePtr>& parts);
// Where the last typed digits decide how a group's voltage (series) or current (parallel) divides
// between members, or where alike members share it equally: the sentence that says so.
std::string untoldSplitText(const CNodePtr& group, const std::vector<CNodePtr>& members);
std::string equalSplitText(const CNodePtr& group, const std::vector<CNodePtr>& members);

// Whether two parts are built alike from the same values: the same impedance whatever the
// arithmetic's last digits make of it.
bool alikeParts(const CNodePtr& a, const CNodePtr& b, const VarMap& values);

// What the source sees of a circuit whose parts and f are all in values: its own impedance, or a
// group at resonance that blocks the whole current or shorts it. A group whose terms cancel by
// cancels() blocks or shorts; none when a value is missing.
enum class SourceResonance { none, blocks, shorts };
SourceResonance sourceResonance(const Circuit& circuit, const VarMap& values);

}  // namespace fl
