#include "core/sheet_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sheet_card.h"

namespace {

using fl::SheetText;
using fl::StepKind;

std::string stepDivOf(int n)
{
    return "<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">" + std::to_string(n) + "</span> t" +
           std::to_string(n) + "</p><p>b" + std::to_string(n) + "</p></div>";
}

void addNumbered(SheetText& sheet, StepKind kind, int n)
{
    sheet.addStep(kind, std::to_string(n), "t" + std::to_string(n), "<p>b" + std::to_string(n) + "</p>");
}

// However a sheet is pieced together, its steps keep their order and kinds, and the sheet with its
// first n steps is the whole sheet with the later steps' divs left out and everything else kept.
TEST(SheetText, StepsKeepTheirPlacesThroughConcatenation)
{
    SheetText one;
    addNumbered(one, StepKind::given, 1);
    SheetText two = "<i>b</i>";
    addNumbered(two, StepKind::worked, 2);
    two += "<i>c</i>";
    addNumbered(two, StepKind::worked, 3);
    const SheetText sheet = "<div class=\"card\">" + one + std::string("<i>a</i>") + two + "</div>";

    ASSERT_EQ(sheet.steps().size(), 3u);
    EXPECT_EQ(sheet.steps()[0].kind, StepKind::given);
    EXPECT_EQ(sheet.steps()[2].number, "3");
    EXPECT_EQ(sheet.steps()[2].title, "t3");
    EXPECT_EQ(sheet.leadingGivenSteps(), 1);
    const std::string whole = "<div class=\"card\">" + stepDivOf(1) + "<i>a</i><i>b</i>" + stepDivOf(2) + "<i>c</i>" +
                              stepDivOf(3) + "</div>";
    EXPECT_EQ(sheet.html(), whole);
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        std::string expected = whole;
        for (int later = 3; later > n; --later)
            expected.erase(expected.find(stepDivOf(later)), stepDivOf(later).size());
        EXPECT_EQ(sheet.htmlWithSteps(static_cast<std::size_t>(n), fl::stepDiv), expected);
    }
    // A reader writes each step in its own form, from the record.
    const auto bracketed = [](const fl::WrittenStep& s) { return "[" + s.number + "|" + s.title + "|" + s.body + "]"; };
    EXPECT_EQ(sheet.htmlWithSteps(2, bracketed),
              "<div class=\"card\">[1|t1|<p>b1</p>]<i>a</i><i>b</i>[2|t2|<p>b2</p>]<i>c</i></div>");
}

// A change made piece by piece reaches every piece in order, a step's title and body too, and keeps
// the kinds and the numbers.
TEST(SheetText, TransformedChangesEveryPieceInOrder)
{
    SheetText sheet = "a";
    sheet.addStep(StepKind::sought, "7", "b", "c");
    sheet += "d";
    std::string order;
    const SheetText upper = sheet.transformed([&order](const std::string& piece) {
        order += piece;
        return "[" + piece + "]";
    });
    EXPECT_EQ(order, "abcd");
    EXPECT_EQ(upper.html(),
              "[a]<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">7</span> [b]</p>[c]</div>[d]");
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
    EXPECT_EQ(steps.htmlWithSteps(0, fl::stepDiv).find("Det kender vi"), std::string::npos);
    EXPECT_NE(steps.htmlWithSteps(1, fl::stepDiv).find("Det kender vi"), std::string::npos);
    EXPECT_EQ(steps.htmlWithSteps(1, fl::stepDiv).find("Formlen"), std::string::npos);
    EXPECT_NE(steps.html().find("Formlen"), std::string::npos);
}

}  // namespace
