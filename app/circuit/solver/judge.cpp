#include "circuit/solver/judge.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "circuit/solver/evaluate.h"

namespace fl {

namespace {

constexpr double kDiffStep = kTriedPrecision;
constexpr double kIndependent = 1e-6;
constexpr double kSolved = 1e-12;
constexpr int kNewtonPasses = 60;
constexpr int kBestFitPasses = 80;
constexpr int kFewPasses = 8;                // from each start spread over the ranges
constexpr double kEnough = 1e-6;             // a share of the allowance that counts as fitting exactly
constexpr double kAtEnd = 1e-3;              // how close to its range's end a found value lies at it, in logarithms
constexpr double kHardly = 10;               // a part the typed values allow this many times larger and smaller
constexpr std::size_t kMostCorners = 20000;  // corners tried in one linear step of the best fit

using Values = std::map<std::string, double>;

class Model {
public:
    // The circuit is read once; the judge evaluates it many times.
    explicit Model(const JudgeTask& task) : task_(task), evaluator_(*task.circuit, task.ac) {}

    // The circuit's values at the found names' values x; empty when it cannot be evaluated.
    Values at(const std::vector<double>& x) const
    {
        Values values;
        try {
            values = evaluator_.run(trialValues(task_.inputs, task_.found, x, task_.pairs));
        } catch (const std::exception&) {
            return {};
        }
        for (const auto& [name, of] : task_.sameAs) {
            const auto it = values.find(of);
            if (it != values.end()) values[name] = it->second;
        }
        return values;
    }

private:
    const JudgeTask& task_;
    CircuitEvaluator evaluator_;
};

double valueIn(const Values& values, const std::string& name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

// d(value)/d(x_j) · x_j for each name, by central differences: one column per found name.
bool logSlopes(const Model& model, const std::vector<double>& x, const std::vector<std::string>& names,
               std::vector<std::vector<double>>& slopes)
{
    slopes.assign(x.size(), std::vector<double>(names.size(), 0.0));
    for (std::size_t j = 0; j < x.size(); ++j) {
        std::vector<double> up = x, down = x;
        up[j] *= 1 + kDiffStep;
        down[j] *= 1 - kDiffStep;
        const Values a = model.at(up), b = model.at(down);
        if (a.empty() || b.empty()) return false;
        for (std::size_t k = 0; k < names.size(); ++k) {
            const double d = (valueIn(a, names[k]) - valueIn(b, names[k])) / (2 * kDiffStep);
            if (!std::isfinite(d)) return false;
            slopes[j][k] = d;
        }
    }
    return true;
}

// The measured values that fix the found names: a total current first, then the most precisely
// typed, each taken when it moves the found names in a way the ones taken do not.
std::vector<std::string> determiningSet(const JudgeTask& task, const Model& model, const std::vector<double>& x,
                                        const Values& here)
{
    std::vector<std::string> candidates;
    for (const std::string& name : measuredOrder(task))
        if (std::isfinite(valueIn(here, name)) && valueIn(here, name) != 0) candidates.push_back(name);
    std::vector<std::vector<double>> slopes;
    if (!logSlopes(model, x, candidates, slopes)) return {};
    std::vector<std::string> chosen;
    std::vector<std::vector<double>> basis;  // orthonormal rows of the chosen ones
    for (std::size_t k = 0; k < candidates.size() && chosen.size() < x.size(); ++k) {
        std::vector<double> row(x.size());
        double norm = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            row[j] = slopes[j][k] / valueIn(here, candidates[k]);
            norm += row[j] * row[j];
        }
        norm = std::sqrt(norm);
        if (!(norm > 0)) continue;
        for (double& v : row) v /= norm;
        const double rest = removeSpan(basis, row);
        if (rest < kIndependent) continue;
        for (double& v : row) v /= rest;
        basis.push_back(row);
        chosen.push_back(candidates[k]);
    }
    return chosen;
}

double worstResidual(const Values& values, const JudgeTask& task, const std::vector<std::string>& targets,
                     std::vector<double>& r)
{
    r.resize(targets.size());
    double worst = 0;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        r[k] = valueIn(values, targets[k]) / task.typed.at(targets[k]) - 1;
        if (!std::isfinite(r[k])) return std::numeric_limits<double>::infinity();
        worst = std::max(worst, std::fabs(r[k]));
    }
    return worst;
}

// Newton's method in the logarithms of the found names, halving a step that does not help.
bool fixFound(const JudgeTask& task, const Model& model, const std::vector<std::string>& targets,
              std::vector<double>& x)
{
    std::vector<double> r;
    double worst = worstResidual(model.at(x), task, targets, r);
    for (int pass = 0; pass < kNewtonPasses && worst > kSolved; ++pass) {
        std::vector<std::vector<double>> slopes;
        if (!logSlopes(model, x, targets, slopes)) return false;
        std::vector<std::vector<double>> a(targets.size(), std::vector<double>(x.size()));
        std::vector<double> b(targets.size());
        for (std::size_t k = 0; k < targets.size(); ++k) {
            for (std::size_t j = 0; j < x.size(); ++j) a[k][j] = slopes[j][k] / task.typed.at(targets[k]);
            b[k] = -r[k];
        }
        std::vector<double> step;
        if (!gaussSolve(a, b, step)) return false;
        bool better = false;
        for (double scale = 1; scale > 1e-4 && !better; scale /= 2) {
            std::vector<double> trial = x;
            for (std::size_t j = 0; j < x.size(); ++j)
                trial[j] = x[j] * std::exp(std::clamp(scale * step[j], -5.0, 5.0));
            std::vector<double> rTrial;
            const double w = worstResidual(model.at(trial), task, targets, rTrial);
            if (w < worst) {
                x = trial;
                r = rTrial;
                worst = w;
                better = true;
            }
        }
        if (!better) break;
    }
    return worst <= 1e-9;
}

double halfUnitIn(const JudgeTask& task, const std::string& name)
{
    const auto h = task.halfUnit.find(name);
    return h == task.halfUnit.end() ? 0.0 : h->second;
}

// Each typed value's difference from the circuit's at x as a share of its allowance, signed; false
// when the circuit cannot be evaluated there.
bool sharesAt(const JudgeTask& task, const Model& model, const std::vector<std::string>& names,
              const std::vector<double>& x, std::vector<double>& shares, std::vector<double>& allowances)
{
    const Values values = model.at(x);
    if (values.empty()) return false;
    shares.assign(names.size(), 0.0);
    allowances.assign(names.size(), 0.0);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const double c = valueIn(values, names[k]), t = task.typed.at(names[k]);
        if (!std::isfinite(c)) return false;
        // The verdict's own slack for the arithmetic's last digits is part of the allowance.
        allowances[k] = allowedDifference(c, halfUnitIn(task, names[k]), 0) + lastDigitsOf(t, c);
        shares[k] = allowances[k] > 0 ? (c - t) / allowances[k] : (c == t ? 0.0 : (c - t) * 1e300);
    }
    return true;
}

// The largest share of its allowance any typed value takes at x; infinite where the circuit fails.
double worstShare(const JudgeTask& task, const Model& model, const std::vector<std::string>& names,
                  const std::vector<double>& x)
{
    std::vector<double> shares, allowances;
    if (!sharesAt(task, model, names, x, shares, allowances)) return std::numeric_limits<double>::infinity();
    double worst = 0;
    for (double s : shares) worst = std::max(worst, std::fabs(s));
    return worst;
}

// The least largest share over the step d (in logarithms, within lower..upper) of the linear model
// shares + slopes·d: min s subject to −s ≤ shares_k + slopes_k·d ≤ s, found among the corners where
// as many constraints as there are variables (d and s) hold with equality.
bool linearBestStep(const std::vector<double>& shares, const std::vector<std::vector<double>>& slopes,
                    const std::vector<double>& lower, const std::vector<double>& upper, std::vector<double>& step,
                    double& predicted)
{
    const std::size_t n = lower.size(), vars = n + 1;
    // Rows a·(d, s) ≤ b.
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    for (std::size_t k = 0; k < shares.size(); ++k)
        for (const double sign : {1.0, -1.0}) {
            std::vector<double> row(vars, 0.0);
            for (std::size_t j = 0; j < n; ++j) row[j] = sign * slopes[k][j];
            row[n] = -1;
            a.push_back(row);
            b.push_back(-sign * shares[k]);
        }
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<double> row(vars, 0.0);
        row[j] = 1;
        a.push_back(row);
        b.push_back(upper[j]);
        row[j] = -1;
        a.push_back(row);
        b.push_back(-lower[j]);
    }
    const std::size_t m = a.size();
    double corners = 1;
    for (std::size_t k = 0; k < vars; ++k) corners = corners * static_cast<double>(m - k) / static_cast<double>(k + 1);
    if (m < vars || corners > static_cast<double>(kMostCorners)) return false;
    std::vector<std::size_t> pick(vars);
    for (std::size_t k = 0; k < vars; ++k) pick[k] = k;
    predicted = std::numeric_limits<double>::infinity();
    while (true) {
        std::vector<std::vector<double>> sa;
        std::vector<double> sb, z;
        for (std::size_t k : pick) {
            sa.push_back(a[k]);
            sb.push_back(b[k]);
        }
        if (gaussSolve(sa, sb, z) && z[n] < predicted) {
            bool feasible = true;
            for (std::size_t k = 0; k < m && feasible; ++k) {
                double lhs = 0;
                for (std::size_t j = 0; j < vars; ++j) lhs += a[k][j] * z[j];
                feasible = lhs <= b[k] + 1e-9 * (1 + std::fabs(b[k]));
            }
            if (feasible) {
                predicted = z[n];
                step.assign(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
            }
        }
        std::size_t k = vars;
        while (k > 0 && pick[k - 1] == m - vars + k - 1) --k;
        if (k == 0) break;
        ++pick[k - 1];
        for (std::size_t q = k; q < vars; ++q) pick[q] = pick[q - 1] + 1;
    }
    return std::isfinite(predicted);
}

// Moves x (within the found names' ranges) to where the largest share of its allowance any typed
// value takes is least, by linear steps within a trust region; returns that least share.
double leastWorstShare(const JudgeTask& task, const Model& model, const std::vector<std::string>& names,
                       std::vector<double>& x, int passes = kBestFitPasses)
{
    std::vector<double> lo(x.size()), hi(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
        kindRange(task.found[j], lo[j], hi[j]);
        x[j] = std::exp(std::clamp(std::log(x[j]), lo[j], hi[j]));
    }
    std::vector<double> shares, allowances;
    if (!sharesAt(task, model, names, x, shares, allowances)) return std::numeric_limits<double>::infinity();
    double worst = 0;
    for (double s : shares) worst = std::max(worst, std::fabs(s));
    double radius = 2;  // in logarithms
    for (int pass = 0; pass < passes && worst > kEnough && radius > 1e-9; ++pass) {
        std::vector<std::vector<double>> slopes;
        if (!logSlopes(model, x, names, slopes)) break;
        std::vector<std::vector<double>> perShare(names.size(), std::vector<double>(x.size()));
        for (std::size_t k = 0; k < names.size(); ++k)
            for (std::size_t j = 0; j < x.size(); ++j) perShare[k][j] = slopes[j][k] / allowances[k];
        std::vector<double> lower(x.size()), upper(x.size());
        for (std::size_t j = 0; j < x.size(); ++j) {
            const double at = std::log(x[j]);
            lower[j] = std::max(-radius, lo[j] - at);
            upper[j] = std::min(radius, hi[j] - at);
        }
        std::vector<double> step;
        double predicted = 0;
        if (!linearBestStep(shares, perShare, lower, upper, step, predicted)) break;
        if (!(predicted < worst * (1 - 1e-9))) break;  // no step of the linear model helps: the least
        std::vector<double> trial = x;
        double longest = 0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            trial[j] = std::exp(std::clamp(std::log(x[j]) + step[j], lo[j], hi[j]));
            longest = std::max(longest, std::fabs(step[j]));
        }
        std::vector<double> trialShares, trialAllowances;
        double trialWorst = std::numeric_limits<double>::infinity();
        if (sharesAt(task, model, names, trial, trialShares, trialAllowances)) {
            trialWorst = 0;
            for (double s : trialShares) trialWorst = std::max(trialWorst, std::fabs(s));
        }
        if (trialWorst < worst) {
            const bool good = worst - trialWorst > 0.5 * (worst - predicted);
            x = trial;
            shares = trialShares;
            allowances = trialAllowances;
            worst = trialWorst;
            if (good) radius = std::min(2 * std::max(radius, longest), 8.0);
        } else {
            radius = longest / 4;
        }
    }
    return worst;
}

// Where the typed values come nearest with a part at the end of its range, the part taken as 0 or
// without limit, when that leaves the typed values no further off:
// the bound a typed value passes is then the circuit's own, not one at the range's last value.
void toOpenOrShort(const JudgeTask& task, const Model& model, const std::vector<std::string>& names,
                   std::vector<double>& x)
{
    for (std::size_t j = 0; j < x.size(); ++j) {
        const std::string& name = task.found[j];
        if (name == "U") continue;
        const double here = worstShare(task, model, names, x);
        double lo = 0, hi = 0;
        kindRange(name, lo, hi);
        // A capacitor cannot be evaluated at 0: the least one of its range is as open as makes no odds.
        std::vector<double> ends = {std::numeric_limits<double>::infinity(), name[0] == 'C' ? std::exp(lo) : 0.0};
        for (const double end : ends) {
            std::vector<double> moved = x;
            moved[j] = end;
            if (worstShare(task, model, names, moved) <= here * (1 + 1e-9)) {
                x = moved;
                break;
            }
        }
    }
}

// Start points spread over the found names' ranges: every other decade of each, together.
std::vector<std::vector<double>> gridPoints(const std::vector<std::string>& found)
{
    std::vector<std::vector<double>> points = {{}};
    for (const std::string& name : found) {
        std::vector<double> grid = startGrid(name);
        if (grid.empty()) grid = {1.0};
        std::vector<std::vector<double>> next;
        for (const auto& p : points)
            for (double v : grid) {
                next.push_back(p);
                next.back().push_back(v);
            }
        points = std::move(next);
    }
    return points;
}

// A value typed with one significant digit ("1", "0,5") is read as typed to two: a task's cos φ
// = 1 or I = 2 A is given, not rounded from anything up to half a unit away.
JudgeTask asRead(const JudgeTask& given)
{
    JudgeTask task = given;
    for (auto& [name, half] : task.halfUnit) {
        const auto typed = task.typed.find(name);
        if (typed == task.typed.end() || !(std::fabs(typed->second) > 0) || !std::isfinite(typed->second)) continue;
        half = std::min(half, 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(typed->second))) - 1));
    }
    return task;
}
}  // namespace

std::vector<std::string> measuredOrder(const JudgeTask& task)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : task.typed)
        if (value != 0 && std::isfinite(value)) names.push_back(name);
    auto relativeHalfUnit = [&](const std::string& name) {
        const auto it = task.halfUnit.find(name);
        return it == task.halfUnit.end() ? 0.0 : it->second / std::fabs(task.typed.at(name));
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if ((a == "I") != (b == "I")) return a == "I";
        return relativeHalfUnit(a) < relativeHalfUnit(b);
    });
    return names;
}

double removeSpan(const std::vector<std::vector<double>>& basis, std::vector<double>& row)
{
    for (const auto& b : basis) {
        double d = 0;
        for (std::size_t j = 0; j < row.size(); ++j) d += row[j] * b[j];
        for (std::size_t j = 0; j < row.size(); ++j) row[j] -= d * b[j];
    }
    double rest = 0;
    for (double v : row) rest += v * v;
    return std::sqrt(rest);
}

bool Judgement::consistent() const
{
    return std::all_of(checks.begin(), checks.end(), [](const TypedCheck& c) { return c.agrees; });
}

const TypedCheck* Judgement::find(const std::string& name) const
{
    for (const TypedCheck& c : checks)
        if (c.name == name) return &c;
    return nullptr;
}

Judgement judgeCircuit(const JudgeTask& given)
{
    const JudgeTask task = asRead(given);
    Judgement out;
    if (!task.circuit || !task.circuit->root) return out;
    const Model model(task);
    std::vector<double> x;
    bool startGiven = true;
    for (const std::string& name : task.found) {
        const double v = valueIn(task.start, name);
        startGiven = startGiven && std::isfinite(v) && v > 0;
        x.push_back(std::isfinite(v) && v > 0 ? v : 1.0);
    }
    std::vector<std::string> names;
    for (const auto& entry : task.typed) names.push_back(entry.first);

    if (!x.empty()) {
        const Values here = model.at(x);
        if (here.empty()) return out;
        out.determining = task.determining.empty() ? determiningSet(task, model, x, here) : task.determining;
        for (const std::string& name : out.determining)
            if (!task.typed.count(name)) return out;
        if (out.determining.size() < x.size()) return out;
        // The start as given, when every typed value fits it; else the values that meet the determining
        // ones exactly, when every typed value fits those; else the values that take the least share of
        // any typed value's allowance. Only when that least share is above the whole allowance do the
        // typed values disagree; the sheet then keeps the values the determining ones give.
        if (!(startGiven && worstShare(task, model, names, x) <= 1)) {
            std::vector<double> exact = x;
            const bool met = fixFound(task, model, out.determining, exact);
            if (!(met && worstShare(task, model, names, exact) <= 1)) {
                std::vector<double> best = exact;
                double least = std::numeric_limits<double>::infinity();
                for (std::vector<double> point : {exact, x}) {
                    const double share = leastWorstShare(task, model, names, point);
                    if (share < least) {
                        least = share;
                        best = point;
                    }
                    if (least <= 1) break;
                }
                if (least > 1 && task.wideStarts) {
                    // A few steps from each point spread over the ranges, then on from the best.
                    for (std::vector<double> point : gridPoints(task.found)) {
                        const double share = leastWorstShare(task, model, names, point, kFewPasses);
                        if (share < least) {
                            least = share;
                            best = point;
                        }
                    }
                    least = leastWorstShare(task, model, names, best);
                }
                x = least <= 1 || !met ? best : exact;
                if (least > 1 && !met) toOpenOrShort(task, model, names, x);
            } else {
                x = exact;
            }
        }
    }
    out.exact = model.at(x);
    if (out.exact.empty()) return out;
    for (std::size_t j = 0; j < task.found.size(); ++j) out.exact[task.found[j]] = x[j];
    out.solved = true;
    for (const std::string& name : out.determining) {
        const double c = valueIn(out.exact, name), t = task.typed.at(name);
        out.balanced = out.balanced || !(std::fabs(c / t - 1) <= 1e-9);
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        const double c = valueIn(out.exact, names[n]);
        if (!std::isfinite(c)) continue;
        TypedCheck check;
        check.name = names[n];
        check.typed = task.typed.at(names[n]);
        check.computed = c;
        check.allowed = allowedDifference(c, halfUnitIn(task, names[n]), 0);
        check.agrees = typedValueAgrees(check.typed, c, check.allowed);
        out.checks.push_back(check);
    }
    for (std::size_t j = 0; j < task.found.size(); ++j) {
        double lo = 0, hi = 0;
        kindRange(task.found[j], lo, hi);
        if (x[j] == 0 || std::log(x[j]) <= lo + kAtEnd) out.atLowerEnd.push_back(task.found[j]);
    }
    return out;
}

std::vector<TypedCheck> sameQuantityChecks(const JudgeTask& given)
{
    const JudgeTask task = asRead(given);
    const auto checkAt = [&](const std::string& name, double typed, double computed) {
        TypedCheck check;
        check.name = name;
        check.typed = typed;
        check.computed = computed;
        check.allowed = allowedDifference(computed, halfUnitIn(task, name), 0);
        check.agrees = typedValueAgrees(typed, computed, check.allowed);
        return check;
    };
    std::vector<TypedCheck> out;
    for (const auto& [name, of] : task.sameAs) {
        const auto second = task.typed.find(name);
        if (second == task.typed.end()) continue;
        const auto input = task.inputs.find(of);
        if (input != task.inputs.end()) {
            out.push_back(checkAt(name, second->second, input->second));
            continue;
        }
        const auto first = task.typed.find(of);
        if (first == task.typed.end()) continue;
        // The share of its allowance the first value takes grows from it towards the second, the
        // second's shrinks: where they are equal both are least.
        const auto share = [&](const std::string& n, double typed, double c) {
            const double allowed = allowedDifference(c, halfUnitIn(task, n), 0);
            return allowed > 0 ? std::fabs(c - typed) / allowed : (c == typed ? 0.0 : 1e300);
        };
        double lo = first->second, hi = second->second;
        for (int pass = 0; pass < 100; ++pass) {
            const double middle = 0.5 * (lo + hi);
            (share(of, first->second, middle) < share(name, second->second, middle) ? lo : hi) = middle;
        }
        const double c = 0.5 * (lo + hi);
        out.push_back(checkAt(of, first->second, c));
        out.push_back(checkAt(name, second->second, c));
    }
    return out;
}

namespace {

// The typed values' least largest share of their allowance with found name j held at v, the other
// found names moved from others to where it is least (and left there).
double shareHeld(const JudgeTask& read, std::size_t j, double v, std::vector<double>& others)
{
    JudgeTask held = read;
    held.inputs[read.found[j]] = v;
    held.found.erase(held.found.begin() + static_cast<std::ptrdiff_t>(j));
    std::vector<std::string> names;
    for (const auto& entry : read.typed) names.push_back(entry.first);
    const Model model(held);
    if (others.empty()) return worstShare(held, model, names, others);
    return leastWorstShare(held, model, names, others);
}

std::vector<double> without(const std::vector<double>& x, std::size_t j)
{
    std::vector<double> rest = x;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(j));
    return rest;
}

// How far found name j can go from x[j] towards one end of its kind's range (up: towards the
// largest) with every typed value still fitting, the others found again at each value: the last
// value that fits, in logarithms, or the end itself when every value up to it fits.
double fittingEnd(const JudgeTask& read, const std::vector<double>& x, std::size_t j, bool up, bool& open)
{
    constexpr int kBisections = 14;  // a thousandth of a decade: the bound is said to two digits
    double lo = 0, hi = 0;
    kindRange(read.found[j], lo, hi);
    const double end = up ? hi : lo, step = (up ? 1 : -1) * std::log(10.0);
    double fits = std::log(x[j]);
    std::vector<double> others = without(x, j);
    double fails = end;
    open = false;
    while (true) {
        const double next = up ? std::min(fits + step, end) : std::max(fits + step, end);
        std::vector<double> trial = others;
        if (shareHeld(read, j, std::exp(next), trial) > 1) {
            fails = next;
            break;
        }
        fits = next;
        others = trial;
        if (next == end) {
            open = true;
            return end;
        }
    }
    for (int pass = 0; pass < kBisections; ++pass) {
        const double middle = 0.5 * (fits + fails);
        std::vector<double> trial = others;
        if (shareHeld(read, j, std::exp(middle), trial) <= 1) {
            fits = middle;
            others = trial;
        } else {
            fails = middle;
        }
    }
    return fits;
}

}  // namespace

double roundedInto(double v, int digits, bool up)
{
    if (!(v > 0) || !std::isfinite(v)) return v;
    const double unit = std::pow(10.0, std::floor(std::log10(v)) - digits + 1);
    const double count = v / unit;
    return (up ? std::ceil(count - 1e-9) : std::floor(count + 1e-9)) * unit;
}

std::vector<FitRange> hardlyFixed(const JudgeTask& given, const Judgement& judgement)
{
    std::vector<FitRange> out;
    if (!judgement.solved || !judgement.consistent() || !given.circuit) return out;
    const JudgeTask read = asRead(given);
    if (read.typed.empty()) return out;
    std::vector<double> x;
    for (const std::string& name : read.found) x.push_back(valueIn(judgement.exact, name));
    for (double v : x)
        if (!(v > 0) || !std::isfinite(v)) return out;
    for (std::size_t j = 0; j < x.size(); ++j) {
        if (read.found[j] == "U") continue;
        double lo = 0, hi = 0;
        kindRange(read.found[j], lo, hi);
        // Ten times larger and ten times smaller (within the range), the others found again, still
        // fit: wherever the part lies, even at an end of its range.
        bool free = true;
        for (const double factor : {kHardly, 1 / kHardly}) {
            std::vector<double> others = without(x, j);
            const double moved = std::exp(std::clamp(std::log(x[j] * factor), lo, hi));
            free = free && shareHeld(read, j, moved, others) <= 1;
        }
        if (!free) continue;
        FitRange range;
        range.name = read.found[j];
        range.lo = std::exp(fittingEnd(read, x, j, false, range.fromZero));
        range.hi = std::exp(fittingEnd(read, x, j, true, range.toInfinity));
        out.push_back(range);
    }
    return out;
}

double valueToWorkWith(const FitRange& range, double found)
{
    // A decade inside the one finite end, to one digit rounded further in: a value a person would
    // pick, which ten times larger and smaller still fits as well.
    if (range.toInfinity && !range.fromZero) return roundedInto(10 * range.lo, 1, true);
    if (range.fromZero && !range.toInfinity) return roundedInto(range.hi / 10, 1, false);
    double lo = 0, hi = 0;
    kindRange(range.name, lo, hi);
    const double at = std::log(found);
    if (at > lo + kAtEnd && at < hi - kAtEnd) return found;
    return std::sqrt(range.lo * range.hi);
}

bool foundAgainWith(const JudgeTask& given, const std::string& name, double value, std::map<std::string, double>& found)
{
    const JudgeTask read = asRead(given);
    const auto at = std::find(read.found.begin(), read.found.end(), name);
    if (at == read.found.end()) return false;
    const std::size_t j = static_cast<std::size_t>(at - read.found.begin());
    std::vector<double> x;
    for (const std::string& n : read.found) x.push_back(valueIn(found, n));
    std::vector<double> others = without(x, j);
    if (!(shareHeld(read, j, value, others) <= 1)) return false;
    found[name] = value;
    for (std::size_t k = 0, o = 0; k < read.found.size(); ++k)
        if (k != j) found[read.found[k]] = others[o++];
    return true;
}

}  // namespace fl
