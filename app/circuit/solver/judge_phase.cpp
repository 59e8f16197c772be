#include "circuit/solver/solve_phases.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/var_names.h"
#include "circuit/solver/problem_fits.h"
#include "circuit/solver/solve_texts.h"
#include "circuit/solver/unknowns_hint.h"
#include "circuit/solver/worked_verdicts.h"
#include "core/agreement.h"
#include "core/format.h"
#include "formulas/examples.h"

namespace fl {

namespace {

// The check rows split by the judge into verdicts: a typed value's row carries its verdict and the
// circuit's value; a disagreeing typed value without a row gets one. A row on a worked-out value
// follows from the typed ones and is left to theirs, unless the circuit could not be judged. A typed
// value the sheet gives to its printed digits needs no row. byTrying: the parts were found by trying,
// where no values give the measured ones exactly, and the circuit worked from them and U alone.
void splitChecks(const std::vector<CalcStepEx>& checks, const CircuitGivens& givens, bool byTrying, Verdicts& verdicts)
{
    const Judgement& judgement = verdicts.judgement;
    std::vector<CalcStepEx>& ok = verdicts.okChecks;
    std::vector<CalcStepEx>& failed = verdicts.failedChecks;
    std::set<std::string> said;
    for (const CalcStepEx& check : checks) {
        CalcStepEx row = check;
        if (!judgement.solved) {
            const auto h = givens.halfUnit.find(check.var);
            row.allowed = allowedDifference(check.computed, h == givens.halfUnit.end() ? 0.0 : h->second, 0);
            const bool agrees = typedValueAgrees(check.given, check.computed, row.allowed);
            if (!(agrees && samePrinted(check.given, check.computed, unitOf(check.var))))
                (agrees ? ok : failed).push_back(row);
            continue;
        }
        const TypedCheck* typed = judgement.find(check.var);
        if (!typed || !givens.givenNames.count(check.var) || said.count(check.var)) continue;
        row.given = typed->typed;
        row.computed = typed->computed;
        row.allowed = typed->allowed;
        said.insert(check.var);
        if (typed->agrees && samePrinted(typed->typed, typed->computed, unitOf(check.var))) continue;
        (typed->agrees ? ok : failed).push_back(row);
    }
    if (!judgement.solved) return;
    // Worked from the parts, U where typed, and the values that fixed the parts found.
    std::vector<std::string> from;
    if (givens.known.count("U")) from.push_back("U");
    for (const std::string& name : judgement.determining)
        if (!byTrying && std::find(from.begin(), from.end(), name) == from.end()) from.push_back(name);
    for (const TypedCheck& typed : judgement.checks) {
        if (said.count(typed.name) || (typed.agrees && samePrinted(typed.typed, typed.computed, unitOf(typed.name))))
            continue;
        CalcStepEx row;
        row.var = typed.name;
        row.title = workedFromTitle(from, byTrying);
        row.given = typed.typed;
        row.computed = typed.computed;
        row.allowed = typed.allowed;
        (typed.agrees ? ok : failed).push_back(row);
    }
}

// The typed impedance as a check row when the plan's differs and no row checks it yet.
void addGivenImpedanceCheck(StepPlan& plan, double givenZ)
{
    const double planZ = valueOrNan(plan.values, "Z");
    const bool zChecked =
        std::any_of(plan.checks.begin(), plan.checks.end(), [](const CalcStepEx& c) { return c.var == "Z"; });
    if (!std::isfinite(givenZ) || !std::isfinite(planZ) || equalToLastDigits(givenZ, planZ) || zChecked) return;
    CalcStepEx row;
    row.var = "Z";
    row.title = givenImpedanceTitle();
    row.given = givenZ;
    row.computed = planZ;
    plan.checks.push_back(row);
}

// Each typed value stands in one list: one with a row under Kontrol is not also given exactly.
void withoutCheckedGivens(std::vector<std::pair<std::string, double>>& exactly, const std::vector<CalcStepEx>& okChecks,
                          const std::vector<CalcStepEx>& failedChecks)
{
    for (const auto* rows : {&okChecks, &failedChecks})
        for (const CalcStepEx& row : *rows)
            exactly.erase(std::remove_if(exactly.begin(), exactly.end(),
                                         [&](const std::pair<std::string, double>& g) { return g.first == row.var; }),
                          exactly.end());
}

}  // namespace

std::string judgePhase(const Problem& problem, Worked& worked, Verdicts& verdicts)
{
    // Nothing to calculate with.
    StepPlan& plan = worked.plan;
    if (plan.stuck) return noSourceMessage();
    if (plan.rows.empty() && worked.extra.empty() && !plan.missing.empty())
        return tooFewMessage(unknownsHint(problem.unknowns, problem.givens.known, problem.ac));

    // The given impedance, then the checks split by the judge.
    addGivenImpedanceCheck(plan, problem.givenZ);
    verdicts.task = judgeTask(problem, problem.searchUnknowns, plan.values);
    if (worked.determining.size() == problem.searchUnknowns.size()) verdicts.task.determining = worked.determining;
    verdicts.judgement = judgeCircuit(verdicts.task);
    splitChecks(plan.checks, problem.givens, worked.byTrying, verdicts);
    plan.sheet.verdict = [&judgement = verdicts.judgement, &halfUnit = problem.givens.halfUnit](
                             const PendingVerdict& v) { return workedVerdictHtml(judgement, halfUnit, v); };
    withoutCheckedGivens(plan.sheet.givenChecks, verdicts.okChecks, verdicts.failedChecks);
    return "";
}

}  // namespace fl
