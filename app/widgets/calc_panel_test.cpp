/*
 * Drives the calculator panel as a user would and checks what it shows, stores and signals. A test
 * sets text in the line, which updates the typeset preview, and then sends Return: a good line
 * empties and moves to the history, "ans" and the result signal, while a refused one stays put
 * with a message in the error label. Settings and "ans" are global to the process, so the fixture
 * gives them known values before each test. Expected texts are the exact Danish messages and HTML
 * fragments, so a change of wording or markup in the panel has to be repeated here.
 */
#include "widgets/calc_panel.h"

#include "core/config.h"
#include "core/house_look.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "widgets/calc_values.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using app::CalcPanel;

// Isolates the tests from each other's global state. Panels are created in the tests themselves,
// because several need the big or the compact form, a parent window or settings changed
// beforehand.
class CalcPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Most expected texts use the decimal comma. A test that needs the point switches it after
        // this, and TearDown undoes that too.
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
        // The last answer outlives the panel that produced it, so without this a line with "ans"
        // would depend on which test ran before.
        app::lastAnswer() = 0.0;
    }
    // Puts the whole configuration back, not just the two fields from SetUp, so tests may change
    // other settings freely. The last answer needs no restoring here, since SetUp zeroes it for
    // the next test.
    void TearDown() override { app::appConfig() = kept_; }

    // Types the expression and presses Return, as a user would.
    static void enter(CalcPanel& panel, const QString& expression)
    {
        // Replaces the whole line, so text left behind by a refused expression does not mix with
        // the next one.
        panel.edit->setText(expression);
        // The key is sent straight to the line edit, which is why most tests work with a panel
        // that is never shown.
        QTest::keyClick(panel.edit, Qt::Key_Return);
    }
    static std::string historyHtml(const CalcPanel& panel) { return panel.history->html(); }

    // A copy by value, taken when the fixture object is constructed. GoogleTest does that before
    // it calls SetUp, so this holds the settings from before the overrides.
    app::AppConfig kept_ = app::appConfig();
};

TEST_F(CalcPanelTest, AFractionWithTheDecimalCommaGoesToTheHistory)
{
    CalcPanel panel(true, nullptr);
    // A spy records only what is emitted after its construction, so it has to exist before Return
    // is pressed.
    QSignalSpy results(&panel, &CalcPanel::result);
    panel.edit->setText("230/47");
    // The live preview shows the typeset fraction with its value before Return.
    EXPECT_TRUE(has(panel.preview->html(), "<span class=\"eq\"><img"));
    // 230/47 is 4.89361702…, shown rounded to six decimals. The signal and the history entry below
    // carry the unrounded double.
    EXPECT_TRUE(has(panel.preview->html(), "<span class=\"hl\">= 4,893617</span>"));

    QTest::keyClick(panel.edit, Qt::Key_Return);
    // ASSERT rather than EXPECT, because the next line reads the first emission and there would be
    // none to read if the signal had not fired.
    ASSERT_EQ(results.count(), 1);
    EXPECT_DOUBLE_EQ(results.at(0).at(0).toDouble(), 230.0 / 47.0);
    EXPECT_DOUBLE_EQ(app::lastAnswer(), 230.0 / 47.0);
    EXPECT_TRUE(panel.edit->text().isEmpty());
    EXPECT_TRUE(panel.preview->html().empty());
    ASSERT_EQ(panel.entries.size(), 1u);
    EXPECT_EQ(panel.entries[0].expression, "230/47");
    EXPECT_EQ(panel.lastExpression, "230/47");
    const std::string html = historyHtml(panel);
    EXPECT_TRUE(has(html, "<span class=\"eq\" style=\"font-size:12pt\"><img")) << html;
    EXPECT_TRUE(has(html, "<td class=\"hl\" align=\"right\" style=\"white-space:nowrap\">= 4,893617</td>")) << html;
    EXPECT_FALSE(has(html, "use:"));  // no answer field: no "→ svar"
    EXPECT_TRUE(panel.errorLabel->isHidden());
}

TEST_F(CalcPanelTest, AnsIsSharedByEveryPanel)
{
    CalcPanel first(true, nullptr);
    // Created before anything is evaluated, so the test also proves that a panel looks up "ans"
    // when it needs it and does not keep the value from its construction.
    CalcPanel second(false, nullptr);
    enter(first, "5");
    // The preview already computes with "ans": 5 from the line before gives 10 without Return.
    // Only Return then makes 10 the new "ans", which the second panel reads.
    first.edit->setText("ans*2");
    EXPECT_TRUE(has(first.preview->html(), "= 10</span>"));
    QSignalSpy results(&first, &CalcPanel::result);
    QTest::keyClick(first.edit, Qt::Key_Return);
    ASSERT_EQ(results.count(), 1);
    EXPECT_EQ(results.at(0).at(0).toDouble(), 10.0);

    QSignalSpy secondResults(&second, &CalcPanel::result);
    enter(second, "ans");
    ASSERT_EQ(secondResults.count(), 1);
    EXPECT_EQ(secondResults.at(0).at(0).toDouble(), 10.0);
}

// A small result is a value like any other: shown and carried on exactly.
TEST_F(CalcPanelTest, TinyResultsShowAndKeepTheirValue)
{
    CalcPanel panel(true, nullptr);
    QSignalSpy results(&panel, &CalcPanel::result);
    // (10⁻⁷)² is 10⁻¹⁴. A result snapped to zero, or rounded to a fixed number of decimals, would
    // fail the checks below, whose tolerance is 10⁻¹⁴ of the value itself.
    enter(panel, "0,0000001^2");
    ASSERT_EQ(results.count(), 1);
    EXPECT_NEAR(results.at(0).at(0).toDouble(), 1e-14, 1e-28);
    EXPECT_NEAR(app::lastAnswer(), 1e-14, 1e-28);
    EXPECT_NEAR(panel.entries[0].value, 1e-14, 1e-28);
    // The display uses exponents in steps of three, so 10⁻¹⁴ appears as 10·10⁻¹⁵.
    EXPECT_TRUE(
        has(historyHtml(panel), "<td class=\"hl\" align=\"right\" style=\"white-space:nowrap\">= 10·10⁻¹⁵</td>"))
        << historyHtml(panel);

    panel.pressKey("sqrt(");  // the keypad's root key, as a user chains it
    // The evaluation emptied the line, so the two keys add up to "sqrt(ans)", and the root of
    // 10⁻¹⁴ is 10⁻⁷, shown as 100·10⁻⁹. This only works because "ans" kept the tiny value.
    panel.pressKey("ans)");
    EXPECT_TRUE(has(panel.preview->html(), "= 100·10⁻⁹</span>")) << panel.preview->html();
    QTest::keyClick(panel.edit, Qt::Key_Return);
    ASSERT_EQ(results.count(), 2);
    EXPECT_NEAR(results.at(1).at(0).toDouble(), 1e-7, 1e-20);

    enter(panel, "1e-13");
    ASSERT_EQ(results.count(), 3);
    // Compared exactly, unlike the values above: the number is typed directly and no arithmetic
    // can introduce a rounding error.
    EXPECT_EQ(results.at(2).at(0).toDouble(), 1e-13);
    EXPECT_TRUE(
        has(historyHtml(panel), "<td class=\"hl\" align=\"right\" style=\"white-space:nowrap\">= 100·10⁻¹⁵</td>"))
        << historyHtml(panel);
}

TEST_F(CalcPanelTest, ErrorsShowInTheErrorColourAndChangeNothingElse)
{
    struct Case {
        const char* expression;
        const char* error;
    };
    // The message depends on the cause, not only on the outcome. "1/0" and "ln(0)" both lack a
    // finite value, but only the first blames a division. "3 000+" passes the rule on spaces
    // because its digits are grouped in threes, and is then refused for its missing operand; "30
    // 00+1" fails on the space.
    const Case cases[] = {
        {"1/0", "Division med 0 giver intet svar"},
        {"0/0", "Division med 0 giver intet svar"},
        {"5/(2−2)", "Division med 0 giver intet svar"},
        {"30 00+1", "Et tal har et mellemrum inde i sig – skriv fx 3000 eller 3 000, ikke 30 00."},
        {"5 1/2", "Et tal har et mellemrum inde i sig – skriv fx 3000 eller 3 000, ikke 30 00."},
        {"3 000+", "Udtrykket slutter for tidligt – der mangler et tal eller en parentes."},
        {"2,5.3", "Et tal har to decimaltegn – brug ét komma eller punktum, og · eller * for gange."},
        {"2+", "Udtrykket slutter for tidligt – der mangler et tal eller en parentes."},
        {"ln(0)", "Intet reelt svar"},  // no division anywhere
        {"√(-4)", "Intet reelt svar"},
        {"1e308·10", "Tallet bliver for stort (over 10³⁰⁸)"},
        {"−1e308·10", "Tallet bliver for stort (over 10³⁰⁸)"},
        {"10^400", "Tallet bliver for stort (over 10³⁰⁸)"},
        {"1e400", "Tallet bliver for stort (over 10³⁰⁸)"},
        {"1e308·10 − 1e308·10", "Intet reelt svar"},  // ∞ − ∞ has no value at all
        {"2+abc", "Ukendt navn: abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        CalcPanel panel(true, nullptr);
        // A good result first, so that there is one history entry and "ans" is 7. Without it, the
        // checks that an error leaves both alone would compare empty with empty.
        enter(panel, "7");
        // Created after the 7 was entered, so that emission is not counted and the expected count
        // is zero.
        QSignalSpy results(&panel, &CalcPanel::result);
        enter(panel, QString::fromUtf8(c.expression));
        EXPECT_EQ(results.count(), 0);
        EXPECT_FALSE(panel.errorLabel->isHidden());
        const QString shown = panel.errorLabel->text();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.error))) << app::toStd(shown);
        EXPECT_EQ(app::toneOf(panel.errorLabel), app::Tone::bad);
        // The refused text stays in the line to be corrected.
        EXPECT_EQ(panel.edit->text(), QString::fromUtf8(c.expression));
        EXPECT_EQ(panel.entries.size(), 1u);
        EXPECT_EQ(app::lastAnswer(), 7.0);

        // The next good result hides the error again.
        enter(panel, "1+1");
        EXPECT_TRUE(panel.errorLabel->isHidden());
    }
}

// A number that reads two ways ("16.000": 16 or 16 000) is asked about, in the same words as every
// field, and gives no result and no value in the preview; with the decimal point chosen a comma
// before three digits is asked about and "16.000" is 16.
TEST_F(CalcPanelTest, ALineThatReadsTwoWaysIsAskedAbout)
{
    struct Case {
        bool decimalComma;
        const char* expression;
        const char* asked;  // "" where it reads one way
        double value;
    };
    // A separator is in doubt when it is not the chosen decimal sign and exactly three digits
    // follow: with the comma chosen, "16.000" is asked about, while "1.5" and "1.2345" are read as
    // decimals. The question quotes only the number concerned, so "230/7.500k" is asked about as
    // 7.500, and its suggestions use the chosen decimal sign.
    const Case cases[] = {
        {true, "16.000*2", "16.000 kan betyde 16 eller 16000 – skriv 16000 eller 16.", 0},
        {true, "16.000", "16.000 kan betyde 16 eller 16000 – skriv 16000 eller 16.", 0},
        {true, "-1.500", "−1.500 kan betyde −1,5 eller −1500 – skriv −1500 eller −1,5.", 0},
        {true, "ans*2.250", "2.250 kan betyde 2,25 eller 2250 – skriv 2250 eller 2,25.", 0},
        {true, "230/7.500k", "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5.", 0},
        {true, "16,000*2", "", 32},
        {true, "1.5*2", "", 3},
        {true, "1.2345*2", "", 2.469},
        {false, "1,500*2", "1,500 kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.", 0},
        {false, "ans+1,500", "1,500 kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.", 0},
        {false, "16.000*2", "", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Has to come before the text is set, since the preview reads the line under the setting
        // in force at that moment. The 7 entered next reads the same under both.
        app::appConfig().decimalComma = c.decimalComma;
        CalcPanel panel(true, nullptr);
        enter(panel, "7");
        QSignalSpy results(&panel, &CalcPanel::result);
        // Set without Return, so that the preview can be checked before evaluation empties the
        // line.
        panel.edit->setText(QString::fromUtf8(c.expression));
        // An empty question means that the line reads one way, and exactly then the preview must
        // show a value.
        EXPECT_EQ(has(panel.preview->html(), "<span class=\"hl\">="), !*c.asked) << panel.preview->html();
        // While it asks, the line shows as typed: "16.000", not the "16,000" of one reading.
        if (*c.asked) {
            EXPECT_TRUE(has(panel.preview->html(), std::string("<span class=\"crumb\">") + c.expression))
                << panel.preview->html();
        }
        QTest::keyClick(panel.edit, Qt::Key_Return);
        if (*c.asked) {
            EXPECT_EQ(results.count(), 0);
            EXPECT_FALSE(panel.errorLabel->isHidden());
            EXPECT_EQ(app::toStd(panel.errorLabel->text()), c.asked);
            EXPECT_EQ(panel.edit->text(), QString::fromUtf8(c.expression));
            EXPECT_EQ(panel.entries.size(), 1u);
            EXPECT_EQ(app::lastAnswer(), 7.0);
        } else {
            ASSERT_EQ(results.count(), 1);
            // The expected value carries the reading: "16,000*2" gives 32, where a thousands
            // reading would give 32000.
            EXPECT_DOUBLE_EQ(results.at(0).at(0).toDouble(), c.value);
            EXPECT_TRUE(panel.errorLabel->isHidden());
        }
    }
}

// A number the one reader reads ("3 000", "879,696 k", the program's own "1,2646·10⁻⁶") the calculator
// reads to the same value, in a line with "ans" too; preview and history show the formula.
TEST_F(CalcPanelTest, NumbersReadAsEveryFieldReadsThem)
{
    struct Case {
        bool decimalComma;
        const char* expression;
        double value;  // with ans = 7
    };
    // A value of 0 marks a line that must be refused, so a case whose true result is zero cannot
    // be added here. "k" multiplies by 1000, as in 2·4,7 k = 9400, and a number before "ans"
    // multiplies it, so "2 ans" is 14.
    const Case cases[] = {
        {true, "3 000", 3000},        {true, "3 000+1", 3001},     {true, "1 000 000/4", 250000},
        {true, "879,696 k", 879696},  {true, "2·4,7 k", 9400},     {true, "1.2646·10⁻⁶", 1.2646e-6},
        {true, "−3,3·10³", -3300},    {true, "ans+3 000", 3007},   {true, "ans·1,5 k", 10500},
        {true, "2 ans", 14},          {false, "1,234,567", 0},  // read by neither: no value
        {false, "12 345.5", 12345.5}, {false, "4.7 k·ans", 32900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        app::appConfig().decimalComma = c.decimalComma;
        CalcPanel panel(true, nullptr);
        // Gives "ans" the 7 that the table counts on, for example 7 + 3000 = 3007.
        enter(panel, "7");
        QSignalSpy results(&panel, &CalcPanel::result);
        panel.edit->setText(QString::fromUtf8(c.expression));
        const bool reads = c.value != 0;
        // A readable line gets both a value and a formula in the preview; a refused one gets
        // neither.
        EXPECT_EQ(has(panel.preview->html(), "<span class=\"hl\">="), reads) << panel.preview->html();
        EXPECT_EQ(has(panel.preview->html(), "<span class=\"eq\">"), reads) << panel.preview->html();
        QTest::keyClick(panel.edit, Qt::Key_Return);
        if (!reads) {
            EXPECT_EQ(results.count(), 0);
            EXPECT_FALSE(panel.errorLabel->isHidden());
            continue;
        }
        ASSERT_EQ(results.count(), 1);
        // The tolerance scales with the value because the cases run from about 10⁻⁶ to 10⁶. A
        // fixed one loose enough for 879696 could let a wrong 1,2646·10⁻⁶ through.
        EXPECT_NEAR(results.at(0).at(0).toDouble(), c.value, 1e-12 * std::fabs(c.value));
        EXPECT_TRUE(panel.errorLabel->isHidden());
    }
}

// Input refused for its size gets a short Danish message, never the text itself back; text over
// the limit gets no preview, and a long text that cannot be typeset shows cut short.
TEST_F(CalcPanelTest, OverLongAndOverDeepInputGetShortMessages)
{
    struct Case {
        std::string expression;
        const char* error;
    };
    // The second case shows that length is checked before nesting: 1001 open brackets are reported
    // as too long, not too deep. The third has 601 characters, short enough to reach the nesting
    // check with its 300 levels.
    const Case cases[] = {
        {std::string(16000, '1'), "Udtrykket er for langt."},
        {std::string(1001, '('), "Udtrykket er for langt."},
        {std::string(300, '(') + "1" + std::string(300, ')'), "Udtrykket har for mange parenteser i hinanden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CalcPanel panel(true, nullptr);
        enter(panel, QString::fromStdString(c.expression));
        EXPECT_FALSE(panel.errorLabel->isHidden());
        const QString shown = panel.errorLabel->text();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.error))) << app::toStd(shown.left(300));
        // Fails if the message ever quotes the input, which runs to 16000 characters in the first
        // case.
        EXPECT_LT(shown.size(), 200);
        EXPECT_EQ(panel.edit->text().size(), static_cast<int>(c.expression.size()));  // the text stays
    }

    CalcPanel panel(true, nullptr);
    // One and the same digit 1001 times is a plain number, so only its length can be what keeps
    // the preview empty.
    panel.edit->setText(QString(1001, QLatin1Char('1')));
    EXPECT_TRUE(panel.preview->html().empty());

    // Within the limit but not typeset: the preview shows the start of it, marked as cut.
    const QString unreadable = QStringLiteral("2+") + QString(900, QLatin1Char('#'));
    panel.edit->setText(unreadable);
    const std::string preview = panel.preview->html();
    EXPECT_TRUE(has(preview, "<span class=\"crumb\">2+###")) << preview.substr(0, 200);
    EXPECT_TRUE(has(preview, "…</span>"));
    // Counts the markup as well, against 902 characters typed.
    EXPECT_LT(preview.size(), 300u);

    // A tower of 150 fractions would be drawn thousands of pixels tall on every keystroke: it
    // shows as text, while a modest nesting is still typeset.
    std::string tower;
    // Builds 1/(1/(1/(…1…))) with 150 levels. That is 601 characters, within the length limit, so
    // it is the nesting alone that turns the picture into text.
    for (int i = 0; i < 150; ++i) tower += "1/(";
    tower += "1" + std::string(150, ')');
    panel.edit->setText(QString::fromStdString(tower));
    EXPECT_TRUE(has(panel.preview->html(), "<span class=\"crumb\">1/(1/(")) << panel.preview->html().substr(0, 200);
    EXPECT_FALSE(has(panel.preview->html(), "<img"));
    panel.edit->setText(QStringLiteral("1/(1/(1/(1/2)))"));
    EXPECT_TRUE(has(panel.preview->html(), "<span class=\"eq\"><img"));

    // A parser message that quotes a long text is cut too.
    enter(panel, QStringLiteral("(") + QString(500, QLatin1Char('1')));
    EXPECT_TRUE(panel.errorLabel->text().contains(QStringLiteral("Der mangler en slutparentes )")));
    // The unclosed bracket is followed by 500 digits, so a message quoting all of them would break
    // this bound.
    EXPECT_LT(panel.errorLabel->text().size(), 300);
}

TEST_F(CalcPanelTest, HistoryKeepsEightOrThirtyNewestFirst)
{
    struct Case {
        bool big;
        std::size_t kept;
    };
    // One result more than the panel keeps is entered. The compact panel gets 1 to 9 and must hold
    // 9 down to 2; the big one gets 1 to 31 and must hold 31 down to 2.
    for (const Case c : {Case{false, 8}, Case{true, 30}}) {
        SCOPED_TRACE(c.big);
        CalcPanel panel(c.big, nullptr);
        for (int i = 1; i <= static_cast<int>(c.kept) + 1; ++i) enter(panel, QString::number(i));
        ASSERT_EQ(panel.entries.size(), c.kept);
        EXPECT_EQ(panel.entries.front().value, static_cast<double>(c.kept + 1));
        EXPECT_EQ(panel.entries.back().value, 2.0);  // the first result was dropped
    }
}

TEST_F(CalcPanelTest, KeysEditAroundTheCursorAndSelection)
{
    struct Case {
        const char* text;
        int start;   // cursor, or selection start
        int length;  // selection length, 0 for none
        const char* key;
        const char* after;
        int cursor;
    };
    // "frac" and "inv" wrap a selection and leave the cursor where typing goes on. With "230"
    // selected in "2+230" the line becomes "2+(230)/()" and the cursor lands at 9, inside the
    // empty denominator; with nothing selected "frac" starts at 1, in the numerator. Other text
    // replaces the selection. "#BS" removes the selection or the character before the cursor, and
    // does nothing at position 0.
    const Case cases[] = {
        {"", 0, 0, "frac", "()/()", 1},
        {"230", 0, 3, "frac", "(230)/()", 7},
        {"2+230", 2, 3, "frac", "2+(230)/()", 9},
        {"", 0, 0, "inv", "1/()", 3},
        {"47", 0, 2, "inv", "1/(47)", 6},
        {"12", 1, 0, "π", "1π2", 2},
        {"12", 2, 0, "sqrt(", "12sqrt(", 7},
        {"12", 0, 2, "ans", "ans", 3},
        {"123", 0, 0, "#BS", "123", 0},
        {"123", 3, 0, "#BS", "12", 2},
        {"1π3", 2, 0, "#BS", "13", 1},
        {"12345", 1, 3, "#BS", "15", 1},
        {"4,7k", 4, 0, "4,7", "4,7k4,7", 7},  // a given-number chip's text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        CalcPanel panel(true, nullptr);
        panel.edit->setText(QString::fromUtf8(c.text));
        if (c.length > 0)
            panel.edit->setSelection(c.start, c.length);
        else
            panel.edit->setCursorPosition(c.start);
        // Called directly instead of through a button, so a chip's text, which has no key on the
        // keypad, can be tested the same way.
        panel.pressKey(c.key);
        EXPECT_EQ(panel.edit->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(panel.edit->cursorPosition(), c.cursor);
    }

    CalcPanel panel(true, nullptr);
    panel.edit->setText("1+2");
    panel.pressKey("#CLR");
    EXPECT_TRUE(panel.edit->text().isEmpty());
    EXPECT_TRUE(panel.preview->html().empty());
}

TEST_F(CalcPanelTest, KeypadClicksKeepTheFocusInTheLine)
{
    QWidget window;
    // Layout and panel are children of the window, which deletes them when it goes out of scope at
    // the end of the test.
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new CalcPanel(true, &window);
    layout->addWidget(panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel->edit->setFocus();

    QPushButton* root = nullptr;
    // Found by its face "√", while the text it inserts is "sqrt(", so the click below also checks
    // that the two belong to the same key.
    for (QPushButton* b : panel->keypad->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("√")) root = b;
    ASSERT_NE(root, nullptr);
    // A button that took the focus on a click would pull it out of the line, and typing could not
    // simply go on after a key.
    EXPECT_EQ(root->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(app::hasLookState(root, app::LookState::op));
    QTest::mouseClick(root, Qt::LeftButton);
    EXPECT_EQ(panel->edit->text(), QStringLiteral("sqrt("));
    EXPECT_TRUE(panel->edit->hasFocus());
}

TEST_F(CalcPanelTest, TabJumpsFromNumeratorToDenominatorAndOut)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new CalcPanel(true, &window);
    // Gives Tab another field to move to once the line has no bracket left to jump behind.
    auto* other = new QLineEdit(&window);
    layout->addWidget(panel);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A widget has the keyboard focus only while its window is the active one, and the focus
    // checks below rely on that.
    QApplication::setActiveWindow(&window);
    panel->edit->setFocus();

    panel->pressKey("frac");
    ASSERT_EQ(panel->edit->cursorPosition(), 1);
    QTest::keyClick(panel->edit, Qt::Key_Tab);
    // From position 1 in "()/()" the next bracket is the ")" at index 1. Since "/(" follows it,
    // the jump skips all three characters and lands at 4 instead of 2.
    EXPECT_EQ(panel->edit->cursorPosition(), 4);  // inside the denominator
    QTest::keyClick(panel->edit, Qt::Key_Tab);
    EXPECT_EQ(panel->edit->cursorPosition(), 5);  // behind it
    EXPECT_TRUE(panel->edit->hasFocus());

    struct Case {
        const char* text;
        int cursor;
        int after;
    };
    // The nearest bracket at or after the cursor decides, and the cursor lands just behind it: in
    // "(1+2)*3" from 2 that is the ")" at index 4, giving 5. In "2)/(3" the ")" at index 1 leads
    // on across "/(" to 4.
    const Case cases[] = {
        {"(1+2)*3", 0, 1},  // "(" first
        {"(1+2)*3", 2, 5},  // ")" first, not before "/"
        {"2)/(3", 0, 4},    // ")" before "/" leads into the next "("
        {"sin(30", 0, 4},   // only a "("
        {"4)", 0, 2},       // only a ")"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel->edit->setText(c.text);
        panel->edit->setCursorPosition(c.cursor);
        QTest::keyClick(panel->edit, Qt::Key_Tab);
        EXPECT_EQ(panel->edit->cursorPosition(), c.after);
    }

    // Without a bracket ahead Tab moves the focus on as usual.
    panel->edit->setText("230");
    panel->edit->setCursorPosition(3);
    QTest::keyClick(panel->edit, Qt::Key_Tab);
    EXPECT_FALSE(panel->edit->hasFocus());
}

TEST_F(CalcPanelTest, UpRecallsTheLastExpression)
{
    CalcPanel panel(true, nullptr);
    panel.edit->setText("12");
    QTest::keyClick(panel.edit, Qt::Key_Up);  // nothing evaluated yet: the key passes on
    EXPECT_EQ(panel.edit->text(), QStringLiteral("12"));

    // Return leaves the line empty, so the text found after Up can only come from the recall.
    enter(panel, "230/47");
    QTest::keyClick(panel.edit, Qt::Key_Up);
    EXPECT_EQ(panel.edit->text(), QStringLiteral("230/47"));
    // The recalled text gets its preview like typed text does.
    EXPECT_FALSE(panel.preview->html().empty());
}

TEST_F(CalcPanelTest, AnswerLinksWriteIntoTheAnswerField)
{
    CalcPanel panel(false, nullptr);
    QLineEdit answer;
    enter(panel, "0,05");
    // The newest entry comes first, so from here on index 0 is 0.0000047 and index 1 is 0.05.
    enter(panel, "4,7/1000000");
    EXPECT_FALSE(has(historyHtml(panel), "use:"));
    panel.useHistory("use:0");  // no answer field yet
    EXPECT_TRUE(answer.text().isEmpty());

    // Setting the provider must redraw the history by itself, as the links are expected on results
    // that were entered earlier.
    panel.setTarget([&answer] { return &answer; });
    EXPECT_TRUE(has(historyHtml(panel), " &nbsp;<a class=\"chip\" href=\"use:1\">→&nbsp;svar</a>"));
    // Checks the connection from the history view to useHistory, not just the method. With the
    // scale still 1, the value is written out in plain decimals.
    emit panel.history->action(QStringLiteral("use:0"));  // the link as the history view reports it
    EXPECT_EQ(answer.text(), QStringLiteral("0,0000047"));

    // No numbers are given; the call is there for its scale, which changes how answer texts are
    // written.
    panel.setGivenValues({}, 1e-6);
    struct Case {
        const char* href;
        const char* text;
    };
    // The order of the cases matters. The second leaves "0,05" in the field, and the last three
    // pass only if they leave that text alone: index 2 is past the two entries, -1 is negative and
    // "USE:" is not the expected scheme.
    const Case cases[] = {
        {"use:0", "4,7µ"},                      // micro units for an answer expected in µ
        {"use:1", "0,05"},                      // too big for the micro form
        {"use:2", "0,05"},                      // out of range: unchanged
        {"use:-1", "0,05"}, {"USE:0", "0,05"},  // the scheme is case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        panel.useHistory(c.href);
        EXPECT_EQ(answer.text(), QString::fromUtf8(c.text));
    }

    // A provider is set but has no field to offer at the moment, unlike the start of the test,
    // where there was no provider at all. Both must do nothing.
    panel.setTarget([] { return static_cast<QLineEdit*>(nullptr); });
    panel.useHistory("use:0");
    EXPECT_EQ(answer.text(), QStringLiteral("0,05"));
}

TEST_F(CalcPanelTest, GivenNumbersBecomeChipsThatInsertThem)
{
    CalcPanel panel(false, nullptr);
    // The NaN sits in the middle so that leaving it out shifts the numbers after it, which makes
    // the second chip R and not I.
    panel.setGivenValues({{"U_N", 400, "V"}, {"I", std::numeric_limits<double>::quiet_NaN(), "A"}, {"R", 4700, "Ω"}},
                         1.0);
    EXPECT_FALSE(panel.givenBox->isHidden());
    QList<QPushButton*> chips = panel.givenBox->findChildren<QPushButton*>();
    ASSERT_EQ(chips.size(), 2);  // no chip for a value that is not finite
    // The chip shows the name as plain text, so the underscore that marks the subscript in "U_N"
    // is dropped.
    EXPECT_EQ(chips[0]->text(), QStringLiteral("UN = 400 V"));

    panel.edit->setText("2*");
    panel.edit->setCursorPosition(2);
    QTest::mouseClick(chips[1], Qt::LeftButton);
    // Only the number goes in, at the cursor, without name or unit, so the line stays an
    // expression that can be evaluated.
    EXPECT_EQ(panel.edit->text(), QStringLiteral("2*4700"));

    panel.setGivenValues({}, 1.0);
    EXPECT_TRUE(panel.givenBox->isHidden());
}

TEST_F(CalcPanelTest, ResetEmptiesTheHistoryButKeepsAnsAndRecall)
{
    CalcPanel panel(false, nullptr);
    QLineEdit answer;
    panel.setTarget([&answer] { return &answer; });
    enter(panel, "6*7");
    // Fails on purpose: now there is an entry, a visible error and text left in the line, so each
    // thing reset has to clear is really there.
    enter(panel, "1/0");
    ASSERT_FALSE(panel.errorLabel->isHidden());

    panel.reset();
    EXPECT_TRUE(panel.entries.empty());
    EXPECT_TRUE(panel.errorLabel->isHidden());
    EXPECT_TRUE(panel.edit->text().isEmpty());
    EXPECT_FALSE(has(historyHtml(panel), "<tr>"));
    // The recall still holds the last expression that gave a result; the failed "1/0" did not
    // replace it.
    EXPECT_EQ(panel.lastExpression, "6*7");
    EXPECT_EQ(app::lastAnswer(), 42.0);
    EXPECT_TRUE(static_cast<bool>(panel.answerField));
}

// The page calls refresh on settings and theme changes: shown numbers follow the decimal sign.
TEST_F(CalcPanelTest, RefreshShowsTheHistoryInTheCurrentFormat)
{
    CalcPanel panel(true, nullptr);
    enter(panel, "1/4");
    panel.edit->setText("0,5+1");
    EXPECT_TRUE(has(historyHtml(panel), "= 0,25</td>"));
    // The history stores the value and not its text, so refresh can write 0,25 as 0.25. The typed
    // "0,5+1" is not rewritten but still reads as 1.5, since a comma before a single digit leaves
    // no doubt.
    app::appConfig().decimalComma = false;
    panel.refresh();
    EXPECT_TRUE(has(historyHtml(panel), "= 0.25</td>")) << historyHtml(panel);
    EXPECT_TRUE(has(panel.preview->html(), "= 1.5</span>")) << panel.preview->html();
}

// A long expression in the side panel: its result stays whole on one line (on a row of its own
// when it does not fit beside the expression), and so does "→ svar".
TEST_F(CalcPanelTest, HistoryResultsKeepTheirWidth)
{
    QWidget holder;
    auto* layout = new QVBoxLayout(&holder);
    auto* panel = new CalcPanel(false, &holder);
    // The same width as kCompactWidth, narrow enough to force the long result onto its own row.
    panel->setFixedWidth(340);
    layout->addWidget(panel);
    QLineEdit answer;
    panel->setTarget([&answer] { return &answer; });
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    enter(*panel, "2+3");
    enter(*panel, "12345,678*98765,4321+17,5*3-2^10");
    enter(*panel, "1/3");
    ASSERT_EQ(panel->entries.size(), 3u);
    // The view lays its document out at its width.
    QTextDocument* doc = panel->history->document();
    // Layout may lag behind the new HTML and width. Measuring before the document has the width of
    // the viewport, and each block has its lines, would give zero lines or the widths of an
    // earlier layout.
    ASSERT_TRUE(app::test::waitUntil([&] {
        if (doc->textWidth() != panel->history->viewport()->width()) return false;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            if (!block.layout() || block.layout()->lineCount() == 0) return false;
        return true;
    }));
    int results = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Takes a block that has either the link or the leading "= ". If the link were wrapped off
        // into another block, the result would still be picked up here and then fail the check for
        // "svar" below.
        if (!text.contains(QStringLiteral("svar")) && !text.startsWith(QStringLiteral("= "))) continue;
        ++results;
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(block.layout());
        EXPECT_EQ(block.layout()->lineCount(), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("svar")));
        // A line that cannot be broken may still be wider than the view and be cut off, which the
        // line count alone would not show.
        EXPECT_LE(block.layout()->lineAt(0).naturalTextWidth(), panel->history->viewport()->width());
    }
    // Guards the loop: if the filter matched nothing, none of the checks inside it would run and
    // the test would pass unnoticed.
    EXPECT_EQ(results, 3);
    const std::string html = historyHtml(*panel);
    // The long one sits under its expression; the short ones beside theirs.
    EXPECT_TRUE(has(html, "colspan=\"2\">= ")) << html;
    // The result cell follows directly after the expression cell in the same row, and the
    // non-breaking space behind the 5 keeps the link on its line.
    EXPECT_TRUE(has(html, "</span></td><td class=\"hl\" align=\"right\" style=\"white-space:nowrap\">= 5 &nbsp;"))
        << html;
}

}  // namespace
