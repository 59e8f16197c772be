#include "circuit/solver/search.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>

#include "circuit/solver/evaluate.h"
#include "core/value_ranges.h"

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
constexpr double kSameValue = 1e-3;
constexpr int kRefPasses = 3;

// The search's view of the circuit: every name the evaluation reads, the unknowns and the
// equal references live in numbered slots, so a trial point costs no map or string work.
class SearchProblem {
public:
    SearchProblem(const Circuit& circuit, const std::map<std::string, double>& known,
                  const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                  const EqualRefs& refs, bool ac)
        : eval_(circuit, ac), targets_(targets)
    {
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
    bool residuals(const std::vector<double>& x, std::vector<double>& r)
    {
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
    int slotOf(const std::string& name)
    {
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

double sumOfSquares(const std::vector<double>& r)
{
    double s = 0;
    for (double v : r) s += v * v;
    return s;
}

double dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0;
    for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
}

std::vector<double> toValues(const std::vector<double>& x)
{
    std::vector<double> v(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) v[j] = std::exp(x[j]);
    return v;
}

// The start points in logarithms: the product of the grids, the first unknown slowest; a product
// above kMaxStarts is walked in even strides, so every unknown's grid is still spread over.
std::vector<std::vector<double>> startPoints(const std::vector<std::string>& unknowns)
{
    std::vector<std::vector<double>> grids;
    double product = 1;
    for (const auto& u : unknowns) {
        grids.push_back(startGrid(u));
        product *= static_cast<double>(std::max<std::size_t>(grids.back().size(), 1));
    }
    for (auto& grid : grids)
        if (grid.empty()) grid = {1.0};
    const std::size_t total = product > kMaxStarts ? kMaxStarts : static_cast<std::size_t>(product);
    std::vector<std::vector<double>> points;
    for (std::size_t p = 0; p < total; ++p) {
        // The p-th of total even steps through the product, as digits, the last unknown fastest.
        double index = std::floor(static_cast<double>(p) * product / static_cast<double>(total));
        std::vector<double> x(unknowns.size());
        for (std::size_t j = unknowns.size(); j-- > 0;) {
            const double size = static_cast<double>(grids[j].size());
            const double digit = std::fmod(index, size);
            x[j] = std::log(grids[j][static_cast<std::size_t>(digit)]);
            index = std::floor(index / size);
        }
        points.push_back(std::move(x));
    }
    return points;
}

// Damped least squares from one start point; false when its first residuals fail.
bool refine(SearchProblem& problem, std::vector<double> x, SearchSolution& out)
{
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

// One target's residual at a point in logarithms, NaN when the circuit fails there.
double residualOf(SearchProblem& problem, double x, std::size_t target)
{
    std::vector<double> r;
    if (!problem.residuals({x}, r)) return std::nan("");
    return r[target];
}

double bisect(SearchProblem& problem, double a, double b, double ra, std::size_t target,
              std::vector<double>* tried = nullptr)
{
    for (int pass = 0; pass < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a)); ++pass) {
        const double m = 0.5 * (a + b);
        if (tried) tried->push_back(m);
        const double rm = residualOf(problem, m, target);
        if (!std::isfinite(rm)) break;
        if (rm == 0) return m;
        if ((rm < 0) == (ra < 0)) {
            a = m;
            ra = rm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The point in [a, b] where the residual comes nearest to changing from its sign at the ends,
// sign · residual least (golden section): between two close roots it is past zero.
double leastResidual(SearchProblem& problem, double a, double b, std::size_t target, double sign)
{
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    double c = b - g * (b - a), d = a + g * (b - a);
    const auto f = [&](double x) {
        const double r = residualOf(problem, x, target);
        return std::isfinite(r) ? sign * r : std::numeric_limits<double>::infinity();
    };
    double fc = f(c), fd = f(d);
    for (int pass = 0; pass < 200 && b - a > 1e-14 * std::max(1.0, std::fabs(a)); ++pass) {
        if (!(fc > fd)) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    return 0.5 * (a + b);
}

// A near miss at a touching point still counts: the judge weighs it against the rounding.
constexpr double kTouching = 1e-3;
constexpr int kPointsPerDecade = 12;

// Every value of a single unknown over its kind's whole range that reproduces a target: a scan
// over the decades brackets each sign change, which bisection closes; a dip that does not change
// sign is a double root (or two close ones) and is looked at closely. The first target with any
// root decides; the judge compares the others.
std::vector<SearchSolution> rootsAlone(SearchProblem& problem, const std::string& unknown, std::size_t targets)
{
    double lo = 0, hi = 0;
    kindRange(unknown, lo, hi);
    const int count = static_cast<int>((hi - lo) / std::log(10.0) * kPointsPerDecade) + 1;
    std::vector<double> xs(static_cast<std::size_t>(count) + 1);
    for (int k = 0; k <= count; ++k) xs[static_cast<std::size_t>(k)] = lo + (hi - lo) * k / count;
    std::vector<std::vector<double>> rs(xs.size());
    std::vector<char> ok(xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) ok[k] = problem.residuals({xs[k]}, rs[k]);
    for (std::size_t t = 0; t < targets; ++t) {
        std::vector<double> roots;
        std::map<double, std::vector<double>> tries;  // a bracketed root's trial points, for the table
        auto r = [&](std::size_t k) { return rs[k][t]; };
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            if (!ok[k] || !ok[k + 1]) continue;
            if (r(k) == 0) {
                roots.push_back(xs[k]);
            } else if ((r(k) < 0) != (r(k + 1) < 0) && r(k + 1) != 0) {
                std::vector<double> tried = {xs[k], xs[k + 1]};
                const double root = bisect(problem, xs[k], xs[k + 1], r(k), t, &tried);
                roots.push_back(root);
                tries[root] = std::move(tried);
            }
        }
        std::vector<double> nearMisses;  // where the residual turns back short of zero
        for (std::size_t k = 1; k + 1 < xs.size(); ++k) {
            if (!ok[k - 1] || !ok[k] || !ok[k + 1]) continue;
            const double a = std::fabs(r(k - 1)), b = std::fabs(r(k)), c = std::fabs(r(k + 1));
            const bool sameSign = (r(k - 1) < 0) == (r(k) < 0) && (r(k) < 0) == (r(k + 1) < 0);
            if (!(b <= a && b <= c) || !(b < a || b < c) || !sameSign || b == 0) continue;
            const double m = leastResidual(problem, xs[k - 1], xs[k + 1], t, r(k) < 0 ? -1.0 : 1.0);
            const double rm = residualOf(problem, m, t);
            if (!std::isfinite(rm)) continue;
            if ((rm < 0) != (r(k) < 0) && rm != 0) {
                roots.push_back(bisect(problem, xs[k - 1], m, r(k - 1), t));
                roots.push_back(bisect(problem, m, xs[k + 1], rm, t));
            } else if (std::fabs(rm) < kTouching) {
                roots.push_back(m);
            } else if (b < a && b < c) {
                nearMisses.push_back(m);
            }
        }
        // No value reproduces the target: the nearest ones, which the judge weighs against the
        // rounding it was typed with.
        const bool missed = roots.empty();
        if (missed) roots = nearMisses;
        if (roots.empty()) continue;
        std::sort(roots.begin(), roots.end());
        std::vector<SearchSolution> found;
        for (double x : roots) {
            if (!found.empty() && std::fabs(std::log(found.back().values[0]) - x) < 1e-6) continue;
            std::vector<double> res;
            if (!problem.residuals({x}, res)) continue;
            SearchSolution s;
            s.values = {std::exp(x)};
            for (double tried : tries[x]) s.history.push_back({std::exp(tried)});
            s.history.push_back(s.values);
            s.cost = sumOfSquares(res);
            s.nearMiss = missed;
            found.push_back(std::move(s));
        }
        // Exact fits first; a near miss at a touching point after them.
        std::stable_partition(found.begin(), found.end(),
                              [](const SearchSolution& a) { return a.cost < kSolutionCost; });
        return found;
    }
    return {};
}

bool isDuplicate(const std::vector<SearchSolution>& found, const std::vector<double>& v)
{
    for (const auto& s : found) {
        bool same = true;
        for (std::size_t j = 0; j < v.size() && same; ++j)
            same = std::fabs(s.values[j] - v[j]) <= kSameValue * std::max(std::fabs(s.values[j]), 1e-12);
        if (same) return true;
    }
    return false;
}

}  // namespace

void kindRange(const std::string& unknown, double& lo, double& hi)
{
    const char first = unknown.empty() ? '\0' : unknown[0];
    CircuitPart part = CircuitPart::Resistor;
    if (unknown == "U")
        part = CircuitPart::Source;
    else if (unknown.compare(0, 2, "R_") == 0)
        part = CircuitPart::CoilResistance;
    else if (first == 'L')
        part = CircuitPart::Coil;
    else if (first == 'C')
        part = CircuitPart::Capacitor;
    const PartSpan span = partSpan(part);
    lo = std::log(span.least);
    hi = std::log(span.largest);
}

bool withinKindRange(const std::string& unknown, double value)
{
    double lo = 0, hi = 0;
    kindRange(unknown, lo, hi);
    const double at = std::log(value);
    return at >= lo && at <= hi;
}

bool nearKindEnd(const std::string& unknown, double value)
{
    double lo = 0, hi = 0;
    kindRange(unknown, lo, hi);
    const double at = std::log(value), decade = std::log(10.0);
    return at < lo + decade || at > hi - decade;
}

std::vector<double> startGrid(const std::string& unknown)
{
    // Every other decade of the kind's range, so a start lies near any value a part can have.
    const char first = unknown.empty() ? '\0' : unknown[0];
    if (unknown != "U" && first != 'R' && first != 'L' && first != 'C') return {};
    double lo = 0, hi = 0;
    kindRange(unknown, lo, hi);
    std::vector<double> grid;
    for (double x = lo + std::log(10.0); x < hi; x += 2 * std::log(10.0)) grid.push_back(std::exp(x));
    return grid;
}

std::vector<SearchSolution> solveUnknowns(const Circuit& circuit, const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns,
                                          const std::vector<KnownTarget>& targets, const EqualRefs& equalRefs, bool ac)
{
    std::vector<SearchSolution> found;
    SearchProblem problem(circuit, known, unknowns, targets, equalRefs, ac);
    if (unknowns.size() == 1) return rootsAlone(problem, unknowns.front(), targets.size());
    for (const auto& start : startPoints(unknowns)) {
        SearchSolution s;
        if (!refine(problem, start, s) || isDuplicate(found, s.values)) continue;
        found.push_back(std::move(s));
    }
    return found;
}

std::map<std::string, double> trialValues(const std::map<std::string, double>& known,
                                          const std::vector<std::string>& unknowns, const std::vector<double>& values,
                                          const EqualRefs& equalRefs)
{
    std::map<std::string, double> map = known;
    for (std::size_t i = 0; i < unknowns.size() && i < values.size(); ++i) map[unknowns[i]] = values[i];
    for (int pass = 0; pass < kRefPasses; ++pass)
        for (const auto& [a, b] : equalRefs) {
            auto it = map.find(b);
            if (it != map.end() && std::isfinite(it->second)) map[a] = it->second;
        }
    return map;
}

bool gaussSolve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x)
{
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
