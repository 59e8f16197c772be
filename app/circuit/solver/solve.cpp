#include "circuit/solver/solve.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/names.h"
#include "circuit/solver/describe.h"
#include "circuit/solver/solve_phases.h"
#include "core/registries.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

CircuitOut messageOut(const std::string& text)
{
    CircuitOut out;
    out.message = text;
    return out;
}

CircuitOut solveDriver(Circuit& circuit, const std::shared_ptr<MeterInfo>& meters, const std::string* retryCoil,
                       bool writeSheet);

// Puts a circuit value back on every way out: the circuit being solved, or a coil's own resistance.
struct CircuitRestoreScope {
    CircuitRestoreScope(Circuit& circuit, std::shared_ptr<MeterInfo> meters)
        : circuit_(circuit), saved_(circuit), meters_(std::move(meters)), restored_(meters_ && meters_->restored)
    {
    }
    ~CircuitRestoreScope()
    {
        if (!armed_) return;
        circuit_ = saved_;
        if (meters_) meters_->restored = restored_;
    }
    void release() { armed_ = false; }
    CircuitRestoreScope(const CircuitRestoreScope&) = delete;
    CircuitRestoreScope& operator=(const CircuitRestoreScope&) = delete;

    Circuit& circuit_;
    Circuit saved_;
    std::shared_ptr<MeterInfo> meters_;
    bool restored_;
    bool armed_ = true;
};

struct OwnRScope {
    OwnRScope(CNodePtr coil, const std::string& text) : coil_(std::move(coil)), saved_(coil_->ownR)
    {
        coil_->ownR = text;
    }
    ~OwnRScope() { coil_->ownR = saved_; }
    OwnRScope(const OwnRScope&) = delete;
    OwnRScope& operator=(const OwnRScope&) = delete;

    CNodePtr coil_;
    std::string saved_;
};

// The driver again with the coil given an unknown own resistance; the circuit as it was on
// every way out, unless the retry is accepted (its sheet then has the drawn tree in place).
bool tryIdealCoilRetry(Circuit& circuit, const std::shared_ptr<MeterInfo>& meters, const CNodePtr& coil,
                       CircuitOut& accepted, bool writeSheet)
{
    CircuitRestoreScope circuitScope(circuit, meters);
    CircuitOut retry;
    {
        OwnRScope ownR(coil, "?");
        try {
            retry = solveDriver(circuit, meters, &coil->name, writeSheet);
        } catch (const std::exception&) {
            return false;
        }
    }
    const double r = valueOrNan(retry.values, "R_" + coil->name);
    if (!retry.message.empty() || !retry.failedChecks.empty() || !(r > 0)) return false;
    circuitScope.release();
    accepted = std::move(retry);
    return true;
}

// One run of the driver on circuit, the meter-free copy being solved; retryCoil is null except in
// the ideal-coil retry, which names the coil.
CircuitOut solveDriver(Circuit& circuit, const std::shared_ptr<MeterInfo>& meters, const std::string* retryCoil,
                       bool writeSheet)
{
    assignNames(circuit);
    const ProblemRead read = readProblem(circuit, meters);
    if (!read.problem) return messageOut(read.message);
    const Problem& problem = *read.problem;
    Fixing fixing;
    Worked worked;
    firstPlan(problem, fixing, worked);
    weighPlan(problem, fixing, worked);
    std::string message = searchPhase(problem, fixing, worked);
    if (!message.empty()) return messageOut(message);
    Verdicts verdicts;
    message = judgePhase(problem, worked, verdicts);
    if (!message.empty()) return messageOut(message);
    // Checks that fail may be mended by the one ideal coil's own resistance.
    CircuitOut retried;
    const CNodePtr coil = idealCoilToRetry(problem, verdicts, retryCoil);
    if (coil && tryIdealCoilRetry(circuit, meters, coil, retried, writeSheet)) return retried;
    const std::vector<std::string> notes = writeNotes(problem, worked, verdicts, retryCoil);
    return assembleSheet(circuit, problem, worked, verdicts, notes, writeSheet);
}

}  // namespace

namespace {

CircuitOut solveOf(const Circuit& circuit, bool writeSheet)
{
    // A copy of the whole tree: the names a solve gives and the meter-free tree it works on stay
    // in the copy, and the caller's circuit is left as it was.
    Circuit work = cloneCircuit(circuit);
    DescriberScope describer([&work](const std::string& name) { return describeVariable(work, name); });
    const std::shared_ptr<MeterInfo> meters = prepareMeters(work);
    MeterRestoreScope meterScope(work, meters);
    if (meters && !meters->message.empty()) return messageOut(meters->message);
    return solveDriver(work, meters, nullptr, writeSheet);
}

}  // namespace

CircuitOut solveCircuit(const Circuit& circuit)
{
    return solveOf(circuit, true);
}

CircuitOut solveCircuitSteps(const Circuit& circuit)
{
    return solveOf(circuit, false);
}

CircuitValues solveCircuitValues(const Circuit& circuit)
{
    const SheetImages dropped;  // the steps' formula images, which no one shows
    CircuitOut out = solveCircuitSteps(circuit);
    return {std::move(out.message), std::move(out.values)};
}

}  // namespace fl