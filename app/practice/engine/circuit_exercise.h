#pragma once
// A circuit practice task: a random circuit from an open template, solved, with one asked value.

#include <string>
#include <vector>

#include "practice/engine/circuit_templates.h"
#include "practice/engine/exercise.h"

namespace fl {

// A task from the mode's templates ("dc" or "ac"), limited to the one titled titleFilter when that
// is not empty. ok is false when no template is open or 20 tries failed. The student's current
// circuit is lent to the solver and is current again on every way out.
Exercise makeCircuitExercise(const std::string& mode, const std::string& titleFilter);

// The same over a given template list.
Exercise makeCircuitExerciseFrom(const std::vector<CircuitTemplate>& templates, const std::string& mode,
                                 const std::string& titleFilter);

}  // namespace fl
