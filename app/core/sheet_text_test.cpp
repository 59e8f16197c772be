#include "core/sheet_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sheet_card.h"

namespace {

using fl::SheetText;
using fl::StepKind;

std::string stepDiv(int n)
{
    return "<div class=\"step\">" + std::to_string(n) + "</div>";
}

// However a sheet is pieced together, its steps keep their order and kinds, and the sheet with its
// first n steps is the whole sheet with the later steps' divs left out and everything else kept.
TEST(SheetText, StepsKeepTheirPlacesThroughConcatenation)
{
    SheetText one;
    one.addStep(StepKind::given, stepDiv(1));
    SheetText two = "<i>b</i>";
    two.addStep(StepKind::worked, stepDiv(2));
    two += "<i>c</i>";
    two.addStep(StepKind::worked, stepDiv(3));
    const SheetText sheet = "<div class=\"card\">" + one + std::string("<i>a</i>") + two + "</div>";

    ASSERT_EQ(sheet.steps().size(), 3u);
    EXPECT_EQ(sheet.steps()[0].kind, StepKind::given);
    EXPECT_EQ(sheet.steps()[2].html, stepDiv(3));
    EXPECT_EQ(sheet.leadingGivenSteps(), 1);
    const std::string whole =
        "<div class=\"card\">" + stepDiv(1) + "<i>a</i><i>b</i>" + stepDiv(2) + "<i>c</i>" + stepDiv(3) + "</div>";
    EXPECT_EQ(sheet.html(), whole);
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        std::string expected = whole;
        for (int later = 3; later > n; --later) expected.erase(expected.find(stepDiv(later)), stepDiv(later).size());
        EXPECT_EQ(sheet.htmlWithSteps(static_cast<std::size_t>(n)), expected);
    }
}

// A change made piece by piece reaches every piece, the steps' too, and keeps the kinds.
TEST(SheetText, TransformedChangesEveryPieceInOrder)
{
    SheetText sheet = "a";
    sheet.addStep(StepKind::sought, "b");
    sheet += "c";
    std::string order;
    const SheetText upper = sheet.transformed([&order](const std::string& piece) {
        order += piece;
        return "[" + piece + "]";
    });
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(upper.html(), "[a][b][c]");
    ASSERT_EQ(upper.steps().size(), 1u);
    EXPECT_EQ(upper.steps()[0].kind, StepKind::sought);
    EXPECT_TRUE(SheetText().empty());
    EXPECT_FALSE(upper.empty());
}

// The kit writes each numbered step as a step of the sheet: what it renders and what it counts
// are one list.
TEST(SheetText, TheKitsStepsAreTheSheetsSteps)
{
    const SheetText steps = app::htmlSteps({{"Det kender vi", "<p>U</p>", StepKind::given}, {"Formlen", "<p>I</p>"}});
    ASSERT_EQ(steps.steps().size(), 2u);
    EXPECT_EQ(steps.leadingGivenSteps(), 1);
    EXPECT_EQ(steps.htmlWithSteps(0).find("Det kender vi"), std::string::npos);
    EXPECT_NE(steps.htmlWithSteps(1).find("Det kender vi"), std::string::npos);
    EXPECT_EQ(steps.htmlWithSteps(1).find("Formlen"), std::string::npos);
    EXPECT_NE(steps.html().find("Formlen"), std::string::npos);
}

}  // namespace
