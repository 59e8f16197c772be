#include "circuit/solver/solve_phases.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/solver/describe.h"
#include "circuit/solver/equal_groups.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/problem_fits.h"
#include "circuit/solver/solve_texts.h"
#include "circuit/solver/trial_table.h"
#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "formulas/examples.h"

namespace fl {

namespace {

using app::htmlValueSpan;

// The values of a circuit known by its impedance alone, worked at U = 100 V.
StepPlan impedanceOnlyPlan(const Problem& problem, const VarMap& planValues, std::vector<SheetStep>& extra)
{
    const Circuit& circuit = problem.circuit;
    const double omega = twoPi * valueOrNan(planValues, "f");
    VarMap trial = planValues;
    trial["U"] = 100;
    const VarMap ev = evaluateCircuit(circuit, trial, true);
    VarMap result = planValues;
    result["Z"] = problem.givenZ;
    result["R_tot"] = valueOrNan(ev, "R_tot");
    result["X_tot"] = valueOrNan(ev, "X_tot");
    const double cosphi = finiteIn(planValues, "cosphi") ? planValues.at("cosphi") : valueOrNan(ev, "cosphi");
    result["cosphi"] = cosphi;
    result["phi"] = std::acos(std::clamp(cosphi, -1.0, 1.0)) * 180 / pi;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) {
            if (node->id == "root") return;
            for (const char* prefix : {"Z_", "R_", "X_"}) {
                const std::string name = prefix + node->name;
                if (finiteIn(ev, name)) result[name] = ev.at(name);
            }
        } else if (node->kind == "L") {
            const std::string x = "X_" + node->name;
            result[x] = omega * valueOrNan(result, node->name);
            if (coilHasOwnR(node))
                result["Z_" + node->name] = std::hypot(valueOrNan(result, "R_" + node->name), result[x]);
        } else if (node->kind == "C") {
            result["X_" + node->name] = 1 / (omega * valueOrNan(result, node->name));
        }
    });
    extra.push_back(impedanceOnlyStep());
    StepPlan plan;
    plan.values = std::move(result);
    plan.missing = {"I", "U"};
    plan.sheet.notSeries = true;
    plan.sheet.impedanceOnly = true;
    plan.sheet.showGivenChecks = true;
    for (const auto& t : problem.targets) plan.sheet.givenChecks.emplace_back(t.name, t.value);
    return plan;
}

// The unknowns that no target depends on: moved alone over their start values, they leave
// every target where it was, so the givens cannot fix them.
std::vector<std::string> unfixedUnknowns(const Problem& problem)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    std::vector<double> base;
    for (const std::string& name : unknowns) {
        const std::vector<double> grid = startGrid(name);
        base.push_back(grid.empty() ? 1.0 : grid[grid.size() / 2]);
    }
    const std::vector<double> atBase = targetValues(problem, base);
    std::vector<std::string> unfixed;
    if (atBase.empty()) return unfixed;
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
        bool moves = false;
        for (double trial : startGrid(unknowns[i])) {
            std::vector<double> point = base;
            point[i] = trial;
            const std::vector<double> there = targetValues(problem, point);
            for (std::size_t k = 0; k < there.size() && k < atBase.size(); ++k) {
                const double a = atBase[k], b = there[k];
                moves = moves || !(std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1e-12}));
            }
            moves = moves || there.empty();
        }
        if (!moves) unfixed.push_back(unknowns[i]);
    }
    return unfixed;
}

// Whether the targets fix the unknowns only together (a coil and a capacitor whose reactances are
// only ever added): at every point tried, moving the unknowns one at a time moves the targets in
// fewer independent ways than there are unknowns. The points are the solutions found when there
// are several (one alone is no sign), else points spread over the unknowns' ranges.
bool fixedOnlyTogether(const Problem& problem, const std::vector<SearchSolution>& solutions)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    constexpr double kStep = 1e-4, kIndependent = 1e-6;
    constexpr std::size_t kPoints = 3;
    if (unknowns.size() < 2 || solutions.size() == 1) return false;
    std::vector<std::vector<double>> points;
    for (std::size_t k = 0; k < solutions.size() && k < kPoints; ++k) points.push_back(solutions[k].values);
    for (const double share : {0.25, 0.5, 0.75}) {
        if (!solutions.empty()) break;
        std::vector<double> base;
        for (const std::string& name : unknowns) {
            const std::vector<double> grid = startGrid(name);
            base.push_back(grid.empty() ? 1.0 : grid[static_cast<std::size_t>(share * (grid.size() - 1))]);
        }
        points.push_back(std::move(base));
    }
    bool evidence = false;  // a point where every unknown moves the targets, yet not independently
    for (const std::vector<double>& base : points) {
        if (base.size() != unknowns.size()) return false;
        const std::vector<double> at = targetValues(problem, base);
        if (at.empty()) return false;
        std::vector<std::vector<double>> basis;  // orthonormal columns taken so far
        bool idle = false;                       // an unknown that does nothing here says nothing
        for (std::size_t j = 0; j < unknowns.size(); ++j) {
            // Central differences: a one-sided one's curvature would pass for an independent way.
            std::vector<double> up = base, down = base;
            up[j] *= 1 + kStep;
            down[j] *= 1 - kStep;
            const std::vector<double> above = targetValues(problem, up);
            const std::vector<double> below = targetValues(problem, down);
            if (above.size() != at.size() || below.size() != at.size()) return false;
            std::vector<double> column(at.size());
            for (std::size_t k = 0; k < at.size(); ++k) {
                column[k] = (above[k] - below[k]) / (2 * kStep * std::max(std::fabs(at[k]), 1e-300));
                if (!std::isfinite(column[k])) return false;
            }
            double own = 0;
            for (double v : column) own += v * v;
            idle = idle || std::sqrt(own) < kIndependent;
            const double norm = removeSpan(basis, column);
            if (norm < kIndependent) continue;
            for (double& v : column) v /= norm;
            basis.push_back(column);
        }
        if (basis.size() == unknowns.size()) return false;
        evidence = evidence || !idle;
    }
    return evidence;
}

// The formulas took the root that no component can have; the other one fits the givens.
SheetStep otherRootOf(const VarMap& formulaValues, const std::vector<std::string>& unknowns, const VarMap& solved)
{
    std::vector<std::string> impossible, possible;
    for (const std::string& name : unknowns) {
        const double v = valueOrNan(formulaValues, name);
        if (!std::isfinite(v) || possibleCircuitValue(name, v)) continue;
        impossible.push_back(htmlValueSpan(name) + " = " + app::figureQuantity(v, unitOf(name)));
        possible.push_back(htmlValueSpan(name) + " = " + app::figureQuantity(valueOrNan(solved, name), unitOf(name)));
    }
    return otherRootStep(impossible, possible);
}

// When no typed value depends on the unknowns, the typed values must fit whatever they are: the
// conflict of those that do not, or "".
std::string unfixedConflict(const Problem& problem, const std::vector<std::string>& unfixed)
{
    if (problem.searchUnknowns != unfixed) return "";
    JudgeTask task = judgeTask(problem, {}, {});
    for (const std::string& name : unfixed) {
        const std::vector<double> grid = startGrid(name);
        task.inputs[name] = grid.empty() ? 1.0 : grid[grid.size() / 2];
    }
    return conflictText(judgeCircuit(task), unfixed, problem.givens.typedAs);
}

// When the typed values fix the unknowns only together, they must still fit together: the first
// unknown held at values over its range and the others found, the conflict of the typed values
// that no held value mends, or "" when one fits (or none could be found). fitting counts the held
// values the typed values fit with.
std::string togetherConflict(const Problem& problem, int& fitting)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    fitting = 0;
    const auto held =
        std::find_if(unknowns.begin(), unknowns.end(), [](const std::string& name) { return name != "U"; });
    if (held == unknowns.end()) return "";
    std::vector<std::string> rest;
    for (const std::string& name : unknowns)
        if (name != *held) rest.push_back(name);
    Problem heldProblem = problem;
    heldProblem.searchUnknowns = rest;
    std::string conflict;
    for (const double value : startGrid(*held)) {
        heldProblem.givens.known[*held] = value;
        heldProblem.work[*held] = value;
        const JudgedSolutions judged = judgedSolutions(heldProblem);
        if (judged.agreeing > 0) ++fitting;
        if (fitting > 0 || !conflict.empty() || judged.solutions.empty()) continue;
        const VarMap solved =
            valuesWithSolution(heldProblem.givens.known, rest, judged.solutions.front(), problem.givens.equalPairs);
        JudgeTask task = judgeTask(heldProblem, rest, solved);
        task.determining = judged.determining;
        conflict = conflictText(judgeCircuit(task), unknowns, problem.givens.typedAs);
    }
    return fitting > 0 ? "" : conflict;
}

// A part the typed values hardly fix is worked with a value well inside the values that fit, never
// at the end of its kind's range where trying may leave it; the other unknowns are found again.
void workInsideFittingRanges(const Problem& problem, const std::vector<std::string>& determining, VarMap& solved)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    JudgeTask task = judgeTask(problem, unknowns, solved);
    if (determining.size() == unknowns.size()) task.determining = determining;
    const Judgement judgement = judgeCircuit(task);
    if (!judgement.solved || !judgement.consistent()) return;
    std::map<std::string, double> found;
    for (const std::string& name : unknowns) found[name] = valueOrNan(judgement.exact, name);
    for (const FitRange& range : hardlyFixed(task, judgement)) {
        const double value = valueToWorkWith(range, found[range.name]);
        if (value != found[range.name]) foundAgainWith(task, range.name, value, found);
    }
    for (const auto& [name, value] : found) solved[name] = value;
    for (const auto& [a, b] : problem.givens.equalPairs)
        if (finiteIn(solved, b)) solved[a] = solved[b];
}

// Whether trying over several unknowns found a part the typed values hardly fix within a decade of
// the end of its kind's range: it ran out there along values that all fit (cos φ typed 1 is met only
// as a capacitor grows without end), and the typed values did not put the part there. One unknown's
// roots are bracketed within its range, so they are the values that give the typed ones.
bool foundWhereTryingRanOut(const Problem& problem, const std::vector<std::string>& determining, const VarMap& solved)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    if (unknowns.size() < 2) return false;
    const bool nearEnd = std::any_of(unknowns.begin(), unknowns.end(), [&](const std::string& name) {
        return name != "U" && nearKindEnd(name, valueOrNan(solved, name));
    });
    if (!nearEnd) return false;
    JudgeTask task = judgeTask(problem, unknowns, solved);
    if (determining.size() == unknowns.size()) task.determining = determining;
    const Judgement judgement = judgeCircuit(task);
    const std::vector<FitRange> loose = hardlyFixed(task, judgement);
    return std::any_of(loose.begin(), loose.end(), [&](const FitRange& range) {
        return nearKindEnd(range.name, valueOrNan(judgement.exact, range.name));
    });
}

// A coil or capacitor found by trying within the trying's own precision of the value where the
// whole circuit's reactance vanishes is taken at that value when every typed value still fits
// there: the sheet shows the resonance found, not the last digits of the trying.
void resonanceFoundByTrying(const Problem& problem, const std::vector<std::string>& determining, VarMap& solved)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    const EqualPairs& pairs = problem.givens.equalPairs;
    auto reactanceAt = [&](const std::string& name, double logValue) {
        VarMap values = solved;
        values[name] = std::exp(logValue);
        for (const auto& [a, b] : pairs)
            if (b == name) values[a] = values[b];
        try {
            return valueOrNan(evaluateCircuit(problem.circuit, values, true), "X_tot");
        } catch (const std::exception&) {
            return std::nan("");
        }
    };
    for (const std::string& name : unknowns) {
        if (!isNumberedName(name, 'L') && !isNumberedName(name, 'C')) continue;
        const double found = valueOrNan(solved, name);
        if (!(found > 0)) continue;
        // The secant on the logarithm of the part's value, from the value found.
        double t0 = std::log(found), t1 = t0 + kTriedPrecision;
        double x0 = reactanceAt(name, t0), x1 = reactanceAt(name, t1);
        for (int pass = 0; pass < 60 && std::isfinite(x1) && x1 != 0 && x1 != x0; ++pass) {
            const double t2 = t1 - x1 * (t1 - t0) / (x1 - x0);
            t0 = t1;
            x0 = x1;
            t1 = t2;
            x1 = reactanceAt(name, t1);
        }
        if (!std::isfinite(x1) || !(std::fabs(t1 - std::log(found)) <= kTriedPrecision)) continue;
        VarMap at = solved;
        at[name] = std::exp(t1);
        for (const auto& [a, b] : pairs)
            if (b == name) at[a] = at[b];
        JudgeTask task = judgeTask(problem, unknowns, at);
        if (determining.size() == unknowns.size()) task.determining = determining;
        const Judgement judgement = judgeCircuit(task);
        if (!judgement.solved || !judgement.consistent() || valueOrNan(judgement.exact, name) != at[name]) continue;
        solved = at;
    }
}

// Whether as many measured values as there are unknowns can fix them: the message why not, or "".
std::string fixable(const Problem& problem)
{
    if (problem.searchUnknowns.size() > problem.targets.size()) {
        // A second value of one quantity fixes nothing more, but it may still disagree with the first.
        const JudgeTask task = judgeTask(problem, {}, {});
        const std::string conflict =
            sameQuantityConflict(sameQuantityChecks(task), problem.givens.sameAs, problem.givens.typedAs);
        return conflict.empty() ? countMessage(problem.searchUnknowns, problem.targets, problem.ac) : conflict;
    }
    const std::vector<std::string> unfixed = unfixedUnknowns(problem);
    if (unfixed.empty()) return "";
    const std::string conflict = unfixedConflict(problem, unfixed);
    return conflict.empty() ? unfixedMessage(unfixed, problem.targets, problem.ac) : conflict;
}

// Where the solutions say nothing (none, or the unknowns fixed only together), whether the typed
// values fit at all: the best fit over the unknowns' whole ranges, else the message why not.
std::string fitOverRanges(const Problem& problem, JudgedSolutions& judged, std::vector<std::string>& determining)
{
    const auto& solutions = judged.solutions;
    bool onlyTogether = fixedOnlyTogether(problem, solutions);
    if (!onlyTogether && !(solutions.empty() && judged.bestFit.empty())) return "";
    const Judgement best = wideJudgement(problem);
    const bool fits = best.solved && best.consistent();
    if (fits && onlyTogether && solutions.empty()) {
        // Points spread over the ranges may all lie where one unknown does nothing; the unknowns
        // count only together when they do so where the typed values fit, too.
        std::vector<SearchSolution> near(2);
        for (const std::string& name : problem.searchUnknowns) {
            near[0].values.push_back(valueOrNan(best.exact, name));
            near[1].values.push_back(1.1 * near[0].values.back());
        }
        onlyTogether = fixedOnlyTogether(problem, near);
    }
    int fitting = 0;
    if (onlyTogether || !fits) {
        // Fixed only together: said so when the typed values fit, else the one that disagrees with
        // the unknowns fixed from the others; no fit at all: the values no part reaches.
        const std::string together = problem.searchUnknowns.size() >= 2 ? togetherConflict(problem, fitting) : "";
        if (fits || fitting >= 2) return togetherMessage(problem.searchUnknowns, problem.targets);
        const std::string bound =
            best.solved ? boundConflict(best, problem.searchUnknowns, problem.givens.typedAs) : "";
        if (onlyTogether && !together.empty()) return together;
        return bound.empty() ? together : bound;
    }
    if (problem.searchUnknowns.size() >= 2) togetherConflict(problem, fitting);
    if (fitting >= 2) return togetherMessage(problem.searchUnknowns, problem.targets);
    for (const std::string& name : problem.searchUnknowns) judged.bestFit.push_back(valueOrNan(best.exact, name));
    determining = best.determining;
    return "";
}

// The values the search settles on.
struct Found {
    SearchSolution chosen;  // the solution taken, or the best fit
    VarMap solved;          // the typed values with the unknowns found
    bool bestFit = false;   // no values give the measured ones exactly
};

// The values found: the first solution, else the best fit (also where trying ran out along values
// that all fit), a part the typed values hardly fix worked well inside them, a resonance where it lies.
Found foundValues(const Problem& problem, const JudgedSolutions& judged, const std::vector<std::string>& determining)
{
    Found found;
    found.bestFit = judged.agreeing == 0 && !judged.bestFit.empty();
    if (found.bestFit)
        found.chosen.values = judged.bestFit;
    else
        found.chosen = judged.solutions.front();
    VarMap& solved = found.solved;
    solved = valuesWithSolution(problem.givens.known, problem.searchUnknowns, found.chosen, problem.givens.equalPairs);
    found.bestFit = found.bestFit || (!problem.impedanceOnly && foundWhereTryingRanOut(problem, determining, solved));
    if (found.bestFit && !problem.impedanceOnly) workInsideFittingRanges(problem, determining, solved);
    if (problem.ac && !problem.impedanceOnly) resonanceFoundByTrying(problem, determining, solved);
    return found;
}

// The steps that say how the unknowns were found: the best fit, the other root, the equal groups
// or the trial table; another solution is named only when every typed value agrees with it too.
void foundSteps(const Problem& problem, const JudgedSolutions& judged, bool otherRoot, const Found& found,
                Worked& worked)
{
    const VarMap& solved = found.solved;
    const bool bestFit = found.bestFit;
    for (std::size_t k = 1; !bestFit && k < judged.agreeing && worked.alternatives.size() < 2; ++k)
        worked.alternatives.push_back(judged.solutions[k]);
    std::vector<KnownTarget> fixedFrom;
    for (const KnownTarget& t : problem.targets)
        if (listHas(worked.determining, t.name)) fixedFrom.push_back(t);
    if (bestFit) {
        worked.byTrying = true;
        worked.extra.push_back(bestFitStep(problem.searchUnknowns, problem.targets, solved));
        worked.searched = problem.searchUnknowns;
    } else if (otherRoot) {
        worked.extra.push_back(otherRootOf(worked.plan.values, problem.unknowns, solved));
    } else if (problem.topology != CircuitTopology::mixed ||
               !equalGroupsSteps(problem.circuit, solved, problem.searchUnknowns, problem.givens.equalPairs,
                                 problem.givens.givenNames, worked.extra)) {
        worked.extra = trialTable(problem.circuit, found.chosen, problem.searchUnknowns, fixedFrom, problem.ac,
                                  worked.alternatives, problem.work, problem.givens.equalPairs, problem.givens.typedAs);
        worked.searched = problem.searchUnknowns;
    }
}

// The plan again from the values found: worked from U and the parts, no typed value but the part
// values and U is used.
std::string planFromFound(const Problem& problem, const VarMap& solved, Worked& worked)
{
    if (problem.impedanceOnly) {
        worked.plan = impedanceOnlyPlan(problem, solved, worked.extra);
        return "";
    }
    VarMap planValues = fromPartsAnd(problem.givens, solved, {});
    planValues["U"] = valueOrNan(solved, "U");
    StepPlan& plan = worked.plan;
    plan =
        equalComponentsSteps(problem.circuit, problem.topology, problem.parallelGroup, planValues, problem.angles, {});
    if (plan.stuck) return stuckMessage();
    worked.extra.push_back(wholeCircuitStep());
    if (plan.sheet.notSeries && !plan.parallel) {
        for (const auto& t : problem.targets) plan.sheet.givenChecks.emplace_back(t.name, t.value);
        plan.sheet.showGivenChecks = true;
    }
    return "";
}

}  // namespace

std::string searchPhase(const Problem& problem, const Fixing& fixing, Worked& worked)
{
    if (!worked.incomplete || problem.searchUnknowns.empty() || (problem.unknowns.empty() && !fixing.judgedFirst))
        return "";
    std::string message = fixable(problem);
    if (!message.empty()) return message;
    const bool presolved = !fixing.presolved.solutions.empty() || !fixing.presolved.bestFit.empty();
    JudgedSolutions judged = presolved ? fixing.presolved : fixing.judged;
    worked.determining = judged.determining;
    message = fitOverRanges(problem, judged, worked.determining);
    if (!message.empty()) return message;
    if (judged.solutions.empty() && judged.bestFit.empty()) return notFoundMessage();
    const Found found = foundValues(problem, judged, worked.determining);
    foundSteps(problem, judged, fixing.otherRoot, found, worked);
    return planFromFound(problem, found.solved, worked);
}

}  // namespace fl
