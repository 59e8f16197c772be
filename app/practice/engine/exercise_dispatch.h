#pragma once
// The one task entry point of the practice pages: a category key becomes a task.

#include <functional>
#include <string>
#include <vector>

#include "practice/engine/exercise.h"
#include "practice/engine/practice_stats.h"

namespace fl {

// A task for any category key: a plain key ("el", "ma", "tf", "dc", "ac"), "alle", "svag" or a
// compound key. A key that cannot be practised now falls back to "alle"; ok is false when no
// task could be made, also when every category is switched off.
Exercise makeExercise(const std::string& key);

// A key of the "alle" pool ("el", "ma", "tf", "dc", "ac", "dc", "ac") drawn uniformly among
// those available; "" when none is.
std::string drawFromAllPool(const std::function<bool(const std::string&)>& available);

// A task for a compound key ("sub:topic|group" or "circ:mode|title"); no task for any other.
Exercise makeExerciseFor(const std::string& key);

// A weak category drawn from the recorded answers over the open categories; "" without any.
std::string pickWeakCategory();

// The weighted weak pick over cats: ((n − r + 0.5) / (n + 1))^1.5 for a tried category, 0.08
// for an untried one. "" when stats is empty or cats is.
std::string pickWeakCategoryFrom(const std::vector<std::string>& cats, const StatMap& stats);

}  // namespace fl
