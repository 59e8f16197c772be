// The main road end to end: the window opens on the home page, the search finds the formula,
// the formula page solves it, and the result reaches the placeholder and the recent results.

#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_box.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/calc_page.h"
#include "window/formula_page.h"
#include "window/home_page.h"
#include "window/recent_results.h"
#include "window/window_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using app::test::cachedPage;
using app::test::named;
using app::test::settle;
using app::test::waitUntil;

// The way to a solved formula, shared by the tests that need one: the first helper returns the
// page that the second fills in. The first can return null, so its callers assert the page before
// using it.
class MainRoadTest : public app::test::WindowTest {
protected:
    // Searches "ohm" on the home page and opens the formula from its chip.
    app::FormulaPage* openOhmFromHomeSearch(app::MainWindow& window)
    {
        auto* home = dynamic_cast<app::HomePage*>(cachedPage(window, QStringLiteral("hjem")));
        EXPECT_NE(home, nullptr);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // pointer, hence the expectation followed by a plain return.
        if (!home) return nullptr;
        QTest::keyClicks(app::test::named<QLineEdit>(*home, "searchField"), QStringLiteral("ohm"));
        auto* hits = app::test::named<app::SheetView>(*home, "searchView");
        // The hits need not be up as soon as the last key is sent, so the link is clicked after
        // they show and the layout has settled.
        EXPECT_TRUE(waitUntil([&] { return hits->isVisible(); }));
        settle();
        EXPECT_TRUE(app::test::clickSheetLink(hits, QStringLiteral("go:ohm")));
        EXPECT_EQ(window.currentRoute(), QStringLiteral("ohm"));
        return dynamic_cast<app::FormulaPage*>(cachedPage(window, QStringLiteral("ohm")));
    }

    // Fills in U = 230 and I = 2 and leaves R empty, which makes R the one to solve for: 230 / 2 =
    // 115, the number the tests look for afterwards.
    static void typeAndSolve(app::FormulaPage* page)
    {
        QTest::keyClicks(app::test::named<app::Card>(*page, "card")->field(QStringLiteral("U"))->edit,
                         QStringLiteral("230"));
        QTest::keyClicks(app::test::named<app::Card>(*page, "card")->field(QStringLiteral("I"))->edit,
                         QStringLiteral("2"));
        QTest::mouseClick(app::test::named<QPushButton>(*page, "solveButton"), Qt::LeftButton);
        settle();
    }
};

TEST_F(MainRoadTest, SearchOpenSolveAndCarryTheResult)
{
    app::MainWindow& window = openWindow();
    // The search helper takes the home page from the window's cached pages, so the window has to
    // have opened there.
    ASSERT_EQ(window.currentRoute(), QStringLiteral("hjem"));
    app::FormulaPage* page = openOhmFromHomeSearch(window);
    ASSERT_NE(page, nullptr);
    // The cursor waits in the first empty field.
    EXPECT_TRUE(waitUntil(
        [&] { return app::test::named<app::Card>(*page, "card")->field(QStringLiteral("U"))->edit->hasFocus(); }));

    typeAndSolve(page);
    const std::string sheet = app::test::named<app::ResultArea>(*page, "resultArea")->view()->html();
    EXPECT_TRUE(has(sheet, "<span class=\"big\"><span class=\"v\">R</span> = 115 Ω</span>")) << sheet;
    EXPECT_TRUE(has(sheet, "<b>115 Ω</b>"));
    EXPECT_TRUE(has(sheet, "<img src=\"f:"));  // the illustration
    // isHidden tells whether the bar itself was hidden, whatever its parents do, so the check does
    // not hang on what is in view.
    EXPECT_FALSE(app::test::named<app::ResultArea>(*page, "resultArea")->pdfBar()->isHidden());
    // The answer stands as a placeholder, which leaves the text of R empty: it does not count as
    // something typed.
    EXPECT_EQ(app::test::named<app::Card>(*page, "card")->field(QStringLiteral("R"))->edit->placeholderText(),
              QStringLiteral("= 115"));

    // Asserted before the entry at index 0 is read below. The value can be compared exactly, since
    // 230 / 2 gives 115 without rounding.
    ASSERT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].name, "R");
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].value, 115.0);
    QPushButton* chip = nullptr;
    // The chip is found by its whole text, name, value and unit, as the bar may hold other
    // buttons.
    for (QPushButton* b : named<app::RecentResults>(window, "resultsBar")->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("R = 115 Ω")) chip = b;
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());

    // The chip puts the value into the field last used.
    QLineEdit* u = app::test::named<app::Card>(*page, "card")->field(QStringLiteral("U"))->edit;
    // Keys sent by QTest go straight to the widget and do not move the focus, so typing 230 did
    // not make U the field last used. The click does, and the wait makes sure of it before the
    // chip is pressed.
    QTest::mouseClick(u, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return u->hasFocus(); }));
    QTest::mouseClick(chip, Qt::LeftButton);
    // The chip replaces what the field held: the typed 230 is gone, not added to.
    EXPECT_EQ(u->text(), QStringLiteral("115 Ω"));  // with its unit: U is in V, so it is named
}

// Step mode is switched on through the settings popover before the formula is solved, so the sheet
// is built with its steps held back. The test then clicks through them and checks that the result
// still reaches the placeholder and the recent results.
TEST_F(MainRoadTest, StepModeRevealsTheStepsOneAtATime)
{
    app::MainWindow& window = openWindow();
    QTest::mouseClick(named<QPushButton>(window, "gear"), Qt::LeftButton);
    // The box can be clicked like a user would once the popover is up, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return window.settingsPopover()->isVisible(); }));
    QTest::mouseClick(app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode), Qt::LeftButton);
    ASSERT_TRUE(window.stepMode());
    window.settingsPopover()->hide();

    app::FormulaPage* page = openOhmFromHomeSearch(window);
    ASSERT_NE(page, nullptr);
    typeAndSolve(page);
    app::SheetBox* box = app::test::named<app::ResultArea>(*page, "resultArea")->box();
    app::SheetView* view = box->view();
    const int total = view->totalSteps();
    // With fewer steps there would be little left to reveal, and the checks below would say
    // nothing about stepping.
    ASSERT_GE(total, 4);
    // What is known and sought shows at once; the rest waits behind the step bar.
    int shown = view->shownSteps();
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, total);
    // Steps still held back are missing from the view's text, so the answer's heading can be
    // looked for there: absent now, present after the last step.
    EXPECT_FALSE(view->toRichText().contains(QStringLiteral("FACIT")));
    ASSERT_TRUE(waitUntil([&] { return box->bar()->isVisible(); }));
    while (shown < total) {
        QTest::mouseClick(box->nextButton(), Qt::LeftButton);
        EXPECT_EQ(view->shownSteps(), shown + 1);
        // The count is read back from the view instead of added up here, so each click is measured
        // from what is really shown: from 2 shown, the next click must give 3.
        shown = view->shownSteps();
    }
    EXPECT_TRUE(view->toRichText().contains(QStringLiteral("FACIT")));
    // With no step left the bar goes away by itself.
    EXPECT_TRUE(box->bar()->isHidden());
    EXPECT_EQ(app::test::named<app::Card>(*page, "card")->field(QStringLiteral("R"))->edit->placeholderText(),
              QStringLiteral("= 115"));
    // Stepping through the sheet does not solve again: one solve leaves one entry, however many
    // clicks follow.
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
}

// Results come from the calculator as well as from formulas: a plain sum is listed under the name
// ans with an empty unit, and a failed calculation shows an error and leaves the list alone.
TEST_F(MainRoadTest, TheCalculatorPageFeedsTheRecentResults)
{
    app::MainWindow& window = openWindow();
    window.navigate(QStringLiteral("calc"));
    auto* page = dynamic_cast<app::CalcPage*>(cachedPage(window, QStringLiteral("calc")));
    ASSERT_NE(page, nullptr);
    auto* panel = app::test::named<app::CalcPanel>(*page, "panel");
    // The page puts the cursor in the input by itself, though not necessarily at once, so the
    // focus is waited for.
    EXPECT_TRUE(waitUntil([&] { return panel->edit->hasFocus(); }));

    QTest::keyClicks(panel->edit, QStringLiteral("2+3"));
    QTest::keyClick(panel->edit, Qt::Key_Return);
    // 2+3 gives exactly 5, so the value is compared without a tolerance, once the list is known to
    // hold an entry.
    ASSERT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].name, "ans");
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].value, 5.0);
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].unit, "");

    QTest::keyClicks(panel->edit, QStringLiteral("1/0"));
    QTest::keyClick(panel->edit, Qt::Key_Return);
    // The error is checked together with the list's size: the one entry left is the 5 from before.
    EXPECT_FALSE(panel->errorLabel->isHidden());
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);  // no real answer, nothing added
}

}  // namespace
