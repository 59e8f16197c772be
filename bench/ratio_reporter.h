#pragma once
// A console reporter that, after the usual table, prints each benchmark's time as a multiple
// of a reference benchmark run beside it: CPU time, or the real (or manual) time when asked;
// then the machine's load when the run began and when it ended.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them ("?" where unknown):
// a time is only comparable with one measured at a like load.
inline std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen)) return "?";
    return one + " " + five + " " + fifteen;
}

struct Ratio {
    std::string measured, reference;
    double ratio;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each pair is {measured, reference}, by the benchmark's run name, or by "run@counter" for a
    // counter of a run (two times a benchmark took in turn, in the same unit).
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs, bool realTime = false)
        : pairs_(std::move(pairs)), realTime_(realTime), loadAtStart_(loadAverage())
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = realTime_ ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
                for (const auto& [name, counter] : run.counters)
                    times_[run.benchmark_name() + "@" + name] = counter.value;
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-48s %-40s %8s\n", "measured", "against", "ratio");
        for (const Ratio& r : ratios()) {
            // Two counters of one run: the run once, then each counter with its value.
            const std::size_t at = r.measured.find('@');
            if (at != std::string::npos && r.reference.compare(0, at + 1, r.measured, 0, at + 1) == 0)
                std::printf("%s\n    %-20s %10.2f  against %-20s %10.2f %7.2fx\n", r.measured.substr(0, at).c_str(),
                            r.measured.substr(at + 1).c_str(), times_.at(r.measured),
                            r.reference.substr(at + 1).c_str(), times_.at(r.reference), r.ratio);
            else
                std::printf("%-48s %-40s %7.2fx\n", r.measured.c_str(), r.reference.c_str(), r.ratio);
        }
        std::printf("load (/proc/loadavg, 1/5/15 min): %s at the start, %s at the end\n", loadAtStart_.c_str(),
                    loadAverage().c_str());
    }

    // Each pair whose two benchmarks both ran, in the order given.
    std::vector<Ratio> ratios() const
    {
        std::vector<Ratio> out;
        for (const auto& [measured, reference] : pairs_) {
            const auto m = times_.find(measured), r = times_.find(reference);
            if (m == times_.end() || r == times_.end() || r->second <= 0) continue;
            out.push_back({measured, reference, m->second / r->second});
        }
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    bool realTime_;
    std::string loadAtStart_;
    std::map<std::string, double> times_;
};

}  // namespace bench
