#include "core/agreement.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

constexpr double kStudentSteps = 0.01;  // a student's rounded intermediate steps
constexpr double kLastDigits = 1e-9;    // the arithmetic's own last digits

}  // namespace

double allowedDifference(double computed, double ownHalfUnit, double propagated)
{
    return std::fabs(ownHalfUnit) + std::fabs(propagated) + kStudentSteps * std::fabs(computed);
}

bool typedValueAgrees(double typed, double computed, double allowed)
{
    if (!std::isfinite(typed) || !std::isfinite(computed)) return false;
    return std::fabs(typed - computed) <= allowed + kLastDigits * std::max(std::fabs(typed), std::fabs(computed));
}

}  // namespace fl
