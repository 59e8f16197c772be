// An answer that reads two ways ("7.500": 7,5 or a Danish 7 500) is asked about on every page
// that judges answers, as an unreadable one is: never marked wrong, never given a tip, never
// counted.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

#include <string>
#include <vector>

#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "formulas/examples.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/ovelser_page.h"
#include "practice/pages/tekst_page.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"
#include "window/display_settings_test_support.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

namespace {

using app::test::cachedPage;
using app::test::settle;

// What was typed, the task's answer (either reading, or neither) and unit, and the two readings
// as a person writes them.
struct Case {
    const char* typed;
    double answer;
    const char* unit;
    const char* decimal;
    const char* thousands;
};
// The first three answers match the thousands reading and the last two the decimal one. A page
// that quietly settled on either reading would therefore call some of these right and others
// wrong, and the verdict checks would catch it. The last entry is used again in OvelserAsks
// through its index, 4.
const Case kCases[] = {
    {"7.500", 7500, "W", "7,5", "7500"}, {"2.240", 2240, "W", "2,24", "2240"}, {"1.500", 1500, "o/min", "1,5", "1500"},
    {"12.000", 12, "kW", "12", "12000"}, {"2.250", 2.25, "A", "2,25", "2250"},
};

// The readings come decimal first and the advice thousands first: "7.500 kan betyde 7,5 eller 7500
// – skriv 7500 eller 7,5." The exam tests compare whole texts with this, so the order and the
// punctuation matter.
std::string question(const Case& c)
{
    return std::string(c.typed) + " kan betyde " + c.decimal + " eller " + c.thousands + " – skriv " + c.thousands +
           " eller " + c.decimal + ".";
}

// Nothing in what a page shows judges the answer as one of its readings: no verdict on a number
// and no tip.
void expectNoReadingJudged(const std::string& shown)
{
    // The cross mark is left out of this list because the exam's results show it beside these
    // answers without judging either reading.
    for (const char* verdict : {"Ikke helt", "Rigtigt", "Tip:", "gange for"})
        EXPECT_FALSE(has(shown, verdict)) << verdict << " in " << shown;
}

// No verdict and no tip in what a page shows.
void expectNoVerdict(const std::string& shown)
{
    expectNoReadingJudged(shown);
    EXPECT_FALSE(has(shown, "✗")) << shown;
}

class TwoReadingsTest : public app::test::DisplaySettingsTest {
protected:
    void SetUp() override
    {
        DisplaySettingsTest::SetUp();
        // The tests expect a count of exactly zero, so nothing counted earlier in the same process
        // may remain.
        fl::resetPracticeStats();
        // A fixed seed makes the random draws repeat from run to run.
        fl::reseedRng(84);
    }
    template <class P>
    P& open(const char* route)
    {
        // A window that is already open is used again, so a test can move between pages without
        // losing their state.
        app::MainWindow& w = window_ ? *window_ : openWindow();
        w.navigate(QString::fromLatin1(route));
        auto* page = dynamic_cast<P*>(cachedPage(w, QString::fromLatin1(route)));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Summed over the categories, so an answer counted under an unexpected category is noticed
    // too.
    static int answersCounted()
    {
        int total = 0;
        for (const auto& [key, e] : fl::practiceStats().byCategory) total += e.total;
        return total;
    }
    // Dereferences window_, so open() has to come first.
    void shoot(const QString& name) { app::test::saveWindowInBothThemes(*window_, name); }
};

TEST_F(TwoReadingsTest, OvelserAsks)
{
    auto& p = open<app::OvelserPage>("ovelser");
    // A calculation with such a number inside reads two ways with it, and names that number.
    p.next();
    // Overwritten after next(), so it does not matter which task was drawn. With 1120 the
    // calculation gives 2240, the right answer, and with 1,12 it gives 2,24. The note has to ask
    // about the typed 1.120, not about the result.
    p.task.answer = 2240;
    p.task.inputScale = 1;
    p.task.unit = "W";
    app::test::named<QLineEdit>(p, "answerEdit")->setText(QStringLiteral("2*1.120"));
    QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
    EXPECT_TRUE(has(app::test::named<app::SheetView>(p, "noteView")->html(),
                    "1.120 kan betyde 1,12 eller 1120 – skriv 1120 eller 1,12."))
        << app::test::named<app::SheetView>(p, "noteView")->html();
    expectNoVerdict(app::test::named<app::SheetView>(p, "noteView")->html());
    EXPECT_EQ(p.totalCount, 0);
    shoot("two_readings_ovelser_calculation");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        p.next();
        p.task.answer = c.answer;
        p.task.inputScale = 1;
        p.task.unit = c.unit;
        app::test::named<QLineEdit>(p, "answerEdit")->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
        const std::string note = app::test::named<app::SheetView>(p, "noteView")->html();
        EXPECT_TRUE(has(note, question(c))) << note;
        expectNoVerdict(note);
        // The count is never reset between the cases, so one answer counted by mistake fails this
        // turn and the ones after it.
        EXPECT_EQ(p.totalCount, 0);
        EXPECT_EQ(p.streak, 0);
    }
    // The page's own totalCount and the shared practice statistics are separate counts, and
    // neither may move.
    EXPECT_EQ(answersCounted(), 0);
    shoot("two_readings_ovelser");
    // Written one way, the same answer is judged.
    app::test::named<QLineEdit>(p, "answerEdit")->setText(QString::fromUtf8(kCases[4].thousands));
    // The task is still the last case, 2,25 A, since being asked did not close it. The plain 2250
    // can only be read one way and is a thousand times too large, so now the verdict comes and the
    // count goes to 1.
    QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
    EXPECT_TRUE(has(app::test::named<app::SheetView>(p, "noteView")->html(), "✗ Ikke helt"));
    EXPECT_EQ(p.totalCount, 1);
}

TEST_F(TwoReadingsTest, TekstopgaverAsks)
{
    auto& p = open<app::TekstPage>("tekstopgaver");
    // Stops the test here, since the loop goes on to use parts[0].
    ASSERT_TRUE(p.problem.ok);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // One part is used for all the cases, with only its answer, scale and unit replaced. That
        // works because an answer that is asked about leaves the part open for the next.
        fl::TekstPart& part = p.problem.parts[0];
        part.value = c.answer;
        part.scale = 1;
        part.shownUnit = c.unit;
        app::test::named<QLineEdit>(p, "answerEdit")->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
        const std::string feedback = app::test::named<app::SheetView>(p, "feedbackView")->html();
        EXPECT_TRUE(has(feedback, question(c))) << feedback;
        expectNoVerdict(feedback);
        EXPECT_FALSE(part.counted);
    }
    EXPECT_EQ(answersCounted(), 0);
    shoot("two_readings_tekst");
}

TEST_F(TwoReadingsTest, EksamenAsksBeforeTheHandInAndDoesNotJudge)
{
    auto& p = open<app::EksamenPage>("eksamen");
    // Has to be in place before the start button is clicked. The counter lives in the lambda: the
    // first call takes kCases[0] and names the task "Find 0", and a sixth would wrap round to
    // kCases[0]. It goes up only in the question text, after the case and the title have used it.
    p.makeTask = [calls = 0](const std::string&) mutable {
        const Case& c = kCases[calls % std::size(kCases)];
        fl::Exercise e;
        e.ok = true;
        e.title = "Find " + std::to_string(calls);
        e.source = "Kilde";
        e.questionHtml = "<p>Spørgsmål nummer " + std::to_string(calls++) + "</p>";
        e.answer = c.answer;
        e.unit = c.unit;
        e.category = "sub:El-lære|Effekt";
        e.subKey = "effekt";
        return e;
    };
    // As many tasks as cases, so that task i belongs to kCases[i] in the loops below.
    app::test::chooseData(app::test::named<QComboBox>(p, "countBox"), QString::number(std::size(kCases)));
    app::test::chooseData(app::test::named<QComboBox>(p, "timeBox"), QStringLiteral("0"));
    QTest::mouseClick(app::test::named<QPushButton>(p, "startButton"), Qt::LeftButton);
    settle();
    ASSERT_EQ(p.tasks.size(), std::size(kCases));
    for (std::size_t i = 0; i < p.tasks.size(); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.typed);
        // The buttons are looked up on each turn instead of being kept, so the test does not rely
        // on the page leaving them in place.
        QTest::mouseClick(p.findChildren<QPushButton*>(QStringLiteral("navButton")).at(qsizetype(i)), Qt::LeftButton);
        settle();
        app::test::named<QLineEdit>(p, "answerEdit")->setText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(app::test::named<QLabel>(p, "answerNote"));
        // No Return is pressed here: setting the text must be enough to bring up the note.
        // isHidden() looks at the label's own state, whether or not its parents are on screen.
        EXPECT_FALSE(app::test::named<QLabel>(p, "answerNote")->isHidden());
        EXPECT_EQ(app::toStd(app::test::named<QLabel>(p, "answerNote")->text()), question(c));
    }
    shoot("two_readings_eksamen_note");
    QString asked;
    // Set up before the click on the hand-in button, because the message box appears during that
    // click and the test could not reach it afterwards.
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        // The markup is stripped so that the question can be compared as plain lines.
        asked = QTextDocumentFragment::fromHtml(box->text()).toPlainText();
        // With TIVALO_SHOTS set, the question is saved there in both themes.
        if (const QString shots = qEnvironmentVariable("TIVALO_SHOTS"); !shots.isEmpty()) {
            const app::test::ThemeKept kept;
            for (const int mode : {1, 2}) {
                app::test::chooseTheme(*window_, mode);
                EXPECT_TRUE(box->grab().save(shots + "/two_readings_eksamen_question" +
                                             (mode == 1 ? "_light.png" : "_dark.png")));
            }
        }
        // "Nej" declines to correct the answers, so the hand-in goes ahead with them as they are.
        // The button is found by its label, which must stay the same as on the page.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Nej")) b->click();
    });
    QTest::mouseClick(app::test::named<QPushButton>(p, "handInButton"), Qt::LeftButton);
    settle();
    // Every answer that reads two ways is named, in one question.
    std::string named;
    // One line per task, numbered from 1, so the first is "Opgave 1: 7.500 kan betyde 7,5 eller
    // 7500 – skriv 7500 eller 7,5."
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        named += "Opgave " + std::to_string(i + 1) + ": " + question(kCases[i]) + "\n";
    EXPECT_EQ(app::toStd(asked), named + "Vil du rette dem, før du afleverer?");
    ASSERT_TRUE(p.submitted);
    // The exam marks these answers as wrong, yet they must not reach the practice statistics.
    EXPECT_EQ(answersCounted(), 0);
    std::string shown;
    // The sheets under "body" are joined, so the checks do not depend on which of them holds a
    // task, and a stray verdict in another one is found as well.
    for (app::SheetView* view : app::test::named<QWidget>(p, "body")->findChildren<app::SheetView*>())
        shown += view->html();
    // Handed in as they stand, they count as wrong, as answers the exam cannot read do: marked so,
    // with the question again, but judged as neither reading.
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_TRUE(has(shown, question(kCases[i]) + " Svaret tæller som forkert.")) << kCases[i].typed;
        EXPECT_TRUE(has(shown, "✗ Opgave " + std::to_string(i + 1) + ":")) << kCases[i].typed;
    }
    // The milder check, since the cross is expected here.
    expectNoReadingJudged(shown);
    shoot("two_readings_eksamen_results");
}

}  // namespace
