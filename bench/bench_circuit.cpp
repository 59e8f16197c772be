// Circuit solver timings: one evaluation of a 20-component AC circuit, and the full
// unknown-value search (every start point run to its end) for 1, 2 and 3 unknowns, which
// runs on the user-interface thread when the user presses "Beregn" (goal: under 100 ms).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/search.h"

namespace {

using Values = std::map<std::string, double>;

// Makes the circuit current and names it; every component gets a plausible value.
Values useCircuit(const std::string& text, const std::string& mode)
{
    fl::test::resetCircuitState();
    fl::test::useCircuit(text, mode);
    fl::assignNames(fl::currentCircuit());
    Values values = {{"U", 230}, {"f", 50}};
    int k = 0;
    fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
        ++k;
        if (n->kind == "R") values[n->name] = 10.0 * (1 + k % 7);
        if (n->kind == "L") values[n->name] = 0.02 * (1 + k % 5);
        if (n->kind == "C") values[n->name] = 1e-5 * (1 + k % 4);
        if (n->kind == "L" && k % 2) {
            n->ownR = "5";
            values["R_" + n->name] = 5;
        }
    });
    return values;
}

const char* kTwentyParts = "S{R,P{S{R,L},C,S{R,C}},L,P{R,S{L,P{R,C}},C},R,P{S{L,R},S{C,R,L}},C,R}";

void BM_EvaluateCircuit_20PartsAc(benchmark::State& state)
{
    const Values values = useCircuit(kTwentyParts, "ac");
    for (auto _ : state) benchmark::DoNotOptimize(fl::evaluateCircuit(fl::currentCircuit(), values, true));
}
BENCHMARK(BM_EvaluateCircuit_20PartsAc);

// The search's inner loop: the names prepared once, one evaluation on numbered slots.
void BM_PreparedEvaluation_20PartsAc(benchmark::State& state)
{
    const Values values = useCircuit(kTwentyParts, "ac");
    const fl::CircuitEvaluator eval(fl::currentCircuit(), true);
    std::vector<double> in;
    std::vector<char> has;
    for (const auto& name : eval.inputNames()) {
        in.push_back(values.count(name) ? values.at(name) : 0.0);
        has.push_back(values.count(name) ? 1 : 0);
    }
    std::vector<double> out;
    for (auto _ : state) {
        eval.run(in.data(), has.data(), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PreparedEvaluation_20PartsAc);

struct SearchCase {
    const char* circuit;
    const char* mode;
    std::vector<std::string> unknowns;
    std::vector<std::string> targets;  // taken from an evaluation with the reference values
};

const SearchCase kSearches[] = {
    {"S{R,P{R,R}}", "dc", {"R1"}, {"P_R1"}},
    {"S{R,P{L,C}}", "ac", {"R1", "L1"}, {"I", "cosphi"}},
    {"S{R,P{S{R,L},C}}", "ac", {"R1", "R2", "C1"}, {"I", "cosphi", "U_C1"}},
};

void BM_SolveUnknowns(benchmark::State& state)
{
    const SearchCase& c = kSearches[state.range(0)];
    Values known = useCircuit(c.circuit, c.mode);
    const bool ac = std::string(c.mode) == "ac";
    const Values reference = fl::evaluateCircuit(fl::currentCircuit(), known, ac);
    std::vector<fl::KnownTarget> targets;
    for (const auto& t : c.targets) targets.push_back({t, reference.at(t)});
    for (const auto& u : c.unknowns) known.erase(u);
    std::size_t solutions = 0;
    for (auto _ : state) {
        const auto found = fl::solveUnknowns(fl::currentCircuit(), known, c.unknowns, targets, {}, ac);
        solutions = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["solutions"] = static_cast<double>(solutions);
}
BENCHMARK(BM_SolveUnknowns)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
