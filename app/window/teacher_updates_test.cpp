// Teacher notices, the manual refresh and the re-check of switched-off pages in the main window.
#include "window/main_window.h"

#include "core/config.h"
#include "core/store.h"
#include "widgets/page.h"
#include "window/notices.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTime>

#include <stdexcept>

namespace {

using app::test::cachedPage;
using app::test::named;
using app::test::pageCount;

class TeacherTest : public app::test::WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        app::appConfig().profileName.clear();
    }
    static void switchOff(std::set<std::string> ids) { app::appConfig().lockedPages = std::move(ids); }
};

TEST_F(TeacherTest, NoticeLinksActInsideTheProgram)
{
    app::MainWindow& window = openWindow();
    window.showNotice("Du har nye opgaver: <a href=\"go:opgaver\">se dem</a>", "tasks:42");
    EXPECT_FALSE(named<app::NoticeStrip>(window, "notice")->isHidden());
    emit named<app::NoticeStrip>(window, "notice")->noticeLabel->linkActivated("go:opgaver");
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "opgaver");

    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
    EXPECT_EQ(storedStrings("notice_seen"), std::vector<std::string>{"tasks:42"});
    window.showNotice("Du har nye opgaver", "tasks:42");
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
}

TEST_F(TeacherTest, AManualRefreshEndsWithTheTeachersChangesAsANotice)
{
    app::MainWindow& window = openWindow();
    int runs = 0;
    window.setSyncStarter([&runs] { ++runs; });
    QTest::mouseClick(named<QPushButton>(window, "refreshButton"), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "Henter…");
    EXPECT_FALSE(named<QPushButton>(window, "refreshButton")->isEnabled());

    const std::set<std::string> before = app::appConfig().lockedPages;
    switchOff({"eksamen"});
    const QString now = QTime::currentTime().toString("HH:mm");
    const QString summary = window.describeTeacherChanges(before);
    EXPECT_TRUE(summary == "<b>Opdateret " + now + ".</b> Slået fra: Eksamen. " ||
                summary.endsWith(".</b> Slået fra: Eksamen. "))
        << summary.toStdString();
    window.refreshFinished(summary);
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");
    EXPECT_FALSE(named<app::NoticeStrip>(window, "notice")->isHidden());
    EXPECT_EQ(named<app::NoticeStrip>(window, "notice")->noticeLabel->text(), summary);
    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    EXPECT_TRUE(stored("notice_seen").isNull());  // refresh notices are not remembered

    // A starter that fails gives the button back without an empty notice.
    window.setSyncStarter([] { throw std::runtime_error("ingen tråd"); });
    named<QPushButton>(window, "refreshButton")->click();
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
}

TEST_F(TeacherTest, ARecheckWithoutChangeKeepsPagesAndPlace)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::test::settle();
    app::Page* trafo = cachedPage(window, "trafo");
    QSignalSpy navigated(&window, &app::MainWindow::navigated);
    QSignalSpy settings(&window, &app::MainWindow::settingsChanged);
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(settings.count(), 1);  // the pages re-render all the same
    EXPECT_EQ(navigated.count(), 0);
    EXPECT_EQ(window.currentRoute(), "trafo");
    EXPECT_EQ(cachedPage(window, "trafo"), trafo);
}

TEST_F(TeacherTest, APageSwitchedOffWhileOnShowGivesWayToTheHomePage)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::test::settle();
    QPointer<app::Page> trafo = cachedPage(window, "trafo");
    QPointer<app::Page> home = cachedPage(window, "hjem");

    switchOff({"vaerktoj"});
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "hjem");
    EXPECT_FALSE(cachedPage(window, "trafo"));
    EXPECT_TRUE(trafo.isNull());
    EXPECT_TRUE(home.isNull());  // every page is made anew, the home page too
    ASSERT_TRUE(cachedPage(window, "hjem"));
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), cachedPage(window, "hjem"));
    // The window took the new switch-offs in: a second re-check finds no change and drops nothing.
    const QPointer<app::Page> freshHome = cachedPage(window, "hjem");
    ASSERT_TRUE(freshHome);
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(cachedPage(window, "hjem"), freshHome.data());
    EXPECT_EQ(pageCount(window), 1);
    EXPECT_TRUE(treeItem("⌂ Forside"));

    // Refused while switched off, opened by the next re-check once the teacher allows it again.
    window.navigate("trafo");
    EXPECT_EQ(window.currentRoute(), "laast");
    switchOff({});
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "trafo");
}

// Exposes how many receivers the window's page signals have.
class CountingWindow : public app::MainWindow {
public:
    int settingsReceivers() const { return receivers(SIGNAL(settingsChanged())); }
    int themeReceivers() const { return receivers(SIGNAL(themeChanged())); }
};

TEST_F(TeacherTest, DroppedPagesHearNoSettingOrThemeChange)
{
    auto window = std::make_unique<CountingWindow>();
    window->navigate("trafo");
    window->navigate("kreds");
    const int settings = window->settingsReceivers();
    const int theme = window->themeReceivers();

    // hjem, trafo and kreds are dropped; kreds, on show, is made anew. The dropped pages are
    // deleted later, so until then only their wiring tells whether they would still re-render.
    switchOff({"vaerktoj"});
    window->recheckLocks();
    EXPECT_EQ(window->currentRoute(), "kreds");
    EXPECT_EQ(pageCount(*window), 1);
    EXPECT_EQ(window->settingsReceivers(), settings - 2);
    EXPECT_EQ(window->themeReceivers(), theme - 2);
}

TEST_F(TeacherTest, ARunningExamIsKeptWhenTheSwitchOffsChange)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    window.navigate("eksamen");
    app::test::settle();
    QPointer<app::Page> exam = cachedPage(window, "eksamen");
    QPointer<app::Page> trafo = cachedPage(window, "trafo");

    app::appConfig().profileName = "3.g el";  // a new profile alone counts as a change
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "eksamen");
    EXPECT_EQ(cachedPage(window, "eksamen"), exam.data());
    EXPECT_FALSE(exam.isNull());
    EXPECT_TRUE(trafo.isNull());
    // The window took the new profile in: a second re-check finds no change and drops nothing.
    window.navigate("trafo");
    window.navigate("eksamen");
    const QPointer<app::Page> newTrafo = cachedPage(window, "trafo");
    ASSERT_TRUE(newTrafo);
    window.recheckLocks();
    app::test::settle();
    EXPECT_EQ(cachedPage(window, "trafo"), newTrafo.data());
}

}  // namespace
