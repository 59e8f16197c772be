/*
 * Holds the list of illustrated ids against the formulas that use them, in both directions, and
 * checks that the lookup takes exact ids only.
 */
#include "figures/figure_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formulas/formula.h"

namespace {

// Every illustration id a formula carries is drawn, and the 49 listed are all of them.
TEST(FigureCatalogue, CoversTheListed49FiguresOfTheFormulas)
{
    // A set, because several formulas may share one figure: "qd" and "circAd" both carry "circD",
    // which must count once.
    std::set<std::string> carried;
    for (const fl::Formula& f : fl::formulas())
        if (!f.figure.empty()) {
            carried.insert(f.figure);
            EXPECT_TRUE(fl::hasFormulaFigure(f.figure)) << f.id << ": " << f.figure;
        }
    // Every carried id was found in the catalogue above, so 49 distinct ones use up a catalogue of
    // 49.
    EXPECT_EQ(carried.size(), 49u);
    EXPECT_EQ(fl::findFormula("qd")->figure, "circD");
    EXPECT_EQ(fl::findFormula("circAd")->figure, "circD");
}

TEST(FigureCatalogue, ExactIdsOnly)
{
    for (const char* id : {"circ", "tfPow", "circD", "komp", "segment"}) EXPECT_TRUE(fl::hasFormulaFigure(id)) << id;
    // Near misses must fail: other case, a space before or after, and "ohm", which is a formula id
    // and not a figure id.
    for (const char* id : {"", "CIRC", "circ ", " circ", "tfpow", "ohm", "formel"})
        EXPECT_FALSE(fl::hasFormulaFigure(id)) << id;
}

}  // namespace
