#include "engine/eval_input.h"

#include <cmath>
#include <limits>

#include "core/strings.h"
#include "core/value_input.h"
#include "engine/typed_eval.h"

namespace app {

double evalInput(const std::string& text, bool* empty) {
    constexpr double kUnreadable = std::numeric_limits<double>::quiet_NaN();
    const std::string t = trim(text);
    if (empty) *empty = t.empty();
    // Overlong text is unreadable before any pattern matching sees it.
    if (t.empty() || t.size() > fl::maxTypedLength) return kUnreadable;

    double result = kUnreadable;
    double value = 0;
    std::string prefix;
    if (parseNumber(t, value, prefix)) {
        result = prefix.empty() ? value : value * prefixFactors.at(prefix);
    } else {
        try {
            result = fl::evalExpression(t, nullptr);
        } catch (...) {
            return kUnreadable;
        }
    }
    // "1e400" overflows to infinity; callers test for NaN only.
    return std::isfinite(result) ? result : kUnreadable;
}

double evalInputIn(const std::string& text, const std::string& unit, bool* empty, std::string* otherUnit) {
    std::string number, typedUnit;
    if (unit.empty() || trim(text).size() > fl::maxTypedLength || !splitUnit(text, number, typedUnit))
        return evalInput(text, empty);
    if (empty) *empty = false;
    if (typedUnit == unit) return evalInput(number);
    if (otherUnit) *otherUnit = typedUnit;
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace app
