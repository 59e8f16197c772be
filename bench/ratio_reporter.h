#pragma once
// A console reporter that, after the usual table, prints each benchmark's time as a multiple
// of a reference benchmark run beside it: CPU time, or the real (or manual) time when asked.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each pair is {measured, reference}, by the benchmark's run name.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs, bool realTime = false)
        : pairs_(std::move(pairs)), realTime_(realTime)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = realTime_ ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-40s %8s\n", "measured", "against", "ratio");
        for (const auto& [measured, reference] : pairs_) {
            const auto m = times_.find(measured), r = times_.find(reference);
            if (m == times_.end() || r == times_.end() || r->second <= 0) continue;
            std::printf("%-48s %-40s %7.2fx\n", measured.c_str(), reference.c_str(), m->second / r->second);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    bool realTime_;
    std::map<std::string, double> times_;
};

}  // namespace bench
