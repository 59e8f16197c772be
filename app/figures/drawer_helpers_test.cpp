#include "figures/drawer_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;

TEST(DrawerHelpers, MissingValueIsNaNNotZero)
{
    const std::map<std::string, double> vars{{"R", 0}, {"U", 12}};
    EXPECT_EQ(varOf(vars, "R"), 0);
    EXPECT_EQ(varOf(vars, "U"), 12);
    EXPECT_TRUE(std::isnan(varOf(vars, "I")));
}

TEST(DrawerHelpers, HighlightClasses)
{
    int asked = 0;
    const HighlightFn hl = [&asked](const std::string& name) {
        ++asked;
        return name == "RL" ? std::string("hl") : std::string("mut");
    };
    EXPECT_EQ(hlAny(hl, {"R", "RL", "X"}), "hl");
    EXPECT_EQ(asked, 2);  // stops at the first highlighted name
    EXPECT_EQ(hlAny(hl, {"R", "X"}), "");
    EXPECT_EQ(hlAny(hl, {}), "");
    EXPECT_EQ(hlOrMut(hl, "RL"), "hl");
    EXPECT_EQ(hlOrMut(hl, "R"), "mut");
    const HighlightFn none;
    EXPECT_EQ(hlAny(none, {"R"}), "");
    EXPECT_EQ(hlOrMut(none, "R"), "mut");
}

TEST(DrawerHelpers, PolarPoint)
{
    const Pt p = polarPt(2, 90);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    const Pt q = polarPt(5, -36.86989764584402);
    EXPECT_NEAR(q.x, 4, 1e-12);
    EXPECT_NEAR(q.y, -3, 1e-12);
}
