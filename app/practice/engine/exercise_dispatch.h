#pragma once
// The one task entry point of the practice pages: a category key becomes a task.

#include <string>
#include <vector>

#include "practice/engine/exercise.h"
#include "practice/engine/practice_stats.h"

namespace fl {

// A task for a compound key ("sub:topic|group" or "circ:mode|title"); no task for any other.
Exercise makeExerciseFor(const std::string& key);

// The weighted weak pick over cats: ((n − r + 0.5) / (n + 1))^1.5 for a tried category, 0.08
// for an untried one. "" when stats is empty or cats is.
std::string pickWeakCategoryFrom(const std::vector<std::string>& cats, const StatMap& stats);

}  // namespace fl
