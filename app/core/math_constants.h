#pragma once
// The constants of the arithmetic every layer shares.

namespace fl {

inline constexpr double pi = 3.14159265358979323846;
// 2π: a frequency times it is the angular frequency.
inline constexpr double twoPi = 2 * pi;
// π/180: degrees to radians is * by it, radians to degrees / by it.
inline constexpr double radiansPerDegree = pi / 180;

}  // namespace fl
