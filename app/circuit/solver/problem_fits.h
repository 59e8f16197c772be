#pragma once
// What the phases of a solve ask of its problem: the judge's task over it, its unknowns fixed from
// the measured values, the measured values at a point, and whether values are ones a circuit can
// have.

#include <string>
#include <vector>

#include "circuit/solver/solve_phases.h"

namespace fl {

// Whether values holds a finite value under name.
bool finiteIn(const VarMap& values, const std::string& name);
// Whether list holds name.
bool listHas(const std::vector<std::string>& list, const std::string& name);

// Part values, own resistances, f and a typed U are the circuit's nominal values; every other
// typed value was measured or worked out, so the judge compares it.
bool nominalGiven(const CircuitGivens& givens, const std::string& name);
// The judge's task over the problem: found are the unknowns it finds, started at planValues.
JudgeTask judgeTask(const Problem& problem, const std::vector<std::string>& found, const VarMap& planValues);
// The judgement over the search unknowns' whole ranges, from points spread over them too: whether
// any values fit every typed value.
Judgement wideJudgement(const Problem& problem);

// The search unknowns fixed from as many measured values as there are of them, each solution
// judged against every typed value.
JudgedSolutions judgedSolutions(const Problem& problem);
// known, the unknowns set to the solution, then one pass over the equal pairs.
VarMap valuesWithSolution(const VarMap& known, const std::vector<std::string>& unknowns, const SearchSolution& solution,
                          const EqualPairs& pairs);
// The measured values at a point of the search unknowns; empty when the circuit cannot be
// evaluated there.
std::vector<double> targetValues(const Problem& problem, const std::vector<double>& point);
// values without the typed measured values (every typed value but the nominal ones), except
// those named in keep.
VarMap fromPartsAnd(const CircuitGivens& givens, const VarMap& values, const std::vector<std::string>& keep);

// Every unknown has a value a circuit can have ("U" any).
bool possibleValues(const VarMap& values, const std::vector<std::string>& unknowns);
bool possibleSolution(const SearchSolution& solution, const std::vector<std::string>& unknowns);
// Whether the parts among unknowns (never U) lie within their kinds' ranges: the search in
// logarithms can run on beyond them where a typed cos φ of 1 asks a capacitor of thousands of farads.
bool withinPartRanges(const std::vector<double>& values, const std::vector<std::string>& unknowns);
bool withinPartRanges(const VarMap& values, const std::vector<std::string>& unknowns);

}  // namespace fl
