#include "practice/engine/exercise_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "circuit/model/circuit_fixture_test_support.h"
#include "core/config.h"
#include "core/store.h"
#include "formulas/catalogue.h"
#include "formulas/examples.h"
#include "practice/engine/categories.h"
#include "practice/engine/formula_check_test_support.h"

namespace {

class Dispatch : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        app::appConfig().lockedPages.clear();
        fl::reseedRng(7);
        app::dataStore().setPath("");
        fl::resetPracticeStats();
    }
    void TearDown() override
    {
        app::appConfig().lockedPages.clear();
        CircuitFixture::TearDown();
    }
    static bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
    // The category a task for the key must carry; "" when any category will do.
    static std::string expectedPrefix(const std::string& key)
    {
        if (key == "el") return "sub:El-lære|";
        if (key == "ma") return "sub:Matematik|";
        if (key == "tf") return "sub:Trefaset|";
        if (key == "dc" || key == "ac") return "circ:" + key + "|";
        if (key.find(':') != std::string::npos) return key;
        return "";
    }
};

TEST_F(Dispatch, EveryKeyOverAThousandDrawsGivesARightAnswer)
{
    fl::recordAnswer("sub:Matematik|Trigonometri", "", false);  // so "svag" takes the weighted pick
    std::vector<std::string> keys{"svag", "alle", "el", "ma", "tf", "dc", "ac"};
    for (const auto& k : fl::exerciseCategories()) keys.push_back(k);
    std::map<std::string, int> served;
    for (int n = 0; n < 1000; ++n) {
        const std::string& key = keys[n % keys.size()];
        SCOPED_TRACE(key);
        const fl::Exercise e = fl::makeExercise(key);
        ASSERT_TRUE(e.ok) << n;
        EXPECT_TRUE(startsWith(e.category, expectedPrefix(key))) << e.category;
        if (e.kind == "formel") {
            fl::test::expectAnswerSolvesTheFormula(e);
        } else {
            // Circuit answers are recomputed independently per template in the circuit-task tests.
            EXPECT_EQ(e.kind, "kreds");
            EXPECT_TRUE(std::isfinite(e.answer) && e.answer > 0) << e.answer;
        }
        ++served[key];
    }
    EXPECT_EQ(served.size(), keys.size());
}

TEST_F(Dispatch, FallbacksToAlle)
{
    // No statistics: "svag" is "alle"; an unknown or switched-off key too.
    for (const char* key : {"svag", "xyz", "", "ALLE"}) {
        SCOPED_TRACE(key);
        const fl::Exercise e = fl::makeExercise(key);
        ASSERT_TRUE(e.ok);
        EXPECT_TRUE(startsWith(e.category, "sub:") || startsWith(e.category, "circ:")) << e.category;
    }
    app::appConfig().lockedPages.insert("veksel");  // switches off "circ:ac|"
    for (int n = 0; n < 40; ++n) {
        const fl::Exercise e = fl::makeExercise("circ:ac|Kompensering");
        ASSERT_TRUE(e.ok);
        EXPECT_FALSE(startsWith(e.category, "circ:ac|")) << e.category;
    }
    // A word-problem key is open but no formula or circuit task.
    EXPECT_FALSE(fl::makeExercise("tekst:kedel").ok);
}

TEST_F(Dispatch, WeakKeyFavoursTheWeakCategory)
{
    for (int i = 0; i < 4; ++i) fl::recordAnswer("circ:dc|Serieforbindelse", "", false);
    int hits = 0;
    const int draws = 200;
    for (int n = 0; n < draws; ++n) hits += fl::makeExercise("svag").category == "circ:dc|Serieforbindelse";
    // 0 of 4 weighs (4.5/5)^1.5 against 0.08 for every untried open category.
    const double weak = std::pow(4.5 / 5, 1.5);
    const double share = weak / (weak + 0.08 * (fl::exerciseCategories().size() - 1));
    EXPECT_NEAR(hits / double(draws), share, 0.1);
}

TEST_F(Dispatch, AllPoolWeightsAndEmptyPool)
{
    EXPECT_EQ(fl::drawFromAllPool([](const std::string&) { return false; }), "");
    EXPECT_EQ(fl::drawFromAllPool([](const std::string& k) { return k == "tf"; }), "tf");
    std::map<std::string, int> hits;
    const int draws = 7000;
    for (int n = 0; n < draws; ++n) ++hits[fl::drawFromAllPool([](const std::string&) { return true; })];
    EXPECT_EQ(hits.size(), 5u);
    for (const char* k : {"el", "ma", "tf"}) EXPECT_NEAR(hits[k] / double(draws), 1.0 / 7, 0.02) << k;
    for (const char* k : {"dc", "ac"}) EXPECT_NEAR(hits[k] / double(draws), 2.0 / 7, 0.02) << k;
}

TEST_F(Dispatch, CompoundKeys)
{
    const fl::Exercise comp = fl::makeExerciseFor("circ:ac|Kompensering");
    ASSERT_TRUE(comp.ok);
    EXPECT_EQ(comp.category, "circ:ac|Kompensering");
    const fl::Exercise math = fl::makeExerciseFor("sub:Matematik");
    ASSERT_TRUE(math.ok);
    EXPECT_EQ(math.category.rfind("sub:Matematik|", 0), 0u);
    const fl::Exercise other = fl::makeExerciseFor("sub:El-lære|Andet");
    if (other.ok) {
        EXPECT_EQ(other.category, "sub:El-lære|Andet");
    }
    EXPECT_FALSE(fl::makeExerciseFor("tekst:kedel").ok);
    EXPECT_FALSE(fl::makeExerciseFor("el").ok);
}

TEST_F(Dispatch, WeakPickFollowsTheWeights)
{
    const std::vector<std::string> cats{"a", "b", "c", "d"};
    EXPECT_EQ(fl::pickWeakCategoryFrom(cats, {}), "");
    EXPECT_EQ(fl::pickWeakCategoryFrom({}, {{"a", {0, 4, 0.0}}}), "");
    const fl::StatMap stats{{"a", {0, 4, 0.0}}};
    std::map<std::string, int> hits;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++hits[fl::pickWeakCategoryFrom(cats, stats)];
    const double wa = std::pow(4.5 / 5, 1.5);  // ≈ 0.85 against 0.08 for each untried one
    const double total = wa + 3 * 0.08;
    EXPECT_NEAR(hits["a"] / double(draws), wa / total, 0.02);
    EXPECT_NEAR(hits["d"] / double(draws), 0.08 / total, 0.02);
    // A category mastered 10 of 10 weighs (0.5/11)^1.5 ≈ 0.0097.
    const fl::StatMap good{{"a", {10, 10, 0.0}}};
    hits.clear();
    for (int i = 0; i < draws; ++i) ++hits[fl::pickWeakCategoryFrom(cats, good)];
    EXPECT_NEAR(hits["a"] / double(draws), std::pow(0.5 / 11, 1.5) / (std::pow(0.5 / 11, 1.5) + 0.24), 0.01);
}

}  // namespace
