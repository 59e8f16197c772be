#pragma once
// The one judge of a circuit task: the circuit is solved from a set of givens that determines
// it, and every typed value is compared with its computed value within the rounding it was
// typed with. Every way (series, parallel, mixed, DC) asks it.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/solver/search.h"
#include "core/agreement.h"  // allowedDifference, typedValueAgrees: the rule each check asks

namespace fl {

struct TypedCheck {
    std::string name;
    double typed = 0;
    double computed = 0;
    double allowed = 0;
    bool agrees = true;
};

struct JudgeTask {
    const Circuit* circuit = nullptr;
    bool ac = false;
    std::map<std::string, double> inputs;    // nominal: part values, own resistances, f, U when typed
    std::vector<std::string> found;          // names the measured values fix (unknown parts, U)
    std::map<std::string, double> start;     // a value of each found name to start from
    std::map<std::string, double> typed;     // the measured values: every other typed quantity
    std::map<std::string, double> halfUnit;  // of the typed values; a missing one is exact
    EqualRefs pairs;
    // The measured values to fix the found names from, one per found name; empty: the judge picks
    // them (a total current first, then the most precisely typed).
    std::vector<std::string> determining;
};

struct Judgement {
    bool solved = false;                   // the circuit was solved; the checks hold
    std::map<std::string, double> exact;   // every value of the circuit solved
    std::vector<std::string> determining;  // the measured values the found names were fixed from
    std::vector<TypedCheck> checks;        // one per typed value the circuit has

    bool consistent() const;
    const TypedCheck* find(const std::string& name) const;
};

// Fixes the found names from as many measured values as there are found names (a total current
// first), then compares every typed value; one typed with a single significant digit counts as
// typed to two. Not solved when the measured values cannot fix them or
// the circuit cannot be evaluated.
Judgement judgeCircuit(const JudgeTask& task);

// Takes from row its part along each of basis's orthonormal rows; returns the length left, which
// says how far row is independent of them.
double removeSpan(const std::vector<std::vector<double>>& basis, std::vector<double>& row);

// The measured values of a task in the order the judge takes them to fix the found names: a total
// current first, then the most precisely typed.
std::vector<std::string> measuredOrder(const JudgeTask& task);

}  // namespace fl
