// The whole circuit solve, as the circuit page runs it on the background work when the user
// presses "Beregn" (and on the window's thread for a PDF or a settings change): givens, step plan,
// search, explanation and the calculation sheet (goal: under 50 ms each). Beside it at the largest
// circuit the editor takes, the solve without a sheet (the procedure sheet's) and the numbers-only
// solve (what a task's answer depends on), which is to take no more than 1,1 times the former.

#include <benchmark/benchmark.h>

#include <complex>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_circuits.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/format.h"
#include "core/registries.h"
#include "ratio_reporter.h"

namespace {

// A fresh circuit state, then the circuit typed in.
void typeCircuit(const std::string& tree, const std::string& mode, const std::map<std::string, std::string>& values,
                 const std::map<std::string, std::string>& src)
{
    fl::test::resetCircuitState();
    bench::typeCircuit(tree, mode, values, src);
}

void solveOnce(benchmark::State& state)
{
    for (auto _ : state) {
        const fl::SheetImages lists;  // each run its own, as a view's build gives it
        const fl::CircuitOut out = fl::solveCircuit(fl::currentCircuit());
        if (!out.message.empty()) state.SkipWithError(out.message.c_str());
        benchmark::DoNotOptimize(out.sheet.html().data());
    }
}

// Six resistors in series and parallel, R6 unknown, found from the total current.
void BM_SolveDcSixResistorsOneUnknown(benchmark::State& state)
{
    typeCircuit("S{R,P{R,R},P{R,S{R,R}}}", "dc", {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}, {"R4", "40"}, {"R5", "50"}},
                {{"U", "24"}, {"I", "0,5"}});
    solveOnce(state);
}

// R1 and R2 of R1 + (R2 ∥ L1) found by the search from I and P.
void BM_SolveAcMixedTwoUnknowns(benchmark::State& state)
{
    const double w = 2 * 3.14159265358979323846 * 50;
    const std::complex<double> zp = 1.0 / (1.0 / 20.0 + 1.0 / std::complex<double>(0, w * 0.1));
    const std::complex<double> i = 230.0 / (10.0 + zp);
    const double p = std::norm(i) * 10 + std::norm(i * zp) / 20;
    typeCircuit("S{R,P{R,L}}", "ac", {{"L1", "0.1"}},
                {{"U", "230"},
                 {"f", "50"},
                 {"I", app::roundSignificant(std::abs(i), 12)},
                 {"P", app::roundSignificant(p, 12)}});
    solveOnce(state);
}

// The largest circuit the editor takes, every part given: DC (0) and AC (1).
void typeLargestEditorCircuit(benchmark::State& state)
{
    const bool ac = state.range(0) == 1;
    fl::test::resetCircuitState();
    const int parts = bench::largestEditorParts(ac);
    bench::typeCircuitOfParts(parts, ac);
    state.counters["parts"] = parts;
}

void BM_SolveLargestEditorCircuit(benchmark::State& state)
{
    typeLargestEditorCircuit(state);
    solveOnce(state);
}

// The same solve without its sheet (the procedure sheet's), in lists of its own.
void BM_SolveStepsLargestEditorCircuit(benchmark::State& state)
{
    typeLargestEditorCircuit(state);
    for (auto _ : state) {
        const fl::SheetImages lists;
        const fl::CircuitOut out = fl::solveCircuitSteps(fl::currentCircuit());
        if (!out.message.empty()) state.SkipWithError(out.message.c_str());
        benchmark::DoNotOptimize(out.values.size());
    }
}

// Only the numbers (what a worksheet's or an exam's task asks of its answer), with no lists open.
void BM_SolveValuesLargestEditorCircuit(benchmark::State& state)
{
    typeLargestEditorCircuit(state);
    for (auto _ : state) {
        const fl::CircuitValues out = fl::solveCircuitValues(fl::currentCircuit());
        if (!out.message.empty()) state.SkipWithError(out.message.c_str());
        benchmark::DoNotOptimize(out.values.size());
    }
}

}  // namespace

BENCHMARK(BM_SolveLargestEditorCircuit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveStepsLargestEditorCircuit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveValuesLargestEditorCircuit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveDcSixResistorsOneUnknown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveAcMixedTwoUnknowns)->Unit(benchmark::kMillisecond);

// After the table, the numbers-only solve beside the solve without a sheet and the whole solve.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* arg : {"/0", "/1"}) {
        pairs.emplace_back(std::string("BM_SolveValuesLargestEditorCircuit") + arg,
                           std::string("BM_SolveStepsLargestEditorCircuit") + arg);
        pairs.emplace_back(std::string("BM_SolveValuesLargestEditorCircuit") + arg,
                           std::string("BM_SolveLargestEditorCircuit") + arg);
    }
    bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
