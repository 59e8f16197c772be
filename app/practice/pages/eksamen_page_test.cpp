#include "practice/pages/eksamen_page.h"

#include "core/config.h"
#include "core/json.h"
#include "core/house_look.h"
#include "core/palette.h"
#include "core/store.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/worksheet.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/practice_stats.h"
#include "tools/pages/tool_page_test_support.h"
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

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <stdexcept>

namespace {

using app::test::cachedPage;
using app::test::named;

const char* const kCategory = "sub:El-lære|Ohm";

// Task i of a made-up generator: the answer is i + 1 V.
fl::Exercise fakeTask(int i)
{
    fl::Exercise e;
    e.ok = true;
    e.title = "Titel " + std::to_string(i);
    e.source = "Kilde";
    e.questionHtml = "<p>Spørgsmål nummer " + std::to_string(i) + "</p>";
    e.answer = i + 1;
    e.unit = "V";
    e.solution = "<div class=\"card sheet\"><p>Løsningen til " + std::to_string(i) + "</p></div>";
    e.category = kCategory;
    e.subKey = "ohm";
    return e;
}

// Clicks the button with this text in a message box, or its only button for an empty text.
void clickBoxButton(QWidget* dialog, const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_TRUE(box);
    for (QAbstractButton* b : box->buttons())
        if (text.isEmpty() || b->text() == text) {
            b->click();
            return;
        }
    FAIL() << "no button " << text.toStdString();
}

// The colour the widget's text is drawn in.
std::string textColour(QWidget* widget)
{
    widget->ensurePolished();
    return widget->palette().color(widget->foregroundRole()).name().toStdString();
}

QString boxText(QWidget* dialog)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    return box ? QTextDocumentFragment::fromHtml(box->text()).toPlainText() : QString();
}

// The task buttons, in order.
std::vector<QPushButton*> navButtons(const app::EksamenPage& p)
{
    const QList<QPushButton*> found = p.findChildren<QPushButton*>(QStringLiteral("navButton"));
    return {found.begin(), found.end()};
}

class EksamenPageTest : public app::test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        fl::resetPracticeStats();
        previousPlayer_ = app::setSuccessSoundPlayer([this] { ++sounds; });
    }
    void TearDown() override
    {
        app::setSuccessSoundPlayer(previousPlayer_);
        PageTest::TearDown();
    }

    app::EksamenPage& open()
    {
        auto& page = make<app::EksamenPage>();
        page.makeTask = [this](const std::string& key) {
            keys.push_back(key);
            return generator(calls++);
        };
        page.clock = [this] { return now; };
        return page;
    }
    app::EksamenPage& page() { return *static_cast<app::EksamenPage*>(page_.get()); }

    void start(int n, int minutes)
    {
        auto& p = page();
        app::test::chooseData(named<QComboBox>(p, "countBox"), QString::number(n));
        app::test::chooseData(named<QComboBox>(p, "timeBox"), QString::number(minutes));
        QTest::mouseClick(named<QPushButton>(p, "startButton"), Qt::LeftButton);
        flush();
    }
    // Old views go once their deferred deletion has run.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void answer(const char* text)
    {
        QLineEdit* edit = named<QLineEdit>(page(), "answerEdit");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }
    QStringList labels()
    {
        QStringList texts;
        for (QWidget* part : {named<QWidget>(page(), "header"), named<QWidget>(page(), "body")})
            for (QLabel* label : part->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }
    bool hasLabel(const QString& text) { return labels().contains(text); }
    std::string sheets()
    {
        std::string html;
        for (app::SheetView* view : named<QWidget>(page(), "body")->findChildren<app::SheetView*>())
            html += view->html() + "\n";
        return html;
    }
    static const fl::StatEntry& counted() { return fl::practiceStats().byCategory[kCategory]; }

    std::function<fl::Exercise(int)> generator = fakeTask;
    int calls = 0;
    std::vector<std::string> keys;
    qint64 now = 1'700'000'000'000;
    int sounds = 0;

private:
    std::function<void()> previousPlayer_;
};

TEST(ExamScore, PercentAndVerdict)
{
    struct Case {
        int right;
        int count;
        int percent;
        const char* verdict;
    };
    const Case cases[] = {
        {7, 10, 70, "Godt gået – kig på de forkerte herunder, og se tipsene."},
        {9, 10, 90, "Flot! Du har styr på det."},
        {2, 3, 67, "Godt gået – kig på de forkerte herunder, og se tipsene."},
        {1, 8, 13, "Gennemgå løsningerne herunder – og prøv igen bagefter."},
        {5, 5, 100, "Flot! Du har styr på det."},
        {0, 0, 0, "Gennemgå løsningerne herunder – og prøv igen bagefter."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + "/" + std::to_string(c.count));
        EXPECT_EQ(app::examPercent(c.right, c.count), c.percent);
        EXPECT_EQ(app::examVerdict(app::examPercent(c.right, c.count)), c.verdict);
    }
}

TEST_F(EksamenPageTest, FreshSetupThenAStartWithoutLimitCountsUp)
{
    auto& p = open();
    EXPECT_EQ(named<QComboBox>(p, "topicBox")->currentText(), "Alt blandet");
    EXPECT_EQ(named<QComboBox>(p, "countBox")->currentText(), "10 opgaver");
    EXPECT_EQ(named<QComboBox>(p, "timeBox")->currentText(), "20 minutter");
    EXPECT_EQ(sheets().find("Dine seneste eksamener"), std::string::npos);

    start(5, 0);
    EXPECT_EQ(stored("ex_n").dump(), "\"5\"");
    EXPECT_EQ(stored("ex_t").dump(), "\"0\"");
    EXPECT_EQ(stored("ex_cat").dump(), "\"alle\"");
    EXPECT_EQ(keys, std::vector<std::string>(5, "alle"));
    ASSERT_TRUE(named<QLabel>(p, "timeLabel"));
    EXPECT_EQ(named<QLabel>(p, "timeLabel")->text(), "◷ 0:00");
    EXPECT_TRUE(hasLabel("Opgave 1 af 5"));
    now += 65'000;
    p.tick();
    EXPECT_EQ(named<QLabel>(p, "timeLabel")->text(), "◷ 1:05");
    EXPECT_EQ(textColour(named<QLabel>(p, "timeLabel")), app::currentPalette().text);
    EXPECT_TRUE(named<QTimer>(p, "timer")->isActive());
}

TEST_F(EksamenPageTest, CountdownTurnsBadUnderAMinute)
{
    auto& p = open();
    start(5, 10);
    EXPECT_EQ(named<QLabel>(p, "timeLabel")->text(), "◷ 10:00 tilbage");
    struct Case {
        double left;
        const char* text;
        bool isBad;
    };
    const Case cases[] = {{60.0, "◷ 1:00 tilbage", false},
                          {59.5, "◷ 1:00 tilbage", true},
                          {59.4, "◷ 0:59 tilbage", true},
                          {61.0, "◷ 1:01 tilbage", false}};
    const qint64 started = p.startMs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        now = started + static_cast<qint64>((600.0 - c.left) * 1000.0);
        p.tick();
        EXPECT_EQ(named<QLabel>(p, "timeLabel")->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(textColour(named<QLabel>(p, "timeLabel")),
                  c.isBad ? app::currentPalette().bad : app::currentPalette().text);
    }
}

TEST_F(EksamenPageTest, NavigationKeepsTrimmedAnswers)
{
    auto& p = open();
    start(5, 0);
    ASSERT_EQ(navButtons(p).size(), 5u);
    EXPECT_FALSE(named<QPushButton>(p, "previousButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Næste →");
    answer("  2,0 ");
    EXPECT_EQ(p.answers[0], "2,0");
    QTest::keyClick(named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);  // acts as "Næste →"
    flush();
    EXPECT_EQ(p.current, 1u);
    EXPECT_TRUE(hasLabel("Opgave 2 af 5"));
    EXPECT_TRUE(named<QPushButton>(p, "previousButton")->isEnabled());
    EXPECT_TRUE(app::hasLookState(navButtons(p)[0], app::LookState::filled));
    EXPECT_FALSE(app::hasLookState(navButtons(p)[2], app::LookState::filled));
    EXPECT_TRUE(app::hasLookState(navButtons(p)[1], app::LookState::chosen));
    EXPECT_FALSE(app::hasLookState(navButtons(p)[0], app::LookState::chosen));

    click(navButtons(p)[4]);
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Aflever");
    click(named<QPushButton>(p, "previousButton"));
    EXPECT_EQ(p.current, 3u);
    click(navButtons(p)[0]);
    EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), "2,0");
    // The calculator's "→ svar" writes into the field of the task shown.
    ASSERT_TRUE(named<app::CalcPanel>(p, "calcPanel"));
    ASSERT_TRUE(named<app::CalcPanel>(p, "calcPanel")->answerField);
    EXPECT_EQ(named<app::CalcPanel>(p, "calcPanel")->answerField(), named<QLineEdit>(p, "answerEdit"));
}

TEST_F(EksamenPageTest, HandInAsksAboutUnansweredTasks)
{
    auto& p = open();
    start(5, 0);
    answer("1");
    QString asked;
    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Nej");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_EQ(asked, "Du mangler at svare på 4 opgaver. Vil du aflevere alligevel?");
    EXPECT_FALSE(p.submitted);
    EXPECT_TRUE(named<QLabel>(p, "timeLabel"));

    for (int i = 1; i < 4; ++i) {
        click(navButtons(p)[i]);
        answer(std::to_string(i + 1).c_str());
    }
    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Ja");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_EQ(asked, "Du mangler at svare på 1 opgave. Vil du aflevere alligevel?");
    EXPECT_TRUE(p.submitted);
    EXPECT_TRUE(hasLabel("Resultat: 4 af 5 rigtige (80 %)"));
    EXPECT_EQ(counted().total, 4);
}

// The clock runs out: the box, then the hand-in without the question; the exam ends at the
// limit, however late the tick and however long the box waits.
TEST_F(EksamenPageTest, WholeExamHandedInByTheClock)
{
    auto& p = open();
    start(5, 10);
    answer("1");
    click(named<QPushButton>(p, "primaryButton"));
    answer("<7");
    const qint64 started = p.startMs;
    now = started + 601'500;  // the tick comes late
    QString said;
    app::test::answerNextModal([&](QWidget* box) {
        said = boxText(box);
        now += 5'000;
        clickBoxButton(box, QString());
    });
    p.tick();
    flush();
    EXPECT_EQ(said, "Tiden er gået – eksamen afleveres.");
    ASSERT_TRUE(p.submitted);
    EXPECT_EQ(p.endMs, started + 600'000);
    EXPECT_FALSE(named<QTimer>(p, "timer")->isActive());
    EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("timeLabel")), nullptr);

    const auto history = fl::examHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].right, 1);
    EXPECT_EQ(history[0].count, 5);
    EXPECT_EQ(history[0].time, "10:00");
    EXPECT_EQ(history[0].topic, "Alt blandet");
    // Only the readable answer counts in the statistics.
    EXPECT_EQ(counted().total, 1);
    EXPECT_EQ(counted().right, 1);

    EXPECT_TRUE(hasLabel("Resultat: 1 af 5 rigtige (20 %)"));
    EXPECT_TRUE(hasLabel("Eksamen · Alt blandet · tid brugt 10:00"));
    EXPECT_TRUE(hasLabel("Gennemgå løsningerne herunder – og prøv igen bagefter."));
    const std::string html = sheets();
    EXPECT_NE(html.find("<p><b>✓ Opgave 1: Titel 0</b> <span class=\"crumb\">Kilde</span></p><p>Spørgsmål nummer 0</p>"
                        "<p class=\"hint0\">Dit svar: <b>1 V</b> · Facit: <b>1 V</b></p>"),
              std::string::npos)
        << html;
    // Unreadable: escaped, marked wrong and said so beside it, the reason given, no tip;
    // unanswered: said so.
    EXPECT_NE(html.find("✗ Opgave 2: Titel 1"), std::string::npos);
    EXPECT_NE(html.find("Dit svar: <b>&lt;7</b> – kunne ikke læses · Facit: <b>2 V</b></p><div class=\"msg bad\">Jeg "
                        "kan ikke læse dit svar (du skrev &lt;7). Skriv et tal, fx 2,38 eller 2,38 V. Svaret tæller "
                        "som forkert.</div>\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("Dit svar: <b>– (ikke besvaret)</b> · Facit: <b>3 V</b></p>\n"), std::string::npos);
    EXPECT_EQ(sounds, 0);

    // A later tick or hand-in changes nothing.
    p.tick();
    p.submit(true);
    EXPECT_EQ(fl::examHistory().size(), 1u);
    EXPECT_EQ(counted().total, 1);
}

// The question about unanswered tasks is open when the time runs out; the clock hands in, and
// the "Ja" given afterwards must not hand in a second time.
TEST_F(EksamenPageTest, ManualHandInAnsweredAfterTheClockFired)
{
    auto& p = open();
    start(5, 10);
    answer("1");
    bool clockBoxSeen = false;
    bool handedInMeanwhile = false;
    app::test::answerNextModal([&](QWidget* question) {
        EXPECT_EQ(boxText(question), "Du mangler at svare på 4 opgaver. Vil du aflevere alligevel?");
        now = p.startMs + 600'000;
        app::test::answerNextModal([&](QWidget* timeUp) {
            clockBoxSeen = boxText(timeUp) == "Tiden er gået – eksamen afleveres.";
            clickBoxButton(timeUp, QString());
        });
        p.tick();  // the timer firing inside the question's event loop
        handedInMeanwhile = p.submitted;
        clickBoxButton(question, "Ja");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_TRUE(clockBoxSeen);
    EXPECT_TRUE(handedInMeanwhile);
    EXPECT_TRUE(p.submitted);
    EXPECT_EQ(fl::examHistory().size(), 1u);
    EXPECT_EQ(counted().total, 1);
    EXPECT_EQ(p.results.size(), 5u);
    EXPECT_TRUE(hasLabel("Resultat: 1 af 5 rigtige (20 %)"));
}

// The same with the page's own timer: its tick opens the time-up box inside the question's
// event loop, and that loop runs deferred deletions while the "Aflever nu" click is still being
// handled. Run under the sanitizer build, a button freed under its own click shows up here.
TEST_F(EksamenPageTest, RealClockTickDuringTheHandInQuestion)
{
    auto& p = open();
    start(5, 10);
    answer("1");
    named<QTimer>(p, "timer")->setInterval(20);
    QPointer<QPushButton> pressed = named<QPushButton>(p, "handInButton");
    bool timeUpSeen = false;
    bool questionStillOpen = false;
    bool pressedAliveInQuestion = false;
    app::test::answerNextModal([&](QWidget* question) {
        now = p.startMs + 600'000;
        // The time-up box comes over the question: answer it, not the question.
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll, question] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == question) return;
            poll->stop();
            poll->deleteLater();
            timeUpSeen = boxText(modal) == "Tiden er gået – eksamen afleveres.";
            clickBoxButton(modal, QString());
        });
        poll->start();
        EXPECT_TRUE(app::test::waitUntil([&] { return p.submitted; }));
        for (int turn = 0; turn < 10; ++turn)  // more turns of the question's loop, deferred deletions included
            QCoreApplication::processEvents();
        questionStillOpen = QApplication::activeModalWidget() == question;
        pressedAliveInQuestion = !pressed.isNull();
        clickBoxButton(question, "Nej");
    });
    QTest::mouseClick(named<QPushButton>(p, "handInButton"), Qt::LeftButton);
    flush();
    EXPECT_TRUE(timeUpSeen);
    EXPECT_TRUE(questionStillOpen);
    EXPECT_TRUE(pressedAliveInQuestion) << "the button was freed while its click was being handled";
    ASSERT_TRUE(p.submitted);
    EXPECT_EQ(pressed, nullptr);  // the old view went once its click was done
    EXPECT_EQ(fl::examHistory().size(), 1u);
    EXPECT_EQ(p.results.size(), 5u);
    EXPECT_TRUE(hasLabel("Resultat: 1 af 5 rigtige (20 %)"));
    EXPECT_FALSE(named<QTimer>(p, "timer")->isActive());
}

TEST_F(EksamenPageTest, NinetyPercentCelebratesAndSolutionsToggle)
{
    auto& p = open();
    start(10, 20);
    for (int i = 0; i < 10; ++i) {
        answer(i == 9 ? "99" : std::to_string(i + 1).c_str());
        click(named<QPushButton>(p, "primaryButton"));  // the last one hands in: every task answered, no question
    }
    ASSERT_TRUE(p.submitted);
    EXPECT_TRUE(hasLabel("Resultat: 9 af 10 rigtige (90 %)"));
    EXPECT_TRUE(hasLabel("Flot! Du har styr på det."));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(p.findChild<app::ConfettiOverlay*>(), nullptr);  // 150 ms later
    EXPECT_TRUE(app::test::waitUntil([&] { return p.findChild<app::ConfettiOverlay*>() != nullptr; }));
    auto* bar = named<QWidget>(p, "body")->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 90);

    QList<app::ResultArea*> areas = named<QWidget>(p, "body")->findChildren<app::ResultArea*>();
    ASSERT_EQ(areas.size(), 10);
    QPushButton* toggle = nullptr;
    for (QPushButton* b : areas[0]->parentWidget()->findChildren<QPushButton*>())
        if (b->text() == "Vis løsning") toggle = b;
    ASSERT_TRUE(toggle);
    EXPECT_EQ(app::toneOf(areas[0]->parentWidget()), app::Tone::ok);
    EXPECT_EQ(app::toneOf(areas[9]->parentWidget()), app::Tone::bad);
    click(toggle);
    EXPECT_TRUE(areas[0]->isVisible());
    EXPECT_EQ(toggle->text(), "Skjul løsning");
    EXPECT_EQ(areas[0]->view()->html(), "<div class=\"card sheet\"><p>Løsningen til 0</p></div>");
    click(toggle);
    EXPECT_FALSE(areas[0]->isVisible());
    EXPECT_TRUE(areas[0]->view()->html().empty());
    EXPECT_EQ(toggle->text(), "Vis løsning");

    // Coming back draws the results again, solutions closed, and celebrates again.
    p.onShown();
    flush();
    EXPECT_EQ(sounds, 2);
    EXPECT_TRUE(hasLabel("Resultat: 9 af 10 rigtige (90 %)"));
    EXPECT_EQ(fl::examHistory().size(), 1u);

    click(named<QPushButton>(p, "newExamButton"));
    EXPECT_TRUE(p.tasks.empty());
    EXPECT_FALSE(p.submitted);
    ASSERT_TRUE(named<QPushButton>(p, "startButton"));
    EXPECT_EQ(named<QComboBox>(p, "countBox")->currentText(), "10 opgaver");
    EXPECT_NE(sheets().find("Dine seneste eksamener"), std::string::npos);
}

// "Ny eksamen" clicked with the mouse goes with the results it stood on: the focus stays in the
// page, on the first choice of the new exam, rather than passing on through the window.
TEST_F(EksamenPageTest, NewExamLeavesTheFocusOnTheFirstChoice)
{
    auto& p = open();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    start(5, 0);
    for (int i = 0; i < 5; ++i) {
        answer("1");
        click(named<QPushButton>(p, "primaryButton"));
    }
    ASSERT_TRUE(p.submitted);
    ASSERT_TRUE(named<QPushButton>(p, "newExamButton"));
    QPointer<QPushButton> pressed = named<QPushButton>(p, "newExamButton");
    QTest::mouseClick(pressed, Qt::LeftButton);
    app::test::settle();
    EXPECT_TRUE(pressed.isNull());
    ASSERT_TRUE(named<QComboBox>(p, "topicBox"));
    EXPECT_TRUE(app::test::waitUntil([&p] { return QApplication::focusWidget() == named<QComboBox>(p, "topicBox"); }));
}

// Tasks made in one theme show in the other once it is chosen, the one in view and the one
// gone back to alike: the circuit with its wires, coil and capacitor in the theme's colours.
TEST_F(EksamenPageTest, TasksMadeBeforeAThemeChangeShowInTheNewTheme)
{
    const app::test::ThemeKept kept;
    open();
    page_.reset();  // the window's own page, in view
    window_->navigate(QStringLiteral("eksamen"));
    auto& p = *dynamic_cast<app::EksamenPage*>(cachedPage(*window_, QStringLiteral("eksamen")));
    app::test::chooseTheme(*window_, 1);
    p.makeTask = [](const std::string&) { return fl::makeExercise("circ:ac|R, L og C i serie"); };
    app::test::chooseData(named<QComboBox>(p, "countBox"), QString::number(10));
    QTest::mouseClick(named<QPushButton>(p, "startButton"), Qt::LeftButton);
    flush();
    ASSERT_FALSE(p.tasks.empty());
    auto shownTask = [&p]() -> app::SheetView* {
        for (app::SheetView* view : named<QWidget>(p, "body")->findChildren<app::SheetView*>())
            if (view->isVisible() && view->html().find("src=\"f:") != std::string::npos) return view;
        return nullptr;
    };
    auto views = [&p] {
        std::string out;
        for (app::SheetView* view : named<QWidget>(p, "body")->findChildren<app::SheetView*>())
            out += (view->isVisible() ? "shown: " : "hidden: ") + view->html().substr(0, 300) + "\n";
        return out;
    };
    auto goTo = [&](std::size_t task) {
        ASSERT_LT(task, navButtons(p).size());
        click(navButtons(p)[task]);
    };
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        ASSERT_TRUE(app::test::waitUntil([&] { return shownTask() != nullptr; })) << views();
        app::test::expectShownIn(*shownTask(), app::test::themePalette(mode), app::test::otherPalette(mode), true);
        goTo(mode == 2 ? 2 : 0);
        ASSERT_TRUE(app::test::waitUntil([&] { return shownTask() != nullptr; })) << views();
        app::test::expectShownIn(*shownTask(), app::test::themePalette(mode), app::test::otherPalette(mode), true);
    }
}

TEST_F(EksamenPageTest, SevenDistinctTasksOfTenMakeASmallerExam)
{
    auto& p = open();
    generator = [](int i) { return fakeTask(i % 7); };
    start(10, 0);
    EXPECT_EQ(calls, 30);  // 3 · n attempts
    ASSERT_EQ(p.tasks.size(), 7u);
    EXPECT_TRUE(hasLabel("Opgave 1 af 7"));
    app::test::answerNextModal([](QWidget* box) { clickBoxButton(box, "Ja"); });
    click(named<QPushButton>(p, "handInButton"));
    ASSERT_EQ(fl::examHistory().size(), 1u);
    EXPECT_EQ(fl::examHistory()[0].count, 7);
}

// No task at all: the setup view stays with a message and a usable start button.
TEST_F(EksamenPageTest, AStartThatMakesNothingStaysOnTheSetup)
{
    struct Case {
        const char* what;
        std::function<fl::Exercise(int)> generator;
    };
    const Case cases[] = {
        {"never ok", [](int) { return fl::Exercise{}; }},
        {"throws", [](int) -> fl::Exercise { throw std::runtime_error("kaput"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& p = open();
        calls = 0;
        generator = c.generator;
        start(5, 10);
        EXPECT_EQ(calls, 15);
        EXPECT_TRUE(p.tasks.empty());
        EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("timeLabel")), nullptr);
        EXPECT_FALSE(named<QTimer>(p, "timer")->isActive());
        ASSERT_TRUE(named<QPushButton>(p, "startButton"));
        EXPECT_TRUE(named<QPushButton>(p, "startButton")->isEnabled());
        EXPECT_EQ(named<QPushButton>(p, "startButton")->text(), "Start eksamen");
        ASSERT_TRUE(named<app::SheetView>(p, "setupMessage"));
        EXPECT_TRUE(named<app::SheetView>(p, "setupMessage")->isVisible());
        EXPECT_EQ(named<app::SheetView>(p, "setupMessage")->html(),
                  "<div class=\"msg bad\">Kunne ikke lave opgaver i det emne – prøv igen eller vælg et andet.</div>");
        p.onShown();
        flush();
        EXPECT_TRUE(named<QPushButton>(p, "startButton"));
        EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("timeLabel")), nullptr);
        // A later start that works draws the exam.
        generator = fakeTask;
        start(5, 10);
        EXPECT_TRUE(hasLabel("Opgave 1 af 5"));
    }
}

// Answers typed with the task's unit are read; one that still cannot be read is pointed at before
// the hand-in and never marked wrong; the unit is written once.
TEST_F(EksamenPageTest, AnswersWithTheirUnitAndAnUnreadableOnePointedAt)
{
    auto& p = open();
    generator = [](int i) {
        fl::Exercise e = fakeTask(i);
        e.answer = 22.98;
        e.unit = "A";
        return e;
    };
    start(5, 0);
    const char* const typed[] = {"22,98", "22,98 A", "23", "22.98A", "22,98 V"};
    for (std::size_t i = 0; i < 5; ++i) {
        click(navButtons(p)[i]);
        answer(typed[i]);
        ASSERT_TRUE(named<QLabel>(p, "answerNote"));
        EXPECT_EQ(named<QLabel>(p, "answerNote")->isHidden(), i != 4) << typed[i];
    }
    EXPECT_EQ(named<QLabel>(p, "answerNote")->text(),
              "Jeg kan ikke læse dit svar: det skal skrives i A (du skrev 22,98 V).");
    click(navButtons(p)[0]);
    QString asked;
    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Ja");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_EQ(asked,
              "Opgave 5: Jeg kan ikke læse dit svar: det skal skrives i A (du skrev 22,98 V). Vil du rette "
              "det, før du afleverer?");
    EXPECT_FALSE(p.submitted);
    EXPECT_EQ(p.current, 4u);  // the answer to fix is shown
    ASSERT_TRUE(named<QLabel>(p, "answerNote"));
    EXPECT_FALSE(named<QLabel>(p, "answerNote")->isHidden());

    answer("22980 mA");
    EXPECT_TRUE(named<QLabel>(p, "answerNote")->isHidden());
    click(named<QPushButton>(p, "handInButton"));  // every answer readable and given: no question
    ASSERT_TRUE(p.submitted);
    EXPECT_TRUE(hasLabel("Resultat: 5 af 5 rigtige (100 %)"));
    const std::string html = sheets();
    EXPECT_NE(html.find("Dit svar: <b>22,98 A</b> · Facit"), std::string::npos) << html;  // "22,98" and "22,98 A"
    EXPECT_NE(html.find("Dit svar: <b>23 A</b> · Facit"), std::string::npos);
    EXPECT_NE(html.find("Dit svar: <b>22.98A</b> · Facit"), std::string::npos);
    EXPECT_EQ(html.find("A A"), std::string::npos);
    EXPECT_EQ(counted().right, 5);
}

// Two unclear answers, one that reads two ways and one that cannot be read, are both named in the
// one question before the hand-in; "Ja" shows the first, "Nej" hands in and neither is judged.
TEST_F(EksamenPageTest, EveryUnclearAnswerIsNamedAtTheHandIn)
{
    auto& p = open();
    generator = [](int i) {
        fl::Exercise e = fakeTask(i);
        e.answer = 1835;
        e.unit = "W";
        return e;
    };
    start(5, 0);
    const char* const typed[] = {"1835", "1.835", "1835 W", "6.717", "1835 V"};
    for (std::size_t i = 0; i < 5; ++i) {
        click(navButtons(p)[i]);
        answer(typed[i]);
    }
    click(navButtons(p)[0]);
    QString asked;
    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Ja");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_EQ(asked.toStdString(),
              "Opgave 2: 1.835 kan betyde 1,835 eller 1835 – skriv 1835 eller 1,835.\n"
              "Opgave 4: 6.717 kan betyde 6,717 eller 6717 – skriv 6717 eller 6,717.\n"
              "Opgave 5: Jeg kan ikke læse dit svar: det skal skrives i W (du skrev 1835 V).\n"
              "Vil du rette dem, før du afleverer?");
    EXPECT_FALSE(p.submitted);
    EXPECT_EQ(p.current, 1u);  // the first answer to fix is shown

    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Nej");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_TRUE(asked.startsWith("Opgave 2: ")) << asked.toStdString();
    ASSERT_TRUE(p.submitted);
    EXPECT_TRUE(hasLabel("Resultat: 2 af 5 rigtige (40 %)"));
    EXPECT_EQ(counted().total, 2);  // the three unclear answers are not counted
    const std::string html = sheets();
    EXPECT_NE(html.find("✗ Opgave 2: Titel 1"), std::string::npos);
    EXPECT_NE(html.find("✗ Opgave 4: Titel 3"), std::string::npos);
    EXPECT_NE(html.find("✗ Opgave 5: Titel 4"), std::string::npos);
}

// An answer typed with markup in it is quoted as typed, beside the field and in the question.
TEST_F(EksamenPageTest, AnUnreadableAnswerIsQuotedAsTyped)
{
    auto& p = open();
    start(5, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        click(navButtons(p)[i]);
        answer(i == 2 ? "<b>7</b>" : std::to_string(i + 1).c_str());
    }
    click(navButtons(p)[2]);
    ASSERT_TRUE(named<QLabel>(p, "answerNote"));
    EXPECT_EQ(named<QLabel>(p, "answerNote")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(named<QLabel>(p, "answerNote")->text().contains("(du skrev <b>7</b>)"))
        << named<QLabel>(p, "answerNote")->text().toStdString();
    click(navButtons(p)[0]);
    QString asked;
    app::test::answerNextModal([&](QWidget* box) {
        asked = boxText(box);
        clickBoxButton(box, "Nej");
    });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_TRUE(asked.startsWith("Opgave 3: ")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("(du skrev <b>7</b>)")) << asked.toStdString();
}

// Handed in as it stands, an unreadable answer is marked wrong, as the score counts it, with the
// wrong answer's border, and says beside it that it could not be read, and why.
TEST_F(EksamenPageTest, AnUnreadableAnswerHandedInIsMarkedWrong)
{
    auto& p = open();
    start(5, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        click(navButtons(p)[i]);
        answer(i == 1 ? "2 A" : std::to_string(i + 1).c_str());
    }
    app::test::answerNextModal([&](QWidget* box) { clickBoxButton(box, "Nej"); });
    click(named<QPushButton>(p, "handInButton"));
    ASSERT_TRUE(p.submitted);
    EXPECT_TRUE(hasLabel("Resultat: 4 af 5 rigtige (80 %)"));
    EXPECT_EQ(counted().total, 4);  // not counted in the statistics
    const std::string html = sheets();
    EXPECT_NE(html.find("✗ Opgave 2: Titel 1"), std::string::npos);
    EXPECT_EQ(html.find("? Opgave"), std::string::npos);
    EXPECT_NE(html.find("Dit svar: <b>2 A</b> – kunne ikke læses · Facit:"), std::string::npos) << html;
    EXPECT_NE(html.find("det skal skrives i V (du skrev 2 A). Svaret tæller som forkert."), std::string::npos);
    QList<app::ResultArea*> areas = named<QWidget>(p, "body")->findChildren<app::ResultArea*>();
    ASSERT_EQ(areas.size(), 5);
    EXPECT_EQ(app::toneOf(areas[1]->parentWidget()), app::Tone::bad);
    EXPECT_EQ(app::toneOf(areas[0]->parentWidget()), app::Tone::ok);
}

// Circuit tasks alike in text but not in values: a 20-task alternating-current exam has 20.
TEST_F(EksamenPageTest, TwentyAlternatingCurrentTasksAreTwenty)
{
    auto& p = open();
    p.makeTask = [](const std::string& key) { return fl::makeExercise(key); };
    app::test::chooseData(named<QComboBox>(p, "topicBox"), QStringLiteral("ac"));
    start(20, 0);
    EXPECT_EQ(p.tasks.size(), 20u);
    EXPECT_TRUE(hasLabel("Opgave 1 af 20"));
    for (const QString& text : labels()) EXPECT_FALSE(text.startsWith("Emnet gav kun")) << text.toStdString();
}

TEST_F(EksamenPageTest, FewerDistinctTasksThanAskedAreSaid)
{
    auto& p = open();
    generator = [](int i) { return fakeTask(i % 7); };
    start(10, 0);
    EXPECT_TRUE(hasLabel("Emnet gav kun 7 forskellige opgaver – du bad om 10."));
    app::test::answerNextModal([](QWidget* box) { clickBoxButton(box, "Ja"); });
    click(named<QPushButton>(p, "handInButton"));
    EXPECT_TRUE(hasLabel("Emnet gav kun 7 forskellige opgaver – du bad om 10."));
}

}  // namespace

namespace {

class EksamenWindowTest : public app::test::DisplaySettingsTest {};

// The visible widgets under the page's column that reach past the right edge of its view.
std::vector<std::string> beyondTheView(app::Page& page)
{
    std::vector<std::string> out;
    const int right = page.viewport()->width();
    for (QWidget* w : page.widget()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0) continue;
        const int end = w->mapTo(page.viewport(), QPoint(w->width(), 0)).x();
        if (end > right)
            out.push_back(std::string(w->metaObject()->className()) + " \"" +
                          w->property("text").toString().toStdString() + "\" ends at " + std::to_string(end) + " of " +
                          std::to_string(right));
    }
    return out;
}

// An exam of circuit tasks handed in shows each task's result with its figure: the hand-in lays the
// figures out as blanks and paints them after, so that twenty of them do not hold its turn.
TEST_F(EksamenWindowTest, TheResultsFiguresArePaintedAfterTheHandIn)
{
    app::MainWindow& w = openWindow();
    w.navigate(QStringLiteral("eksamen"));
    auto* p = dynamic_cast<app::EksamenPage*>(cachedPage(w, QStringLiteral("eksamen")));
    ASSERT_TRUE(p);
    app::test::chooseData(named<QComboBox>(*p, "topicBox"), QStringLiteral("ac"));
    app::test::chooseData(named<QComboBox>(*p, "countBox"), QStringLiteral("10"));
    app::test::chooseData(named<QComboBox>(*p, "timeBox"), QStringLiteral("0"));
    QTest::mouseClick(named<QPushButton>(*p, "startButton"), Qt::LeftButton);
    app::test::settle();
    for (std::string& answer : p->answers) answer = "1";
    named<QLineEdit>(*p, "answerEdit")->setText(QStringLiteral("1"));  // the task in view is handed in as typed there
    QTest::mouseClick(named<QPushButton>(*p, "handInButton"), Qt::LeftButton);
    ASSERT_TRUE(p->submitted);
    // The results shown, as the turn after the click shows them, and not yet painted.
    QCoreApplication::sendPostedEvents();
    std::vector<app::SheetView*> withFigures;
    for (app::SheetView* view : named<QWidget>(*p, "body")->findChildren<app::SheetView*>())
        if (view->isVisible() && !app::test::firstFigureImage(*view).isNull()) withFigures.push_back(view);
    ASSERT_GE(withFigures.size(), 5u);
    // Only the task on show when it was handed in had its figure drawn already.
    const auto blanks = std::count_if(withFigures.begin(), withFigures.end(), [](app::SheetView* view) {
        return !app::test::drawnOn(app::test::firstFigureImage(*view));
    });
    EXPECT_GE(static_cast<std::size_t>(blanks), withFigures.size() - 1);
    EXPECT_TRUE(app::test::waitUntil([&] {
        return std::all_of(withFigures.begin(), withFigures.end(),
                           [](app::SheetView* view) { return app::test::drawnOn(app::test::firstFigureImage(*view)); });
    }));
}

// A timed exam of twenty tasks in a small window: the task buttons wrap, nothing is cut at the
// right, and the clock stays in view with the calculator in use, at the normal and the largest
// text.
TEST_F(EksamenWindowTest, TwentyTasksFitASmallWindowWithTheClockInView)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    w.navigate(QStringLiteral("eksamen"));
    auto* p = dynamic_cast<app::EksamenPage*>(cachedPage(w, QStringLiteral("eksamen")));
    ASSERT_TRUE(p);
    named<QComboBox>(*p, "topicBox")->setCurrentIndex(named<QComboBox>(*p, "topicBox")->findData(QStringLiteral("ac")));
    named<QComboBox>(*p, "countBox")->setCurrentIndex(named<QComboBox>(*p, "countBox")->findData(QStringLiteral("20")));
    named<QComboBox>(*p, "timeBox")->setCurrentIndex(named<QComboBox>(*p, "timeBox")->findData(QStringLiteral("10")));
    QTest::mouseClick(named<QPushButton>(*p, "startButton"), Qt::LeftButton);
    app::test::settle();
    ASSERT_EQ(navButtons(*p).size(), 20u);
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    for (const auto& [name, textSize] : {std::pair{"normal", 0}, std::pair{"130", 2}}) {
        SCOPED_TRACE(name);
        app::test::settingList(w.settingsPopover(), app::SettingId::textScale)->setCurrentIndex(textSize);
        app::test::settle();
        ASSERT_TRUE(named<QLabel>(*p, "timeLabel"));
        EXPECT_TRUE(named<QLabel>(*p, "timeLabel")->isVisible());
        EXPECT_TRUE(named<QLabel>(*p, "timeLabel")->text().startsWith(QStringLiteral("◷")))
            << named<QLabel>(*p, "timeLabel")->text().toStdString();
        EXPECT_EQ(beyondTheView(*p), std::vector<std::string>());
        // The calculator in use is in view with the clock: its line and its first row of keys.
        ASSERT_TRUE(named<app::CalcPanel>(*p, "calcPanel"));
        const QList<QPushButton*> keys = named<app::CalcPanel>(*p, "calcPanel")->keypad->findChildren<QPushButton*>();
        ASSERT_FALSE(keys.isEmpty());
        p->ensureWidgetVisible(keys.front());
        app::test::settle();
        const auto onScreen = [](const QWidget* widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        const QRect view = onScreen(p->viewport());
        const QRect clock = onScreen(named<QLabel>(*p, "timeLabel"));
        EXPECT_TRUE(onScreen(p).contains(clock) && clock.bottom() < view.bottom())
            << "clock at " << clock.y() - view.y() << " of " << view.height();
        for (const QWidget* part : {static_cast<QWidget*>(named<app::CalcPanel>(*p, "calcPanel")->edit),
                                    static_cast<QWidget*>(keys.front())}) {
            const QRect box = onScreen(part);
            EXPECT_TRUE(view.contains(box) && !box.intersects(clock))
                << part->metaObject()->className() << " at " << box.y() - view.y() << " of " << view.height();
        }
        EXPECT_GT(navButtons(*p).back()->y(), navButtons(*p).front()->y());  // the buttons wrapped
        for (int theme : {1, 2}) {
            if (shots.isEmpty()) break;
            app::test::chooseTheme(w, theme);
            app::test::settle();
            w.grab().save(shots + "/eksamen_20_" + name + (theme == 1 ? "_light.png" : "_dark.png"));
        }
    }
}

}  // namespace

namespace {

// The topic column of "Dine seneste eksamener" and of a worksheet's "Facit" table stands at the
// left of its cells, as text does; numbers stay at the right.
TEST(PracticeTables, TopicsStandLeftNumbersRight)
{
    const auto alignmentOf = [](const std::string& html, const QString& text) {
        app::SheetView view;
        view.resize(600, 400);
        view.show();
        view.setSheet(app::Sheet{html, {}, {}});
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            if (block.text().remove(QChar(0x00AD)) == text)  // a long word's soft hyphens aside
                return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        ADD_FAILURE() << "no " << text.toStdString();
        return Qt::Alignment();
    };
    const std::string history = fl::examHistoryHtml({{"1.2.2026", "Alt blandet", 7, 10, "3:07"}});
    EXPECT_EQ(alignmentOf(history, QStringLiteral("Emne")), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(history, QStringLiteral("Alt blandet")), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(history, QStringLiteral("3:07")), Qt::AlignRight);
    fl::Exercise task = fakeTask(1);
    task.title = "Kondensator";
    fl::WorksheetOptions options;
    options.facit = "svar";
    const std::string sheet = fl::worksheetHtml({task}, options, "1.1.2026", true).html();
    EXPECT_EQ(alignmentOf(sheet, QStringLiteral("Emne")), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(sheet, QStringLiteral("Kondensator")), Qt::AlignLeft);
}

}  // namespace

namespace {

// The calculators' recent results are not on offer in a running exam, neither as the page is
// shown nor when a field in it is chosen; a calculator afterwards offers them again.
TEST_F(EksamenWindowTest, NoRecentResultsDuringARunningExam)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    w.addResult("U_R1", 230, "V");
    app::RecentResults* bar = named<app::RecentResults>(w, "resultsBar");
    w.navigate(QStringLiteral("kabel"));
    app::test::settle();
    ASSERT_TRUE(bar->isVisible());
    w.navigate(QStringLiteral("eksamen"));
    auto* p = dynamic_cast<app::EksamenPage*>(cachedPage(w, QStringLiteral("eksamen")));
    ASSERT_TRUE(p);
    named<QComboBox>(*p, "countBox")->setCurrentIndex(named<QComboBox>(*p, "countBox")->findData(QStringLiteral("5")));
    QTest::mouseClick(named<QPushButton>(*p, "startButton"), Qt::LeftButton);
    app::test::settle();
    ASSERT_TRUE(named<QLineEdit>(*p, "answerEdit"));
    QTest::mouseClick(named<QLineEdit>(*p, "answerEdit"), Qt::LeftButton);
    for (QLineEdit* edit : p->findChildren<QLineEdit*>()) edit->setFocus(Qt::MouseFocusReason);
    app::test::settle();
    EXPECT_FALSE(bar->isVisible());
    w.navigate(QStringLiteral("kabel"));
    w.navigate(QStringLiteral("eksamen"));
    app::test::settle();
    EXPECT_FALSE(bar->isVisible());
    w.navigate(QStringLiteral("kabel"));
    app::test::settle();
    EXPECT_TRUE(bar->isVisible());
}

}  // namespace

namespace {

class EksamenInTheWindowTest : public app::test::WindowTest {};

// In the window at each size and text size, by the keyboard: an exam of five tasks whose first
// answer cannot be read, handed in as it stands, marks that task ✗ with the wrong answer's
// border down its card's left edge and says beside the answer that it could not be read.
TEST_F(EksamenInTheWindowTest, AnUnreadableAnswerIsMarkedWrongWithItsBorder)
{
    app::MainWindow& window = openWindow();
    window.navigate(QStringLiteral("eksamen"));
    auto* p = app::test::cachedPage<app::EksamenPage>(window, QStringLiteral("eksamen"));
    ASSERT_TRUE(p);
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays) {
        SCOPED_TRACE(app::test::displayName(display));
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(window, display));
        app::test::chooseData(named<QComboBox>(*p, "countBox"), QStringLiteral("5"));
        app::test::chooseData(named<QComboBox>(*p, "timeBox"), QStringLiteral("0"));
        named<QPushButton>(*p, "startButton")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(named<QPushButton>(*p, "startButton"), Qt::Key_Return);
        app::test::settle();
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(QApplication::focusWidget(), named<QLineEdit>(*p, "answerEdit")) << app::test::focusName();
            QTest::keyClicks(named<QLineEdit>(*p, "answerEdit"), i == 0 ? QStringLiteral("abc") : QStringLiteral("1"));
            // The last Enter hands in: the question about the answer it cannot read says no.
            if (i == 4) app::test::answerNextBox(QStringLiteral("Nej"));
            QTest::keyClick(named<QLineEdit>(*p, "answerEdit"), Qt::Key_Return);
            app::test::settle();
        }
        ASSERT_TRUE(p->submitted);
        ASSERT_TRUE(named<QPushButton>(*p, "newExamButton"));
        const QList<app::ResultArea*> areas = named<QWidget>(*p, "body")->findChildren<app::ResultArea*>();
        ASSERT_EQ(areas.size(), 5);
        QWidget* card = areas[0]->parentWidget();
        const std::string shown = card->findChild<app::SheetView*>()->html();
        EXPECT_TRUE(has(shown, "✗ Opgave 1:")) << shown;
        EXPECT_TRUE(has(shown, "Dit svar: <b>abc</b> – kunne ikke læses")) << shown;
        EXPECT_EQ(app::toneOf(card), app::Tone::bad);
        const QImage drawn = card->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(1, drawn.height() / 2).name().toStdString(), app::currentPalette().bad);
        // On to the next display from a new exam's choices.
        QTest::mouseClick(named<QPushButton>(*p, "newExamButton"), Qt::LeftButton);
        app::test::settle();
    }
}

// The window's own exam page, making the fake tasks one after another.
app::EksamenPage& windowExamPage(app::MainWindow& window, int& made)
{
    window.navigate(QStringLiteral("eksamen"));
    app::test::settle();
    auto& p = *dynamic_cast<app::EksamenPage*>(cachedPage(window, QStringLiteral("eksamen")));
    p.makeTask = [&made](const std::string&) { return fakeTask(made++); };
    return p;
}

void leaveAndReturn(app::MainWindow& window, const std::function<void()>& meanwhile = {})
{
    window.navigate(QStringLiteral("hjem"));
    app::test::settle();
    if (meanwhile) meanwhile();
    window.navigate(QStringLiteral("eksamen"));
    app::test::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A return to a running exam finds the question as it was left, the calculator beside it with
// what was typed there; a setting changed meanwhile draws it again, the answer and its mark kept.
TEST_F(EksamenPageTest, AReturnFindsTheRunningExamAsItWasLeft)
{
    open();
    page_.reset();
    int made = 0;
    app::EksamenPage& p = windowExamPage(*window_, made);
    app::test::chooseData(named<QComboBox>(p, "countBox"), QStringLiteral("5"));
    app::test::chooseData(named<QComboBox>(p, "timeBox"), QStringLiteral("0"));
    QTest::mouseClick(named<QPushButton>(p, "startButton"), Qt::LeftButton);
    flush();
    ASSERT_EQ(p.tasks.size(), 5u);
    QTest::keyClicks(named<QLineEdit>(p, "answerEdit"), QStringLiteral("12"));
    QTest::keyClicks(named<app::CalcPanel>(p, "calcPanel")->edit, QStringLiteral("2*6"));

    leaveAndReturn(*window_);
    EXPECT_EQ(named<app::CalcPanel>(p, "calcPanel")->edit->text(), QStringLiteral("2*6"));
    EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), QStringLiteral("12"));
    ASSERT_EQ(navButtons(p).size(), 5u);
    EXPECT_TRUE(app::hasLookState(navButtons(p)[0], app::LookState::filled));
    EXPECT_TRUE(app::hasLookState(navButtons(p)[0], app::LookState::chosen));
    app::test::saveWindowInBothThemes(*window_, QStringLiteral("eksamen_return"));

    leaveAndReturn(*window_, [this] {
        QComboBox* sizes = app::test::settingList(window_->settingsPopover(), app::SettingId::textScale);
        sizes->setCurrentIndex(sizes->currentIndex() == 0 ? 1 : 0);
    });
    EXPECT_TRUE(named<app::CalcPanel>(p, "calcPanel")->edit->text().isEmpty());
    EXPECT_EQ(named<QLineEdit>(p, "answerEdit")->text(), QStringLiteral("12"));
    ASSERT_EQ(navButtons(p).size(), 5u);
    EXPECT_TRUE(app::hasLookState(navButtons(p)[0], app::LookState::filled));
}

// The setup comes back as it was left, a choice not yet started with included; an exam handed in
// meanwhile (its history) or a topic the school switched off shows on return.
TEST_F(EksamenPageTest, TheSetupShowsOnReturnWhatChangedWhileAway)
{
    open();
    page_.reset();
    int made = 0;
    app::EksamenPage& p = windowExamPage(*window_, made);
    const auto history = [&p] {
        std::string html;
        for (app::SheetView* view : named<QWidget>(p, "body")->findChildren<app::SheetView*>()) html += view->html();
        return html.find("Dine seneste eksamener") != std::string::npos;
    };
    const auto topics = [&p] {
        QStringList shown;
        auto* box = named<QComboBox>(p, "topicBox");
        for (int i = 0; i < box->count(); ++i) shown << box->itemData(i).toString();
        return shown;
    };
    ASSERT_FALSE(history());
    app::test::chooseData(named<QComboBox>(p, "countBox"), QStringLiteral("15"));
    leaveAndReturn(*window_);
    EXPECT_EQ(named<QComboBox>(p, "countBox")->currentText(), QStringLiteral("15 opgaver"));

    leaveAndReturn(*window_, [] { fl::addExamHistory(fl::ExamRecord{"5.3.2026", "Ohm", 4, 5, "03:10"}); });
    EXPECT_TRUE(history());

    const QStringList before = topics();
    leaveAndReturn(*window_, [] { app::appConfig().lockedPages.insert("veksel"); });
    const QStringList after = topics();
    QStringList open;
    for (const auto& row : fl::categoryTable())
        if (fl::isCategoryAvailable(row.first)) open << app::toQ(row.first);
    EXPECT_EQ(after, open);
    EXPECT_NE(after, before);
}

}  // namespace
