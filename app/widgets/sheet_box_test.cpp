#include "widgets/sheet_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "core/config.h"
#include "core/palette.h"
#include "core/registries.h"
#include "widgets/sheet_view.h"

namespace {

using app::SheetBox;

// A numbered step as a producer writes it.
fl::SheetText step(int n, const std::string& title, fl::StepKind kind = fl::StepKind::worked)
{
    fl::SheetText out;
    // The body repeats the title with an ellipsis after it, so a search that includes the ellipsis
    // matches the body and not the heading.
    out.addStep(kind, std::to_string(n), title, "<p>" + title + " …</p>");
    return out;
}

// The answer and its substitute text both stand in the html; the view shows one or the other,
// which lets the tests tell the two states apart by plain text.
const std::string kFacit =
    "<div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> I = 2 A</div></div>"
    "<div class=\"spoiler-alt\"><p>Facit kommer til sidst.</p></div>";

// Writes the answer first, then one given and one sought step, then worked steps from 3 up. The
// two leading steps are written whatever the argument, so solution(4) has steps 1 to 4, of which
// step mode shows 2 at first.
fl::SheetText solution(int steps)
{
    fl::SheetText html = kFacit + step(1, "Det kender vi", fl::StepKind::given);
    html += step(2, "Det skal vi finde", fl::StepKind::sought);
    for (int i = 3; i <= steps; ++i) html += step(i, "Trin nummer " + std::to_string(i));
    return html;
}

QString label(int shown, int total)
{
    return QStringLiteral("Trin %1 af %2 vist – prøv selv at regne det næste trin, før du ser det")
        .arg(shown)
        .arg(total);
}

class SheetBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The box must be on screen, because isVisible is false for a child of a hidden window,
        // whatever the bar's own state.
        box.resize(700, 300);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString text() const { return box.view()->toPlainText(); }

    SheetBox box;
};

TEST_F(SheetBoxTest, NextStepWalksToTheLastStepAndTheFacit)
{
    box.setStepMode(true);
    // Counts the producer's runs, to show at the end that clicks reveal steps without making the
    // sheet again.
    int runs = 0;
    box.view()->setBuilder([&] {
        ++runs;
        return solution(4);
    });

    EXPECT_TRUE(box.bar()->isVisible());
    EXPECT_EQ(box.stepLabel()->text(), label(2, 4));
    EXPECT_EQ(box.nextButton()->text(), QStringLiteral("Vis næste trin"));
    EXPECT_EQ(box.allButton()->text(), QStringLiteral("Vis alle trin og facit"));
    EXPECT_TRUE(text().contains(QStringLiteral("Det skal vi finde …")));
    EXPECT_FALSE(text().contains(QStringLiteral("Trin nummer 3")));
    EXPECT_TRUE(text().contains(QStringLiteral("Facit kommer til sidst.")));

    click(box.nextButton());
    EXPECT_EQ(box.stepLabel()->text(), label(3, 4));
    EXPECT_EQ(box.nextButton()->text(), QStringLiteral("Vis sidste trin og facit"));
    EXPECT_TRUE(text().contains(QStringLiteral("Trin nummer 3")));
    // At 3 of 4 the answer is still held back; only the next click, which shows step 4, brings it.
    EXPECT_FALSE(text().contains(QStringLiteral("FACIT")));

    click(box.nextButton());
    EXPECT_FALSE(box.bar()->isVisible());
    EXPECT_TRUE(text().contains(QStringLiteral("Trin nummer 4")));
    EXPECT_TRUE(text().contains(QStringLiteral("FACIT I = 2 A")));
    EXPECT_FALSE(text().contains(QStringLiteral("Facit kommer til sidst.")));
    EXPECT_EQ(runs, 1) << "revealing steps renders the kept sheet, the producer does not run again";
}

TEST_F(SheetBoxTest, AllStepsJumpsToTheEnd)
{
    box.setStepMode(true);
    box.view()->setBuilder([] { return solution(6); });
    // Goes from the 2 leading steps straight to 6, without passing the label for the last step.
    click(box.allButton());
    EXPECT_FALSE(box.bar()->isVisible());
    EXPECT_EQ(box.view()->shownSteps(), 6);
    EXPECT_TRUE(text().contains(QStringLiteral("Trin nummer 6")));
    EXPECT_TRUE(text().contains(QStringLiteral("FACIT")));
}

TEST_F(SheetBoxTest, BarOnlyWhileStepsAreHidden)
{
    struct Case {
        const char* what;
        bool stepMode;
        std::function<fl::SheetText()> html;
        bool bar;
        bool facit;
    };
    // Each case fails a different part of the bar's condition, except the last: 2 of 2 steps
    // shown, no steps at all, step mode off, then 2 of 5 shown. The answer is expected exactly
    // where the bar is not.
    const Case cases[] = {
        {"only given and sought steps", true,
         [] {
             const fl::SheetText known = kFacit + step(1, "Det kender vi", fl::StepKind::given);
             return known + step(2, "Det skal vi finde", fl::StepKind::sought);
         },
         false, true},
        {"no steps in step mode", true, []() -> fl::SheetText { return kFacit + "<p>tekst</p>"; }, false, true},
        {"step mode off", false, [] { return solution(5); }, false, true},
        {"hidden steps", true, [] { return solution(5); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.setStepMode(c.stepMode);
        box.view()->setBuilder(c.html);
        EXPECT_EQ(box.bar()->isVisible(), c.bar);
        EXPECT_EQ(text().contains(QStringLiteral("FACIT")), c.facit);
    }
}

TEST_F(SheetBoxTest, ClearingHidesTheBar)
{
    box.setStepMode(true);
    box.view()->setBuilder([] { return solution(5); });
    // Without this check the test would also pass if the bar had never appeared.
    ASSERT_TRUE(box.bar()->isVisible());
    box.view()->clear();
    EXPECT_FALSE(box.bar()->isVisible());
}

TEST_F(SheetBoxTest, RebuildAndModeChangesStartFromTheLeadingSteps)
{
    box.setStepMode(true);
    box.view()->setBuilder([] { return solution(5); });
    click(box.nextButton());
    // One click past the start, so that falling back to 2 can be told from staying put.
    ASSERT_EQ(box.stepLabel()->text(), label(3, 5));

    // The setting is flipped before rebuild to give the view a reason to run the producer again.
    app::appConfig().decimalComma = !app::appConfig().decimalComma;
    box.view()->rebuild();  // a settings change that makes the sheet again
    EXPECT_EQ(box.stepLabel()->text(), label(2, 5));

    box.setStepMode(false);
    EXPECT_FALSE(box.bar()->isVisible());
    EXPECT_TRUE(text().contains(QStringLiteral("Trin nummer 5")));
    // Turning the mode back on starts again at 2 of 5, though all the steps were on screen while
    // it was off.
    box.setStepMode(true);
    EXPECT_TRUE(box.bar()->isVisible());
    EXPECT_EQ(box.stepLabel()->text(), label(2, 5));
    EXPECT_FALSE(text().contains(QStringLiteral("Trin nummer 3")));
}

}  // namespace
