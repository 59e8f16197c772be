// Worked solutions: every formula of the collection solved for every quantity it has a
// solve-for form for, in one run, as a student clicking through the whole collection would.
// Reports the time for all pairs and the slowest single pair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/registries.h"
#include "formulas/sample_values_test_support.h"
#include "worked/solution.h"
#include "formulas/formula.h"

namespace {

struct Pair {
    const fl::Formula* formula;
    fl::VarMap known;
    std::string unknown;
};

// One consistent set of values per formula, the unknown taken out of it.
std::vector<Pair> allPairs()
{
    std::mt19937 gen(42);
    std::vector<Pair> pairs;
    for (const fl::Formula& f : fl::formulas()) {
        const fl::VarMap full = fl::testing::sampleValues(f, gen);
        for (const auto& form : f.forms) {
            fl::VarMap known = full;
            known.erase(form.first);
            pairs.push_back({&f, std::move(known), form.first});
        }
    }
    return pairs;
}

void BM_FormulaSolution_AllPairs(benchmark::State& state)
{
    const std::vector<Pair> pairs = allPairs();
    const std::map<std::string, app::QuantityReading> typed;
    // Each pair's fastest run, so one scheduling hiccup does not name the slowest pair.
    std::vector<double> fastest(pairs.size(), std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            const fl::SheetImages lists;  // each run its own, as a view's build gives it
            const auto start = std::chrono::steady_clock::now();
            fl::WorkedSolution calc = fl::formulaSolution(*p.formula, p.known, typed, p.unknown);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            benchmark::DoNotOptimize(calc);
            fastest[i] = std::min(fastest[i], took.count());
        }
    }
    const auto slowest = std::max_element(fastest.begin(), fastest.end());
    const Pair& p = pairs[static_cast<std::size_t>(slowest - fastest.begin())];
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["slowest_pair_us"] = *slowest;
    state.SetLabel("slowest: " + p.formula->id + " for " + p.unknown);
}
BENCHMARK(BM_FormulaSolution_AllPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
