#include "practice/engine/exercise_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "circuit/model/circuit_fixture_test_support.h"
#include "core/config.h"
#include "formulas/examples.h"

namespace {

class Dispatch : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        app::appConfig().lockedPages.clear();
        fl::reseedRng(7);
    }
};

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
