#include "practice/engine/stored_count.h"

#include <cmath>
#include <limits>

namespace fl {

std::int32_t storedCount(const app::Json& value)
{
    if (!value.isNumber()) return 0;
    const double x = std::trunc(value.number);
    if (!(x > 0)) return 0;  // negative, zero or not a number
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    return x >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(x);
}

}  // namespace fl
