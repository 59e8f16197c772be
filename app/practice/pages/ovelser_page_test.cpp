/*
 * Drives the exercise page inside a real main window, mostly with key and mouse events, and checks
 * what the user would see: note, score, focus, scrolling, figures and stored values. The fixture's
 * open() navigates to the page, and its static helpers type answers computed from the page's
 * current task, so a test does not depend on which exercise was generated. Widgets are looked up
 * by object name through named(). Several tests choose a topic first, because the topic decides
 * whether a task has a formula, a unit or a figure. Those that look at sliced sheets or scrolling
 * let the event loop run before they measure.
 */
#include "practice/pages/ovelser_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>

#include "core/format.h"
#include "core/qt_convert.h"
#include "formulas/examples.h"
#include "practice/engine/categories.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/practice_page_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/confetti.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/success_sound.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/shown_theme_test_support.h"
#include "window/settings_popover_test_support.h"

namespace {

using app::OvelserPage;
using app::test::cachedPage;
using app::test::named;

// Gives each test empty practice statistics, a fixed random seed and a silent sound player that
// counts. A test calls open() before it uses window_, since the window is made there on the first
// call.
class OvelserTest : public app::test::DisplaySettingsTest {
protected:
    void SetUp() override
    {
        DisplaySettingsTest::SetUp();
        fl::resetPracticeStats();
        // The fixed seed is set before open() makes the page, so the tasks generated are the same
        // from run to run and a failure can be repeated.
        fl::reseedRng(40);
        // The counter stands in for the real sound. The lambda holds this, so the player must not
        // outlive the fixture object.
        previousPlayer_ = app::setSuccessSoundPlayer([this] { ++sounds; });
    }
    void TearDown() override
    {
        // Put back before the base class tears down, so no later success sound calls into a
        // fixture that is gone.
        app::setSuccessSoundPlayer(previousPlayer_);
        DisplaySettingsTest::TearDown();
    }
    // The page as the window makes and shows it.
    OvelserPage& open()
    {
        // A second call in the same test reuses the window and navigates again, so it acts as a
        // return to the page. Tests that need a newly built page reset window_ first.
        app::MainWindow& w = window_ ? *window_ : openWindow();
        w.navigate(QStringLiteral("ovelser"));
        auto* page = dynamic_cast<OvelserPage*>(cachedPage(w, QStringLiteral("ovelser")));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static void answer(OvelserPage& p, const QString& text)
    {
        // The old text is cleared so the new answer does not append to it. Return then submits, as
        // a user would, rather than a direct call to check().
        named<QLineEdit>(p, "answerEdit")->clear();
        QTest::keyClicks(named<QLineEdit>(p, "answerEdit"), text);
        QTest::keyClick(named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
    }
    static QString rightAnswer(const OvelserPage& p)
    {
        // The task keeps its answer in a base scale, while the field expects it in the task's
        // unit, hence the division. An answer of 0.25 with an inputScale of 0.001 is typed as 250.
        return app::toQ(app::shortestNumber(p.task.answer / p.task.inputScale));
    }
    static QString wrongAnswer(const OvelserPage& p)
    {
        // The factor 3.7 is far outside rounding and is no power of ten, so it does not look like
        // a prefix slip. It needs a task whose answer is not zero, as zero times 3.7 is still
        // zero.
        return app::toQ(app::shortestNumber(p.task.answer / p.task.inputScale * 3.7));
    }
    // Gives the HTML whether or not the view is showing; tests that care about visibility ask
    // isVisibleTo separately.
    static std::string note(const OvelserPage& p) { return named<app::SheetView>(p, "noteView")->html(); }
    static int confetti(const OvelserPage& p)
    {
        return static_cast<int>(p.findChildren<app::ConfettiOverlay*>().size());
    }

    int sounds = 0;
    std::function<void()> previousPlayer_;
};

TEST_F(OvelserTest, TopicListOrderAndSelection)
{
    QComboBox combo;
    OvelserPage::topicList(&combo, "circ:ac|Kompensering");
    // Rows 0 to 6 are fixed: the mix, the weak topics and five plain topics. More than seven rows
    // means there is at least one sub-topic for the loop below to check.
    ASSERT_GT(combo.count(), 7);
    EXPECT_EQ(combo.itemText(0), "Alt blandet");
    EXPECT_EQ(combo.itemData(0).toString(), "alle");
    EXPECT_EQ(combo.itemText(1), "Mine svage emner");
    const QStringList plain{"el", "tf", "ma", "dc", "ac"};
    for (int i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(combo.itemData(2 + i).toString(), plain[i]);
        EXPECT_EQ(app::toStd(combo.itemText(2 + i)), fl::categoryLabel(app::toStd(plain[i])));
    }
    // Sub-topics follow, grouped by prefix in the list's own order, indented by three blanks.
    const QStringList prefixes{"sub:El-lære|", "sub:Trefaset|", "sub:Matematik|", "circ:dc|", "circ:ac|"};
    // The group index moves forward and does not go back. A key that belongs to an earlier group
    // finds no match among the rest, runs the index to the end and fails the assertion, which is
    // how the grouping order is proved.
    int group = 0;
    for (int i = 7; i < combo.count(); ++i) {
        const QString key = combo.itemData(i).toString();
        while (group < prefixes.size() && !key.startsWith(prefixes[group])) ++group;
        ASSERT_LT(group, prefixes.size()) << key.toStdString();
        EXPECT_TRUE(combo.itemText(i).startsWith("   ")) << key.toStdString();
    }
    // Seven fixed rows plus one per exercise category: none left out and none listed twice without
    // the count showing it.
    EXPECT_EQ(combo.count(), 7 + static_cast<int>(fl::exerciseCategories().size()));
    EXPECT_EQ(combo.currentData().toString(), "circ:ac|Kompensering");
    OvelserPage::topicList(&combo, "CIRC:AC|Kompensering");  // exact match only
    EXPECT_EQ(combo.currentIndex(), 0);
    // Locking this page takes the plain topic "ac" out of the list, so asking for it falls back to
    // the first row.
    app::appConfig().lockedPages.insert("veksel");
    OvelserPage::topicList(&combo, "ac");
    EXPECT_EQ(combo.findData("ac"), -1);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(OvelserTest, FirstVisitWrongThenRightThenScoreAndStatistics)
{
    OvelserPage& p = open();
    EXPECT_EQ(named<QComboBox>(p, "topicCombo")->currentData().toString(), "alle");
    ASSERT_TRUE(p.task.ok);
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), "Rigtige: <b>0</b> af 0");
    EXPECT_NE(named<app::SheetView>(p, "questionView")->html().find("<h2>" + p.task.title + "</h2>"),
              std::string::npos);
    EXPECT_EQ(named<QLabel>(p, "unitLabel")->text(), app::toQ(p.task.unit));
    // isVisibleTo asks whether the note would show if the page did, so the result does not depend
    // on the window being on screen.
    EXPECT_FALSE(named<app::SheetView>(p, "noteView")->isVisibleTo(&p));

    answer(p, "   ");  // blank: nothing
    EXPECT_FALSE(named<app::SheetView>(p, "noteView")->isVisibleTo(&p));
    answer(p, "abc");  // unreadable: a message, nothing counted
    EXPECT_NE(note(p).find("Jeg kan ikke læse dit svar (du skrev abc). Skriv et tal, fx 2,38"), std::string::npos);
    EXPECT_EQ(p.totalCount, 0);

    // This is the first readable answer to the task, so it settles the count: the total rises to 1
    // and the category gets one attempt with none right.
    answer(p, wrongAnswer(p));
    EXPECT_NE(note(p).find("✗ Ikke helt. Prøv igen – eller tryk \"Vis løsning\"."), std::string::npos);
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), "Rigtige: <b>0</b> af 1 (0 %)");
    EXPECT_EQ(fl::practiceStats().byCategory.at(p.task.category).total, 1);
    EXPECT_EQ(fl::practiceStats().byCategory.at(p.task.category).right, 0);
    answer(p, rightAnswer(p));  // right, but only the first readable answer counts
    EXPECT_NE(note(p).find("✓ <b>Rigtigt!</b>"), std::string::npos);
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), "Rigtige: <b>0</b> af 1 (0 %)");
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(p.streak, 0);

    // A new task empties the field, hides the note and lets the next readable answer count again.
    QTest::mouseClick(named<QPushButton>(p, "newTaskButton"), Qt::LeftButton);
    EXPECT_TRUE(named<QLineEdit>(p, "answerEdit")->text().isEmpty());
    EXPECT_FALSE(named<app::SheetView>(p, "noteView")->isVisibleTo(&p));
    answer(p, "xyz");
    answer(p, rightAnswer(p));  // an unreadable attempt first does not spoil the count
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), "Rigtige: <b>1</b> af 2 (50 %)");
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(p.streak, 1);
    // The score is written to the store as well as shown, and both must agree: 1 right of 2.
    EXPECT_EQ(app::dataStore().get("ov_right").numberOr(-1), 1.0);
    EXPECT_EQ(app::dataStore().get("ov_total").numberOr(-1), 2.0);
    int answered = 0;
    // The mixed topic can draw the two tasks from different categories, so the totals are summed.
    // Five answers with content were typed, but two were counted, one for each task.
    for (const auto& [key, e] : fl::practiceStats().byCategory) answered += e.total;
    EXPECT_EQ(answered, 2);

    QTest::mouseClick(named<QPushButton>(p, "resetButton"), Qt::LeftButton);
    EXPECT_EQ(named<QLabel>(p, "scoreLabel")->text(), "Rigtige: <b>0</b> af 0");
    EXPECT_EQ(p.streak, 1);  // the streak is not reset
}

// An answer typed with the task's unit is read; another unit is named with what was typed.
TEST_F(OvelserTest, AnswerTypedWithItsUnit)
{
    OvelserPage& p = open();
    // Typed whole: key clicks carry no "Ω".
    const auto enter = [&p](const QString& text) {
        named<QLineEdit>(p, "answerEdit")->setText(text);
        QTest::keyClick(named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
    };
    named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData(QStringLiteral("dc")));
    // Six tasks are judged. Each gets three answers: one in a foreign unit, then the right value
    // with a blank before the unit and without one.
    for (int n = 0; n < 6; ++n, p.next()) {
        ASSERT_TRUE(p.task.ok);
        const QString unit = app::toQ(p.task.unit);
        SCOPED_TRACE(p.task.unit);
        ASSERT_FALSE(unit.isEmpty());
        // Volt serves as the foreign unit unless the task itself is in volts, when ampere takes
        // its place.
        const QString other = unit == "V" ? QStringLiteral("A") : QStringLiteral("V");
        enter(rightAnswer(p) + " " + other);
        // The note is HTML, so the expected sentence is escaped before the search; otherwise
        // special characters in it could miss the match.
        EXPECT_NE(note(p).find(app::htmlEscape("det skal skrives i " + p.task.unit + " (du skrev " +
                                               app::toStd(rightAnswer(p) + " " + other) + ").")),
                  std::string::npos)
            << note(p);
        enter(rightAnswer(p) + " " + unit);
        EXPECT_NE(note(p).find("✓ <b>Rigtigt!</b>"), std::string::npos) << note(p);
        enter(rightAnswer(p) + unit);
        EXPECT_NE(note(p).find("✓ <b>Rigtigt!</b>"), std::string::npos) << note(p);
    }
    // Had the foreign unit counted as a wrong answer, rightCount would be 0, since the first
    // counted answer decides. Had the second right answer counted too, both figures would be 12.
    EXPECT_EQ(p.totalCount, 6);
    EXPECT_EQ(p.rightCount, 6);
}

TEST_F(OvelserTest, WrongAnswerShowsATip)
{
    OvelserPage& p = open();
    named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("circ:dc|Serieforbindelse"));
    // A value a thousand times too big is a prefix slip, which the tip names.
    for (int n = 0; n < 10 && p.task.unit.empty(); ++n) p.next();
    ASSERT_TRUE(p.task.ok);
    // An expected 2.5 is typed as 2500, as if the answer had been given in the unit a thousand
    // times smaller.
    answer(p, app::toQ(app::shortestNumber(p.task.answer / p.task.inputScale * 1000)));
    EXPECT_NE(note(p).find("<div class=\"note\"><b>Tip:</b> "), std::string::npos) << note(p);
}

TEST_F(OvelserTest, FiveRightInARowBringConfetti)
{
    OvelserPage& p = open();
    for (int n = 1; n <= 10; ++n) {
        // Each round needs its own task, as a second answer to the same one would not count
        // towards the streak.
        p.next();
        answer(p, rightAnswer(p));
        EXPECT_EQ(p.streak, n);
        EXPECT_EQ(sounds, n);
        // Confetti is due at a streak of 5 and again at 10, and must be absent at the other eight
        // steps.
        EXPECT_EQ(confetti(p) > 0, n == 5 || n == 10) << n;
        // The overlays are deleted at once; one left from round 5 could still be there in round 6
        // and be taken for a new one. The loop runs over the list findChildren returned, so
        // deleting children does not disturb it.
        for (auto* c : p.findChildren<app::ConfettiOverlay*>()) delete c;
    }
    p.next();
    answer(p, wrongAnswer(p));
    EXPECT_EQ(p.streak, 0);
}

TEST_F(OvelserTest, SolutionKeepsItsFiguresOverRebuilds)
{
    OvelserPage& p = open();
    named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("circ:ac|R, L og C i serie"));
    ASSERT_TRUE(p.task.ok);
    // Choosing a topic in the box also stores its key, which the page reads when it is shown
    // again.
    EXPECT_EQ(app::stateString("ov_cat", ""), "circ:ac|R, L og C i serie");
    EXPECT_FALSE(named<QPushButton>(p, "formulaButton")->isVisibleTo(&p));  // circuit tasks have no formula
    app::test::expectImagesDrawn(*named<app::SheetView>(p, "questionView"));
    QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
    const std::string solution = named<app::ResultArea>(p, "resultArea")->view()->html();
    EXPECT_NE(solution.find("<h3 class=\"sh\">Løsning</h3>"), std::string::npos);
    // Rebuilding makes the sheet again from its producer. Equal HTML shows that the figure numbers
    // stay the same, and drawing the images shows that those numbers still lead to a picture. Two
    // rounds would also reveal numbers that grow with each rebuild.
    for (int i = 0; i < 2; ++i) {
        named<app::ResultArea>(p, "resultArea")->view()->rebuild();
        EXPECT_EQ(named<app::ResultArea>(p, "resultArea")->view()->html(), solution);
        app::test::expectImagesDrawn(*named<app::ResultArea>(p, "resultArea")->view());
    }
    // Makes sure the solution holds a figure at all; without one the image checks above would pass
    // with nothing to look at.
    EXPECT_NE(solution.find("src=\"f:"), std::string::npos);
}

TEST_F(OvelserTest, ThemeChangeKeepsAnswerFeedbackAndSolution)
{
    OvelserPage& p = open();
    named<QComboBox>(p, "topicCombo")->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("el"));
    ASSERT_TRUE(p.task.ok);
    // The formula goes into the same note view as the verdict. The answer typed next replaces it,
    // so the redraw further down must bring back the verdict and not the formula.
    QTest::mouseClick(named<QPushButton>(p, "formulaButton"), Qt::LeftButton);
    EXPECT_NE(note(p).find("Formlen: " + p.task.equationHtml), std::string::npos);
    answer(p, wrongAnswer(p));
    const std::string feedback = note(p);
    QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
    const QString typed = named<QLineEdit>(p, "answerEdit")->text();
    const std::string question = p.task.questionHtml;
    const std::string solution = named<app::ResultArea>(p, "resultArea")->view()->html();

    // Theme and number format are changed directly, so the window's signals are emitted by hand to
    // tell the page. Both kinds of redraw are exercised before anything is checked.
    app::setTheme(app::ThemeMode::dark);
    emit window_->themeChanged();
    app::appConfig().decimalComma = !app::appConfig().decimalComma;
    emit window_->settingsChanged();

    // The HTML of the question is compared because a redraw must not draw a new exercise from the
    // generator.
    EXPECT_EQ(p.task.questionHtml, question);  // no new task
    EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), typed);
    EXPECT_TRUE(named<app::SheetView>(p, "noteView")->isVisibleTo(&p));
    EXPECT_NE(note(p).find("✗ Ikke helt."), std::string::npos);
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->view()->hasProducer());
    EXPECT_NE(named<app::ResultArea>(p, "resultArea")->view()->html().find("Løsning"), std::string::npos);
    app::test::expectImagesDrawn(*named<app::SheetView>(p, "questionView"));
    app::test::expectImagesDrawn(*named<app::ResultArea>(p, "resultArea")->view());
    (void)feedback;
    (void)solution;
}

// A question and its solution made in one theme show in the other once it is chosen: figures
// and sheet colours alike, without a new task.
TEST_F(OvelserTest, QuestionAndSolutionShowInTheThemeChosenAfterThem)
{
    OvelserPage& p = open();
    // Mode 1 is light and mode 2 dark, as the palettes chosen below show. The sheets are made in
    // light, then viewed in dark and in light again, so both directions of the change are covered.
    app::test::chooseTheme(*window_, 1);
    named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("circ:ac|R, L og C i serie"));
    ASSERT_TRUE(p.task.ok);
    QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
    const std::string question = p.task.questionHtml;
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        // The solution comes in slices: its figures are drawn by the time it is whole.
        ASSERT_TRUE(
            app::test::waitUntil([&] { return named<app::ResultArea>(p, "resultArea")->view()->isComplete(); }));
        const app::Palette theme = mode == 2 ? app::darkPalette() : app::lightPalette();
        const app::Palette other = mode == 2 ? app::lightPalette() : app::darkPalette();
        app::test::expectShownIn(*named<app::SheetView>(p, "questionView"), theme, other, true);
        app::test::expectShownIn(*named<app::ResultArea>(p, "resultArea")->view(), theme, other, true);
    }
    EXPECT_EQ(p.task.questionHtml, question);
}

// A circuit task's solution, the circuit's whole sheet in the solution card, comes in slices: the
// click shows its start, and once it is whole it reads as the same sheet set whole in a view as wide.
TEST_F(OvelserTest, ACircuitSolutionComesInSlicesAndEndsAsTheWholeSheet)
{
    OvelserPage& p = open();
    // A set window size, settled before the first solution, keeps the view's width steady, which
    // the line by line comparison at the end depends on.
    window_->resize(1280, 860);
    app::test::settle();
    for (const char* topic : {"ac", "dc"}) {
        SCOPED_TRACE(topic);
        app::test::chooseData(named<QComboBox>(p, "topicCombo"), topic);
        ASSERT_TRUE(p.task.ok);
        QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
        app::SheetView& view = *named<app::ResultArea>(p, "resultArea")->view();
        // Checked straight after the click, before the event loop can add further slices. The
        // length taken next is therefore that of the first part alone.
        EXPECT_FALSE(view.isComplete());
        const qsizetype first = view.toPlainText().size();
        ASSERT_TRUE(app::test::waitUntil([&] { return view.isComplete(); }, 60000));
        // A reference view shows the same sheet set in one go. Its lines are compared as laid out,
        // so text lost, doubled or wrapped differently at a slice border would show.
        const app::test::SetWhole whole(view);
        ASSERT_TRUE(whole.exposed);
        EXPECT_LT(first, whole.view->toPlainText().size()) << "the click shows only the start";
        EXPECT_EQ(app::test::readLines(view), app::test::readLines(*whole.view));
    }
}

TEST_F(OvelserTest, StatisticsPageChoiceIsTakenUpOnShow)
{
    OvelserPage& p = open();
    const fl::Exercise first = p.task;
    open();  // same key: the task stays
    EXPECT_EQ(p.task.questionHtml, first.questionHtml);
    // Takes the first mathematics sub-topic from the list itself, so the test does not rest on one
    // particular group name.
    std::string math;
    for (const auto& k : fl::exerciseCategories())
        if (math.empty() && k.rfind("sub:Matematik|", 0) == 0) math = k;
    // Writes the key the way the statistics page does before it navigates here; the page must take
    // it up when shown.
    app::dataStore().put("ov_cat", app::Json(math));
    open();
    EXPECT_EQ(p.topicKey, math);
    EXPECT_EQ(named<QComboBox>(p, "topicCombo")->currentData().toString(), app::toQ(math));
    ASSERT_TRUE(p.task.ok);
    EXPECT_EQ(p.task.category, math);
    // A key no longer in the list: the topic shown stays in charge, and so does its task.
    const fl::Exercise shown = p.task;
    app::dataStore().put("ov_cat", app::Json("circ:ac|Findes ikke"));
    open();
    EXPECT_EQ(p.topicKey, math);
    EXPECT_EQ(named<QComboBox>(p, "topicCombo")->currentData().toString(), app::toQ(math));
    EXPECT_EQ(p.task.questionHtml, shown.questionHtml);
    // A further return with the stale key still stored must not count as a change of topic either.
    open();
    EXPECT_EQ(p.task.questionHtml, shown.questionHtml);
}

// A stored topic the list no longer offers: new tasks come from the topic the box shows.
TEST_F(OvelserTest, StoredTopicNotOfferedFallsBackToTheShownOne)
{
    // Three ways a key can fail to match: an unknown group under a known prefix, a key of the word
    // problems, and a prefix without its bar and group.
    for (const char* stale : {"sub:El-lære|Ingen sådan gruppe", "tekst:kedel", "sub:Matematik"}) {
        SCOPED_TRACE(stale);
        // Dropping the window drops the cached page too, so the next open() builds one that meets
        // the stale key at its start.
        window_.reset();
        app::dataStore().put("ov_cat", app::Json(stale));
        OvelserPage& p = open();
        EXPECT_EQ(named<QComboBox>(p, "topicCombo")->currentData().toString(), "alle");
        EXPECT_EQ(p.topicKey, "alle");
        // Several tasks in a row, since a single good one could come from the first fallback while
        // later ones still used the stale key.
        for (int n = 0; n < 5; ++n) {
            ASSERT_TRUE(p.task.ok) << named<app::SheetView>(p, "questionView")->html();
            QTest::mouseClick(named<QPushButton>(p, "newTaskButton"), Qt::LeftButton);
        }
    }
}

// In the window at each size and text size: "Ny opgave" pressed after the solution of a tall
// circuit task, by a click and by Enter, brings the new task from its top and the answer field
// holding the focus into view; the verdict after Enter in the field comes into view with the
// field; "→ svar" by the keyboard writes the result into the answer field, which comes into view.
TEST_F(OvelserTest, NewTaskVerdictAndCalculatorResultComeIntoView)
{
    OvelserPage& p = open();
    named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("circ:ac|R, L og C i serie"));
    QWidget* taskCard = named<QLineEdit>(p, "answerEdit")->parentWidget();
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays) {
        SCOPED_TRACE(app::test::displayName(display));
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(*window_, display));
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(byKeyboard ? "Enter" : "click");
            // The open solution makes the page tall, and waiting for its last slice fixes that
            // height before the button is pressed.
            QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
            ASSERT_TRUE(
                app::test::waitUntil([&p] { return named<app::ResultArea>(p, "resultArea")->view()->isComplete(); }));
            app::test::settle();
            app::test::press(named<QPushButton>(p, "newTaskButton"), byKeyboard);
            app::test::settle();
            EXPECT_EQ(QApplication::focusWidget(), named<QLineEdit>(p, "answerEdit"));
            EXPECT_TRUE(app::test::wholeInView(p, named<QLineEdit>(p, "answerEdit")));
            // The task from its top, unless the view cannot hold it down to the answer field.
            const int cardTop = taskCard->mapTo(p.viewport(), QPoint(0, 0)).y();
            const int fieldBottom = named<QLineEdit>(p, "answerEdit")
                                        ->mapTo(p.viewport(), QPoint(0, named<QLineEdit>(p, "answerEdit")->height()))
                                        .y();
            // A negative cardTop means the card's top has scrolled out of sight. That is accepted
            // if card top to field bottom is more than the view holds: with a view 500 high, a top
            // at -40 and a bottom at 480 span 520, so both cannot fit.
            EXPECT_TRUE(cardTop >= 0 || fieldBottom - cardTop > p.viewport()->height()) << cardTop;
        }
        // A plain ✗, and one a thousand times too large, whose tip makes the verdict taller once
        // its sheet is laid out.
        const QString tipped = app::toQ(app::shortestNumber(p.task.answer / p.task.inputScale * 1000));
        for (const QString& typed : {wrongAnswer(p), tipped}) {
            SCOPED_TRACE(typed.toStdString());
            answer(p, typed);
            ASSERT_TRUE(app::test::waitUntil([&p] { return named<app::SheetView>(p, "noteView")->isComplete(); }));
            app::test::settle();
            EXPECT_TRUE(named<app::SheetView>(p, "noteView")->isVisible());
            EXPECT_TRUE(app::test::wholeInView(p, named<app::SheetView>(p, "noteView"))) << note(p);
            EXPECT_TRUE(app::test::wholeInView(p, named<QLineEdit>(p, "answerEdit")));
        }
        // The loop ended with the answer a thousand times too large, so the note must now hold a
        // tip; otherwise the taller verdict was not tested.
        EXPECT_NE(note(p).find("Tip:"), std::string::npos) << note(p);

        QLineEdit* calculator = named<app::CalcPanel>(p, "calcPanel")->edit;
        calculator->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(calculator, "2+3");
        QTest::keyClick(calculator, Qt::Key_Return);
        app::test::settle();
        // The result link lives inside a sheet view, so the focused widget alone does not identify
        // it; the link focused within the view must be one that starts with "use:".
        const auto onResultLink = [](QWidget* w) {
            auto* view = qobject_cast<app::SheetView*>(w);
            return view && view->focusedLink().startsWith("use:");
        };
        ASSERT_TRUE(app::test::tabTo(*window_, &p, onResultLink));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        app::test::settle();
        EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), "5");
        EXPECT_EQ(QApplication::focusWidget(), named<QLineEdit>(p, "answerEdit"));
        EXPECT_TRUE(app::test::wholeInView(p, named<QLineEdit>(p, "answerEdit")));
        // Leaves the field empty for the next display size.
        named<QLineEdit>(p, "answerEdit")->clear();
    }
}

TEST_F(OvelserTest, CalculatorChipWritesIntoTheAnswerField)
{
    OvelserPage& p = open();
    // Calls the calculator directly, without focus or keys, to test the link's handling alone.
    // Here "use:0" names the sum just evaluated.
    named<app::CalcPanel>(p, "calcPanel")->edit->setText("2+3");
    named<app::CalcPanel>(p, "calcPanel")->evaluate();
    named<app::CalcPanel>(p, "calcPanel")->useHistory("use:0");
    EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), "5");
    QTest::mouseClick(named<QPushButton>(p, "statsButton"), Qt::LeftButton);
    EXPECT_EQ(window_->currentRoute(), "statistik");
}

}  // namespace

namespace {

// The solution card is drawn whole, its right border inside the view, at the normal size and in a
// small window with the largest text: no figure in a card or a step is wider than what is left.
// With TIVALO_SHOTS set to a folder, both sizes are saved there in the light and the dark theme.
TEST_F(OvelserTest, SolutionCardFitsTheViewWithItsRightBorder)
{
    OvelserPage& p = open();
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    // textSize is the row in the text scale setting's list, not a size in points or per cent.
    struct Size {
        const char* name;
        QSize size;
        int textSize;
    };
    for (const Size& s : {Size{"normal", QSize(1280, 860), 0}, Size{"small130", QSize(1024, 700), 2}}) {
        SCOPED_TRACE(s.name);
        app::test::settingList(window_->settingsPopover(), app::SettingId::textScale)->setCurrentIndex(s.textSize);
        window_->resize(s.size);
        app::test::settle();
        int figures = 0;
        for (const char* topic : {"alle", "ac", "ma", "sub:Matematik|Polygoner", "sub:El-lære|Parallel vekselstrøm",
                                  "circ:ac|R, L og C i serie", "circ:ac|Kompensering"}) {
            SCOPED_TRACE(topic);
            // Without this check an unknown topic would give index -1, which clears the selection
            // instead of choosing a topic.
            ASSERT_GE(named<QComboBox>(p, "topicCombo")->findData(topic), 0);
            named<QComboBox>(p, "topicCombo")->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData(topic));
            // The first round uses the task already there and the next two draw new ones, so seven
            // topics give 21 solutions at each size.
            for (int k = 0; k < 3; ++k) {
                if (k > 0) p.next();
                ASSERT_TRUE(p.task.ok);
                QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
                app::test::settle();
                const app::SheetView& view = *named<app::ResultArea>(p, "resultArea")->view();
                figures += view.html().find("src=\"f:") != std::string::npos;
                // A document wider than the viewport means something in the solution sticks out
                // and the card's right border is cut off.
                EXPECT_LE(view.document()->size().width(), view.viewport()->width()) << view.html().substr(0, 300);
            }
        }
        // Guards the width check: solutions without figures would fit easily and prove little, so
        // more than 5 of the 21 must hold one.
        EXPECT_GT(figures, 5);
        named<QComboBox>(p, "topicCombo")
            ->setCurrentIndex(named<QComboBox>(p, "topicCombo")->findData("circ:ac|R, L og C i serie"));
        QTest::mouseClick(named<QPushButton>(p, "solutionButton"), Qt::LeftButton);
        for (int theme : {1, 2}) {
            app::test::chooseTheme(*window_, theme);
            app::test::settle();
            const app::SheetView& view = *named<app::ResultArea>(p, "resultArea")->view();
            EXPECT_LE(view.document()->size().width(), view.viewport()->width());
            if (!shots.isEmpty()) {
                named<app::ResultArea>(p, "resultArea")->view()->ensurePolished();
                // Size and theme are both in the name, as in "ovelser_solution_small130_dark.png",
                // so the four pictures do not overwrite each other.
                window_->grab().save(shots + "/ovelser_solution_" + s.name + (theme == 1 ? "_light.png" : "_dark.png"));
            }
        }
    }
}

}  // namespace
