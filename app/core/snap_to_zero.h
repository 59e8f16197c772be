#pragma once
// Rounding noise: a result closer to 0 than kZeroSnap counts as exactly 0.

#include <cmath>

namespace app {

inline constexpr double kZeroSnap = 1e-12;

// 0 when |x| < kZeroSnap, otherwise x. For what is shown: a result keeps its exact value.
inline double snapToZero(double x) { return std::fabs(x) < kZeroSnap ? 0.0 : x; }

}  // namespace app
