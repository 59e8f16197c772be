#pragma once
// The phases of one solve over one state: read the problem, first plan, weigh the plan, search,
// judge, notes, assemble the sheet. Each phase fills its part of the state and returns the one
// message that ends the solve, or "" to go on; the driver (solve.cpp) runs them in order.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/model/meters.h"
#include "circuit/solver/givens.h"
#include "circuit/solver/judge.h"
#include "circuit/solver/search.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/step_plan.h"

namespace fl {

// Solutions of the unknowns, judged against every typed value.
struct JudgedSolutions {
    std::vector<SearchSolution> solutions;  // those every typed value agrees with first
    std::size_t agreeing = 0;               // how many of them lead
    std::vector<std::string> determining;   // the measured values they were fixed from
    // When no solution agrees: values of the unknowns every typed value fits within its allowance,
    // though they meet no set of measured values exactly (the best fit); empty when there are none.
    std::vector<double> bestFit;
};

struct SolveState {
    // circuit: the meter-free copy being solved, named; meters: its meters taken out, or null.
    SolveState(Circuit& circuit, bool ac, std::shared_ptr<MeterInfo> meters)
        : circuit(circuit), ac(ac), meters(std::move(meters))
    {
    }
    // The sheet's verdict writer refers to the judgement held here.
    SolveState(const SolveState&) = delete;
    SolveState& operator=(const SolveState&) = delete;

    Circuit& circuit;
    const bool ac;
    const std::shared_ptr<MeterInfo> meters;

    // The problem.
    CNodePtr parallelGroup;  // the root's one parallel group (AC)
    CircuitTopology topology = CircuitTopology::dc;
    CircuitGivens givens;
    double givenZ = std::numeric_limits<double>::quiet_NaN();  // a typed impedance (AC)
    AngleNames angles;
    std::vector<std::string> aliases;         // parts typed as equal to another
    std::vector<std::string> unknowns;        // parts and own resistances not typed
    bool impedanceOnly = false;               // known by its impedance alone: worked at U = 100 V
    std::vector<std::string> searchUnknowns;  // the unknowns, and U when neither typed nor assumed
    VarMap work;                              // the typed values, U = 100 V when known by the impedance alone

    // The first plan.
    std::vector<KnownTarget> targets;  // the measured values the search must reproduce
    JudgedSolutions judged;
    bool judgedFirst = false;  // the unknowns were fixed from the measured values before the plan
    StepPlan plan;
    bool incomplete = false;  // the plan leaves an unknown open, or cannot start

    // The plan weighed and the search.
    std::vector<SheetStep> extra;  // steps before the plan's rows
    std::vector<SearchSolution> alternatives;
    std::vector<std::string> searched;     // found by trying, in search order
    JudgedSolutions presolved;             // a complete plan's solutions, when the plan's own is not used
    bool otherRoot = false;                // the plan took a root no component can have
    std::vector<std::string> determining;  // the measured values the search fixed the unknowns from
    bool byTrying = false;                 // the best fit: no values give the measured ones exactly

    // The judgement.
    JudgeTask finalTask;
    Judgement judgement;
    std::vector<CalcStepEx> okChecks, failedChecks;

    // Above the sheet.
    std::vector<std::string> notes;
};

// Shape, topology, the givens and the unknowns; a message when there is nothing to solve or a
// typed value is refused.
std::string readProblem(SolveState& s);

// The unknowns fixed from the measured values and judged against every typed value first, then
// the formulas' plan from the part values, U and the measured values that fix the unknowns.
std::string firstPlan(SolveState& s);

// A complete plan: whether its solution is one every typed value agrees with, whether another fits
// as well, or whether the unknowns must be found by the search after all.
std::string weighPlan(SolveState& s);

// An incomplete plan: the unknowns found by the search, their steps, and the plan again from them;
// a message when they cannot be fixed or found.
std::string searchPhase(SolveState& s);

// The judge's verdict on the plan's values, the check rows split by it; a message when the plan
// has nothing to calculate with.
std::string judgePhase(SolveState& s);

// The one coil without own resistance whose own resistance may mend failed checks, or null; none
// in the retry itself (retryCoil names its coil).
CNodePtr idealCoilToRetry(const SolveState& s, const std::string* retryCoil);

// The notes above the sheet; the retry of idealCoilToRetry's coil has failed.
void writeNotes(SolveState& s, const std::string* retryCoil);

// Power steps, meter readings, the steps in sheet order, and the sheet.
CircuitOut assembleSheet(SolveState& s);

}  // namespace fl
