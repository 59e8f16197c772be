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

// How finely trying fixes a found value, relative to it: the judge's slopes are taken over this step.
constexpr double kTriedPrecision = 1e-6;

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
    // A second typed value of a quantity (a meter's reading beside a typed one): its name -> the
    // quantity's; it is the circuit's value of that quantity.
    std::map<std::string, std::string> sameAs;
    // The measured values to fix the found names from, one per found name; empty: the judge picks
    // them (a total current first, then the most precisely typed).
    std::vector<std::string> determining;
    bool wideStarts = false;  // look for the best fit from points spread over the found names' ranges too
};

struct Judgement {
    bool solved = false;                   // the circuit was solved; the checks hold
    std::map<std::string, double> exact;   // every value of the circuit solved
    std::vector<std::string> determining;  // the measured values the found names were fixed from
    std::vector<TypedCheck> checks;        // one per typed value the circuit has
    bool balanced = false;                 // the found values do not meet the determining values exactly
    std::vector<std::string> atLowerEnd;   // found names at the lower end of their kind's range

    bool consistent() const;
    const TypedCheck* find(const std::string& name) const;
};

// The found names' values for which every typed value lies within its allowance (its typed
// rounding plus 1 % of itself; one typed with a single significant digit counts as typed to two):
// the start values when they fit, else those that meet the determining values exactly when they fit,
// else those where the largest share of its allowance any typed value takes is least. The typed
// values disagree only when that least share is above one; the checks are then made at the values
// the determining ones give, when there are such. Not solved when the circuit cannot be evaluated.
Judgement judgeCircuit(const JudgeTask& task);

// The values of a found part for which every typed value still fits, the other found names found
// again for each value.
struct FitRange {
    std::string name;
    double lo = 0, hi = 0;    // the least and the largest value that fit
    bool fromZero = false;    // every value down to the least of the part's kind fits
    bool toInfinity = false;  // every value up to the largest of the part's kind fits
};

// The typed values of one quantity (each second one of task.sameAs beside the first) checked
// against each other, whatever the circuit: at the value of the quantity that takes the same share
// of both allowances, or at the first one where it is an input (U). Two checks per pair, the first
// value's left out when it is an input.
std::vector<TypedCheck> sameQuantityChecks(const JudgeTask& task);

// The found parts (never U) of a consistent judgement that the typed values hardly fix, with the
// values that fit: ten times larger and ten times smaller (within the kind's range), the others
// found again, every typed value still fits, wherever the part was found.
std::vector<FitRange> hardlyFixed(const JudgeTask& task, const Judgement& judgement);

// The value of a part the typed values hardly fix to work the sheet with: a decade inside the one
// finite end of its range, to one digit; with both ends finite, the value found, unless that lies
// at an end of its kind's range.
double valueToWorkWith(const FitRange& range, double found);

// v (above 0) to digits significant digits, rounded up or down: a bound of the values that fit said
// so that what is said holds.
double roundedInto(double v, int digits, bool up);

// found (a value of each of the task's found names) with name held at value and the others found
// again; false, and found left alone, when the typed values do not fit there.
bool foundAgainWith(const JudgeTask& task, const std::string& name, double value, std::map<std::string, double>& found);

// Takes from row its part along each of basis's orthonormal rows; returns the length left, which
// says how far row is independent of them.
double removeSpan(const std::vector<std::vector<double>>& basis, std::vector<double>& row);

// The measured values of a task in the order the judge takes them to fix the found names: a total
// current first, then the most precisely typed.
std::vector<std::string> measuredOrder(const JudgeTask& task);

}  // namespace fl
