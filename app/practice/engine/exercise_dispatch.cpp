#include "practice/engine/exercise_dispatch.h"

#include <cmath>

#include "formulas/examples.h"
#include "practice/engine/categories.h"
#include "practice/engine/circuit_exercise.h"
#include "practice/engine/formula_exercise.h"

namespace fl {

namespace {

constexpr double kUntriedWeight = 0.08;

// "alle" draws from these; the circuit keys come twice, so circuits are asked as often as formulas.
const char* const kAllPool[] = {"el", "ma", "tf", "dc", "ac", "dc", "ac"};

// "topic|group" or "mode|title" split at the first "|"; the second part is "" without one.
std::pair<std::string, std::string> splitAtBar(const std::string& rest)
{
    const std::size_t bar = rest.find('|');
    if (bar == std::string::npos) return {rest, ""};
    return {rest.substr(0, bar), rest.substr(bar + 1)};
}

double weightOf(const std::string& key, const StatMap& stats)
{
    auto it = stats.find(key);
    if (it == stats.end()) return kUntriedWeight;
    const std::int64_t n = it->second.total;
    const std::int64_t wrong = n - it->second.right;
    return std::pow((static_cast<double>(wrong) + 0.5) / static_cast<double>(n + 1), 1.5);
}

Exercise makePlainExercise(const std::string& key)
{
    if (key == "el") return makeFormulaExercise(topicElLaere, "");
    if (key == "ma") return makeFormulaExercise(topicMatematik, "");
    if (key == "tf") return makeFormulaExercise(topicTrefaset, "");
    return makeCircuitExercise(key, "");
}

}  // namespace

Exercise makeExercise(const std::string& key)
{
    std::string k = key;
    if (k == "svag") {
        k = pickWeakCategory();
        if (k.empty()) k = "alle";
    }
    if (!isCategoryAvailable(k)) k = "alle";
    if (k.find(':') != std::string::npos) return makeExerciseFor(k);
    if (k == "alle") {
        k = drawFromAllPool(isCategoryAvailable);
        if (k.empty()) return {};  // everything is switched off
    }
    return makePlainExercise(k);
}

std::string drawFromAllPool(const std::function<bool(const std::string&)>& available)
{
    std::vector<std::string> pool;
    for (const char* c : kAllPool)
        if (available(c)) pool.emplace_back(c);
    if (pool.empty()) return "";
    return pool[uniformIndex(pool.size())];
}

Exercise makeExerciseFor(const std::string& key)
{
    if (key.rfind("sub:", 0) == 0) {
        const auto [topic, group] = splitAtBar(key.substr(4));
        return makeFormulaExercise(topic, group);
    }
    if (key.rfind("circ:", 0) == 0) {
        const auto [mode, title] = splitAtBar(key.substr(5));
        return makeCircuitExercise(mode, title);
    }
    return {};
}

std::string pickWeakCategory()
{
    const StatMap stats = categoryStatsSnapshot();
    if (stats.empty()) return "";
    return pickWeakCategoryFrom(exerciseCategories(), stats);
}

std::string pickWeakCategoryFrom(const std::vector<std::string>& cats, const StatMap& stats)
{
    if (stats.empty() || cats.empty()) return "";
    std::vector<double> weights;
    double sum = 0;
    for (const auto& c : cats) {
        weights.push_back(weightOf(c, stats));
        sum += weights.back();
    }
    double x = uniform(0, sum);
    for (std::size_t i = 0; i < cats.size(); ++i) {
        x -= weights[i];
        if (x <= 0) return cats[i];
    }
    return cats.back();  // rounding left a sliver
}

}  // namespace fl
