#include "practice/engine/min_sec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/strings.h"

namespace fl {

std::string formatMinSec(double seconds)
{
    // NaN fails every comparison, so it is caught before max() could pass it on.
    if (std::isnan(seconds) || seconds <= 0.0) return "0:00";
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    const auto s = static_cast<std::int32_t>(std::lround(std::min(seconds, kMax)));
    const std::int32_t minutes = s / 60;
    const std::int32_t rest = s - 60 * minutes;
    return app::intToString(minutes) + (rest < 10 ? ":0" : ":") + app::intToString(rest);
}

}  // namespace fl
