#pragma once
// The unknown-value search: a multi-start damped least-squares fit (Levenberg–Marquardt)
// in logarithmic coordinates around the circuit evaluation, keeping every distinct solution.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"

namespace fl {

// A given quantity the circuit must reproduce, under the name evaluation writes it.
struct KnownTarget {
    std::string name;
    double value = 0;
};

struct SearchSolution {
    std::vector<double> values;                // one per unknown, in unknown order
    std::vector<std::vector<double>> history;  // the start point and every accepted step, as values
    double cost = 0;                           // sum of squared residuals
    bool nearMiss = false;                     // no value reproduces the targets; these come nearest
};

// (component whose value says "=R1", the component it refers to)
using EqualRefs = std::vector<std::pair<std::string, std::string>>;

// Every distinct set of unknowns (component names, "R_" + coil, or "U") that makes the
// circuit reproduce the targets, in the order found. Never throws for a failed
// evaluation: such a point is unusable.
std::vector<SearchSolution> solveUnknowns(const Circuit& circuit, const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns,
                                          const std::vector<KnownTarget>& targets, const EqualRefs& equalRefs, bool ac);

// The variable map of a point: known, the unknowns' values, then the equal references
// resolved in three passes.
std::map<std::string, double> trialValues(const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns, const std::vector<double>& values,
                                          const EqualRefs& equalRefs);

// Gauss–Jordan elimination with partial pivoting; false for a singular matrix.
bool gaussSolve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x);

// The range a value of the unknown's kind can take, as logarithms.
void kindRange(const std::string& unknown, double& lo, double& hi);

// Whether value lies within the range of the unknown's kind: beyond it, it is no part's value.
bool withinKindRange(const std::string& unknown, double value);

// Whether value lies within a decade of an end of the unknown's kind's range, or beyond it: where
// trying runs out rather than where values fix a part.
bool nearKindEnd(const std::string& unknown, double value);

// The start values of an unknown, by its name; empty for a name that fits no kind.
std::vector<double> startGrid(const std::string& unknown);

}  // namespace fl
