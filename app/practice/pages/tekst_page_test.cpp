/*
 * Drives the word-problem page in a real window, mostly as a student would: typing into the answer
 * fields, pressing Enter and clicking buttons, then reading the HTML and labels shown. Problems
 * are drawn at random, so the tests work out right and wrong answers from the page's current
 * problem and call next() until one has the shape they need. Because next() replaces the part
 * rows, the helpers look widgets up anew by object name at each use. The fixture clears the
 * statistics and seeds the generator before each test.
 */
#include "practice/pages/tekst_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "core/format.h"
#include "core/html.h"
#include "core/qt_convert.h"
#include "formulas/examples.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/practice_page_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/main_window.h"
#include "window/settings_popover.h"
#include "window/shown_theme_test_support.h"
#include "window/settings_popover_test_support.h"

namespace {

using app::TekstPage;
using app::test::cachedPage;
using app::test::named;

// The parts of each part's row, in order.
template <class T>
std::vector<T*> rowParts(const app::TekstPage& p, const char* name)
{
    // The position in this list serves as the part's index, which works because the page adds its
    // rows in part order and drops the old ones with each new problem.
    const QList<T*> found = p.findChildren<T*>(QLatin1String(name));
    return {found.begin(), found.end()};
}
std::vector<QLineEdit*> answerEdits(const app::TekstPage& p)
{
    return rowParts<QLineEdit>(p, "answerEdit");
}
std::vector<app::SheetView*> feedbackViews(const app::TekstPage& p)
{
    return rowParts<app::SheetView>(p, "feedbackView");
}
std::vector<QPushButton*> hintButtons(const app::TekstPage& p)
{
    return rowParts<QPushButton>(p, "hintButton");
}

// A test calls open() first, and the other helpers then work on whatever problem that page holds
// at the time.
class TekstTest : public app::test::DisplaySettingsTest {
protected:
    // The recorded answers are cleared because tests compare exact totals, and the fixed seed
    // gives each run the same sequence of problems.
    void SetUp() override
    {
        DisplaySettingsTest::SetUp();
        fl::resetPracticeStats();
        fl::reseedRng(41);
    }
    // A second call in the same test reuses the window, so it acts as a return to the cached page
    // and runs onShown() again rather than building a new page.
    TekstPage& open()
    {
        app::MainWindow& w = window_ ? *window_ : openWindow();
        w.navigate(QStringLiteral("tekstopgaver"));
        auto* page = dynamic_cast<TekstPage*>(cachedPage(w, QStringLiteral("tekstopgaver")));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // keyClicks() adds to what is there, so the field is emptied first. Enter then starts the
    // check of this part; an empty text tests Enter in an empty field.
    static void type(TekstPage& p, std::size_t i, const QString& text)
    {
        answerEdits(p)[i]->clear();
        QTest::keyClicks(answerEdits(p)[i], text);
        QTest::keyClick(answerEdits(p)[i], Qt::Key_Return);
    }
    // Converts the stored value to the number a student types: a value of 0.00007 with a scale of
    // 0.000001 gives 70.
    static QString right(const TekstPage& p, std::size_t i)
    {
        const fl::TekstPart& part = p.problem.parts[i];
        return app::toQ(app::shortestNumber(part.value / part.scale));
    }
    // A value of 10 is typed as 29, far outside any rounding. The part's value must not be zero,
    // since zero times the factor would still be right.
    static QString wrong(const TekstPage& p, std::size_t i)
    {
        const fl::TekstPart& part = p.problem.parts[i];
        return app::toQ(app::shortestNumber(part.value / part.scale * 2.9));
    }
    static std::string feedback(const TekstPage& p, std::size_t i) { return feedbackViews(p)[i]->html(); }
    // A kind without answers has no entry in the map; an empty entry stands in, so that tests can
    // compare totals without looking for it first.
    static fl::StatEntry recorded(const TekstPage& p)
    {
        const auto& map = fl::practiceStats().byCategory;
        const auto it = map.find("tekst:" + p.problem.id);
        return it == map.end() ? fl::StatEntry{} : it->second;
    }
    // A problem with at least three parts.
    static void atLeastThreeParts(TekstPage& p)
    {
        // A problem that is long enough already is kept. The limit of 50 turns a search without
        // result into a failure instead of an endless loop.
        for (int n = 0; n < 50 && p.problem.parts.size() < 3; ++n) p.next();
        ASSERT_GE(p.problem.parts.size(), 3u);
    }
};

// Follows the score and the statistics side by side, since they count differently: the score takes
// a later correction, the statistics keep the first readable answer. After a right, b wrong and
// then right, the score is 2 while the statistics hold 2 answers with 1 right.
TEST_F(TekstTest, PartsAreJudgedAndCountedOnce)
{
    TekstPage& p = open();
    EXPECT_EQ(named<QComboBox>(p, "kindCombo")->itemText(0), "Alle slags");
    ASSERT_TRUE(p.problem.ok);
    atLeastThreeParts(p);
    const int n = static_cast<int>(p.problem.parts.size());
    EXPECT_EQ(answerEdits(p).size(), p.problem.parts.size());
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), QStringLiteral("Rigtige: <b>0</b> af %1 dele").arg(n));
    EXPECT_NE(
        named<app::SheetView>(p, "storyView")->html().find("<h2>" + p.problem.title + "</h2><div class=\"txstory\">"),
        std::string::npos);

    type(p, 0, right(p, 0));
    EXPECT_NE(feedback(p, 0).find("✓ <b>Rigtigt!</b>"), std::string::npos);
    type(p, 1, wrong(p, 1));  // Enter in b checks b only
    EXPECT_NE(feedback(p, 1).find("✗ Ikke helt. Prøv igen – eller tryk \"Hint\"."), std::string::npos);
    // The third part has not been checked, so its feedback view must still be hidden.
    EXPECT_FALSE(feedbackViews(p)[2]->isVisibleTo(&p));
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), QStringLiteral("Rigtige: <b>1</b> af %1 dele").arg(n));
    type(p, 1, right(p, 1));
    // The repeated right answer must not raise the score to 3: it is summed from one flag per
    // part.
    type(p, 1, right(p, 1));
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), QStringLiteral("Rigtige: <b>2</b> af %1 dele").arg(n));
    // Three answers to b and one to a: two recorded, b as wrong, no sub-key.
    EXPECT_EQ(recorded(p).total, 2);
    EXPECT_EQ(recorded(p).right, 1);
    EXPECT_TRUE(fl::practiceStats().bySubKey.empty());

    // An unreadable try first, then right: recorded once, as right.
    type(p, 2, "ohm");
    EXPECT_NE(feedback(p, 2).find("Jeg kan ikke læse dit svar (du skrev ohm). Skriv et tal, fx 2,38"),
              std::string::npos);
    // Still 2: an unreadable answer does not use up the part's one recording, which the right
    // answer below then takes.
    EXPECT_EQ(recorded(p).total, 2);
    type(p, 2, right(p, 2));
    EXPECT_EQ(recorded(p).total, 3);
    EXPECT_EQ(recorded(p).right, 2);
    type(p, 2, "");  // empty: the feedback stays
    EXPECT_NE(feedback(p, 2).find("Rigtigt!"), std::string::npos);
}

// In the window at each size and text size: "Ny opgave" under the shown solution, by a click and
// by Enter, brings the new task from its top and its first answer field, which takes the focus,
// into view; each part answered by Enter (a thousand times too large, which may bring a tip)
// shows its feedback in view, with its field.
TEST_F(TekstTest, NewTaskAndFeedbackComeIntoView)
{
    TekstPage& p = open();
    // The task's card has only the name common to all cards, so it is reached through the story
    // view it contains.
    QWidget* taskCard = named<app::SheetView>(p, "storyView")->parentWidget();
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays) {
        SCOPED_TRACE(app::test::displayName(display));
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(*window_, display));
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(byKeyboard ? "Enter" : "click");
            // Showing the solution scrolls the page down to it, so the new task has to bring the
            // page back up.
            QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
            ASSERT_TRUE(
                app::test::waitUntil([&p] { return named<app::ResultArea>(p, "resultArea")->view()->isComplete(); }));
            app::test::settle();
            app::test::press(named<QPushButton>(p, "newTaskButton"), byKeyboard);
            app::test::settle();
            ASSERT_FALSE(answerEdits(p).empty());
            // Fetched after the press, because the new problem has replaced the row that was first
            // before.
            QLineEdit* first = answerEdits(p).front();
            EXPECT_EQ(QApplication::focusWidget(), first) << app::test::focusName();
            EXPECT_TRUE(app::test::wholeInView(p, first));
            // The task from its top, unless the view cannot hold it down to the first field.
            const int cardTop = taskCard->mapTo(p.viewport(), QPoint(0, 0)).y();
            const int fieldBottom = first->mapTo(p.viewport(), QPoint(0, first->height())).y();
            // In a view 600 high, a card top at -50 with the field's bottom at 500 fails, as the
            // 550 between them would fit. With the bottom at 570 the distance is 620, which cannot
            // fit, so the hidden top is accepted.
            EXPECT_TRUE(cardTop >= 0 || fieldBottom - cardTop > p.viewport()->height()) << cardTop;
        }
        for (std::size_t i = 0; i < answerEdits(p).size(); ++i) {
            SCOPED_TRACE(i);
            const fl::TekstPart& part = p.problem.parts[i];
            answerEdits(p)[i]->setFocus(Qt::TabFocusReason);
            type(p, i, app::toQ(app::shortestNumber(part.value / part.scale * 1000)));
            // The feedback's final height must be known before its place in the view is measured.
            ASSERT_TRUE(app::test::waitUntil([&p, i] { return feedbackViews(p)[i]->isComplete(); }));
            app::test::settle();
            EXPECT_TRUE(app::test::wholeInView(p, feedbackViews(p)[i])) << feedback(p, i);
            EXPECT_TRUE(app::test::wholeInView(p, answerEdits(p)[i]));
        }
    }
}

// Every part answered with its unit, as a student writes it, is right; in another unit it is
// named in the part's own feedback.
TEST_F(TekstTest, PartsAnsweredWithTheirUnit)
{
    TekstPage& p = open();
    // Typed whole: key clicks carry no "Ω".
    const auto enter = [&p](std::size_t i, const QString& text) {
        answerEdits(p)[i]->setText(text);
        QTest::keyClick(answerEdits(p)[i], Qt::Key_Return);
    };
    // Goes through eight problems in a row to meet different kinds and units.
    for (int n = 0; n < 8; ++n, p.next()) {
        ASSERT_TRUE(p.problem.ok);
        for (std::size_t i = 0; i < p.problem.parts.size(); ++i) {
            const std::string unit = p.problem.parts[i].shownUnit;
            SCOPED_TRACE(p.problem.id + " " + p.problem.parts[i].letter + " " + unit);
            // Parts without a unit have nothing to append, and the ones counted in "vindinger" are
            // left out as well.
            if (unit.empty() || unit == "vindinger") continue;
            enter(i, right(p, i) + " " + app::toQ(unit));
            EXPECT_NE(feedback(p, i).find("Rigtigt!"), std::string::npos) << feedback(p, i);
            // Picks a unit that is sure to differ from the part's own: "V" for all parts except
            // those in volts, which get "A". The number stays right, so only the unit can be at
            // fault.
            const std::string other = unit == "V" ? "A" : "V";
            enter(i, right(p, i) + app::toQ(" " + other));
            // The feedback is HTML, so the expected text is escaped in the same way before it is
            // searched for.
            EXPECT_NE(feedback(p, i).find(app::htmlEscape("det skal skrives i " + unit)), std::string::npos)
                << feedback(p, i);
        }
    }
}

// The wrong answer comes first so that there is feedback for the hint to stand above. The check
// afterwards replaces the view's content with fresh feedback, which carries no hint.
TEST_F(TekstTest, HintAboveTheLastFeedbackUntilTheNextCheck)
{
    TekstPage& p = open();
    ASSERT_TRUE(p.problem.ok);
    type(p, 0, wrong(p, 0));
    QTest::mouseClick(hintButtons(p)[0], Qt::LeftButton);
    const std::string shown = feedback(p, 0);
    const auto hint = shown.find("<b>Hint:</b> " + p.problem.parts[0].hint);
    ASSERT_NE(hint, std::string::npos) << shown;
    EXPECT_GT(shown.find("Ikke helt"), hint);
    type(p, 0, right(p, 0));
    EXPECT_EQ(feedback(p, 0).find("Hint:"), std::string::npos);
}

TEST_F(TekstTest, MicrofaradPartsMentionThePrefix)
{
    TekstPage& p = open();
    // Changing the index runs the page's own handler, which stores the kind and makes a problem of
    // it, as choosing from the list does.
    named<QComboBox>(p, "kindCombo")->setCurrentIndex(named<QComboBox>(p, "kindCombo")->findData("komp"));
    EXPECT_EQ(app::stateString("tx_tpl", ""), "komp");
    // 99 stands for "not found yet", an index beyond the parts of any problem here.
    std::size_t micro = 99;
    for (int n = 0; n < 30 && micro == 99; ++n) {
        // If several parts are in microfarads the last one is taken.
        for (std::size_t i = 0; i < p.problem.parts.size(); ++i)
            if (p.problem.parts[i].shownUnit == "µF") micro = i;
        if (micro == 99) p.next();
    }
    ASSERT_NE(micro, 99u);
    // A lone "x" cannot be read as a number, so the feedback shows examples of how to write one.
    type(p, micro, "x");
    EXPECT_NE(feedback(p, micro).find("fx 2,38 eller 2,38 µF eller 70u."), std::string::npos);
    // Any second part will do for comparison: part 1 if the microfarad part is 0, otherwise part
    // 0.
    const std::size_t other = micro == 0 ? 1 : 0;
    ASSERT_NE(p.problem.parts[other].shownUnit, "µF");
    type(p, other, "x");
    const std::string unit = p.problem.parts[other].shownUnit;
    // The full stop in the expected text matters: for a part in amperes it must read "fx 2,38
    // eller 2,38 A.", which leaves no room for an example with a prefix after the unit.
    EXPECT_NE(feedback(p, other).find(unit.empty() ? "fx 2,38." : "fx 2,38 eller 2,38 " + unit + "."),
              std::string::npos);
}

TEST_F(TekstTest, CalculatorWritesIntoTheLastFocusedPart)
{
    TekstPage& p = open();
    atLeastThreeParts(p);
    answerEdits(p)[2]->setFocus();
    // Lets the focus change reach the page's event filter, which is what sets currentPart.
    QApplication::processEvents();
    EXPECT_EQ(p.currentPart, 2u);
    named<app::CalcPanel>(p, "calcPanel")->edit->setText("6*7");
    named<app::CalcPanel>(p, "calcPanel")->evaluate();
    // Takes the calculation just made from the calculator's history; its result, 42, goes to the
    // part at index 2.
    named<app::CalcPanel>(p, "calcPanel")->useHistory("use:0");
    EXPECT_EQ(answerEdits(p)[2]->text(), "42");
    p.currentPart = 40;  // beyond the parts of this problem: the chip does nothing
    named<app::CalcPanel>(p, "calcPanel")->useHistory("use:0");
    for (auto* edit : answerEdits(p)) {
        if (edit != answerEdits(p)[2]) {
            EXPECT_TRUE(edit->text().isEmpty());
        }
    }
}

TEST_F(TekstTest, StoredKindIsTakenUpAndTheProblemKeptOnReturn)
{
    // Stored before the page exists: the constructor leaves the list at its first entry, and
    // onShown() then moves it to the stored kind.
    app::dataStore().put("tx_tpl", app::Json("kedel"));
    TekstPage& p = open();
    EXPECT_EQ(named<QComboBox>(p, "kindCombo")->currentData().toString(), "kedel");
    ASSERT_TRUE(p.problem.ok);
    EXPECT_EQ(p.problem.id, "kedel");
    // Typed without Enter, so the text exists only in the field and would be lost if the rows were
    // rebuilt on return.
    QTest::keyClicks(answerEdits(p)[0], "12");
    const std::string story = p.problem.story;
    window_->navigate("hjem");
    open();
    EXPECT_EQ(p.problem.story, story);
    EXPECT_EQ(answerEdits(p)[0]->text(), "12");
    // The fallback "alle" differs from the kind in the list, so this return does make a new
    // problem, unlike the one above.
    app::dataStore().put("tx_tpl", app::Json(7.0));  // not a string: "alle"
    open();
    EXPECT_EQ(named<QComboBox>(p, "kindCombo")->currentIndex(), 0);
    EXPECT_TRUE(p.problem.ok);
}

TEST_F(TekstTest, ThemeChangeRedrawsTheSolutionAndKeepsTheAnswers)
{
    TekstPage& p = open();
    ASSERT_TRUE(p.problem.ok);
    type(p, 0, wrong(p, 0));
    QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
    ASSERT_TRUE(named<app::ResultArea>(p, "resultArea")->view()->hasProducer());
    const std::string solution = named<app::ResultArea>(p, "resultArea")->view()->html();
    app::test::expectImagesDrawn(*named<app::ResultArea>(p, "resultArea")->view());
    // The theme is set and the signal sent by hand, without going through the settings popover.
    app::setTheme(app::ThemeMode::dark);
    emit window_->themeChanged();
    // The HTML names its images by reference, so it stays the same text across themes while the
    // images behind it are drawn again.
    EXPECT_EQ(named<app::ResultArea>(p, "resultArea")->view()->html(), solution);
    EXPECT_NE(solution.find("src=\"m:"), std::string::npos);
    app::test::expectImagesDrawn(*named<app::ResultArea>(p, "resultArea")->view());
    EXPECT_EQ(answerEdits(p)[0]->text(), wrong(p, 0));
    EXPECT_NE(feedback(p, 0).find("Ikke helt"), std::string::npos);
    QTest::mouseClick(named<QPushButton>(p, "newTaskButton"), Qt::LeftButton);
    // next() clears the result area, so the solution of the old problem cannot be rebuilt under
    // the new one.
    EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->view()->hasProducer());
}

// The story and the solution made in one theme show in the other once it is
// chosen: the story's box is the theme's, its text readable on it.
TEST_F(TekstTest, StoryFeedbackAndSolutionShowInTheThemeChosenAfterThem)
{
    TekstPage& p = open();
    // Fixes the theme in which the feedback and solution are made, so that the first round below
    // is a real change.
    app::test::chooseTheme(*window_, 1);
    ASSERT_TRUE(p.problem.ok);
    type(p, 0, wrong(p, 0));
    QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
    // Goes to the dark theme and back to the light one; the second round shows that nothing of the
    // dark colours is left behind.
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        const app::Palette theme = mode == 2 ? app::darkPalette() : app::lightPalette();
        const app::Palette other = mode == 2 ? app::lightPalette() : app::darkPalette();
        app::test::expectShownIn(*named<app::SheetView>(p, "storyView"), theme, other, false);
        EXPECT_EQ(app::test::sheetColours(*named<app::SheetView>(p, "storyView")).count(app::test::rgbOf(theme.chip)),
                  1u)
            << "the story's box";
        app::test::expectShownIn(*named<app::ResultArea>(p, "resultArea")->view(), theme, other, false);
    }
}

// With every kind switched off, pressing "Ny opgave" again can never help: the page says why.
TEST_F(TekstTest, EveryKindSwitchedOffIsSaidSo)
{
    TekstPage& p = open();
    ASSERT_TRUE(p.problem.ok);
    // rfind() with position 0 tests only the start of the key: "tekst:kedel" gives 0 and is
    // closed, while a key without that prefix stays open.
    p.keyOpen = [](const std::string& key) { return key.rfind("tekst:", 0) != 0; };
    QTest::mouseClick(named<QPushButton>(p, "newButton"), Qt::LeftButton);
    EXPECT_FALSE(p.problem.ok);
    const std::string html = named<app::SheetView>(p, "storyView")->html();
    EXPECT_NE(html.find("Tekstopgaverne er slået fra af din lærer"), std::string::npos) << html;
    // The message must not mention the button, since pressing it again would bring the same
    // message.
    EXPECT_EQ(html.find("Ny opgave"), std::string::npos) << html;
    EXPECT_TRUE(answerEdits(p).empty());
    // One kind open again: a problem of that kind.
    p.keyOpen = [](const std::string& key) { return key.rfind("tekst:", 0) != 0 || key == "tekst:kedel"; };
    QTest::mouseClick(named<QPushButton>(p, "newButton"), Qt::LeftButton);
    ASSERT_TRUE(p.problem.ok);
    // With one word-problem key open, this is the only id the new problem can have.
    EXPECT_EQ(p.problem.id, "kedel");
}

// The story's text grows with the chosen text size as the questions under it do.
TEST_F(TekstTest, StoryTextFollowsTheTextSize)
{
    TekstPage& p = open();
    ASSERT_TRUE(p.problem.ok);
    app::MainWindow& w = *window_;
    QComboBox* textSize = app::test::settingList(w.settingsPopover(), app::SettingId::textScale);
    // The view's document holds plain text, so the tags are removed, and a short beginning is
    // enough to find the story without running into a line's end.
    const QString story = app::toQ(app::withoutTags(p.problem.story)).left(12);
    // The story's line height in the view, and the first question's text height.
    const auto measure = [&] {
        app::test::settle();
        QTextDocument* doc = named<app::SheetView>(p, "storyView")->document();
        const QTextCursor at = doc->find(story);
        EXPECT_FALSE(at.isNull());
        const QTextBlock block = at.block();
        // The line is looked up by its position within the block, not the document: a match at 130
        // in a block that starts at 120 is at position 10.
        const QTextLine line = block.layout()->lineForTextPosition(at.selectionStart() - block.position());
        auto* question = named<QWidget>(p, "partsBox")->findChild<QLabel*>();
        // Without a question label the height is 0, which the check on question100 below reports.
        return std::pair<double, double>{line.height(), question ? question->fontMetrics().height() : 0.0};
    };
    textSize->setCurrentIndex(textSize->findData(1.0));
    const auto [story100, question100] = measure();
    textSize->setCurrentIndex(textSize->findText(QStringLiteral("Størst (130 %)")));
    const auto [story130, question130] = measure();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // skip it.
    textSize->setCurrentIndex(textSize->findData(1.0));
    ASSERT_GT(story100, 0);
    ASSERT_GT(question100, 0);
    // Compares ratios rather than pixels: a line of 20 should become about 26. The tolerance
    // allows for heights rounded to whole pixels.
    EXPECT_NEAR(story130 / story100, 1.3, 0.08) << story100 << " → " << story130;
    EXPECT_NEAR(question130 / question100, 1.3, 0.08) << question100 << " → " << question130;
    // Not smaller than the questions it belongs to.
    EXPECT_GE(story100 + 0.5, question100);
}

}  // namespace
