#include "school/sync_thread.h"

#include "core/background_work.h"
#include "core/config.h"
#include "school/api_client.h"
#include "school/https_test_server_test_support.h"
#include "window/notices.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

using app::Json;
using app::test::noticeStrip;
using app::test::refreshButton;
using app::testing::route;

class SyncThreadTest : public app::testing::HttpsServerTest<app::test::WindowTest> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        useServer();
    }
    // One run on its own thread, its result applied on this one.
    // otherBase, when given, is the address used instead of the test server's.
    void run(app::MainWindow& window, bool manual, std::function<std::string()> classStats = {},
             const std::optional<std::string>& otherBase = std::nullopt)
    {
        const std::string base = otherBase.value_or(server->base()), ca = server->caFile();
        const std::string folder = dir_.path().toStdString();
        app::BackgroundWork& work = window.background();
        work.run([&window, &work, manual, base, ca, folder, classStats] {
            app::syncRunBody(
                folder, &window, manual, [&work] { return work.stopRequested(); }, classStats,
                [&](app::ApiClient& c) {
                    c.setBaseAddress(base);
                    c.setCaFile(ca);
                });
        });
        ASSERT_TRUE(QTest::qWaitFor([&work] { return work.idle(); }, 60000));
        app::test::settle();
    }
    std::string noticeText(app::MainWindow& w) { return noticeStrip(w)->noticeLabel->text().toStdString(); }
};

const char* const kTasksReply =
    R"({"tasks":[{"id":"t1","title":"Ohm & <watt>"},{"id":"t2","title":"Serie"}],"updated":4,
       "class_stats":true,"message":"Husk <b>prøven</b>","message_id":"m7",
       "profile":{"name":"3.B","locked":["formelkort"]}})";

TEST_F(SyncThreadTest, AnAutomaticRunAppliesTheProfileAndQueuesItsNotices)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, kTasksReply);
    routes["/api/version"] = route(200, R"j({"version":"1.0.31","url":"javascript:alert(1)"})j");
    server->setRoutes(routes);
    app::dataStore().put("telemetry", true);
    app::dataStore().put("usage_starts", 1);
    auto& window = openWindow();
    run(window, false, [] { return std::string(R"({"topics":{"ohm":{"n":1}}})"); });

    EXPECT_EQ(app::appConfig().profileName, "3.B");
    EXPECT_EQ(app::appConfig().lockedPages, (std::set<std::string>{"formelkort"}));
    EXPECT_EQ(stored("tasks_updated").numberOr(0), 4);
    EXPECT_TRUE(stored("class_tasks").isObject());

    std::vector<std::string> paths;
    for (const Json& r : server->takeRequests()) paths.push_back(r.get("path").str());
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/tasks", "/api/classstats", "/api/version", "/api/telemetry"}));

    const std::string expected[] = {
        "<b>Besked fra din lærer:</b> Husk &lt;b>prøven&lt;/b>",
        "<b>Nye opgaver fra din lærer:</b> Ohm &amp; &lt;watt> · Serie – "
        "<a href=\"go:opgaver\">Åbn Opgaver fra læreren</a>",
        "<b>Ny version 1.0.31 af Tivalo findes.</b> Du har 1.0.30. Kontakt sælgeren for at få den.",
    };
    for (const std::string& text : expected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(noticeText(window), text);
        noticeStrip(window)->closeButton->click();
    }
    EXPECT_TRUE(noticeStrip(window)->isHidden());
}

TEST_F(SyncThreadTest, AStampBeyondEveryIntegerTellsTaskListsApart)
{
    auto& window = openWindow();
    const char* replies[] = {
        R"({"tasks":[{"id":"t1","title":"Første"}],"updated":1e300,"profile":{}})",
        R"({"tasks":[{"id":"t2","title":"Anden"}],"updated":-1e300,"profile":{}})",
        R"({"tasks":[{"id":"t3","title":"Tredje"}],"updated":2e300,"profile":{}})",
    };
    for (const char* body : replies) {
        SCOPED_TRACE(body);
        Json routes = Json::object();
        routes["/api/tasks"] = route(200, body);
        server->setRoutes(routes);
        app::dataStore().remove("tasks_seen");
        run(window, false);
        const bool listed = Json::parse(body).get("updated").numberOr(0) > 0;
        const bool shown = !noticeStrip(window)->isHidden() && noticeText(window).find("opgave") != std::string::npos;
        EXPECT_EQ(shown, listed) << noticeText(window);
        noticeStrip(window)->closeButton->click();
    }
}

TEST_F(SyncThreadTest, AManualRunEndsWithItsSummaryAndNothingElse)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, kTasksReply);
    routes["/api/version"] = route(200, R"({"version":"2.0","url":"https://x.dk/ny"})");
    server->setRoutes(routes);
    auto& window = openWindow();
    refreshButton(window)->click();  // no starter: the button comes straight back
    refreshButton(window)->setEnabled(false);
    run(window, true);
    EXPECT_TRUE(refreshButton(window)->isEnabled());
    EXPECT_EQ(refreshButton(window)->text(), QString("↻  Opdatér"));
    const std::string text = noticeText(window);
    EXPECT_NE(text.find("Nye opgaver: Ohm &amp; &lt;watt> · Serie – <a href=\"go:opgaver\">Åbn</a>. "),
              std::string::npos)
        << text;
    const std::string message = "<b>Besked fra din lærer:</b> Husk &lt;b>prøven&lt;/b>";
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), message.size())), message);
    EXPECT_EQ(text.find("Ny version"), std::string::npos);
    noticeStrip(window)->closeButton->click();
    EXPECT_TRUE(noticeStrip(window)->isHidden());
    std::vector<std::string> paths;
    for (const Json& r : server->takeRequests()) paths.push_back(r.get("path").str());
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/tasks", "/api/version"}));
}

TEST_F(SyncThreadTest, AServerThatFailsLeavesTheStoredProfileInForce)
{
    app::dataStore().put("school_profile", Json::parse(R"({"name":"2.A","locked":["kreds"]})"));
    Json routes = Json::object();
    routes["/api/tasks"] = route(503, "");
    server->setRoutes(routes);
    auto& window = openWindow();
    run(window, true);
    EXPECT_EQ(app::appConfig().profileName, "2.A");
    EXPECT_EQ(app::appConfig().lockedPages, (std::set<std::string>{"kreds"}));
    EXPECT_EQ(noticeText(window),
              "<b>Kunne ikke hente lærerens indstillinger.</b> Tjek "
              "internettet, og prøv igen. Serveren svarede med en fejl (503).");
}

// A build without a school server, or with the built-in stand-in: "↻ Opdatér" says so and leaves
// the internet out of it.
TEST_F(SyncThreadTest, AManualRunWithoutAServerBlamesNoInternet)
{
    std::vector<std::string> bases;
    if (app::isStandInAddress(app::defaultApiBase())) bases.push_back(app::defaultApiBase());
    bases.push_back("");
    auto& window = openWindow();
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        run(window, true, {}, base);
        EXPECT_EQ(noticeText(window),
                  "<b>Kunne ikke hente lærerens indstillinger.</b> Programmet kender ingen "
                  "skoleserver at hente dem fra.");
    }
    EXPECT_TRUE(server->takeRequests().empty());
}

TEST_F(SyncThreadTest, ADownloadLinkOnlyForAnHttpsAddress)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, R"({"tasks":[],"updated":0})");
    routes["/api/version"] = route(200, R"({"version":"1.1","url":"https://x.dk/a?b=1&c=\"2\""})");
    server->setRoutes(routes);
    auto& window = openWindow();
    run(window, false);
    EXPECT_EQ(noticeText(window),
              "<b>Ny version 1.1 af Tivalo findes.</b> Du har 1.0.30. "
              "<a href=\"https://x.dk/a?b=1&amp;c=&quot;2&quot;\">Hent den her</a>.");
}

}  // namespace

namespace {

TEST_F(SyncThreadTest, ShutdownStopsARunWaitingOnTheServerAndJoinsIt)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, "{}", 60);
    server->setRoutes(routes);
    auto& window = openWindow();
    const std::string base = server->base(), ca = server->caFile();
    app::BackgroundWork& work = window.background();
    work.run([&window, &work, base, ca] {
        app::syncRunBody(
            "", &window, true, [&work] { return work.stopRequested(); }, {},
            [&](app::ApiClient& c) {
                c.setBaseAddress(base);
                c.setCaFile(ca);
            });
    });
    EXPECT_FALSE(server->awaitRequests().empty());  // the request is with the server
    EXPECT_EQ(work.finish(30000), 0);
    app::test::settle();
    EXPECT_TRUE(noticeStrip(window)->isHidden());  // an interrupted run hands nothing over
}

}  // namespace
