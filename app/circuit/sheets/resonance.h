#pragma once
// Resonance typed to the last digits: a parallel group whose branches cancel blocks the current,
// a series group whose reactances cancel (and has no resistance) shorts what it sits across. The
// words the sheets say it with, and how the whole circuit meets its source.

#include <string>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

// The step's box of a parallel group that blocks, and the cause the sheet's stop names.
std::string blockedGroupText(const CNodePtr& group);
std::string blockedCause(const CNodePtr& group);
// The same for a series group (the root: the whole circuit) whose reactances cancel to Z ≈ 0.
std::string seriesResonanceText(const CNodePtr& group);
std::string seriesResonanceCause(const CNodePtr& group);

// What the source sees of a circuit whose parts and f are all in values: its own impedance, or a
// group at resonance that blocks the whole current or shorts it. A group whose terms cancel by
// cancels() blocks or shorts; none when a value is missing.
enum class SourceResonance { none, blocks, shorts };
SourceResonance sourceResonance(const Circuit& circuit, const VarMap& values);

}  // namespace fl
