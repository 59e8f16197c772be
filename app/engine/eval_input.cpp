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
    constexpr double kUnreadable = std::numeric_limits<double>::quiet_NaN();
    const std::string t = trim(text);
    if (unit.empty() || t.size() > fl::maxTypedLength) return evalInput(text, empty);

    // A number followed by the field's own unit, as the field shows it ("5,5 kW" in a kW field,
    // "25 m" in a metre field); before it, a prefix only where the unit takes one ("5,5 kW" in
    // a W field, "300 mm" in a metre field).
    if (t.size() > unit.size() && t.compare(t.size() - unit.size(), unit.size(), unit) == 0) {
        const std::string number = trim(t.substr(0, t.size() - unit.size()));
        double value = 0;
        std::string prefix;
        if (parseNumber(number, value, prefix)) {
            if (empty) *empty = false;
            if (prefix.empty() || takesSiPrefix(unit)) return evalInput(number);
            if (otherUnit) *otherUnit = prefix + unit;
            return kUnreadable;
        }
    }
    // A number followed by another unit is not guessed at: the field names its own.
    std::string number, typedUnit;
    if (!splitUnit(t, number, typedUnit)) return evalInput(text, empty);
    if (empty) *empty = false;
    if (otherUnit) *otherUnit = typedUnit;
    return kUnreadable;
}

}  // namespace app
