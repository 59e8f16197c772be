#pragma once
// Rounding noise: a result many orders of magnitude below the quantities it was worked from
// (a difference of equal reactances, the sine of 180°) counts as exactly 0. Zero is decided
// relative to that size, never absolutely: a picofarad or a microvolt is a value like any other.

#include <cmath>

namespace app {

inline constexpr double kZeroSnap = 1e-12;

// 0 when |x| is at most kZeroSnap of scale (the size of what x was worked from), otherwise x.
inline double snapToZero(double x, double scale)
{
    return std::fabs(x) <= kZeroSnap * std::fabs(scale) ? 0.0 : x;
}

}  // namespace app
