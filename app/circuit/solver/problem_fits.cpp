/*
 * Fixes a circuit's unknowns by picking as many measured values as there are unknowns, solving for
 * them, and judging each result against everything typed. Typed values are split in two: nominal
 * ones feed the circuit as inputs, the rest are what it is compared with. judgedSolutions builds
 * one judge task and reuses it, resetting its start values and determining names as it goes. Other
 * functions evaluate the circuit at a point, merge a solution into the known values, or reject
 * values no part can have. Solutions and unknowns are paired by index, so both must keep the same
 * order.
 */
#include "circuit/solver/problem_fits.h"

#include <algorithm>
#include <cmath>

#include "circuit/solver/evaluate.h"
#include "circuit/solver/search.h"
#include "core/text_pattern.h"

namespace fl {

namespace {

// The solutions a circuit can have first, in their order, then the others.
std::vector<SearchSolution> possibleFirst(std::vector<SearchSolution> solutions,
                                          const std::vector<std::string>& unknowns)
{
    // weighPlan looks only at the front solution when the plan took an impossible root, so a
    // possible one has to come first.
    std::stable_partition(solutions.begin(), solutions.end(),
                          [&](const SearchSolution& s) { return possibleSolution(s, unknowns); });
    return solutions;
}

// Whether the judgement found the unknowns at the solution's values.
bool foundAt(const Judgement& judgement, const std::vector<std::string>& unknowns, const SearchSolution& s)
{
    for (std::size_t i = 0; i < unknowns.size() && i < s.values.size(); ++i) {
        const auto it = judgement.exact.find(unknowns[i]);
        // The negated comparison makes a NaN count as not found, where a plain > would let it
        // pass. The tolerance is relative: at 560 the two may differ by 5.6e-7, at 0 they must be
        // equal.
        if (it == judgement.exact.end() || !(std::fabs(it->second - s.values[i]) <= 1e-9 * std::fabs(s.values[i])))
            return false;
    }
    return true;
}

}  // namespace

bool finiteIn(const VarMap& values, const std::string& name)
{
    return std::isfinite(valueOrNan(values, name));
}

bool listHas(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool nominalGiven(const CircuitGivens& givens, const std::string& name)
{
    static const app::TextPattern ownCoilR("R_L[0-9]+");
    return givens.byName.count(name) || name == "f" || name == "U" || ownCoilR.matches(name);
}

JudgeTask judgeTask(const Problem& problem, const std::vector<std::string>& found, const VarMap& planValues)
{
    const CircuitGivens& givens = problem.givens;
    JudgeTask task;
    // The task points at the problem's circuit, so the problem must outlive the task.
    task.circuit = &problem.circuit;
    task.ac = problem.ac;
    for (const auto& [name, value] : givens.known)
        (nominalGiven(givens, name) ? task.inputs : task.typed)[name] = value;
    // Impedance does not depend on the voltage, so the figure is free, but it has to be the one
    // readProblem puts in problem.work, or search and judge would work at different voltages.
    if (problem.impedanceOnly) task.inputs["U"] = 100;
    task.found = found;
    for (const std::string& name : found) task.start[name] = valueOrNan(planValues, name);
    task.halfUnit = givens.halfUnit;
    task.pairs = givens.equalPairs;
    task.sameAs = givens.sameAs;
    return task;
}

Judgement wideJudgement(const Problem& problem)
{
    JudgeTask wide = judgeTask(problem, problem.searchUnknowns, {});
    // Takes targets in the order buildTargets listed them, not in the judge's order. With fewer
    // targets than unknowns the list simply stays shorter.
    for (const KnownTarget& t : problem.targets)
        if (wide.determining.size() < problem.searchUnknowns.size()) wide.determining.push_back(t.name);
    wide.wideStarts = true;
    return judgeCircuit(wide);
}

// The unknowns fixed from as many measured values as there are unknowns, each solution judged
// against every typed value. The sets of measured values are taken in the judge's order: the first
// with a solution that agrees, else the first with an exact one. Values that only come nearest to
// reproducing a set count only when they agree.
JudgedSolutions judgedSolutions(const Problem& problem)
{
    // Bounds the work, as the number of sets grows fast: 3 unknowns from 8 measured values give 56
    // sets, which all fit, but from 9 they give 84, and the last 20 are not tried.
    constexpr int kMaxSets = 64;
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    const std::vector<KnownTarget>& targets = problem.targets;
    JudgeTask task = judgeTask(problem, unknowns, {});
    std::vector<KnownTarget> ordered;
    for (const std::string& name : measuredOrder(task))
        for (const KnownTarget& t : targets)
            if (t.name == name) ordered.push_back(t);
    // Targets that measuredOrder does not name go last, so none is lost from the choice.
    for (const KnownTarget& t : targets)
        if (std::none_of(ordered.begin(), ordered.end(), [&](const KnownTarget& o) { return o.name == t.name; }))
            ordered.push_back(t);
    JudgedSolutions out;
    const std::size_t n = unknowns.size();
    // The index step below relies on this too: with fewer values than unknowns, the unsigned
    // ordered.size() - n would wrap round.
    if (n == 0 || ordered.size() < n) return out;
    // Index sets of size n in lexicographic order: the most trusted measured values first.
    std::vector<std::size_t> pick(n);
    for (std::size_t k = 0; k < n; ++k) pick[k] = k;
    for (int sets = 0; sets < kMaxSets; ++sets) {
        std::vector<KnownTarget> chosen;
        for (std::size_t k : pick) chosen.push_back(ordered[k]);
        std::vector<SearchSolution> found = possibleFirst(
            solveUnknowns(problem.circuit, problem.work, unknowns, chosen, problem.givens.equalPairs, problem.ac),
            unknowns);
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const SearchSolution& s) { return !withinPartRanges(s.values, unknowns); }),
                    found.end());
        if (!found.empty()) {
            JudgedSolutions set;
            for (const KnownTarget& t : chosen) set.determining.push_back(t.name);
            task.determining = set.determining;
            std::vector<char> agrees;
            for (const SearchSolution& s : found) {
                for (std::size_t i = 0; i < n && i < s.values.size(); ++i) task.start[unknowns[i]] = s.values[i];
                const Judgement j = judgeCircuit(task);
                const bool fits = j.solved && j.consistent();
                // The judge may settle on other values than it was started at, so a consistent
                // judgement is not enough: foundAt demands that it stayed at this solution.
                agrees.push_back(fits && !j.balanced && possibleSolution(s, unknowns) && foundAt(j, unknowns, s));
                if (fits && !agrees.back() && set.bestFit.empty()) {
                    SearchSolution best;
                    for (const std::string& name : unknowns) best.values.push_back(valueOrNan(j.exact, name));
                    if (possibleSolution(best, unknowns) && withinPartRanges(best.values, unknowns))
                        set.bestFit = best.values;
                }
            }
            // Agreeing solutions go first because planAmongAgreeing reads just the first
            // judged.agreeing entries. Exact ones that disagree follow, and near misses that
            // disagree are dropped.
            for (std::size_t k = 0; k < found.size(); ++k)
                if (agrees[k]) set.solutions.push_back(found[k]);
            set.agreeing = set.solutions.size();
            for (std::size_t k = 0; k < found.size(); ++k)
                if (!agrees[k] && !found[k].nearMiss) set.solutions.push_back(found[k]);
            if (set.agreeing > 0) return set;
            if (out.bestFit.empty() && !set.bestFit.empty()) {
                out.bestFit = set.bestFit;
                if (out.solutions.empty()) out.determining = set.determining;
            }
            if (out.solutions.empty()) {
                // The earliest best fit is lifted out before the move overwrites it. If set 1 gave
                // only a best fit and set 2 has exact solutions, the result holds set 2's
                // solutions with set 1's best fit.
                std::vector<double> bestFit = out.bestFit.empty() ? set.bestFit : out.bestFit;
                out = std::move(set);
                out.bestFit = std::move(bestFit);
            }
        }
        // The next index set.
        std::size_t k = n;
        while (k > 0 && pick[k - 1] == ordered.size() - n + k - 1) --k;
        // For 2 of 4 values the picks run 01, 02, 03, 12, 13, 23. At 03 the last index is at its
        // limit, so k drops to 1, the first index becomes 1 and the second restarts at 2. After 23
        // both are at their limits and k reaches 0.
        if (k == 0) break;
        ++pick[k - 1];
        for (std::size_t m = k; m < n; ++m) pick[m] = pick[m - 1] + 1;
    }
    // weighPlan copies determining even when nothing was found, so names left by a fruitless set
    // must not remain.
    if (out.solutions.empty() && out.bestFit.empty()) out.determining.clear();
    return out;
}

VarMap valuesWithSolution(const VarMap& known, const std::vector<std::string>& unknowns, const SearchSolution& solution,
                          const EqualPairs& pairs)
{
    VarMap values = known;
    for (std::size_t i = 0; i < unknowns.size() && i < solution.values.size(); ++i)
        values[unknowns[i]] = solution.values[i];
    // The order of the pairs matters: (R2, R1) then (R3, R2) carries R1 on to R3, while the
    // reverse order reads R2 before it is set.
    for (const auto& [a, b] : pairs)
        if (finiteIn(values, b)) values[a] = values[b];
    return values;
}

std::vector<double> targetValues(const Problem& problem, const std::vector<double>& point)
{
    try {
        const VarMap evaluated = evaluateCircuit(
            problem.circuit, trialValues(problem.work, problem.searchUnknowns, point, problem.givens.equalPairs),
            problem.ac);
        std::vector<double> out;
        // Keeps the order of problem.targets, since planMissesTargets compares the two by index.
        for (const KnownTarget& t : problem.targets) out.push_back(valueOrNan(evaluated, t.name));
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

VarMap fromPartsAnd(const CircuitGivens& givens, const VarMap& values, const std::vector<std::string>& keep)
{
    VarMap out;
    for (const auto& [name, value] : values)
        if (!givens.known.count(name) || nominalGiven(givens, name) || listHas(keep, name)) out[name] = value;
    return out;
}

bool possibleValues(const VarMap& values, const std::vector<std::string>& unknowns)
{
    for (const std::string& name : unknowns) {
        const double v = valueOrNan(values, name);
        // A missing or non-finite value passes: it is still unknown, not impossible.
        if (name != "U" && std::isfinite(v) && !possibleCircuitValue(name, v)) return false;
    }
    return true;
}

bool possibleSolution(const SearchSolution& s, const std::vector<std::string>& unknowns)
{
    VarMap values;
    for (std::size_t i = 0; i < unknowns.size() && i < s.values.size(); ++i) values[unknowns[i]] = s.values[i];
    return possibleValues(values, unknowns);
}

bool withinPartRanges(const std::vector<double>& values, const std::vector<std::string>& unknowns)
{
    // Zero, negative and non-finite values pass here, so this does not replace possibleSolution;
    // judgedSolutions applies both.
    for (std::size_t i = 0; i < unknowns.size() && i < values.size(); ++i)
        if (unknowns[i] != "U" && values[i] > 0 && std::isfinite(values[i]) && !withinKindRange(unknowns[i], values[i]))
            return false;
    return true;
}

bool withinPartRanges(const VarMap& values, const std::vector<std::string>& unknowns)
{
    std::vector<double> list;
    for (const std::string& name : unknowns) list.push_back(valueOrNan(values, name));
    return withinPartRanges(list, unknowns);
}

}  // namespace fl
