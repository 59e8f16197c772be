#pragma once
// Judging a typed answer within 2 % and naming the likely mistake behind a wrong one.

#include <string>

#include "practice/engine/exercise.h"

namespace fl {

// The relative error a right answer may have.
constexpr double kAnswerTolerance = 0.02;

struct CheckResult {
    bool empty = false;       // nothing typed
    bool unreadable = false;  // no finite number
    bool correct = false;     // relative error <= kAnswerTolerance
    double value = 0.0;       // typed value after the input scale
    double relError = 0.0;
};

// A plain typed number is multiplied by inputScale; one with its own prefix ("47u") is not.
CheckResult checkAnswer(const std::string& text, double answer, double inputScale);

// The explanation of a wrong, readable answer, or "" when no typical mistake fits.
std::string mistakeTip(double typed, double answer, const Exercise& task);

}  // namespace fl
