#include "widgets/sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/registries.h"
#include "core/sheet_card.h"
#include "engine/node.h"

namespace {

using namespace app;

TEST(BuildSheet, CopiesWhatTheProducerRegistered)
{
    fl::registerFigure("<svg>old</svg>");  // left over from an earlier run
    const auto tree = fl::mkVar("R");
    const Sheet sheet = buildSheet([&] {
        const std::string f = fl::registerFigure("<svg>a</svg>");
        const std::string m = fl::registerFormulaImage(tree);
        return "<img src=\"" + f + "\"><img src=\"" + m + "\" class=\"math\">";
    });
    EXPECT_EQ(sheet.html(), "<img src=\"f:0\"><img src=\"m:0\" class=\"math\">");
    ASSERT_EQ(sheet.figures.size(), 1u);
    EXPECT_EQ(sheet.figures[0], "<svg>a</svg>");
    ASSERT_EQ(sheet.maths.size(), 1u);
    EXPECT_EQ(sheet.maths[0], tree);

    // The copies outlive the next run.
    buildSheet([] { return std::string(); });
    EXPECT_TRUE(fl::figureRegistry().figures.empty());
    EXPECT_EQ(sheet.figures[0], "<svg>a</svg>");
}

TEST(BuildSheet, EmptyProducerThrowsAfterEmptyingTheLists)
{
    fl::registerFigure("<svg/>");
    fl::registerFormulaImage(fl::mkVar("U"));
    EXPECT_THROW(buildSheet(SheetProducer()), std::bad_function_call);
    EXPECT_TRUE(fl::figureRegistry().figures.empty());
    EXPECT_TRUE(fl::figureRegistry().formulas.empty());
}

TEST(BuildSheet, FailingProducerGivesTheEscapedBadMessage)
{
    struct Case {
        const char* what;
        SheetProducer producer;
        std::string html;
    };
    const Case cases[] = {
        {"runtime error", []() -> std::string { throw std::runtime_error("mangler <R> & U"); },
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">mangler &lt;R> &amp; U"
         "</span></div>"},
        {"not an exception", []() -> std::string { throw 7; },
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">ukendt fejl</span></div>"},
        {"empty producer", SheetProducer(),
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">" +
             std::string(std::bad_function_call().what()) + "</span></div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool failed = false;
        const Sheet sheet = buildSheetOrMessage(
            [&] {
                fl::registerFigure("<svg/>");
                return c.producer();
            },
            &failed);
        EXPECT_TRUE(failed);
        EXPECT_EQ(sheet.html(), c.html);
        EXPECT_TRUE(sheet.figures.empty());
    }
    bool failed = true;
    EXPECT_EQ(buildSheetOrMessage([] { return std::string("ok"); }, &failed).html(), "ok");
    EXPECT_FALSE(failed);
}

TEST(ReregisterFigures, PointsAKeptSheetAtTheCurrentRunsLists)
{
    const Sheet kept = buildSheet([] {
        fl::registerFigure("<svg>A</svg>");
        fl::registerFigure("<svg>B</svg>");
        fl::registerFormulaImage(fl::mkVar("I"));
        fl::SheetText text = "<img src=\"f:0\">";
        text.addStep(fl::StepKind::given, "<div class=\"step\"><img src=\"f:1\"></div>");
        text.addStep(fl::StepKind::worked, "<div class=\"step\"><img src=\"m:0\" class=\"math\"></div>");
        return text + "<img src=\"f:7\"><a href=\"go:f:0\">x</a>";
    });
    const Sheet now = buildSheet([&] {
        fl::registerFigure("<svg>first</svg>");
        fl::registerFormulaImage(fl::mkVar("U"));
        fl::registerFormulaImage(fl::mkVar("P"));
        fl::SheetText text = "<p>ny</p>";
        text.addStep(fl::StepKind::worked, "<div class=\"step\">0</div>");
        return text + reregisterFigures(kept.text, kept.figures, kept.maths);
    });
    EXPECT_EQ(now.html(),
              "<p>ny</p><div class=\"step\">0</div><img src=\"f:1\"><div class=\"step\"><img src=\"f:2\"></div>"
              "<div class=\"step\"><img src=\"m:2\" class=\"math\"></div><img src=\"f:7\"><a href=\"go:f:0\">x</a>");
    ASSERT_EQ(now.figures.size(), 3u);
    EXPECT_EQ(now.figures[1], "<svg>A</svg>");
    EXPECT_EQ(now.figures[2], "<svg>B</svg>");
    ASSERT_EQ(now.maths.size(), 3u);
    EXPECT_EQ(now.maths[2], kept.maths[0]);
    std::vector<fl::StepKind> kinds;
    for (const fl::WrittenStep& step : now.text.steps()) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<fl::StepKind>{fl::StepKind::worked, fl::StepKind::given, fl::StepKind::worked}));
}

// The kinds of the steps a producer writes come with its sheet, and the steps that state what is
// known or sought are counted by their kind, whatever their titles say: a title reworded keeps
// its step shown at once, and a title alone makes no step given.
TEST(BuildSheet, KeepsTheKindsOfItsStepsAndCountsTheLeadingKnownAndSought)
{
    using fl::StepKind;
    struct Case {
        std::vector<PlainStep> steps;
        int count;
    };
    const Case cases[] = {
        {{{"Det kender vi", "x", StepKind::given},
          {"Det skal vi finde", "x", StepKind::sought},
          {"Formlen", "x"},
          {"Det kender vi", "x", StepKind::given}},
         2},
        {{{"Vi ved", "x", StepKind::given}, {"Vi søger", "x", StepKind::sought}, {"Formlen", "x"}}, 2},
        {{{"Opgivet", "<div class=\"step\">inde i</div>", StepKind::given}, {"Formlen", "x"}}, 1},
        {{{"Det kender vi", "x"}, {"Det skal vi finde", "x"}}, 0},
        {{{"Formlen", "x"}, {"Det kender vi", "x", StepKind::given}}, 0},
        {{{"Det skal vi finde", "x", StepKind::sought}}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        const Sheet sheet = buildSheet([&] { return htmlSteps(c.steps); });
        SCOPED_TRACE(sheet.html());
        ASSERT_EQ(sheet.text.steps().size(), c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(sheet.text.steps()[i].kind, c.steps[i].kind);
        EXPECT_EQ(sheet.text.leadingGivenSteps(), c.count);
        EXPECT_EQ(sheet.html().find("given"), std::string::npos);
        EXPECT_EQ(sheet.html().find("sought"), std::string::npos);
    }
}

TEST(ReregisterFigures, AnUnclosedSourceEndsTheRewriting)
{
    const std::vector<std::string> figures = {"<svg/>", "<svg/>"};
    fl::clearSheetRegistries();
    fl::registerFigure("<svg>x</svg>");
    EXPECT_EQ(reregisterFigures("<img src=\"f:0\"><img src=\"f:1", figures, {}).html(),
              "<img src=\"f:1\"><img src=\"f:1");
}

}  // namespace
