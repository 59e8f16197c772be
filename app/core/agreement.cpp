#include "core/agreement.h"

#include <algorithm>
#include <cmath>

#include "core/symbols.h"

namespace fl {

namespace {

constexpr double kStudentSteps = 0.01;  // a student's rounded intermediate steps
// The arithmetic's own last digits, relative: a millionth, far below the five digits a value
// is shown with and far above what a chain of double operations loses.
constexpr double kLastDigits = 1e-6;

}  // namespace

double allowedDifference(double computed, double ownHalfUnit, double propagated)
{
    return std::fabs(ownHalfUnit) + std::fabs(propagated) + kStudentSteps * std::fabs(computed);
}

bool typedValueAgrees(double typed, double computed, double allowed)
{
    if (!std::isfinite(typed) || !std::isfinite(computed)) return false;
    return std::fabs(typed - computed) <= allowed + lastDigitsOf(typed, computed);
}

double lastDigitsOf(double a, double b)
{
    return kLastDigits * std::max(std::fabs(a), std::fabs(b));
}

bool equalToLastDigits(double a, double b, double scale)
{
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    return std::fabs(a - b) <= kLastDigits * std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
}

double decimalRounding(const app::QuantityReading& reading)
{
    if (!reading.ok()) return 0;
    const std::string number = reading.asRead.value.of(reading.typed);
    return number.find_first_of(",.") == std::string::npos ? 0 : reading.halfUnit;
}

bool samePrinted(double a, double b, const std::string& unit)
{
    // One number may be written in two forms ("0,001 A", "1 mA"): the last digits tell them alike.
    return std::isfinite(a) && std::isfinite(b) &&
           (equalToLastDigits(a, b) || app::figureQuantity(a, unit) == app::figureQuantity(b, unit));
}

}  // namespace fl
