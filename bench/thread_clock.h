#pragma once
// The benches' clock of a thread's own work, and the median of their repeats.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The CPU time of this thread, in milliseconds: on a loaded machine the real time also holds the
// time others had the CPU, the CPU time does not.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double medianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace bench
