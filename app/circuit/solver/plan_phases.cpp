#include "circuit/solver/solve_phases.h"

#include <cmath>
#include <string>
#include <vector>

#include "circuit/solver/problem_fits.h"
#include "core/agreement.h"

namespace fl {

namespace {

// Whether the circuit at the plan's values of the unknowns misses a target beyond the arithmetic's
// last digits: the formulas clamp cos φ to 1 where the measured values ask more, and so work
// another circuit (a negative part, worked exactly, gives them; a circuit that cannot be evaluated
// there, a short at U = 0, is left to the plan).
bool planMissesTargets(const Problem& problem, const VarMap& planValues)
{
    std::vector<double> point;
    for (const std::string& name : problem.searchUnknowns) point.push_back(valueOrNan(planValues, name));
    const std::vector<double> there = targetValues(problem, point);
    const std::vector<KnownTarget>& targets = problem.targets;
    if (there.size() != targets.size()) return false;
    bool misses = false;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (!std::isfinite(there[k])) return false;
        misses = misses || !equalToLastDigits(there[k], targets[k].value);
    }
    return misses;
}

// How closely the search finds a value, relative: not the arithmetic's last digits, as a double root
// (a series resonance) is found only to about the square root of the search's own precision.
constexpr double kFoundPrecision = 1e-4;

// Whether the complete plan's values are among the solutions every typed value agrees with; those
// that differ from them go to others, those that do not to the alternatives.
bool planAmongAgreeing(const Problem& problem, const JudgedSolutions& judged, Worked& worked,
                       std::vector<SearchSolution>& others)
{
    const std::vector<std::string>& unknowns = problem.searchUnknowns;
    bool planAgrees = false;
    for (std::size_t k = 0; k < judged.agreeing; ++k) {
        const SearchSolution& solution = judged.solutions[k];
        bool differs = false;
        for (std::size_t i = 0; i < unknowns.size() && i < solution.values.size(); ++i) {
            double ref = valueOrNan(worked.plan.values, unknowns[i]);
            if (!std::isfinite(ref)) ref = 0;
            differs = differs || std::fabs(solution.values[i] - ref) > kFoundPrecision * std::fabs(ref);
        }
        (differs ? others : worked.alternatives).push_back(solution);
        planAgrees = planAgrees || !differs;
    }
    return planAgrees;
}

}  // namespace

void firstPlan(const Problem& problem, Fixing& fixing, Worked& worked)
{
    const CircuitGivens& givens = problem.givens;
    if (!problem.searchUnknowns.empty() && problem.targets.size() >= problem.searchUnknowns.size()) {
        fixing.judged = judgedSolutions(problem);
        fixing.judgedFirst = true;
    }
    const bool fits = fixing.judgedFirst && (fixing.judged.agreeing > 0 || !fixing.judged.bestFit.empty());
    const VarMap planKnown = problem.searchUnknowns.empty() ? fromPartsAnd(givens, givens.known, {})
                             : fits ? fromPartsAnd(givens, givens.known, fixing.judged.determining)
                                    : givens.known;
    worked.plan = equalComponentsSteps(problem.circuit, problem.topology, problem.parallelGroup, planKnown,
                                       problem.angles, givens.equalPairs);
    worked.incomplete = worked.plan.stuck;
    for (const auto& name : problem.searchUnknowns)
        worked.incomplete = worked.incomplete || !finiteIn(worked.plan.values, name);
}

void weighPlan(const Problem& problem, Fixing& fixing, Worked& worked)
{
    if (worked.incomplete || problem.searchUnknowns.empty() || worked.plan.stopped || !fixing.judgedFirst) return;
    const JudgedSolutions& judged = fixing.judged;
    worked.determining = judged.determining;
    std::vector<SearchSolution> others;
    const bool planAgrees = planAmongAgreeing(problem, judged, worked, others);
    // No part values give the measured ones, and the plan's circuit misses them or has a part no
    // circuit holds: the formulas worked another circuit, or one beyond what parts can be.
    const bool anotherCircuit = judged.solutions.empty() && judged.bestFit.empty() &&
                                (planMissesTargets(problem, worked.plan.values) ||
                                 !withinPartRanges(worked.plan.values, problem.searchUnknowns));
    const Judgement best = anotherCircuit ? wideJudgement(problem) : Judgement{};
    if (best.solved && best.consistent()) {
        // No values meet the measured values exactly (P a little above U·I), yet values fit every
        // typed one: the formulas would clamp cos φ and work another circuit, so the unknowns are
        // found by trying and the sheet worked from them.
        fixing.presolved = judged;
        fixing.presolved.solutions.clear();
        fixing.presolved.agreeing = 0;
        fixing.presolved.bestFit.clear();
        for (const std::string& name : problem.searchUnknowns)
            fixing.presolved.bestFit.push_back(valueOrNan(best.exact, name));
        fixing.presolved.determining = best.determining;
        worked.incomplete = true;
    } else if (!possibleValues(worked.plan.values, problem.unknowns) && !judged.solutions.empty() &&
               possibleSolution(judged.solutions.front(), problem.searchUnknowns)) {
        // The rules took a root no component can have; work on from the one it can.
        fixing.presolved = judged;
        fixing.otherRoot = true;
        worked.incomplete = true;
        worked.alternatives.clear();
    } else if (!planAgrees && (judged.agreeing > 0 || !judged.bestFit.empty())) {
        // The formulas' values do not fit every typed value, but other values do.
        fixing.presolved = judged;
        worked.incomplete = true;
        worked.alternatives.clear();
    } else {
        worked.alternatives = others;
    }
}

}  // namespace fl
