/*
 * Drives the dialog with real clicks against a test server and checks the label, the requests sent
 * and the dialogs that open. The reply is set before the click, and the test then waits on the
 * event loop, where the answer arrives. Dialogs opened with exec block the click that opens them,
 * so the handler that closes them is installed first.
 */
#include "school/about_dialog.h"

#include "school/bug_report_dialog.h"
#include "school/dialog_test_support.h"
#include "school/welcome_dialog.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

using app::AboutDialog;
using app::Json;
using app::test::named;

class AboutDialogTest : public app::test::ServerDialogTest {};

// One dialog goes through the whole table, so each case also shows that the text and tone left by
// the case before are replaced.
TEST_F(AboutDialogTest, TheUpdateCheckAsksTheServer)
{
    struct Case {
        int status;
        const char* reply;
        std::string shown;
    };
    // Doubles as the mark of a failing case: an expected text that begins with it must come with
    // Tone::bad, and other texts must not.
    const std::string red = "Kunne ikke spørge serveren: ";
    // The program counts as 1.0.30 here. An equal, an older and an unreadable version give the
    // same sentence, while "1.1" wins at its second number, 1 against 0. The javascript case needs
    // the x delimiter because its text holds a bracket followed by a quote, which would end a
    // plain raw string. For 404 and 503 the status decides and the body is not read as JSON.
    const Case cases[] = {
        {200, R"({"version":"1.0.30"})", "✓ Du har den nyeste version (1.0.30)."},
        {200, R"({"version":"1.0.29","url":"https://tivalo.dk/hent"})", "✓ Du har den nyeste version (1.0.30)."},
        {200, R"({"version":"1.0.31","url":"https://tivalo.dk/hent?a=1&b=<2>"})",
         "Ny version <b>1.0.31</b> findes. <a href=\"https://tivalo.dk/hent?a=1&amp;b=&lt;2&gt;\">Hent den "
         "her</a>."},
        {200, R"({"version":"1.1"})", "Ny version <b>1.1</b> findes. Kontakt sælgeren for at få den."},
        {200, R"x({"version":"2.0","url":"javascript:alert(1)"})x",
         "Ny version <b>2.0</b> findes. Kontakt sælgeren for at få den."},
        {200, R"({"version":"<i>9</i>"})", "✓ Du har den nyeste version (1.0.30)."},
        {200, R"({"url":"https://x"})", red + "Uventet svar fra serveren."},
        {404, "<html>væk</html>", red + "Serveren svarede med en fejl (404)."},
        {503, "", red + "Serveren svarede med en fejl (503)."},
        {200, "ikke json", red + "Uventet svar fra serveren."},
    };
    AboutDialog dialog(host(), QStringLiteral("ohm"));
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        replyTo("/api/version", c.status, c.reply);
        QTest::mouseClick(dialog.updateButton, Qt::LeftButton);
        EXPECT_FALSE(dialog.updateButton->isEnabled());
        // The callback enables the button after it has set the text, so this wait is enough for
        // the label checks below. The 60000 ms are an upper limit; the wait ends as soon as the
        // button is on.
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.updateButton->isEnabled(); }, 60000));
        EXPECT_EQ(dialog.updateLabel->text().toStdString(), c.shown);
        // A failure in the theme's colour for bad news.
        EXPECT_EQ(app::toneOf(dialog.updateLabel) == app::Tone::bad, c.shown.rfind(red, 0) == 0);
        // One click must give one request. Its body is the bare "{}" because checkVersion adds
        // neither uid nor version.
        const std::vector<Json> requests = server->takeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].get("body").str(), "{}");
    }
}

// Two runs against the same slow route: the first dialog is destroyed while its call is still
// going, the second stays open until the call runs out of time.
TEST_F(AboutDialogTest, TheDialogStaysLiveAndAClosedOneIgnoresTheLateAnswer)
{
    Json routes = Json::object();
    routes["/api/version"] = app::test::tricklingRoute(R"({"version":"9.9","pad":"@FILL@"})");
    server->setRoutes(routes);
    // 1500 ms for the whole call. A trickling reply keeps moving bytes, so it is this deadline and
    // not the idle limit that ends it.
    app::interfaceClient().setLimits(1500, app::ApiClient::kReplyCap);
    // Held by pointer so that the test can destroy it in the middle of the call.
    auto dialog = std::make_unique<AboutDialog>(host(), QStringLiteral("ohm"));
    dialog->show();
    QTest::mouseClick(dialog->updateButton, Qt::LeftButton);
    EXPECT_EQ(dialog->updateLabel->text(), "Spørger serveren…");
    EXPECT_FALSE(dialog->updateButton->isEnabled());
    // Events run while the server trickles: the close button answers at once.
    QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Makes sure the call is still running when the dialog goes; otherwise no late answer would be
    // tested.
    EXPECT_FALSE(callsEnded());
    dialog.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return callsEnded(); }, 60000));
    app::test::settle();  // the queued answer finds no dialog, and nothing happens

    AboutDialog again(host(), QStringLiteral("ohm"));
    again.show();
    QTest::mouseClick(again.updateButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.updateButton->isEnabled(); }, 60000));
    EXPECT_EQ(again.updateLabel->text().toStdString(),
              "Kunne ikke spørge serveren: Serveren svarede ikke i tide. Prøv igen senere.");
}

// Calls updateCheckText directly, without a server. The first text is no dotted number and so
// never reaches the label; the second is newer, 40 against 30, but its http address gets no link.
TEST_F(AboutDialogTest, ServerTextIsEscaped)
{
    EXPECT_EQ(app::updateCheckText("1.2 & <b>", "").toStdString(), "✓ Du har den nyeste version (1.0.30).");
    EXPECT_EQ(app::updateCheckText("1.0.40", "http://tivalo.dk").toStdString(),
              "Ny version <b>1.0.40</b> findes. Kontakt sælgeren for at få den.");
}

TEST_F(AboutDialogTest, OpensTheBugReportWithThePageAndTheIntroduction)
{
    AboutDialog dialog(host(), QStringLiteral("kredsac"));
    dialog.show();
    QString page;
    // Must be installed before the click, which does not return until the report is closed.
    app::test::answerNextModal([&page](QWidget* modal) {
        auto* report = qobject_cast<app::BugReportDialog*>(modal);
        ASSERT_TRUE(report);
        // Copied out here because the report lives on the click handler's stack and is gone when
        // the click returns.
        page = report->page;
        report->reject();
    });
    QTest::mouseClick(dialog.bugButton, Qt::LeftButton);
    EXPECT_EQ(page, "kredsac");

    app::dataStore().put("welcome_seen", Json(true));
    bool welcomed = false;
    app::test::answerNextModal([&welcomed](QWidget* modal) {
        welcomed = qobject_cast<app::WelcomeDialog*>(modal) != nullptr;
        // Closes the dialog whatever its type, so a wrong one fails the check below instead of
        // leaving the click blocked.
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(dialog.introButton, Qt::LeftButton);
    EXPECT_TRUE(welcomed) << "shown whatever \"welcome_seen\" holds";

    QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AboutDialogTest, TheWindowsOmButtonOpensItWithTheCurrentPage)
{
    app::MainWindow& window = openWindow();
    // The page is chosen before the click, since the report has to name the one the window shows
    // at that moment.
    window.navigate("minform");
    QString title;
    app::test::answerNextModal([&title](QWidget* modal) {
        title = modal->windowTitle();
        auto* about = qobject_cast<AboutDialog*>(modal);
        ASSERT_TRUE(about);
        // The inner handler is set while the outer dialog is open, just before the click that
        // blocks on the report. Afterwards accept closes the outer dialog, and the click on
        // aboutButton can return.
        app::test::answerNextModal([](QWidget* report) {
            auto* bug = qobject_cast<app::BugReportDialog*>(report);
            EXPECT_TRUE(bug && bug->page == "minform");
            static_cast<QDialog*>(report)->reject();
        });
        about->bugButton->click();
        about->accept();
    });
    QTest::mouseClick(named<QPushButton>(window, "aboutButton"), Qt::LeftButton);
    EXPECT_EQ(title, "Om Tivalo");
}

}  // namespace
