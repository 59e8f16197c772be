#include "circuit/solver/solve_phases.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_powers.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/kreds_sheet.h"
#include "circuit/sheets/part_powers.h"
#include "circuit/sheets/sheet_text.h"
#include "circuit/solver/describe.h"
#include "circuit/solver/equal_groups.h"
#include "circuit/solver/evaluate.h"
#include "circuit/solver/worked_verdicts.h"
#include "circuit/solver/solve_texts.h"
#include "circuit/solver/trial_table.h"
#include "circuit/solver/unknowns_hint.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/text_pattern.h"
#include "core/math_constants.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"

namespace fl {

namespace {

using app::htmlValueSpan;

bool finiteIn(const VarMap& values, const std::string& name)
{
    return std::isfinite(valueOrNan(values, name));
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

CircuitTopology topologyOf(bool ac, const CNodePtr& parallelGroup, bool hasSubgroup)
{
    if (!ac) return CircuitTopology::dc;
    if (parallelGroup) return CircuitTopology::parallel;
    return hasSubgroup ? CircuitTopology::mixed : CircuitTopology::series;
}

// Given quantities the search must reproduce, under the names the evaluation writes.
std::vector<KnownTarget> buildTargets(const Circuit& circuit, const CircuitGivens& givens, const VarMap& work,
                                      const std::vector<std::string>& searchUnknowns,
                                      const std::vector<std::string>& aliases, bool ac)
{
    VarMap trial = work;
    for (const auto& name : searchUnknowns) trial[name] = 1.0;
    for (const auto& name : aliases) trial[name] = 1.0;
    const VarMap evaluated = evaluateCircuit(circuit, trial, ac);
    static const app::TextPattern ownCoilR("R_L[0-9]+");
    std::vector<KnownTarget> targets;
    for (const std::string& name : givens.givenNames) {
        if (contains(searchUnknowns, name) || name == "U" || name == "f" || givens.byName.count(name) ||
            ownCoilR.matches(name) || !evaluated.count(name))
            continue;
        targets.push_back({name, givens.known.at(name)});
    }
    return targets;
}

// known, the unknowns set to the solution, then one pass over the equal pairs.
VarMap solvedValues(const VarMap& known, const std::vector<std::string>& unknowns, const SearchSolution& solution,
                    const EqualPairs& pairs)
{
    VarMap values = known;
    for (std::size_t i = 0; i < unknowns.size() && i < solution.values.size(); ++i)
        values[unknowns[i]] = solution.values[i];
    for (const auto& [a, b] : pairs)
        if (finiteIn(values, b)) values[a] = values[b];
    return values;
}

// The values of a circuit known by its impedance alone, worked at U = 100 V.
StepPlan impedanceOnlyPlan(const Circuit& circuit, const VarMap& planValues, double givenZ,
                           const std::vector<KnownTarget>& targets, std::vector<SheetStep>& extra)
{
    const double omega = twoPi * valueOrNan(planValues, "f");
    VarMap trial = planValues;
    trial["U"] = 100;
    const VarMap ev = evaluateCircuit(circuit, trial, true);
    VarMap result = planValues;
    result["Z"] = givenZ;
    result["R_tot"] = valueOrNan(ev, "R_tot");
    result["X_tot"] = valueOrNan(ev, "X_tot");
    const double cosphi = finiteIn(planValues, "cosphi") ? planValues.at("cosphi") : valueOrNan(ev, "cosphi");
    result["cosphi"] = cosphi;
    result["phi"] = std::acos(std::clamp(cosphi, -1.0, 1.0)) * 180 / pi;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) {
            if (node->id == "root") return;
            for (const char* prefix : {"Z_", "R_", "X_"}) {
                const std::string name = prefix + node->name;
                if (finiteIn(ev, name)) result[name] = ev.at(name);
            }
        } else if (node->kind == "L") {
            const std::string x = "X_" + node->name;
            result[x] = omega * valueOrNan(result, node->name);
            if (coilHasOwnR(node))
                result["Z_" + node->name] = std::hypot(valueOrNan(result, "R_" + node->name), result[x]);
        } else if (node->kind == "C") {
            result["X_" + node->name] = 1 / (omega * valueOrNan(result, node->name));
        }
    });
    extra.push_back(impedanceOnlyStep());
    StepPlan plan;
    plan.values = std::move(result);
    plan.missing = {"I", "U"};
    plan.sheet.notSeries = true;
    plan.sheet.impedanceOnly = true;
    plan.sheet.showGivenChecks = true;
    for (const auto& t : targets) plan.sheet.givenChecks.emplace_back(t.name, t.value);
    return plan;
}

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

// Every unknown has a value a circuit can have ("U" any).
bool possibleValues(const VarMap& values, const std::vector<std::string>& unknowns)
{
    for (const std::string& name : unknowns) {
        const double v = valueOrNan(values, name);
        if (name != "U" && std::isfinite(v) && !possibleCircuitValue(name, v)) return false;
    }
    return true;
}

bool possibleSolution(const SearchSolution& s, const std::vector<std::string>& unknowns)
{
    VarMap values;
    for (std::size_t i = 0; i < unknowns.size() && i < s.values.size(); ++i) values[unknowns[i]] = s.values[i];
    return possibleValues(values, unknowns);
}

// Whether the parts among unknowns (never U) lie within their kinds' ranges: the search in
// logarithms can run on beyond them where a typed cos φ of 1 asks a capacitor of thousands of farads.
bool withinPartRanges(const std::vector<double>& values, const std::vector<std::string>& unknowns)
{
    for (std::size_t i = 0; i < unknowns.size() && i < values.size(); ++i)
        if (unknowns[i] != "U" && values[i] > 0 && std::isfinite(values[i]) && !withinKindRange(unknowns[i], values[i]))
            return false;
    return true;
}

bool withinPartRanges(const VarMap& values, const std::vector<std::string>& unknowns)
{
    std::vector<double> list;
    for (const std::string& name : unknowns) list.push_back(valueOrNan(values, name));
    return withinPartRanges(list, unknowns);
}

// The solutions a circuit can have first, in their order, then the others.
std::vector<SearchSolution> possibleFirst(std::vector<SearchSolution> solutions,
                                          const std::vector<std::string>& unknowns)
{
    std::stable_partition(solutions.begin(), solutions.end(),
                          [&](const SearchSolution& s) { return possibleSolution(s, unknowns); });
    return solutions;
}

// The targets at a point of the unknowns; empty when the circuit cannot be evaluated there.
std::vector<double> targetValues(const Circuit& circuit, const VarMap& work, const std::vector<std::string>& unknowns,
                                 const std::vector<double>& point, const std::vector<KnownTarget>& targets,
                                 const EqualPairs& pairs, bool ac)
{
    try {
        const VarMap evaluated = evaluateCircuit(circuit, trialValues(work, unknowns, point, pairs), ac);
        std::vector<double> out;
        for (const KnownTarget& t : targets) out.push_back(valueOrNan(evaluated, t.name));
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

// The unknowns that no target depends on: moved alone over their start values, they leave
// every target where it was, so the givens cannot fix them.
std::vector<std::string> unfixedUnknowns(const Circuit& circuit, const VarMap& work,
                                         const std::vector<std::string>& unknowns,
                                         const std::vector<KnownTarget>& targets, const EqualPairs& pairs, bool ac)
{
    std::vector<double> base;
    for (const std::string& name : unknowns) {
        const std::vector<double> grid = startGrid(name);
        base.push_back(grid.empty() ? 1.0 : grid[grid.size() / 2]);
    }
    const std::vector<double> atBase = targetValues(circuit, work, unknowns, base, targets, pairs, ac);
    std::vector<std::string> unfixed;
    if (atBase.empty()) return unfixed;
    for (std::size_t i = 0; i < unknowns.size(); ++i) {
        bool moves = false;
        for (double trial : startGrid(unknowns[i])) {
            std::vector<double> point = base;
            point[i] = trial;
            const std::vector<double> there = targetValues(circuit, work, unknowns, point, targets, pairs, ac);
            for (std::size_t k = 0; k < there.size() && k < atBase.size(); ++k) {
                const double a = atBase[k], b = there[k];
                moves = moves || !(std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1e-12}));
            }
            moves = moves || there.empty();
        }
        if (!moves) unfixed.push_back(unknowns[i]);
    }
    return unfixed;
}

// Whether the circuit at the plan's values of the unknowns misses a target beyond the arithmetic's
// last digits: the formulas clamp cos φ to 1 where the measured values ask more, and so work
// another circuit (a negative part, worked exactly, gives them; a circuit that cannot be evaluated
// there, a short at U = 0, is left to the plan).
bool planMissesTargets(const Circuit& circuit, const VarMap& work, const std::vector<std::string>& unknowns,
                       const VarMap& planValues, const std::vector<KnownTarget>& targets, const EqualPairs& pairs,
                       bool ac)
{
    std::vector<double> point;
    for (const std::string& name : unknowns) point.push_back(valueOrNan(planValues, name));
    const std::vector<double> there = targetValues(circuit, work, unknowns, point, targets, pairs, ac);
    if (there.size() != targets.size()) return false;
    bool misses = false;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (!std::isfinite(there[k])) return false;
        misses = misses || !equalToLastDigits(there[k], targets[k].value);
    }
    return misses;
}

// Whether the targets fix the unknowns only together (a coil and a capacitor whose reactances are
// only ever added): at every point tried, moving the unknowns one at a time moves the targets in
// fewer independent ways than there are unknowns. The points are the solutions found when there
// are several (one alone is no sign), else points spread over the unknowns' ranges.
bool fixedOnlyTogether(const Circuit& circuit, const VarMap& work, const std::vector<std::string>& unknowns,
                       const std::vector<KnownTarget>& targets, const EqualPairs& pairs, bool ac,
                       const std::vector<SearchSolution>& solutions)
{
    constexpr double kStep = 1e-4, kIndependent = 1e-6;
    constexpr std::size_t kPoints = 3;
    if (unknowns.size() < 2 || solutions.size() == 1) return false;
    std::vector<std::vector<double>> points;
    for (std::size_t k = 0; k < solutions.size() && k < kPoints; ++k) points.push_back(solutions[k].values);
    for (const double share : {0.25, 0.5, 0.75}) {
        if (!solutions.empty()) break;
        std::vector<double> base;
        for (const std::string& name : unknowns) {
            const std::vector<double> grid = startGrid(name);
            base.push_back(grid.empty() ? 1.0 : grid[static_cast<std::size_t>(share * (grid.size() - 1))]);
        }
        points.push_back(std::move(base));
    }
    bool evidence = false;  // a point where every unknown moves the targets, yet not independently
    for (const std::vector<double>& base : points) {
        if (base.size() != unknowns.size()) return false;
        const std::vector<double> at = targetValues(circuit, work, unknowns, base, targets, pairs, ac);
        if (at.empty()) return false;
        std::vector<std::vector<double>> basis;  // orthonormal columns taken so far
        bool idle = false;                       // an unknown that does nothing here says nothing
        for (std::size_t j = 0; j < unknowns.size(); ++j) {
            // Central differences: a one-sided one's curvature would pass for an independent way.
            std::vector<double> up = base, down = base;
            up[j] *= 1 + kStep;
            down[j] *= 1 - kStep;
            const std::vector<double> above = targetValues(circuit, work, unknowns, up, targets, pairs, ac);
            const std::vector<double> below = targetValues(circuit, work, unknowns, down, targets, pairs, ac);
            if (above.size() != at.size() || below.size() != at.size()) return false;
            std::vector<double> column(at.size());
            for (std::size_t k = 0; k < at.size(); ++k) {
                column[k] = (above[k] - below[k]) / (2 * kStep * std::max(std::fabs(at[k]), 1e-300));
                if (!std::isfinite(column[k])) return false;
            }
            double own = 0;
            for (double v : column) own += v * v;
            idle = idle || std::sqrt(own) < kIndependent;
            const double norm = removeSpan(basis, column);
            if (norm < kIndependent) continue;
            for (double& v : column) v /= norm;
            basis.push_back(column);
        }
        if (basis.size() == unknowns.size()) return false;
        evidence = evidence || !idle;
    }
    return evidence;
}

// The formulas took the root that no component can have; the other one fits the givens.
SheetStep otherRootOf(const VarMap& formulaValues, const std::vector<std::string>& unknowns, const VarMap& solved)
{
    std::vector<std::string> impossible, possible;
    for (const std::string& name : unknowns) {
        const double v = valueOrNan(formulaValues, name);
        if (!std::isfinite(v) || possibleCircuitValue(name, v)) continue;
        impossible.push_back(htmlValueSpan(name) + " = " + app::figureQuantity(v, unitOf(name)));
        possible.push_back(htmlValueSpan(name) + " = " + app::figureQuantity(valueOrNan(solved, name), unitOf(name)));
    }
    return otherRootStep(impossible, possible);
}

// A component value or own resistance found below what a circuit can have (a negative
// resistance): said above the sheet and made a conflict under Kontrol, so no ✓ closes it.
void impossibleFoundValues(const std::vector<std::string>& unknowns, const VarMap& values, const Judgement& judgement,
                           std::vector<std::string>& notes, std::vector<CalcStepEx>& conflicts)
{
    for (const std::string& name : unknowns) {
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
        conflicts.push_back(conflict);
    }
}

// Part values, own resistances, f and a typed U are the circuit's nominal values; every
// other typed value was measured or worked out, so the judge compares it.
bool nominalGiven(const CircuitGivens& givens, const std::string& name)
{
    static const app::TextPattern ownCoilR("R_L[0-9]+");
    return givens.byName.count(name) || name == "f" || name == "U" || ownCoilR.matches(name);
}

JudgeTask judgeTask(const Circuit& circuit, const CircuitGivens& givens, bool ac, bool impedanceOnly,
                    const std::vector<std::string>& found, const VarMap& planValues)
{
    JudgeTask task;
    task.circuit = &circuit;
    task.ac = ac;
    for (const auto& [name, value] : givens.known)
        (nominalGiven(givens, name) ? task.inputs : task.typed)[name] = value;
    if (impedanceOnly) task.inputs["U"] = 100;
    task.found = found;
    for (const std::string& name : found) task.start[name] = valueOrNan(planValues, name);
    task.halfUnit = givens.halfUnit;
    task.pairs = givens.equalPairs;
    task.sameAs = givens.sameAs;
    return task;
}

// Whether the judgement found the unknowns at the solution's values.
bool foundAt(const Judgement& judgement, const std::vector<std::string>& unknowns, const SearchSolution& s)
{
    for (std::size_t i = 0; i < unknowns.size() && i < s.values.size(); ++i) {
        const auto it = judgement.exact.find(unknowns[i]);
        if (it == judgement.exact.end() || !(std::fabs(it->second - s.values[i]) <= 1e-9 * std::fabs(s.values[i])))
            return false;
    }
    return true;
}

// The unknowns fixed from as many measured values as there are unknowns, each solution judged
// against every typed value. The sets of measured values are taken in the judge's order: the first
// with a solution that agrees, else the first with an exact one. Values that only come nearest to
// reproducing a set count only when they agree.
JudgedSolutions judgedSolutions(const Circuit& circuit, const CircuitGivens& givens, const VarMap& work,
                                const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                                bool ac, bool impedanceOnly)
{
    constexpr int kMaxSets = 64;
    JudgeTask task = judgeTask(circuit, givens, ac, impedanceOnly, unknowns, {});
    std::vector<KnownTarget> ordered;
    for (const std::string& name : measuredOrder(task))
        for (const KnownTarget& t : targets)
            if (t.name == name) ordered.push_back(t);
    for (const KnownTarget& t : targets)
        if (std::none_of(ordered.begin(), ordered.end(), [&](const KnownTarget& o) { return o.name == t.name; }))
            ordered.push_back(t);
    JudgedSolutions out;
    const std::size_t n = unknowns.size();
    if (n == 0 || ordered.size() < n) return out;
    // Index sets of size n in lexicographic order: the most trusted measured values first.
    std::vector<std::size_t> pick(n);
    for (std::size_t k = 0; k < n; ++k) pick[k] = k;
    for (int sets = 0; sets < kMaxSets; ++sets) {
        std::vector<KnownTarget> chosen;
        for (std::size_t k : pick) chosen.push_back(ordered[k]);
        std::vector<SearchSolution> found =
            possibleFirst(solveUnknowns(circuit, work, unknowns, chosen, givens.equalPairs, ac), unknowns);
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const SearchSolution& s) { return !withinPartRanges(s.values, unknowns); }),
                    found.end());
        if (!found.empty()) {
            JudgedSolutions set;
            for (const KnownTarget& t : chosen) set.determining.push_back(t.name);
            task.determining = set.determining;
            std::vector<char> agrees;
            for (const SearchSolution& s : found) {
                for (std::size_t i = 0; i < n && i < s.values.size(); ++i) task.start[unknowns[i]] = s.values[i];
                const Judgement j = judgeCircuit(task);
                const bool fits = j.solved && j.consistent();
                agrees.push_back(fits && !j.balanced && possibleSolution(s, unknowns) && foundAt(j, unknowns, s));
                if (fits && !agrees.back() && set.bestFit.empty()) {
                    SearchSolution best;
                    for (const std::string& name : unknowns) best.values.push_back(valueOrNan(j.exact, name));
                    if (possibleSolution(best, unknowns) && withinPartRanges(best.values, unknowns))
                        set.bestFit = best.values;
                }
            }
            for (std::size_t k = 0; k < found.size(); ++k)
                if (agrees[k]) set.solutions.push_back(found[k]);
            set.agreeing = set.solutions.size();
            for (std::size_t k = 0; k < found.size(); ++k)
                if (!agrees[k] && !found[k].nearMiss) set.solutions.push_back(found[k]);
            if (set.agreeing > 0) return set;
            if (out.bestFit.empty() && !set.bestFit.empty()) {
                out.bestFit = set.bestFit;
                if (out.solutions.empty()) out.determining = set.determining;
            }
            if (out.solutions.empty()) {
                std::vector<double> bestFit = out.bestFit.empty() ? set.bestFit : out.bestFit;
                out = std::move(set);
                out.bestFit = std::move(bestFit);
            }
        }
        // The next index set.
        std::size_t k = n;
        while (k > 0 && pick[k - 1] == ordered.size() - n + k - 1) --k;
        if (k == 0) break;
        ++pick[k - 1];
        for (std::size_t m = k; m < n; ++m) pick[m] = pick[m - 1] + 1;
    }
    if (out.solutions.empty() && out.bestFit.empty()) out.determining.clear();
    return out;
}

// The check rows split by the judge: a typed value's row carries its verdict and the circuit's
// value; a disagreeing typed value without a row gets one. A row on a worked-out value follows
// from the typed ones and is left to theirs, unless the circuit could not be judged. A typed value
// the sheet gives to its printed digits needs no row. byTrying: the parts were found by trying,
// where no values give the measured ones exactly, and the circuit worked from them and U alone.
void splitChecks(const std::vector<CalcStepEx>& checks, const Judgement& judgement, const CircuitGivens& givens,
                 bool byTrying, std::vector<CalcStepEx>& ok, std::vector<CalcStepEx>& failed)
{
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

// When no typed value depends on the unknowns, the typed values must fit whatever they are: the
// conflict of those that do not, or "".
std::string unfixedConflict(const Circuit& circuit, const CircuitGivens& givens, bool ac, bool impedanceOnly,
                            const std::vector<std::string>& unknowns, const std::vector<std::string>& unfixed)
{
    if (unknowns != unfixed) return "";
    JudgeTask task = judgeTask(circuit, givens, ac, impedanceOnly, {}, {});
    for (const std::string& name : unfixed) {
        const std::vector<double> grid = startGrid(name);
        task.inputs[name] = grid.empty() ? 1.0 : grid[grid.size() / 2];
    }
    return conflictText(judgeCircuit(task), unfixed);
}

// When the typed values fix the unknowns only together, they must still fit together: the first
// unknown held at values over its range and the others found, the conflict of the typed values
// that no held value mends, or "" when one fits (or none could be found). fitting counts the held
// values the typed values fit with.
std::string togetherConflict(const Circuit& circuit, const CircuitGivens& givens, const VarMap& work,
                             const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets, bool ac,
                             bool impedanceOnly, int& fitting)
{
    fitting = 0;
    const auto held =
        std::find_if(unknowns.begin(), unknowns.end(), [](const std::string& name) { return name != "U"; });
    if (held == unknowns.end()) return "";
    std::vector<std::string> rest;
    for (const std::string& name : unknowns)
        if (name != *held) rest.push_back(name);
    std::string conflict;
    for (const double value : startGrid(*held)) {
        CircuitGivens heldGivens = givens;
        heldGivens.known[*held] = value;
        VarMap heldWork = work;
        heldWork[*held] = value;
        const JudgedSolutions judged = judgedSolutions(circuit, heldGivens, heldWork, rest, targets, ac, impedanceOnly);
        if (judged.agreeing > 0) ++fitting;
        if (fitting > 0 || !conflict.empty() || judged.solutions.empty()) continue;
        const VarMap solved = solvedValues(heldGivens.known, rest, judged.solutions.front(), givens.equalPairs);
        JudgeTask task = judgeTask(circuit, heldGivens, ac, impedanceOnly, rest, solved);
        task.determining = judged.determining;
        conflict = conflictText(judgeCircuit(task), unknowns);
    }
    return fitting > 0 ? "" : conflict;
}

// A part the typed values hardly fix is worked with a value well inside the values that fit, never
// at the end of its kind's range where trying may leave it; the other unknowns are found again.
void workInsideFittingRanges(const Circuit& circuit, const CircuitGivens& givens, bool ac,
                             const std::vector<std::string>& unknowns, const std::vector<std::string>& determining,
                             VarMap& solved)
{
    JudgeTask task = judgeTask(circuit, givens, ac, false, unknowns, solved);
    if (determining.size() == unknowns.size()) task.determining = determining;
    const Judgement judgement = judgeCircuit(task);
    if (!judgement.solved || !judgement.consistent()) return;
    std::map<std::string, double> found;
    for (const std::string& name : unknowns) found[name] = valueOrNan(judgement.exact, name);
    for (const FitRange& range : hardlyFixed(task, judgement)) {
        const double value = valueToWorkWith(range, found[range.name]);
        if (value != found[range.name]) foundAgainWith(task, range.name, value, found);
    }
    for (const auto& [name, value] : found) solved[name] = value;
    for (const auto& [a, b] : givens.equalPairs)
        if (finiteIn(solved, b)) solved[a] = solved[b];
}

// Whether trying over several unknowns found a part the typed values hardly fix within a decade of
// the end of its kind's range: it ran out there along values that all fit (cos φ typed 1 is met only
// as a capacitor grows without end), and the typed values did not put the part there. One unknown's
// roots are bracketed within its range, so they are the values that give the typed ones.
bool foundWhereTryingRanOut(const Circuit& circuit, const CircuitGivens& givens, bool ac,
                            const std::vector<std::string>& unknowns, const std::vector<std::string>& determining,
                            const VarMap& solved)
{
    if (unknowns.size() < 2) return false;
    const bool nearEnd = std::any_of(unknowns.begin(), unknowns.end(), [&](const std::string& name) {
        return name != "U" && nearKindEnd(name, valueOrNan(solved, name));
    });
    if (!nearEnd) return false;
    JudgeTask task = judgeTask(circuit, givens, ac, false, unknowns, solved);
    if (determining.size() == unknowns.size()) task.determining = determining;
    const Judgement judgement = judgeCircuit(task);
    const std::vector<FitRange> loose = hardlyFixed(task, judgement);
    return std::any_of(loose.begin(), loose.end(), [&](const FitRange& range) {
        return nearKindEnd(range.name, valueOrNan(judgement.exact, range.name));
    });
}

// A coil or capacitor found by trying within the trying's own precision of the value where the
// whole circuit's reactance vanishes is taken at that value when every typed value still fits
// there: the sheet shows the resonance found, not the last digits of the trying.
void resonanceFoundByTrying(const Circuit& circuit, const CircuitGivens& givens,
                            const std::vector<std::string>& unknowns, const std::vector<std::string>& determining,
                            VarMap& solved)
{
    auto reactanceAt = [&](const std::string& name, double logValue) {
        VarMap values = solved;
        values[name] = std::exp(logValue);
        for (const auto& [a, b] : givens.equalPairs)
            if (b == name) values[a] = values[b];
        try {
            return valueOrNan(evaluateCircuit(circuit, values, true), "X_tot");
        } catch (const std::exception&) {
            return std::nan("");
        }
    };
    for (const std::string& name : unknowns) {
        if (!isNumberedName(name, 'L') && !isNumberedName(name, 'C')) continue;
        const double found = valueOrNan(solved, name);
        if (!(found > 0)) continue;
        // The secant on the logarithm of the part's value, from the value found.
        double t0 = std::log(found), t1 = t0 + kTriedPrecision;
        double x0 = reactanceAt(name, t0), x1 = reactanceAt(name, t1);
        for (int pass = 0; pass < 60 && std::isfinite(x1) && x1 != 0 && x1 != x0; ++pass) {
            const double t2 = t1 - x1 * (t1 - t0) / (x1 - x0);
            t0 = t1;
            x0 = x1;
            t1 = t2;
            x1 = reactanceAt(name, t1);
        }
        if (!std::isfinite(x1) || !(std::fabs(t1 - std::log(found)) <= kTriedPrecision)) continue;
        VarMap at = solved;
        at[name] = std::exp(t1);
        for (const auto& [a, b] : givens.equalPairs)
            if (b == name) at[a] = at[b];
        JudgeTask task = judgeTask(circuit, givens, true, false, unknowns, at);
        if (determining.size() == unknowns.size()) task.determining = determining;
        const Judgement judgement = judgeCircuit(task);
        if (!judgement.solved || !judgement.consistent() || valueOrNan(judgement.exact, name) != at[name]) continue;
        solved = at;
    }
}

// The judgement over the unknowns' whole ranges, from points spread over them too: whether any
// values fit every typed value.
Judgement wideJudgement(const Circuit& circuit, const CircuitGivens& givens, bool ac, bool impedanceOnly,
                        const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets)
{
    JudgeTask wide = judgeTask(circuit, givens, ac, impedanceOnly, unknowns, {});
    for (const KnownTarget& t : targets)
        if (wide.determining.size() < unknowns.size()) wide.determining.push_back(t.name);
    wide.wideStarts = true;
    return judgeCircuit(wide);
}

// values without the typed measured values (every typed value but the part values, own
// resistances, f and U), except those named in keep.
VarMap fromPartsAnd(const CircuitGivens& givens, const VarMap& values, const std::vector<std::string>& keep)
{
    VarMap out;
    for (const auto& [name, value] : values)
        if (!givens.known.count(name) || nominalGiven(givens, name) || contains(keep, name)) out[name] = value;
    return out;
}

// How closely the search finds a value, relative: not the arithmetic's last digits, as a double root
// (a series resonance) is found only to about the square root of the search's own precision.
constexpr double kFoundPrecision = 1e-4;

// Whether the complete plan's values are among the solutions every typed value agrees with; those
// that differ from them go to others, those that do not to the alternatives.
bool planAmongAgreeing(SolveState& s, std::vector<SearchSolution>& others)
{
    bool planAgrees = false;
    for (std::size_t k = 0; k < s.judged.agreeing; ++k) {
        const SearchSolution& solution = s.judged.solutions[k];
        bool differs = false;
        for (std::size_t i = 0; i < s.searchUnknowns.size() && i < solution.values.size(); ++i) {
            double ref = valueOrNan(s.plan.values, s.searchUnknowns[i]);
            if (!std::isfinite(ref)) ref = 0;
            differs = differs || std::fabs(solution.values[i] - ref) > kFoundPrecision * std::fabs(ref);
        }
        (differs ? others : s.alternatives).push_back(solution);
        planAgrees = planAgrees || !differs;
    }
    return planAgrees;
}

// Whether as many measured values as there are unknowns can fix them: the message why not, or "".
std::string fixable(const SolveState& s)
{
    if (s.searchUnknowns.size() > s.targets.size()) {
        // A second value of one quantity fixes nothing more, but it may still disagree with the first.
        const JudgeTask task = judgeTask(s.circuit, s.givens, s.ac, s.impedanceOnly, {}, {});
        const std::string conflict = sameQuantityConflict(sameQuantityChecks(task), s.givens.sameAs);
        return conflict.empty() ? countMessage(s.searchUnknowns, s.targets, s.ac) : conflict;
    }
    const std::vector<std::string> unfixed =
        unfixedUnknowns(s.circuit, s.work, s.searchUnknowns, s.targets, s.givens.equalPairs, s.ac);
    if (unfixed.empty()) return "";
    const std::string conflict = unfixedConflict(s.circuit, s.givens, s.ac, s.impedanceOnly, s.searchUnknowns, unfixed);
    return conflict.empty() ? unfixedMessage(unfixed, s.targets, s.ac) : conflict;
}

// Where the solutions say nothing (none, or the unknowns fixed only together), whether the typed
// values fit at all: the best fit over the unknowns' whole ranges, else the message why not.
std::string fitOverRanges(SolveState& s)
{
    JudgedSolutions& judged = s.judged;
    const auto& solutions = judged.solutions;
    bool onlyTogether =
        fixedOnlyTogether(s.circuit, s.work, s.searchUnknowns, s.targets, s.givens.equalPairs, s.ac, solutions);
    if (!onlyTogether && !(solutions.empty() && judged.bestFit.empty())) return "";
    const Judgement best = wideJudgement(s.circuit, s.givens, s.ac, s.impedanceOnly, s.searchUnknowns, s.targets);
    const bool fits = best.solved && best.consistent();
    if (fits && onlyTogether && solutions.empty()) {
        // Points spread over the ranges may all lie where one unknown does nothing; the unknowns
        // count only together when they do so where the typed values fit, too.
        std::vector<SearchSolution> near(2);
        for (const std::string& name : s.searchUnknowns) {
            near[0].values.push_back(valueOrNan(best.exact, name));
            near[1].values.push_back(1.1 * near[0].values.back());
        }
        onlyTogether =
            fixedOnlyTogether(s.circuit, s.work, s.searchUnknowns, s.targets, s.givens.equalPairs, s.ac, near);
    }
    int fitting = 0;
    if (onlyTogether || !fits) {
        // Fixed only together: said so when the typed values fit, else the one that disagrees with
        // the unknowns fixed from the others; no fit at all: the values no part reaches.
        const std::string together = s.searchUnknowns.size() >= 2
                                         ? togetherConflict(s.circuit, s.givens, s.work, s.searchUnknowns, s.targets,
                                                            s.ac, s.impedanceOnly, fitting)
                                         : "";
        if (fits || fitting >= 2) return togetherMessage(s.searchUnknowns, s.targets);
        const std::string bound = best.solved ? boundConflict(best, s.searchUnknowns) : "";
        if (onlyTogether && !together.empty()) return together;
        return bound.empty() ? together : bound;
    }
    if (s.searchUnknowns.size() >= 2)
        togetherConflict(s.circuit, s.givens, s.work, s.searchUnknowns, s.targets, s.ac, s.impedanceOnly, fitting);
    if (fitting >= 2) return togetherMessage(s.searchUnknowns, s.targets);
    for (const std::string& name : s.searchUnknowns) judged.bestFit.push_back(valueOrNan(best.exact, name));
    s.determining = best.determining;
    return "";
}

// The values found: the first solution, else the best fit (also where trying ran out along values
// that all fit), a part the typed values hardly fix worked well inside them, a resonance where it lies.
VarMap foundValues(const SolveState& s, SearchSolution& chosen, bool& bestFit)
{
    bestFit = s.judged.agreeing == 0 && !s.judged.bestFit.empty();
    if (bestFit)
        chosen.values = s.judged.bestFit;
    else
        chosen = s.judged.solutions.front();
    VarMap solved = solvedValues(s.givens.known, s.searchUnknowns, chosen, s.givens.equalPairs);
    bestFit = bestFit || (!s.impedanceOnly &&
                          foundWhereTryingRanOut(s.circuit, s.givens, s.ac, s.searchUnknowns, s.determining, solved));
    if (bestFit && !s.impedanceOnly)
        workInsideFittingRanges(s.circuit, s.givens, s.ac, s.searchUnknowns, s.determining, solved);
    if (s.ac && !s.impedanceOnly) resonanceFoundByTrying(s.circuit, s.givens, s.searchUnknowns, s.determining, solved);
    return solved;
}

// The steps that say how the unknowns were found: the best fit, the other root, the equal groups
// or the trial table; another solution is named only when every typed value agrees with it too.
void foundSteps(SolveState& s, const SearchSolution& chosen, const VarMap& solved, bool bestFit)
{
    for (std::size_t k = 1; !bestFit && k < s.judged.agreeing && s.alternatives.size() < 2; ++k)
        s.alternatives.push_back(s.judged.solutions[k]);
    std::vector<KnownTarget> fixedFrom;
    for (const KnownTarget& t : s.targets)
        if (contains(s.determining, t.name)) fixedFrom.push_back(t);
    if (bestFit) {
        s.byTrying = true;
        s.extra.push_back(bestFitStep(s.searchUnknowns, s.targets, solved));
        s.searched = s.searchUnknowns;
    } else if (s.otherRoot) {
        s.extra.push_back(otherRootOf(s.plan.values, s.unknowns, solved));
    } else if (s.topology != CircuitTopology::mixed ||
               !equalGroupsSteps(s.circuit, solved, s.searchUnknowns, s.givens.equalPairs, s.givens.givenNames,
                                 s.extra)) {
        s.extra = trialTable(s.circuit, chosen, s.searchUnknowns, fixedFrom, s.ac, s.alternatives, s.work,
                             s.givens.equalPairs);
        s.searched = s.searchUnknowns;
    }
}

// The plan again from the values found: worked from U and the parts, no typed value but the part
// values and U is used.
std::string planFromFound(SolveState& s, const VarMap& solved)
{
    if (s.impedanceOnly) {
        s.plan = impedanceOnlyPlan(s.circuit, solved, s.givenZ, s.targets, s.extra);
        return "";
    }
    VarMap planValues = fromPartsAnd(s.givens, solved, {});
    planValues["U"] = valueOrNan(solved, "U");
    s.plan = equalComponentsSteps(s.circuit, s.topology, s.parallelGroup, planValues, s.angles, {});
    if (s.plan.stuck) return stuckMessage();
    s.extra.push_back(wholeCircuitStep());
    if (s.plan.sheet.notSeries && !s.plan.parallel) {
        for (const auto& t : s.targets) s.plan.sheet.givenChecks.emplace_back(t.name, t.value);
        s.plan.sheet.showGivenChecks = true;
    }
    return "";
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

std::string readProblem(SolveState& s)
{
    // Shape and topology.
    if (!s.circuit.root || s.circuit.root->children.empty()) return noPartsMessage();
    bool reactive = false, hasSubgroup = false;
    forEachNode(s.circuit.root, [&](const CNodePtr& node) {
        if (!node->isGroup && (node->kind == "L" || node->kind == "C")) reactive = true;
        if (node->isGroup && node->id != "root") hasSubgroup = true;
    });
    if (!s.ac && reactive) return reactivePartsInDcMessage();
    s.parallelGroup = s.ac ? singleParallelRoot(s.circuit) : nullptr;
    s.topology = topologyOf(s.ac, s.parallelGroup, hasSubgroup);

    // Givens.
    s.givens = readCircuitGivens(s.circuit, s.ac, s.topology, s.parallelGroup, s.meters.get());
    const VarMap& known = s.givens.known;
    if (s.ac && known.count("Z")) s.givenZ = known.at("Z");
    const std::string problem = checkGivens(s.givens, s.ac);
    if (!problem.empty()) return problem;

    // Angles and unknown components.
    s.angles = {"phi"};
    forEachNode(s.circuit.root, [&](const CNodePtr& node) { s.angles.insert("phi_" + node->name); });
    for (const auto& pair : s.givens.equalPairs) s.aliases.push_back(pair.first);
    auto isOpen = [&](const std::string& name) { return !finiteIn(known, name) && !contains(s.aliases, name); };
    forEachNode(s.circuit.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (isOpen(node->name)) s.unknowns.push_back(node->name);
        if (s.ac && coilHasOwnR(node) && isOpen("R_" + node->name)) s.unknowns.push_back("R_" + node->name);
    });

    // The impedance-only case, the search unknowns.
    s.impedanceOnly =
        s.ac && !finiteIn(known, "U") && !finiteIn(known, "I") && !finiteIn(known, "P") && finiteIn(known, "Z");
    s.searchUnknowns = s.unknowns;
    if (!finiteIn(known, "U") && !s.impedanceOnly) s.searchUnknowns.push_back("U");
    s.work = known;
    if (s.impedanceOnly) s.work["U"] = 100;
    return "";
}

std::string firstPlan(SolveState& s)
{
    if (!s.searchUnknowns.empty()) {
        s.targets = buildTargets(s.circuit, s.givens, s.work, s.searchUnknowns, s.aliases, s.ac);
        if (s.targets.size() >= s.searchUnknowns.size()) {
            s.judged = judgedSolutions(s.circuit, s.givens, s.work, s.searchUnknowns, s.targets, s.ac, s.impedanceOnly);
            s.judgedFirst = true;
        }
    }
    const bool fits = s.judgedFirst && (s.judged.agreeing > 0 || !s.judged.bestFit.empty());
    const VarMap planKnown = s.searchUnknowns.empty() ? fromPartsAnd(s.givens, s.givens.known, {})
                             : fits                   ? fromPartsAnd(s.givens, s.givens.known, s.judged.determining)
                                                      : s.givens.known;
    s.plan = equalComponentsSteps(s.circuit, s.topology, s.parallelGroup, planKnown, s.angles, s.givens.equalPairs);
    s.incomplete = s.plan.stuck;
    for (const auto& name : s.searchUnknowns) s.incomplete = s.incomplete || !finiteIn(s.plan.values, name);
    return "";
}

std::string weighPlan(SolveState& s)
{
    if (s.incomplete || s.searchUnknowns.empty() || s.plan.stopped || !s.judgedFirst) return "";
    const JudgedSolutions& judged = s.judged;
    s.determining = judged.determining;
    std::vector<SearchSolution> others;
    const bool planAgrees = planAmongAgreeing(s, others);
    // No part values give the measured ones, and the plan's circuit misses them or has a part no
    // circuit holds: the formulas worked another circuit, or one beyond what parts can be.
    const bool anotherCircuit =
        judged.solutions.empty() && judged.bestFit.empty() &&
        (planMissesTargets(s.circuit, s.work, s.searchUnknowns, s.plan.values, s.targets, s.givens.equalPairs, s.ac) ||
         !withinPartRanges(s.plan.values, s.searchUnknowns));
    const Judgement best = anotherCircuit
                               ? wideJudgement(s.circuit, s.givens, s.ac, s.impedanceOnly, s.searchUnknowns, s.targets)
                               : Judgement{};
    if (best.solved && best.consistent()) {
        // No values meet the measured values exactly (P a little above U·I), yet values fit every
        // typed one: the formulas would clamp cos φ and work another circuit, so the unknowns are
        // found by trying and the sheet worked from them.
        s.presolved = judged;
        s.presolved.solutions.clear();
        s.presolved.agreeing = 0;
        s.presolved.bestFit.clear();
        for (const std::string& name : s.searchUnknowns) s.presolved.bestFit.push_back(valueOrNan(best.exact, name));
        s.presolved.determining = best.determining;
        s.incomplete = true;
    } else if (!possibleValues(s.plan.values, s.unknowns) && !judged.solutions.empty() &&
               possibleSolution(judged.solutions.front(), s.searchUnknowns)) {
        // The rules took a root no component can have; work on from the one it can.
        s.presolved = judged;
        s.otherRoot = true;
        s.incomplete = true;
        s.alternatives.clear();
    } else if (!planAgrees && (judged.agreeing > 0 || !judged.bestFit.empty())) {
        // The formulas' values do not fit every typed value, but other values do.
        s.presolved = judged;
        s.incomplete = true;
        s.alternatives.clear();
    } else {
        s.alternatives = others;
    }
    return "";
}

std::string searchPhase(SolveState& s)
{
    if (!s.incomplete || s.searchUnknowns.empty() || (s.unknowns.empty() && !s.judgedFirst)) return "";
    std::string message = fixable(s);
    if (!message.empty()) return message;
    if (!s.presolved.solutions.empty() || !s.presolved.bestFit.empty()) s.judged = s.presolved;
    s.determining = s.judged.determining;
    message = fitOverRanges(s);
    if (!message.empty()) return message;
    if (s.judged.solutions.empty() && s.judged.bestFit.empty()) return notFoundMessage();
    SearchSolution chosen;
    bool bestFit = false;
    const VarMap solved = foundValues(s, chosen, bestFit);
    foundSteps(s, chosen, solved, bestFit);
    return planFromFound(s, solved);
}

std::string judgePhase(SolveState& s)
{
    // Nothing to calculate with.
    if (s.plan.stuck) return noSourceMessage();
    if (s.plan.rows.empty() && s.extra.empty() && !s.plan.missing.empty())
        return tooFewMessage(unknownsHint(s.unknowns, s.givens.known, s.ac));

    // The given impedance, then the checks split by the judge.
    addGivenImpedanceCheck(s.plan, s.givenZ);
    s.finalTask = judgeTask(s.circuit, s.givens, s.ac, s.impedanceOnly, s.searchUnknowns, s.plan.values);
    if (s.determining.size() == s.searchUnknowns.size()) s.finalTask.determining = s.determining;
    s.judgement = judgeCircuit(s.finalTask);
    splitChecks(s.plan.checks, s.judgement, s.givens, s.byTrying, s.okChecks, s.failedChecks);
    s.plan.sheet.verdict = [&s](const PendingVerdict& v) {
        return workedVerdictHtml(s.judgement, s.givens.halfUnit, v);
    };
    withoutCheckedGivens(s.plan.sheet.givenChecks, s.okChecks, s.failedChecks);
    return "";
}

CNodePtr idealCoilToRetry(const SolveState& s, const std::string* retryCoil)
{
    if (retryCoil || s.failedChecks.empty() || !s.ac) return nullptr;
    const std::vector<CNodePtr> coils = idealCoils(s.circuit);
    return coils.size() == 1 ? coils.front() : nullptr;
}

void writeNotes(SolveState& s, const std::string* retryCoil)
{
    if (retryCoil) {
        const double r = valueOrNan(s.plan.values, "R_" + *retryCoil);
        if (std::isfinite(r)) s.notes.push_back(lossyCoilNote(*retryCoil, r));
    } else if (!s.failedChecks.empty()) {
        const std::vector<CNodePtr> coils = s.ac ? idealCoils(s.circuit) : std::vector<CNodePtr>();
        std::string more;
        if (coils.size() == 1)
            more = retryFailedText(coils.front()->name);
        else if (coils.size() >= 2)
            more = severalCoilsText();
        s.notes.push_back(conflictNote(more));
    }
    // A part the typed values hardly fix is said so.
    std::vector<FitRange> loose;
    if (s.failedChecks.empty() && possibleValues(s.plan.values, s.unknowns))
        for (const FitRange& range : hardlyFixed(s.finalTask, s.judgement))
            if (contains(s.unknowns, range.name)) loose.push_back(range);
    if (!loose.empty())
        s.notes.push_back(hardlyFixedNote(loose, s.judgement.determining, s.plan.values, s.searchUnknowns.size() > 1));
    if (!s.alternatives.empty()) s.notes.push_back(alternativesNote(s.alternatives, s.searchUnknowns));
    impossibleFoundValues(s.unknowns, s.plan.values, s.judgement, s.notes, s.failedChecks);
}

CircuitOut assembleSheet(SolveState& s)
{
    // Power steps, meters, the steps in sheet order.
    StepPlan& plan = s.plan;
    std::vector<SheetStep> powerSteps;
    if (s.ac && !plan.stopped) {
        if (!(plan.sheet.notSeries && plan.sheet.noBranchPowers))
            powerSteps = meterNodes(s.circuit, plan.values, s.angles, plan.sheet.signs);
        const auto parts = collectNodes(s.circuit, plan.values, &s.angles);
        powerSteps.insert(powerSteps.end(), parts.begin(), parts.end());
    }
    // The sheet's totals, rows and checks are the solved circuit's; only its drawings show the meters.
    const Circuit solved = s.circuit;
    std::vector<SheetStep> meterSteps;
    if (s.meters) {
        restoreMeters(s.circuit, s.meters);
        meterSteps = meterReadingsHtml(s.circuit, s.meters, plan.values);
    }
    std::vector<SheetStep> steps = std::move(s.extra);
    for (const auto* list : {&plan.rows, &powerSteps, &meterSteps})
        steps.insert(steps.end(), list->begin(), list->end());

    // The sheet, its worked checks marked by the judge; it completes the values, which
    // are copied after it.
    for (SheetStep& step : steps) fillWorkedVerdicts(step, s.judgement, s.givens.halfUnit);
    CircuitOut out;
    out.sheetHtml = kredsSheet(solved, plan.values, s.givens.givenNames, s.givens.givenLines, steps, plan.missing,
                               s.failedChecks, plan.stopped, plan.sheet, s.notes, s.okChecks, &s.circuit);
    out.values = std::move(plan.values);
    out.failedChecks = std::move(s.failedChecks);
    out.steps = std::move(steps);
    out.givenLines = s.givens.givenLines;
    out.missing = std::move(plan.missing);
    out.stopped = plan.stopped;
    out.givenNames = s.givens.givenNames;
    out.searched = std::move(s.searched);
    out.severalSolutions = !s.alternatives.empty();
    return out;
}

}  // namespace fl
