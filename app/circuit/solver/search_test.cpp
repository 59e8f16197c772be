/*
 * Runs the unknown-value search on small circuits whose answers can be worked out by hand, and
 * checks its helper functions directly. A search test first loads a circuit text into the shared
 * current circuit, then passes the givens, the unknowns and the targets to the solver. Found
 * values are compared with the expected roots or put back into the circuit's formulas. The start
 * values, the reference resolving and the linear solver are checked on plain data.
 */
#include "circuit/solver/search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"
#include "core/math_constants.h"

using namespace fl;
using Values = std::map<std::string, double>;

namespace {

class Search : public fl::test::CircuitFixture {
protected:
    // Has to run before currentCircuit() is read: it replaces the shared circuit and then names
    // its components, and the givens and unknowns refer to parts by those names.
    static void use(const std::string& text, const std::string& mode = "dc")
    {
        fl::test::useCircuit(text, mode);
        assignNames(fl::currentCircuit());
    }
};

TEST_F(Search, TwoSolutionsForAPowerInTheOrderFound)
{
    use("S{R,R}");
    // P_R1 = R1·(10/(R1+10))² = 2.4 has the roots R1 = 20/3 and R1 = 15.
    const auto found = solveUnknowns(fl::currentCircuit(), {{"R2", 10}, {"U", 10}}, {"R1"}, {{"P_R1", 2.4}}, {}, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].values[0], 20.0 / 3, 1e-6);
    EXPECT_NEAR(found[1].values[0], 15, 1e-6);
    // Each root is closed in from the two scan points that bracket it.
    for (const auto& s : found) {
        ASSERT_GE(s.history.size(), 3u);
        EXPECT_LT((s.history[0][0] - s.values[0]) * (s.history[1][0] - s.values[0]), 0);
    }
    // The history ends at the reported value itself, not at a step before it.
    EXPECT_DOUBLE_EQ(found[0].history.back()[0], found[0].values[0]);
    // The cost is a sum of squares, so this bound holds the residual below 1e-9.
    EXPECT_LT(found[0].cost, 1e-18);
    for (const auto& s : found) {
        const double r1 = s.values[0];
        EXPECT_NEAR(r1 * std::pow(10 / (r1 + 10), 2), 2.4, 1e-8);
    }
}

TEST_F(Search, OneSolutionForTheTotalCurrent)
{
    use("S{R}");
    const auto found = solveUnknowns(fl::currentCircuit(), {{"U", 10}}, {"R1"}, {{"I", 0.1}}, {}, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].values[0], 100, 1e-7);
}

TEST_F(Search, EqualReferenceTiesTwoComponents)
{
    // U / I = 60 Ω; less R2 that leaves 50 Ω, shared by two equal resistors. Only R1 is searched,
    // so each solution holds one value.
    use("S{R,R,R}");
    // R3 is "=R1": U = 12, R2 = 10, I = 0.2 gives R1 = R3 = 25.
    const EqualRefs refs = {{"R3", "R1"}};
    const auto found = solveUnknowns(fl::currentCircuit(), {{"R2", 10}, {"U", 12}}, {"R1"}, {{"I", 0.2}}, refs, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].values[0], 25, 1e-6);
}

TEST_F(Search, AlternatingCurrentCoilAndItsOwnResistance)
{
    use("S{L,C}", "ac");
    CNodePtr coil = currentCircuit().root->children[0];
    // Changes the node of the loaded circuit in place, so it must come after use() and before the
    // search, which looks for this resistance as R_L1.
    coil->ownR = "?";
    // Reference values L1 = 0.2 H, R_L1 = 12 Ω, C1 = 100 µF at 50 Hz and 230 V.
    const double w = fl::twoPi * 50, x = w * 0.2 - 1 / (w * 1e-4), z = std::hypot(12, x);
    const auto found = solveUnknowns(fl::currentCircuit(), {{"C1", 1e-4}, {"U", 230}, {"f", 50}}, {"L1", "R_L1"},
                                     {{"I", 230 / z}, {"cosphi", 12 / z}}, {}, true);
    ASSERT_FALSE(found.empty());
    // Current and cos φ depend on the reactance only through its square, so x = -31 Ω (L1 near 2.6
    // mH) fits as well as the reference x = 31 Ω. Each solution must therefore reproduce the
    // targets, but only one has to be the reference.
    bool hit = false;
    for (const auto& s : found) {
        const double xs = w * s.values[0] - 1 / (w * 1e-4), zs = std::hypot(s.values[1], xs);
        EXPECT_NEAR(230 / zs, 230 / z, 1e-7 * 230 / z);
        EXPECT_NEAR(s.values[1] / zs, 12 / z, 1e-8);
        hit = hit || (std::fabs(s.values[0] - 0.2) < 1e-6 && std::fabs(s.values[1] - 12) < 1e-5);
    }
    EXPECT_TRUE(hit);
}

TEST_F(Search, StartPointsAndTheirLimit)
{
    use("S{R,R,R,R,R}");
    // Without targets every start point is a solution at once, in start order, at most 400.
    const std::vector<std::string> five = {"R1", "R2", "R3", "R4", "R5"};
    const auto all = solveUnknowns(fl::currentCircuit(), {{"U", 10}}, five, {}, {}, false);
    ASSERT_EQ(all.size(), 400u);
    for (double v : all[0].values) EXPECT_NEAR(v, 1e-3, 1e-15);
    // The last unknown varies fastest: the second start point moves only R5, to its next grid
    // value. Six values for each of five resistors would give 7776 points, hence the cap.
    EXPECT_NEAR(all[1].values[4], 0.1, 1e-13);
    for (const auto& s : all) {
        EXPECT_EQ(s.history.size(), 1u);
        EXPECT_EQ(s.cost, 0);
    }

    // Every other decade of the kind's whole range.
    struct Grid {
        const char* name;
        double first, last;
        std::size_t size;
    };
    // Neighbouring values differ by a factor of 100, so the size is half the decades plus one:
    // 1e-14 to 1 spans 14 decades and gives 8 values. A coil's own resistance has a shorter range
    // than a resistor.
    const Grid grids[] = {
        {"U", 1e-6, 1e6, 7}, {"R_L1", 1e-3, 1e5, 5}, {"R7", 1e-3, 1e7, 6}, {"L2", 1e-7, 1e3, 6}, {"C3", 1e-14, 1, 8}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        const std::vector<double> grid = startGrid(g.name);
        ASSERT_EQ(grid.size(), g.size);
        // The tolerance is relative because a fixed one would accept nearly anything beside 1e-14.
        EXPECT_NEAR(grid.front(), g.first, 1e-9 * g.first);
        EXPECT_NEAR(grid.back(), g.last, 1e-9 * g.last);
    }
    EXPECT_TRUE(startGrid("X1").empty());
    EXPECT_TRUE(startGrid("").empty());
}

TEST_F(Search, NothingToStartFromOrNothingUsable)
{
    use("S{R,R}");
    EXPECT_TRUE(solveUnknowns(fl::currentCircuit(), {{"U", 10}}, {"X1"}, {{"I", 1}}, {}, false).empty());
    // 10 / (R1 + 5) reaches 0 for no finite R1.
    EXPECT_TRUE(solveUnknowns(fl::currentCircuit(), {{"U", 10}, {"R2", 5}}, {"R1"}, {{"I", 0}}, {}, false).empty());
    EXPECT_TRUE(solveUnknowns(fl::currentCircuit(), {{"U", 10}, {"R2", 5}}, {"R1"}, {{"P_R1", 1}}, {}, true)
                    .empty());  // no P_ in ac
    EXPECT_TRUE(solveUnknowns(fl::currentCircuit(), {{"U", 10}}, {"R1"}, {{"I", 1}}, {}, false).empty());  // R2 missing
}

TEST_F(Search, NoUnknowns)
{
    use("S{R}");
    // With nothing to vary, the givens are just tested against the target: 10 V over 5 Ω gives 2
    // A, one solution without values, while 3 A gives none.
    const auto fits = solveUnknowns(fl::currentCircuit(), {{"U", 10}, {"R1", 5}}, {}, {{"I", 2}}, {}, false);
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_TRUE(fits[0].values.empty());
    EXPECT_TRUE(solveUnknowns(fl::currentCircuit(), {{"U", 10}, {"R1", 5}}, {}, {{"I", 3}}, {}, false).empty());
}

TEST_F(Search, CosPhiResidualIsNotALogarithm)
{
    use("S{R,L}", "ac");
    // cos φ is fitted by its difference, so a target of 0.8 is met exactly.
    const double w = fl::twoPi * 50, xl = w * 0.1;
    const auto found =
        solveUnknowns(fl::currentCircuit(), {{"L1", 0.1}, {"U", 230}}, {"R1"}, {{"cosphi", 0.8}}, {}, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].values[0] / std::hypot(found[0].values[0], xl), 0.8, 1e-9);
}

TEST_F(Search, TrialValuesResolvesChainsInThreePasses)
{
    const Values known = {{"R2", 5}, {"U", 10}};
    // Each pass resolves one more link here: R3 in the first, R4 in the second, R5 in the third.
    // R9 has no value, so R6 gets no entry.
    const EqualRefs refs = {{"R5", "R4"}, {"R4", "R3"}, {"R3", "R1"}, {"R6", "R9"}};
    const Values map = trialValues(known, {"R1"}, {7}, refs);
    EXPECT_EQ(map.at("R1"), 7);
    EXPECT_EQ(map.at("R3"), 7);
    EXPECT_EQ(map.at("R4"), 7);
    EXPECT_EQ(map.at("R5"), 7);  // a chain of three in the worst order
    EXPECT_FALSE(map.count("R6"));
    // A NaN source counts as having no value: the key stays absent instead of carrying NaN on.
    const Values nan = trialValues({{"R1", NAN}}, {}, {}, {{"R2", "R1"}});
    EXPECT_FALSE(nan.count("R2"));
}

TEST_F(Search, GaussSolve)
{
    std::vector<double> x;
    // The zero in the first pivot place forces a row swap.
    ASSERT_TRUE(gaussSolve({{0, 1}, {1, 0}}, {2, 3}, x));
    EXPECT_EQ(x, (std::vector<double>{3, 2}));
    // The second equation is twice the first, so solutions exist but no single one; that counts as
    // singular too.
    EXPECT_FALSE(gaussSolve({{1, 2}, {2, 4}}, {1, 2}, x));
    ASSERT_TRUE(gaussSolve({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3}, x));
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 3, 1e-12);
    EXPECT_NEAR(x[2], -1, 1e-12);
    // An empty system succeeds and must clear the three values x still holds from the call before.
    ASSERT_TRUE(gaussSolve({}, {}, x));
    EXPECT_TRUE(x.empty());
}

}  // namespace
