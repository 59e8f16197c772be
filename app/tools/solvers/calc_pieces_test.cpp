#include "tools/solvers/calc_pieces.h"

#include <gtest/gtest.h>

#include "core/html.h"

namespace {

TEST(CalcPieces, MismatchLinesAreJoinedWithOneBreakBetween) {
    fl::CalcStepEx a;
    a.title = "Regel a";
    a.var = "n";
    a.given = 5;
    a.computed = 10;
    fl::CalcStepEx b = a;
    b.title = "Regel b";
    const std::string one = fl::mismatchText({a});
    EXPECT_EQ(one, "Regel a: " + app::htmlValueSpan("n") + " = 5, men formlen giver 10");
    const std::string two = fl::mismatchText({a, b});
    EXPECT_EQ(two, one + "<br>Regel b: " + app::htmlValueSpan("n") + " = 5, men formlen giver 10");
    EXPECT_EQ(fl::mismatchText({}), "");
    EXPECT_EQ(fl::motorMismatchLine(a), "Regel a: " + app::htmlValueSpan("n") + " = 5, formlen giver 10");
}

TEST(CalcPieces, CoilRunsSevenHalfCirclesDown) {
    const std::string coil = fl::coilPath(300, 1);
    EXPECT_NE(coil.find("d=\"M300 80 a10 10 0 0 1 0 20"), std::string::npos);
    std::size_t arcs = 0;
    for (auto at = coil.find(" a10"); at != std::string::npos; at = coil.find(" a10", at + 1)) ++arcs;
    EXPECT_EQ(arcs, 7u);  // 80 + 7 · 20 = 220
    EXPECT_EQ(fl::coilPath(344, 0).find(" 0 0 1 "), std::string::npos);
}

}  // namespace
