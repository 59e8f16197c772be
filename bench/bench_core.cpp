// Number formatting; the JSON and store benchmarks come from json_store_benchmarks.cpp.
#include "core/config.h"
#include "core/format.h"

#include <benchmark/benchmark.h>

namespace {

const double kValues[] = {0,      1e-13,      0.001,     0.00099999, -0.0005,  0.000123456,      0.012345, 1.0 / 3,
                          2.5,    3.14159265, 1234.5678, 9999.99,    123456.7, 9999999,          1e7,      12345678,
                          2.5e10, -4.7e-9,    230,       0.0047,     36.8699,  400.0 / 1.7320508};

void BM_FormatNumber(benchmark::State& state)
{
    app::appConfig().rounding = state.range(0) ? app::RoundingMode::formulaBook : app::RoundingMode::precise;
    for (auto _ : state)
        for (double x : kValues) benchmark::DoNotOptimize(app::formatNumber(x));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(kValues)));
    state.SetLabel(std::string(app::roundingModeText(app::appConfig().rounding)) + ", time per call = time / " +
                   std::to_string(std::size(kValues)));
    app::appConfig().rounding = app::RoundingMode::precise;
}
BENCHMARK(BM_FormatNumber)->Arg(0)->Arg(1);

void BM_FormatNumber10(benchmark::State& state)
{
    for (auto _ : state)
        for (double x : kValues) benchmark::DoNotOptimize(app::formatNumber10(x));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(kValues)));
}
BENCHMARK(BM_FormatNumber10);

}  // namespace

BENCHMARK_MAIN();
