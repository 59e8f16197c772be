#include "circuit/solver/search.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "circuit/solver/evaluate.h"

namespace fl {

namespace {

constexpr std::size_t kMaxStarts = 400;
constexpr int kMaxPasses = 200;
constexpr double kStartDamping = 0.001;
constexpr double kDampingUp = 6;
constexpr double kDampingDown = 0.25;
constexpr double kMinDamping = 1e-12;
constexpr double kMaxDamping = 1e14;
constexpr double kMaxLogStep = 3;
constexpr double kDiffStep = 1e-7;
constexpr double kConverged = 1e-26;
constexpr double kSolutionCost = 1e-18;
constexpr double kSameValue = 1e-5;
constexpr int kRefPasses = 3;

// The search's view of the circuit: every name the evaluation reads, the unknowns and the
// equal references live in numbered slots, so a trial point costs no map or string work.
class Problem {
public:
    Problem(const Circuit& circuit, const std::map<std::string, double>& known,
            const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets, const EqualRefs& refs,
            bool ac)
        : eval_(circuit, ac), targets_(targets) {
        for (const auto& name : eval_.inputNames()) slotOf(name);
        for (const auto& name : unknowns) unknownSlots_.push_back(slotOf(name));
        for (const auto& [a, b] : refs) refs_.emplace_back(slotOf(a), slotOf(b));
        base_.assign(names_.size(), 0.0);
        baseHas_.assign(names_.size(), 0);
        for (std::size_t i = 0; i < names_.size(); ++i) {
            auto it = known.find(names_[i]);
            if (it == known.end()) continue;
            base_[i] = it->second;
            baseHas_[i] = 1;
        }
        for (const auto& t : targets) targetSlots_.push_back(eval_.outputSlot(t.name));
    }

    // Residuals of a point in logarithms; false when they fail.
    bool residuals(const std::vector<double>& x, std::vector<double>& r) {
        in_ = base_;
        has_ = baseHas_;
        for (std::size_t j = 0; j < unknownSlots_.size(); ++j) {
            in_[unknownSlots_[j]] = std::exp(x[j]);
            has_[unknownSlots_[j]] = 1;
        }
        for (int pass = 0; pass < kRefPasses; ++pass)
            for (const auto& [a, b] : refs_)
                if (has_[b] && std::isfinite(in_[b])) {
                    in_[a] = in_[b];
                    has_[a] = 1;
                }
        try {
            eval_.run(in_.data(), has_.data(), out_);
        } catch (const std::exception&) {
            return false;
        }
        r.resize(targets_.size());
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            if (targetSlots_[k] < 0) return false;
            const double result = out_[targetSlots_[k]];
            const KnownTarget& t = targets_[k];
            r[k] = t.name == "cosphi" ? 5 * (result - t.value) : std::log(std::fabs(result) / std::fabs(t.value));
            if (!std::isfinite(r[k])) return false;
        }
        return true;
    }

private:
    int slotOf(const std::string& name) {
        auto [it, added] = slotIndex_.emplace(name, static_cast<int>(names_.size()));
        if (added) names_.push_back(name);
        return it->second;
    }

    CircuitEvaluator eval_;  // its inputs take the first slots, in its order
    std::vector<KnownTarget> targets_;
    std::vector<std::string> names_;
    std::map<std::string, int> slotIndex_;
    std::vector<int> unknownSlots_;
    std::vector<std::pair<int, int>> refs_;
    std::vector<int> targetSlots_;
    std::vector<double> base_;
    std::vector<char> baseHas_;
    std::vector<double> in_;
    std::vector<char> has_;
    std::vector<double> out_;
};

double sumOfSquares(const std::vector<double>& r) {
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
}

std::vector<double> toValues(const std::vector<double>& x) {
    std::vector<double> v(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) v[j] = std::exp(x[j]);
    return v;
}

// The start points in logarithms: the product of the grids, the first unknown slowest.
std::vector<std::vector<double>> startPoints(const std::vector<std::string>& unknowns) {
    std::vector<std::vector<double>> grids;
    std::size_t total = 1;
    for (const auto& u : unknowns) {
        grids.push_back(startGrid(u));
        total = std::min(total * grids.back().size(), kMaxStarts);  // at most 400 are used
    }
    std::vector<std::vector<double>> points;
    std::vector<std::size_t> digit(unknowns.size(), 0);
    for (std::size_t p = 0; p < total; ++p) {
        std::vector<double> x(unknowns.size());
        for (std::size_t j = 0; j < unknowns.size(); ++j) x[j] = std::log(grids[j][digit[j]]);
        points.push_back(std::move(x));
        for (std::size_t j = unknowns.size(); j-- > 0;) {
            if (++digit[j] < grids[j].size()) break;
            digit[j] = 0;
        }
    }
    return points;
}

// Damped least squares from one start point; false when its first residuals fail.
bool refine(Problem& problem, std::vector<double> x, SearchSolution& out) {
    std::vector<double> r;
    if (!problem.residuals(x, r)) return false;
    const std::size_t n = x.size();
    double cost = sumOfSquares(r);
    double lambda = kStartDamping;
    out.history = {toValues(x)};

    std::vector<std::vector<double>> jac(n);
    std::vector<double> shifted, rNew, delta, xNew(n);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (cost <= kConverged) break;
        bool columnsOk = true;
        for (std::size_t j = 0; j < n && columnsOk; ++j) {
            shifted = x;
            shifted[j] += kDiffStep;
            columnsOk = problem.residuals(shifted, rNew);
            if (!columnsOk) break;
            jac[j].resize(r.size());
            for (std::size_t k = 0; k < r.size(); ++k) jac[j][k] = (rNew[k] - r[k]) / kDiffStep;
        }
        if (!columnsOk) break;

        std::vector<std::vector<double>> a(n, std::vector<double>(n));
        std::vector<double> g(n);
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t k = 0; k < n; ++k) a[j][k] = dot(jac[j], jac[k]);
            a[j][j] += lambda * (dot(jac[j], jac[j]) + 1e-12);
            g[j] = -dot(jac[j], r);
        }
        if (!gaussSolve(std::move(a), std::move(g), delta)) break;

        for (std::size_t j = 0; j < n; ++j) {
            const double d = std::isnan(delta[j]) ? kMaxLogStep : std::clamp(delta[j], -kMaxLogStep, kMaxLogStep);
            xNew[j] = x[j] + d;
        }
        double costNew = 0;
        const bool ok = problem.residuals(xNew, rNew);
        if (ok) costNew = sumOfSquares(rNew);
        if (!ok || !(costNew < cost)) {
            lambda *= kDampingUp;
            if (lambda > kMaxDamping) break;
            continue;
        }
        x = xNew;
        r = rNew;
        cost = costNew;
        lambda = std::max(kDampingDown * lambda, kMinDamping);
        out.history.push_back(toValues(x));
    }
    if (!(cost < kSolutionCost)) return false;
    out.values = toValues(x);
    out.cost = cost;
    return true;
}

bool isDuplicate(const std::vector<SearchSolution>& found, const std::vector<double>& v) {
    for (const auto& s : found) {
        bool same = true;
        for (std::size_t j = 0; j < v.size() && same; ++j)
            same = std::fabs(s.values[j] - v[j]) <= kSameValue * std::max(std::fabs(s.values[j]), 1e-12);
        if (same) return true;
    }
    return false;
}

}  // namespace

std::vector<double> startGrid(const std::string& unknown) {
    if (unknown == "U") return {10, 230, 1000};
    if (unknown.compare(0, 2, "R_") == 0) return {1, 10, 100};
    const char first = unknown.empty() ? '\0' : unknown[0];
    if (first == 'R') return {1, 10, 100, 1000};
    if (first == 'L') return {0.01, 0.1, 1};
    if (first == 'C') return {0.000001, 0.00001, 0.0001};
    return {};
}

std::vector<SearchSolution> solveUnknowns(const Circuit& circuit, const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns,
                                          const std::vector<KnownTarget>& targets, const EqualRefs& equalRefs,
                                          bool ac) {
    std::vector<SearchSolution> found;
    Problem problem(circuit, known, unknowns, targets, equalRefs, ac);
    for (const auto& start : startPoints(unknowns)) {
        SearchSolution s;
        if (!refine(problem, start, s) || isDuplicate(found, s.values)) continue;
        found.push_back(std::move(s));
    }
    return found;
}

std::map<std::string, double> trialValues(const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns,
                                          const std::vector<double>& values, const EqualRefs& equalRefs) {
    std::map<std::string, double> map = known;
    for (std::size_t i = 0; i < unknowns.size() && i < values.size(); ++i) map[unknowns[i]] = values[i];
    for (int pass = 0; pass < kRefPasses; ++pass)
        for (const auto& [a, b] : equalRefs) {
            auto it = map.find(b);
            if (it != map.end() && std::isfinite(it->second)) map[a] = it->second;
        }
    return map;
}

bool gaussSolve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x) {
    const std::size_t n = b.size();
    a.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        a[i].resize(n);
        a[i].push_back(b[i]);
    }
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[pivot], a[c]);
        if (std::fabs(a[c][c]) < 1e-300) return false;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double factor = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= n; ++k) a[r][k] -= factor * a[c][k];
        }
    }
    x.resize(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = a[i][n] / a[i][i];
    return true;
}

}  // namespace fl
