#include "practice/engine/exercise.h"

#include <gtest/gtest.h>

namespace {

TEST(Exercise, DefaultRecordIsNoTask)
{
    const fl::Exercise e;
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.counted);
    EXPECT_EQ(e.answer, 0.0);
    EXPECT_EQ(e.inputScale, 1.0);
    EXPECT_TRUE(e.givens.empty());
    EXPECT_TRUE(e.kind.empty());
}

TEST(Exercise, MovedFromRecordStaysUsable)
{
    fl::Exercise a;
    a.ok = true;
    a.title = "Ohms lov";
    a.givens.emplace_back("U", 230.0, "V");
    fl::Exercise b = std::move(a);
    EXPECT_EQ(b.title, "Ohms lov");
    ASSERT_EQ(b.givens.size(), 1u);
    a = b;  // a moved-from record can be assigned again
    EXPECT_EQ(a.givens[0].name, "U");
}

TEST(Exercise, SolutionCard)
{
    EXPECT_EQ(fl::exerciseSolutionHtml(""), "<div class=\"card\"><h3 class=\"sh\">Løsning</h3></div>");
    EXPECT_EQ(fl::exerciseSolutionHtml("<p>x</p>"), "<div class=\"card\"><h3 class=\"sh\">Løsning</h3><p>x</p></div>");
}

}  // namespace
