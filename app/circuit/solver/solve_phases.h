#pragma once
// The phases of one solve: read the problem, first plan, weigh the plan, search, judge, notes,
// assemble the sheet. The problem is read once and is constant after; each later phase takes it
// and keeps what it works out in its own record: the fixing of the unknowns from the measured
// values, the worked solution, the judge's verdicts. A phase that can end the solve returns its
// one message, or "" to go on; the driver (solve.cpp) runs them in order.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/model/meters.h"
#include "circuit/solver/givens.h"
#include "circuit/solver/judge.h"
#include "circuit/solver/search.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/step_plan.h"

namespace fl {

// What a circuit asks: its shape, the typed values and the unknowns. Read by readProblem, read-only
// after.
struct Problem {
    // circuit: the meter-free copy being solved, named; meters: its meters taken out, or null.
    Problem(const Circuit& circuit, std::shared_ptr<MeterInfo> meters)
        : circuit(circuit), ac(circuit.mode == CircuitMode::ac), meters(std::move(meters))
    {
    }

    const Circuit& circuit;
    bool ac;
    std::shared_ptr<MeterInfo> meters;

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
    std::vector<KnownTarget> targets;         // the measured values the search must reproduce
};

// The problem read, or the message that ends the solve.
struct ProblemRead {
    std::string message;             // "" when read
    std::optional<Problem> problem;  // set when read
};

// Solutions of the unknowns, judged against every typed value.
struct JudgedSolutions {
    std::vector<SearchSolution> solutions;  // those every typed value agrees with first
    std::size_t agreeing = 0;               // how many of them lead
    std::vector<std::string> determining;   // the measured values they were fixed from
    // When no solution agrees: values of the unknowns every typed value fits within its allowance,
    // though they meet no set of measured values exactly (the best fit); empty when there are none.
    std::vector<double> bestFit;
};

// The unknowns fixed from the measured values before the plan, and the solutions the search is to
// work on instead of the plan's.
struct Fixing {
    JudgedSolutions judged;
    bool judgedFirst = false;   // the unknowns were fixed from the measured values before the plan
    JudgedSolutions presolved;  // a complete plan's solutions, when the plan's own is not used
    bool otherRoot = false;     // the plan took a root no component can have
};

// The worked solution: the plan, the steps before its rows, and how its unknowns were found.
struct Worked {
    StepPlan plan;
    bool incomplete = false;                   // the plan leaves an unknown open, or cannot start
    std::vector<SheetStep> extra;              // steps before the plan's rows
    std::vector<SearchSolution> alternatives;  // other values every typed value agrees with
    std::vector<std::string> searched;         // found by trying, in search order
    std::vector<std::string> determining;      // the measured values the unknowns were fixed from
    bool byTrying = false;                     // the best fit: no values give the measured ones exactly
};

// The judge's verdict on the worked values and the check rows split by it. The sheet's verdict
// writer refers to the judgement held here.
struct Verdicts {
    Verdicts() = default;
    Verdicts(const Verdicts&) = delete;
    Verdicts& operator=(const Verdicts&) = delete;

    JudgeTask task;
    Judgement judgement;
    std::vector<CalcStepEx> okChecks, failedChecks;
};

// Shape, topology, the givens, the unknowns and the measured values to reproduce; a message when
// there is nothing to solve or a typed value is refused.
ProblemRead readProblem(const Circuit& circuit, const std::shared_ptr<MeterInfo>& meters);

// The unknowns fixed from the measured values and judged against every typed value first, then
// the formulas' plan from the part values, U and the measured values that fix the unknowns.
void firstPlan(const Problem& problem, Fixing& fixing, Worked& worked);

// A complete plan: whether its solution is one every typed value agrees with, whether another fits
// as well, or whether the unknowns must be found by the search after all.
void weighPlan(const Problem& problem, Fixing& fixing, Worked& worked);

// An incomplete plan: the unknowns found by the search, their steps, and the plan again from them;
// a message when they cannot be fixed or found.
std::string searchPhase(const Problem& problem, const Fixing& fixing, Worked& worked);

// The judge's verdict on the plan's values, the check rows split by it; a message when the plan
// has nothing to calculate with. The plan's sheet then writes the verdicts held in verdicts.
std::string judgePhase(const Problem& problem, Worked& worked, Verdicts& verdicts);

// The one coil without own resistance whose own resistance may mend failed checks, or null; none
// in the retry itself (retryCoil names its coil).
CNodePtr idealCoilToRetry(const Problem& problem, const Verdicts& verdicts, const std::string* retryCoil);

// The notes above the sheet; the retry of idealCoilToRetry's coil has failed. A part found with a
// value no circuit can have also becomes a failed check.
std::vector<std::string> writeNotes(const Problem& problem, const Worked& worked, Verdicts& verdicts,
                                    const std::string* retryCoil);

// Power steps, meter readings, the steps in sheet order, and the sheet (without writeSheet only
// the values it completes). circuit is the problem's, whose meters are put back for the drawings.
CircuitOut assembleSheet(Circuit& circuit, const Problem& problem, Worked& worked, Verdicts& verdicts,
                         const std::vector<std::string>& notes, bool writeSheet = true);

}  // namespace fl
