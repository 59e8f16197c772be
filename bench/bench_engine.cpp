// Formula engine timings: a parsed formula evaluated many times against hand-written C++ (the
// floor), and typed texts read the way a value field reads them on every keystroke.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/eval_input.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

void BM_EvalNode_SineFormula(benchmark::State& state)
{
    const fl::NodePtr tree = fl::parseExpr("(a**2/sin(2*PI/b))-a/2");
    // evalNode is compiled apart from this loop, so the call cannot be hoisted out of it.
    const fl::VarMap vars{{"a", 3.0}, {"b", 7.0}};
    for (auto _ : state) benchmark::DoNotOptimize(fl::evalNode(tree, vars));
}
BENCHMARK(BM_EvalNode_SineFormula);

void BM_Native_SineFormula(benchmark::State& state)
{
    double a = 3.0, b = 7.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(a, 2) / std::sin(2 * 3.141592653589793 / b * kDegree) - a / 2);
        a += 1e-9;  // changing inputs keep the compiler from hoisting the work
        b += 1e-9;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Native_SineFormula);

void BM_EvalNode_PowerOverResistance(benchmark::State& state)
{
    const fl::NodePtr tree = fl::parseExpr("U**2/R");
    const fl::VarMap vars{{"U", 230.0}, {"R", 47.0}};
    for (auto _ : state) benchmark::DoNotOptimize(fl::evalNode(tree, vars));
}
BENCHMARK(BM_EvalNode_PowerOverResistance);

void BM_Native_PowerOverResistance(benchmark::State& state)
{
    double U = 230.0, R = 47.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(U, 2) / R);
        U += 1e-9;
        R += 1e-9;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Native_PowerOverResistance);

const char* const kTyped[] = {"230/\u221A3", "4,7k", "2\u00B7\u03C0\u00B750\u00B70,1"};

void BM_EvalExpression(benchmark::State& state)
{
    const std::string text = kTyped[state.range(0)];
    state.SetLabel(text);
    for (auto _ : state) benchmark::DoNotOptimize(fl::evalExpression(text, nullptr));
}
BENCHMARK(BM_EvalExpression)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_EvalInput(benchmark::State& state)
{
    const std::string text = kTyped[state.range(0)];
    state.SetLabel(text);
    for (auto _ : state) benchmark::DoNotOptimize(app::evalInput(text));
}
BENCHMARK(BM_EvalInput)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
