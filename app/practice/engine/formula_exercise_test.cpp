#include "practice/engine/formula_exercise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/config.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/examples.h"
#include "practice/engine/formula_check_test_support.h"

namespace {

TEST(FormulaExercise, ThousandTasksWithRightAnswers)
{
    app::appConfig().lockedPages.clear();
    fl::reseedRng(39);
    std::set<std::string> seen;
    for (int n = 0; n < 1000; ++n) {
        const char* topics[] = {"El-lære", "Matematik", "Trefaset", ""};
        const fl::Exercise e = fl::makeFormulaExercise(topics[n % 4], "");
        ASSERT_TRUE(e.ok) << n;
        EXPECT_EQ(e.kind, "formel");
        EXPECT_EQ(e.category.rfind("sub:", 0), 0u);
        EXPECT_EQ(e.unit == "µF", e.inputScale == 0.000001);
        EXPECT_EQ(e.equationHtml.rfind("<div class=\"eq\">", 0), 0u);
        seen.insert(e.subKey);
        fl::test::expectAnswerSolvesTheFormula(e);
    }
    EXPECT_GT(seen.size(), 60u);
}

TEST(FormulaExercise, GroupFilterAndNoCandidates)
{
    app::appConfig().lockedPages.clear();
    const fl::Exercise none = fl::makeFormulaExercise("El-lære", "Ingen sådan gruppe");
    EXPECT_FALSE(none.ok);
    const fl::Exercise math = fl::makeFormulaExercise("Matematik", "");
    ASSERT_TRUE(math.ok);
    EXPECT_EQ(math.category.rfind("sub:Matematik|", 0), 0u);
}

TEST(FormulaExercise, RandomValueRows)
{
    const fl::Formula& any = fl::formulas().front();
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(fl::randomValueFor("f", "Hz", any), 50.0);
        const double poles = fl::randomValueFor("n", "", any);
        EXPECT_TRUE(poles >= 3 && poles <= 8 && poles == std::floor(poles)) << poles;
        const double deg = fl::randomValueFor("phi", "°", any);
        EXPECT_TRUE(deg >= 15 && deg <= 75 && deg == std::floor(deg)) << deg;
        const double c = fl::randomValueFor("C", "F", any) * 1e6;
        const std::set<double> micro{4.7, 10, 22, 33, 47, 68, 100};
        bool found = false;
        for (double x : micro) found = found || std::abs(c - x) < 1e-9;
        EXPECT_TRUE(found) << c;
        const double cos = fl::randomValueFor("cosphi", "", any);
        EXPECT_TRUE(cos >= 0.5 && cos <= 0.95) << cos;
    }
}

TEST(FormulaExercise, PlainTitles)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"Ohms lov (U = R · I)", "Ohms lov"},
        {"Effekt (P = U²/R) i modstand", "Effekt i modstand"},
        {"Spændingsfald (kobber)", "Spændingsfald (kobber)"},
        {"Vinkel (°)", "Vinkel (°)"},       // "°" shares its first byte with "²" and "·"
        {"Rod (√x (kvadrat))", "Rod (√x (kvadrat))"},
        {"  Areal (A = π·r^2)  ", "Areal"},
    };
    for (const auto& c : cases) EXPECT_EQ(fl::plainFormulaTitle(c.in), c.out) << c.in;
}

}  // namespace
