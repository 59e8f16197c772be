#include "circuit/solver/judge.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "circuit/solver/evaluate.h"

namespace fl {

namespace {

constexpr double kDiffStep = 1e-6;
constexpr double kIndependent = 1e-6;
constexpr double kSolved = 1e-12;
constexpr int kNewtonPasses = 60;
constexpr int kBranchSteps = 8;  // steps over half a unit of a determining value
constexpr double kLeastBranchStep = 1.0 / 4096;
constexpr double kBranchMove = 0.05;  // the most a step along a branch moves a found name, in logarithms

using Values = std::map<std::string, double>;

class Model {
public:
    explicit Model(const JudgeTask& task) : task_(task) {}

    // The circuit's values at the found names' values x; empty when it cannot be evaluated.
    Values at(const std::vector<double>& x) const
    {
        try {
            return evaluateCircuit(*task_.circuit, trialValues(task_.inputs, task_.found, x, task_.pairs), task_.ac);
        } catch (const std::exception&) {
            return {};
        }
    }

private:
    const JudgeTask& task_;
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

double largestLogMove(const std::vector<double>& a, const std::vector<double>& b)
{
    double most = 0;
    for (std::size_t j = 0; j < a.size() && j < b.size(); ++j) most = std::max(most, std::fabs(std::log(b[j] / a[j])));
    return std::isfinite(most) ? most : std::numeric_limits<double>::infinity();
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
    // A value typed with one significant digit ("1", "0,5") is read as typed to two: a task's cos φ
    // = 1 or I = 2 A is given, not rounded from anything up to half a unit away.
    JudgeTask task = given;
    for (auto& [name, half] : task.halfUnit) {
        const auto typed = task.typed.find(name);
        if (typed == task.typed.end() || !(std::fabs(typed->second) > 0) || !std::isfinite(typed->second)) continue;
        half = std::min(half, 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(typed->second))) - 1));
    }
    Judgement out;
    if (!task.circuit || !task.circuit->root) return out;
    const Model model(task);
    std::vector<double> x;
    for (const std::string& name : task.found) {
        const double v = valueIn(task.start, name);
        x.push_back(std::isfinite(v) && v > 0 ? v : 1.0);
    }
    std::vector<std::string> names;
    for (const auto& entry : task.typed) names.push_back(entry.first);

    // How far the rounding of the determining values moves each typed value up and down.
    std::vector<double> up(names.size(), 0.0), down(names.size(), 0.0);
    if (!x.empty()) {
        const Values here = model.at(x);
        if (here.empty()) return out;
        out.determining = task.determining.empty() ? determiningSet(task, model, x, here) : task.determining;
        for (const std::string& name : out.determining)
            if (!task.typed.count(name)) return out;
        if (out.determining.size() < x.size()) return out;
        // Where no values reproduce the determining ones exactly, the nearest are judged like any
        // other: every typed value, the determining ones too, within its own rounding.
        const bool exact = fixFound(task, model, out.determining, x);
        // How far half a unit in each determining value moves every typed value: the found names
        // followed along their own branch in small steps, not a straight line, so close to a double
        // root (where a straight line leaves without bound) it is the range they really take.
        const Values atX = exact ? model.at(x) : Values();
        for (std::size_t k = 0; exact && k < out.determining.size(); ++k) {
            const auto h = task.halfUnit.find(out.determining[k]);
            if (h == task.halfUnit.end() || h->second == 0) continue;
            std::vector<double> above(names.size(), 0.0), below(names.size(), 0.0);
            for (const double sign : {-1.0, 1.0}) {
                JudgeTask moved = task;
                std::vector<double> along = x;
                double done = 0, share = 1.0 / kBranchSteps;
                while (done < 1 && share >= kLeastBranchStep) {
                    share = std::min(share, 1 - done);
                    moved.typed[out.determining[k]] =
                        task.typed.at(out.determining[k]) + sign * h->second * (done + share);
                    std::vector<double> next = along;
                    // A step that jumps (to another branch) is taken again in halves.
                    if (!fixFound(moved, model, out.determining, next) || largestLogMove(along, next) > kBranchMove) {
                        share /= 2;
                        continue;
                    }
                    along = next;
                    done += share;
                    share *= 2;
                    const Values there = model.at(along);
                    for (std::size_t n = 0; n < names.size(); ++n) {
                        const double d = valueIn(there, names[n]) - valueIn(atX, names[n]);
                        if (!std::isfinite(d)) continue;
                        above[n] = std::max(above[n], d);
                        below[n] = std::max(below[n], -d);
                    }
                }
            }
            for (std::size_t n = 0; n < names.size(); ++n) {
                up[n] += above[n];
                down[n] += below[n];
            }
        }
    }
    out.exact = model.at(x);
    if (out.exact.empty()) return out;
    for (std::size_t j = 0; j < task.found.size(); ++j) out.exact[task.found[j]] = x[j];
    out.solved = true;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const double c = valueIn(out.exact, names[n]);
        if (!std::isfinite(c)) continue;
        TypedCheck check;
        check.name = names[n];
        check.typed = task.typed.at(names[n]);
        check.computed = c;
        const auto h = task.halfUnit.find(names[n]);
        // Only the way the typed value lies counts: a value the rounding moves far up is not thereby
        // allowed to lie far below.
        const double propagated = check.typed >= c ? up[n] : down[n];
        check.allowed = allowedDifference(c, h == task.halfUnit.end() ? 0.0 : h->second, propagated);
        check.agrees = typedValueAgrees(check.typed, c, check.allowed);
        out.checks.push_back(check);
    }
    return out;
}

}  // namespace fl
