// A parsed formula evaluated again and again, the program's engine (bound once, and the tree
// walk by name) beside muParser on the same formulas and values. Angles are degrees in the
// program, so the muParser texts carry the conversion themselves.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <utility>
#include <vector>

#include "core/strings.h"
#include "engine/bound_formula.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "ratio_reporter.h"

namespace {

struct Sample {
    const char* name;
    const char* ours;
    const char* muparser;
    std::vector<std::pair<std::string, double>> vars;
};

const Sample kSamples[] = {
    {"power", "U**2/R", "U^2/R", {{"U", 230}, {"R", 47}}},
    {"sine", "(a**2/sin(2*PI/b))-a/2", "(a^2/sin(2*_pi/b*0.017453292519943295))-a/2", {{"a", 3}, {"b", 7}}},
    {"threephase", "sqrt(3)*U*I*cosphi", "sqrt(3)*U*I*cosphi", {{"U", 400}, {"I", 16}, {"cosphi", 0.86}}},
    {"parallel", "R1*R2/(R1+R2)", "R1*R2/(R1+R2)", {{"R1", 47}, {"R2", 100}}},
    {"impedance", "sqrt(R**2+(XL-XC)**2)", "sqrt(R^2+(XL-XC)^2)", {{"R", 30}, {"XL", 80}, {"XC", 40}}},
};
constexpr int kSampleCount = static_cast<int>(std::size(kSamples));

void BM_Formula_Bound(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    std::vector<std::string> names;
    std::vector<double> values;
    for (const auto& [name, value] : s.vars) {
        names.push_back(name);
        values.push_back(value);
    }
    const fl::BoundFormula formula(fl::parseExpr(s.ours), names);
    for (auto _ : state) benchmark::DoNotOptimize(formula.eval(values));
}
BENCHMARK(BM_Formula_Bound)->DenseRange(0, kSampleCount - 1);

void BM_Formula_TreeWalk(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    const fl::NodePtr tree = fl::parseExpr(s.ours);
    const fl::VarMap vars(s.vars.begin(), s.vars.end());
    for (auto _ : state) benchmark::DoNotOptimize(fl::evalNode(tree, vars));
}
BENCHMARK(BM_Formula_TreeWalk)->DenseRange(0, kSampleCount - 1);

void BM_Formula_MuParser(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    std::vector<double> values;
    for (const auto& var : s.vars) values.push_back(var.second);
    mu::Parser parser;
    for (std::size_t i = 0; i < values.size(); ++i) parser.DefineVar(s.vars[i].first, &values[i]);
    parser.SetExpr(s.muparser);
    benchmark::DoNotOptimize(parser.Eval());  // parsed here, the loop runs its bytecode
    for (auto _ : state) benchmark::DoNotOptimize(parser.Eval());
}
BENCHMARK(BM_Formula_MuParser)->DenseRange(0, kSampleCount - 1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < kSampleCount; ++i) {
        const std::string n = "/" + app::intToString(i);
        pairs.emplace_back("BM_Formula_Bound" + n, "BM_Formula_MuParser" + n);
        pairs.emplace_back("BM_Formula_TreeWalk" + n, "BM_Formula_MuParser" + n);
    }
    bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
