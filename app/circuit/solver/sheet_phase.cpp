#include "circuit/solver/solve_phases.h"

#include <cmath>
#include <string>
#include <vector>

#include "circuit/model/meters.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_powers.h"
#include "circuit/sheets/kreds_sheet.h"
#include "circuit/sheets/part_powers.h"
#include "circuit/solver/problem_fits.h"
#include "circuit/solver/solve_texts.h"
#include "circuit/solver/worked_verdicts.h"

namespace fl {

namespace {

// Coils without own resistance whose value is not a reference, pre-order.
std::vector<CNodePtr> idealCoils(const Circuit& circuit)
{
    std::vector<CNodePtr> coils;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (!node->isGroup && node->kind == "L" && !coilHasOwnR(node) && equalRef(node->value).empty())
            coils.push_back(node);
    });
    return coils;
}

// A component value or own resistance found below what a circuit can have (a negative
// resistance): said above the sheet and made a failed check under Kontrol, so no ✓ closes it.
void impossibleFoundValues(const Problem& problem, const VarMap& values, Verdicts& verdicts,
                           std::vector<std::string>& notes)
{
    const Judgement& judgement = verdicts.judgement;
    for (const std::string& name : problem.unknowns) {
        const double v = valueOrNan(values, name);
        if (!std::isfinite(v) || possibleCircuitValue(name, v)) continue;
        // Worked from a measured value as typed, the part comes out impossible; but a possible
        // value within the measured values' rounding exists, so the task is consistent: the
        // measured values were only rounded too far to fix the part.
        if (judgement.solved && judgement.consistent() && !judgement.determining.empty()) {
            notes.push_back(roundedTooFarNote(name, v, judgement.determining));
            continue;
        }
        notes.push_back(impossibleValueNote(name, v));
        CalcStepEx conflict;
        conflict.var = name;
        conflict.title = negativePartTitle();
        conflict.given = 0;
        conflict.computed = v;
        verdicts.failedChecks.push_back(conflict);
    }
}

}  // namespace

CNodePtr idealCoilToRetry(const Problem& problem, const Verdicts& verdicts, const std::string* retryCoil)
{
    if (retryCoil || verdicts.failedChecks.empty() || !problem.ac) return nullptr;
    const std::vector<CNodePtr> coils = idealCoils(problem.circuit);
    return coils.size() == 1 ? coils.front() : nullptr;
}

std::vector<std::string> writeNotes(const Problem& problem, const Worked& worked, Verdicts& verdicts,
                                    const std::string* retryCoil)
{
    std::vector<std::string> notes;
    const VarMap& values = worked.plan.values;
    if (retryCoil) {
        const double r = valueOrNan(values, "R_" + *retryCoil);
        if (std::isfinite(r)) notes.push_back(lossyCoilNote(*retryCoil, r));
    } else if (!verdicts.failedChecks.empty()) {
        const std::vector<CNodePtr> coils = problem.ac ? idealCoils(problem.circuit) : std::vector<CNodePtr>();
        std::string more;
        if (coils.size() == 1)
            more = retryFailedText(coils.front()->name);
        else if (coils.size() >= 2)
            more = severalCoilsText();
        notes.push_back(conflictNote(more));
    }
    // A part the typed values hardly fix is said so.
    std::vector<FitRange> loose;
    if (verdicts.failedChecks.empty() && possibleValues(values, problem.unknowns))
        for (const FitRange& range : hardlyFixed(verdicts.task, verdicts.judgement))
            if (listHas(problem.unknowns, range.name)) loose.push_back(range);
    if (!loose.empty())
        notes.push_back(
            hardlyFixedNote(loose, verdicts.judgement.determining, values, problem.searchUnknowns.size() > 1));
    if (!worked.alternatives.empty()) notes.push_back(alternativesNote(worked.alternatives, problem.searchUnknowns));
    impossibleFoundValues(problem, values, verdicts, notes);
    return notes;
}

CircuitOut assembleSheet(Circuit& circuit, const Problem& problem, Worked& worked, Verdicts& verdicts,
                         const std::vector<std::string>& notes, bool writeSheet)
{
    // Power steps, meters, the steps in sheet order.
    StepPlan& plan = worked.plan;
    std::vector<SheetStep> powerSteps;
    if (problem.ac && !plan.stopped) {
        if (!(plan.sheet.notSeries && plan.sheet.noBranchPowers))
            powerSteps = meterNodes(circuit, plan.values, problem.angles, plan.sheet.signs);
        const auto parts = collectNodes(circuit, plan.values, &problem.angles);
        powerSteps.insert(powerSteps.end(), parts.begin(), parts.end());
    }
    // The sheet's totals, rows and checks are the solved circuit's; only its drawings show the meters.
    const Circuit solved = circuit;
    std::vector<SheetStep> meterSteps;
    if (problem.meters) {
        restoreMeters(circuit, problem.meters);
        meterSteps = meterReadingsHtml(circuit, problem.meters, plan.values);
    }
    std::vector<SheetStep> steps = std::move(worked.extra);
    for (const auto* list : {&plan.rows, &powerSteps, &meterSteps})
        steps.insert(steps.end(), list->begin(), list->end());

    // The sheet, its worked checks marked by the judge; it completes the values, which
    // are copied after it.
    const CircuitGivens& givens = problem.givens;
    plan.sheet.typedCells = givens.typedCells;
    plan.sheet.typedCellTexts = givens.typedCellTexts;
    plan.sheet.typedAs = givens.typedAs;
    for (SheetStep& step : steps) fillWorkedVerdicts(step, verdicts.judgement, givens.halfUnit);
    CircuitOut out;
    if (writeSheet)
        out.sheet = kredsSheet(solved, plan.values, givens.givenNames, givens.givenLines, steps, plan.missing,
                               verdicts.failedChecks, plan.stopped, plan.sheet, notes, verdicts.okChecks, &circuit);
    else
        completeSheetValues(solved, plan.values, plan.sheet);
    out.values = std::move(plan.values);
    out.failedChecks = std::move(verdicts.failedChecks);
    out.steps = std::move(steps);
    out.givenLines = givens.givenLines;
    out.missing = std::move(plan.missing);
    out.stopped = plan.stopped;
    out.givenNames = givens.givenNames;
    out.searched = std::move(worked.searched);
    out.severalSolutions = !worked.alternatives.empty();
    return out;
}

}  // namespace fl
