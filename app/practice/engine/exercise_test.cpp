#include "practice/engine/exercise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(fl::exerciseSolutionHtml("").html(), "<div class=\"card\"><h3 class=\"sh\">Løsning</h3></div>");
    EXPECT_EQ(fl::exerciseSolutionHtml("<p>x</p>").html(),
              "<div class=\"card\"><h3 class=\"sh\">Løsning</h3><p>x</p></div>");
}

// The current through R2 of a parallel circuit of two branches and of three: R1 and R3 are no
// part of it, so a task is the same as another with the same U and R2, whatever else is drawn.
fl::Exercise parallelTask(std::vector<fl::ToolValue> drawn, double answer)
{
    fl::Exercise e;
    e.ok = true;
    e.kind = "kreds";
    e.title = "Parallelforbindelse";
    e.category = "circ:dc|Parallelforbindelse";
    e.asked = "I_R2";
    e.givens = {{"U", 48, "V"}};
    e.drawn = std::move(drawn);
    e.answer = answer;
    e.dependsOn = [](const fl::ToolValue& v) { return v.name == "U" || v.name == "R2"; };
    return e;
}

TEST(Exercise, SameTaskMatchesTheValuesTheAnswerDependsOnByName)
{
    const fl::Exercise two = parallelTask({{"R1", 100, "Ω"}, {"R2", 820, "Ω"}}, 48 / 820.0);
    struct Case {
        const char* what;
        fl::Exercise other;
        bool same;
    };
    fl::Exercise seriesOfThree = parallelTask({{"R1", 100, "Ω"}, {"R2", 820, "Ω"}, {"R3", 470, "Ω"}}, 48 / 820.0);
    seriesOfThree.dependsOn = {};  // every part counts, though the answer came out alike
    fl::Exercise otherUnit = parallelTask({{"R1", 100, "Ω"}, {"R2", 820, "kΩ"}}, 48 / 820.0);
    fl::Exercise otherSource = two;
    otherSource.givens = {{"U", 24, "V"}};
    otherSource.answer = 24 / 820.0;
    fl::Exercise otherAsked = two;
    otherAsked.asked = "I";
    const Case cases[] = {
        {"three branches, R2 alike", parallelTask({{"R1", 220, "Ω"}, {"R2", 820, "Ω"}, {"R3", 470, "Ω"}}, 48 / 820.0),
         true},
        {"R2 in another place of the list", parallelTask({{"R2", 820, "Ω"}, {"R1", 33, "Ω"}}, 48 / 820.0), true},
        {"three branches, another R2", parallelTask({{"R1", 100, "Ω"}, {"R2", 1000, "Ω"}, {"R3", 470, "Ω"}}, 0.048),
         false},
        {"no R2 at all", parallelTask({{"R1", 100, "Ω"}}, 48 / 820.0), false},
        {"a third part the answer depends on", seriesOfThree, false},
        {"the same number in another unit", otherUnit, false},
        {"another source", otherSource, false},
        {"another quantity asked", otherAsked, false},
        {"the same values, another answer", parallelTask({{"R1", 100, "Ω"}, {"R2", 820, "Ω"}}, 0.1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fl::sameTask(two, c.other), c.same);
        EXPECT_EQ(fl::sameTask(c.other, two), c.same);
    }
}

}  // namespace
