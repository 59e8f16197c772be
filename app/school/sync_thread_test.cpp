/*
 * Runs the synchronisation against an HTTPS test server and checks the notice strip, the stored
 * values and the requests that arrived. A test sets its routes, opens a window and calls run,
 * which returns once the background work is idle and the queued result has been applied; the strip
 * can then be read at once. Notices wait behind each other, so a test clicks the close button to
 * reach the next one, and that click also records the notice's key as seen. Changed routes take
 * effect through a new setRoutes.
 */
#include "school/sync_thread.h"

#include "core/background_work.h"
#include "core/config.h"
#include "core/strings.h"
#include "school/api_client.h"
#include "school/https_test_server_test_support.h"
#include "window/notices.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

using app::Json;
using app::test::named;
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
        // The addresses and the folder are read here and copied into the work, so the background
        // run does not touch the fixture.
        const std::string base = otherBase.value_or(server->base()), ca = server->caFile();
        const std::string folder = dir_.path().toStdString();
        app::BackgroundWork& work = window.background();
        work.run([&window, &work, manual, base, ca, folder, classStats] {
            // The inner lambda may capture by reference: syncRunBody calls it before returning,
            // while the outer lambda's copies are alive.
            app::syncRunBody(
                folder, &window, manual, [&work] { return work.stopRequested(); }, classStats,
                [&](app::ApiClient& c) {
                    c.setBaseAddress(base);
                    c.setCaFile(ca);
                });
        });
        // Waiting this way keeps events going on the test's thread. A timeout fails the test but
        // leaves just this helper; the lines after the call still run.
        ASSERT_TRUE(QTest::qWaitFor([&work] { return work.idle(); }, 60000));
        // Idle means that the result has been posted, not that it has been applied;
        // applySyncResult needs the event loop once more.
        app::test::settle();
    }
    std::string noticeText(app::MainWindow& w)
    {
        // Gives the label's source text with its tags and entities, which lets the tests compare
        // the escaping exactly.
        return named<app::NoticeStrip>(w, "notice")->noticeLabel->text().toStdString();
    }
};

// The title and the message hold markup characters to show that they are escaped, and
// "class_stats" asks for the upload that an automatic run makes and a manual one leaves out.
const char* const kTasksReply =
    R"({"tasks":[{"id":"t1","title":"Ohm & <watt>"},{"id":"t2","title":"Serie"}],"updated":4,
       "class_stats":true,"message":"Husk <b>prøven</b>","message_id":"m7",
       "profile":{"name":"3.B","locked":["formelkort"]}})";

TEST_F(SyncThreadTest, AnAutomaticRunAppliesTheProfileAndQueuesItsNotices)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, kTasksReply);
    // The address contains a bracket followed by a quote, which would end a plain raw string,
    // hence the delimiter j. Its scheme is not one the notice links to, so the text falls back to
    // naming the seller.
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
    // One "/api/tasks" request yields both settings and tasks. The statistics come next because
    // the reply asked for them, then the version check and the telemetry, in the order of
    // syncRunBody.
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/tasks", "/api/classstats", "/api/version", "/api/telemetry"}));

    // Listed in the order showAutomaticNotices hands them over: message, tasks, version. The
    // escaping turns "<" and "&" into entities and leaves ">" as it is.
    const std::string expected[] = {
        "<b>Besked fra din lærer:</b> Husk &lt;b>prøven&lt;/b>",
        "<b>Nye opgaver fra din lærer:</b> Ohm &amp; &lt;watt> · Serie – "
        "<a href=\"go:opgaver\">Åbn Opgaver fra læreren</a>",
        "<b>Ny version 1.0.31 af Tivalo findes.</b> Du har 1.0.30. Kontakt sælgeren for at få den.",
    };
    // Each click closes the notice just compared and brings up the next; after the third the queue
    // is empty and the strip hides.
    for (const std::string& text : expected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(noticeText(window), text);
        named<app::NoticeStrip>(window, "notice")->closeButton->click();
    }
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
}

// A message from the server's "message" member without an id, as text for a "/tasks" reply.
std::string tasksReplyWithMessage(const std::string& message, const std::string& id = "")
{
    Json reply = Json::parse(R"({"tasks":[],"updated":0,"profile":{}})");
    reply["message"] = message;
    // Without an id the member is left out of the reply altogether, and the notice's key is then
    // made from the message text.
    if (!id.empty()) reply["message_id"] = id;
    return reply.dump(0);
}

// Whether text ends between two UTF-8 characters (no lead byte waits for its continuation).
bool endsOnACharacter(const std::string& text)
{
    // Steps back over continuation bytes until lead - 1 is the index of the last lead byte. For
    // "æ" (C3 A6) lead goes from 2 to 1; C3 wants 2 bytes and 2 - 0 = 2 are there, so it ends
    // whole. With C3 alone, 1 byte is there and the answer is false.
    std::size_t lead = text.size();
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    // No lead byte at all: fine for an empty text, broken for one made up of continuation bytes.
    if (lead == 0) return text.empty();
    const auto byte = static_cast<unsigned char>(text[lead - 1]);
    // The lead byte tells the length: below 80 one byte, from F0 four, from E0 three, otherwise
    // two.
    const std::size_t wanted = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return text.size() - (lead - 1) == wanted;
}

// A teacher's message of 2 MB: the notice shows its start, cut at a character like a task text,
// and closing it remembers a short key that knows the whole text again, and only that text.
TEST_F(SyncThreadTest, AMessageOfTwoMegabytesIsShownCutAndRememberedByAShortKey)
{
    // Mixes characters of one, two and three bytes, so that a cut at a fixed byte count can fall
    // inside one, and adds markup characters that grow when escaped.
    std::string whole;
    while (whole.size() < 2'000'000) whole += "Husk prøven på fredag – æøå & <b>! ";
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, tasksReplyWithMessage(whole));
    server->setRoutes(routes);
    auto& window = openWindow();
    run(window, false);

    const std::string head = "<b>Besked fra din lærer:</b> ";
    const std::string text = noticeText(window);
    ASSERT_FALSE(named<app::NoticeStrip>(window, "notice")->isHidden());
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::size_t cut = app::kMaxTaskTextBytes;
    // Builds the expected text on its own: cut at the byte limit, then drop bytes until the last
    // character is whole.
    std::string shown = whole.substr(0, cut);
    while (!endsOnACharacter(shown)) shown.pop_back();
    // A UTF-8 character has at most four bytes, so at most three are dropped and cut - 3 is the
    // shortest possible result.
    EXPECT_GT(shown.size(), cut - 4);
    // The cut comes before the escaping; the notice itself may therefore be longer than the limit,
    // and no entity is split.
    EXPECT_EQ(text, head + app::htmlEscape(shown)) << "the message cut at " << cut << " bytes, on a character";
    EXPECT_TRUE(endsOnACharacter(text));

    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    const std::vector<std::string> seen = storedStrings("notice_seen");
    ASSERT_EQ(seen.size(), 1u);
    // Searching backwards from position 0 can match nowhere else, which makes this a test for the
    // prefix.
    EXPECT_EQ(seen[0].rfind("class:#", 0), 0u) << seen[0].substr(0, 80);
    EXPECT_EQ(seen[0].size(), std::string("class:#").size() + 16);
    // Starts at 7, just past "class:#", so the 16 characters that follow must all be lower-case
    // hexadecimal digits.
    EXPECT_EQ(seen[0].find_first_not_of("0123456789abcdef", 7), std::string::npos) << seen[0];
    // The key has 7 + 16 = 23 characters; with quotes and brackets the stored list comes to about
    // 27, far from the two megabytes it stands for.
    EXPECT_LT(stored("notice_seen").dump(0).size(), 40u);

    run(window, false);  // the same message: known again
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());

    // Changed only past the part shown: another message, shown again.
    whole.back() = '?';
    // The last character was a space and is now a question mark. The part shown stays the same, so
    // only a key made from the whole text can tell this message from the one closed above.
    routes["/api/tasks"] = route(200, tasksReplyWithMessage(whole));
    server->setRoutes(routes);
    run(window, false);
    EXPECT_FALSE(named<app::NoticeStrip>(window, "notice")->isHidden());
    EXPECT_EQ(noticeText(window), head + app::htmlEscape(shown));
    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    // The first key is still remembered next to the new one.
    EXPECT_EQ(storedStrings("notice_seen").size(), 2u);

    // A manual update names the message cut in the same way.
    routes["/api/tasks"] = route(200, tasksReplyWithMessage(whole + "!"));
    server->setRoutes(routes);
    run(window, true);
    const std::string summary = noticeText(window);
    // Compares the end of the summary, because what the window says about the teacher's changes
    // may stand before the message. The std::min keeps the start position from wrapping below
    // zero, which would make substr throw, when the summary is shorter than expected.
    EXPECT_EQ(summary.substr(summary.size() - std::min(summary.size(), head.size() + app::htmlEscape(shown).size())),
              head + app::htmlEscape(shown));
}

// An id the server sends is the key, cut like a task id; the keys an earlier version kept (the
// whole text of a message without id) still count as seen, so no closed message comes back.
TEST_F(SyncThreadTest, AMessageClosedBeforeStaysClosedAndAnIdIsKeptShort)
{
    const std::string longText(100'000, 'l');
    Json seen = Json::parse("[]");
    seen.arr().push_back(Json("class:Husk prøven"));
    // Both entries have the earlier form, "class:" followed by the whole message, one short and
    // one of 100 000 characters.
    seen.arr().push_back(Json("class:" + longText));
    app::dataStore().put("notice_seen", seen);
    auto& window = openWindow();
    // Neither message carries an id, so each must be recognised by its text alone against those
    // earlier entries.
    for (const std::string& message : {std::string("Husk prøven"), longText}) {
        SCOPED_TRACE(message.substr(0, 20));
        Json routes = Json::object();
        routes["/api/tasks"] = route(200, tasksReplyWithMessage(message));
        server->setRoutes(routes);
        run(window, false);
        EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden()) << noticeText(window).substr(0, 80);
    }

    // Far longer than a key may be; the stored key is expected to hold just its first
    // kMaxTaskTitleBytes bytes.
    const std::string id(1'000'000, 'i');
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, tasksReplyWithMessage("Ny besked", id));
    server->setRoutes(routes);
    run(window, false);
    ASSERT_FALSE(named<app::NoticeStrip>(window, "notice")->isHidden());
    EXPECT_EQ(noticeText(window), "<b>Besked fra din lærer:</b> Ny besked");
    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    // The earlier version's long key is kept as its digest; the short one as it was.
    const std::vector<std::string> kept = storedStrings("notice_seen");
    // Closing the new notice wrote the list anew: the two earlier entries keep their places and
    // the new key comes last.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "class:Husk prøven");
    EXPECT_EQ(kept[1], app::teacherMessageKey("", longText));
    EXPECT_EQ(kept[2], "class:" + id.substr(0, app::kMaxTaskTitleBytes));
    // The cut id must match itself: the next run makes the same short key from the long id and
    // finds it in the list.
    run(window, false);
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
    // Repeated after the rewrite, since the long message is now found through its digest and no
    // longer through its stored text.
    for (const std::string& message : {std::string("Husk prøven"), longText}) {
        routes["/api/tasks"] = route(200, tasksReplyWithMessage(message));
        server->setRoutes(routes);
        run(window, false);
        EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
    }
}

// A version or download address no release has is not offered: a version text too long to be
// one gives no notice (nor a key of that length), an address too long gives no link.
TEST_F(SyncThreadTest, AVersionOrAddressOfNoReleaseIsNotOffered)
{
    // Begins with 2, above the running 1.0.30, so the missing notice comes from the length of the
    // text and not from the comparison.
    std::string longVersion = "2";
    while (longVersion.size() < 1'000'000) longVersion += ".0";
    // The scheme is one the notice accepts, which leaves the length as the reason for the missing
    // link.
    const std::string longUrl = "https://x.dk/" + std::string(1'000'000, 'u');
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, R"({"tasks":[],"updated":0,"profile":{}})");
    Json version = Json::object();
    version["version"] = longVersion;
    version["url"] = "https://x.dk/ny";
    routes["/api/version"] = route(200, version.dump(0));
    server->setRoutes(routes);
    auto& window = openWindow();
    run(window, false);
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden()) << noticeText(window).substr(0, 80);

    // Now the version is a plain one and just the address is too long: the notice appears and
    // names the seller in place of a link.
    version["version"] = "2.0";
    version["url"] = longUrl;
    routes["/api/version"] = route(200, version.dump(0));
    server->setRoutes(routes);
    run(window, false);
    EXPECT_EQ(noticeText(window),
              "<b>Ny version 2.0 af Tivalo findes.</b> Du har 1.0.30. Kontakt sælgeren for at få den.");
}

// The task notice names as many new titles as fit in what a task text may hold, in the server's
// order, and " · …" for the rest.
TEST_F(SyncThreadTest, ATaskNoticeNamesWhatFitsInATaskText)
{
    Json reply = Json::parse(R"({"tasks":[],"updated":7,"profile":{}})");
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) {
        std::string title = "Opgave " + std::to_string(i) + " ";
        // Pads each title with "x" to exactly the title limit. The number in front keeps the
        // titles apart, and none of the characters is changed by escaping, so bytes shown equal
        // bytes counted.
        title.resize(app::kMaxTaskTitleBytes, 'x');
        titles.push_back(title);
        Json task = Json::object();
        task["id"] = "t" + std::to_string(i);
        task["title"] = title;
        reply["tasks"].arr().push_back(task);
    }
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, reply.dump(0));
    server->setRoutes(routes);
    auto& window = openWindow();
    run(window, false);

    // Titles of 300 bytes with separators of 4: the first 26 make 7 900 bytes, a 27th 8 204.
    std::string named;
    // This string hides the helper of the same name for the rest of the test; noticeText still
    // reaches the helper because it is defined outside.
    for (std::size_t i = 0; i < 26; ++i) named += (i ? " · " : "") + titles[i];
    EXPECT_LE(named.size(), app::kMaxTaskTextBytes);
    // The 4 is the separator's size in bytes. Together with the line above it shows that 26 titles
    // fit and one more would not, whatever the exact limit is.
    EXPECT_GT(named.size() + 4 + app::kMaxTaskTitleBytes, app::kMaxTaskTextBytes);
    // The mark for the rest is added after the limit was reached and is not counted towards it.
    EXPECT_EQ(noticeText(window), "<b>Nye opgaver fra din lærer:</b> " + named +
                                      " · … – <a href=\"go:opgaver\">Åbn Opgaver fra læreren</a>");
}

TEST_F(SyncThreadTest, AStampBeyondEveryIntegerTellsTaskListsApart)
{
    auto& window = openWindow();
    // The stamps differ but all lie outside the integer types. The first and third must give
    // separate keys, "tasks:1e+300" and "tasks:2e+300"; a key clamped to the largest integer would
    // be the same for both, and the third notice would count as closed.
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
        // Cleared in each round, so that no round depends on what the one before it stored there.
        app::dataStore().remove("tasks_seen");
        run(window, false);
        // A list with a negative stamp is expected to give no task notice, so the second reply is
        // the odd one out.
        const bool listed = Json::parse(body).get("updated").numberOr(0) > 0;
        const bool shown = !named<app::NoticeStrip>(window, "notice")->isHidden() &&
                           noticeText(window).find("opgave") != std::string::npos;
        EXPECT_EQ(shown, listed) << noticeText(window);
        // Closing records the key of this round's notice, which is what puts the next stamp to the
        // test.
        named<app::NoticeStrip>(window, "notice")->closeButton->click();
    }
}

TEST_F(SyncThreadTest, AManualRunEndsWithItsSummaryAndNothingElse)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, kTasksReply);
    routes["/api/version"] = route(200, R"({"version":"2.0","url":"https://x.dk/ny"})");
    server->setRoutes(routes);
    auto& window = openWindow();
    named<QPushButton>(window, "refreshButton")->click();  // no starter: the button comes straight back
    // Disabled by hand to look like an update in progress; that it is enabled again after the run
    // shows that refreshFinished was reached.
    named<QPushButton>(window, "refreshButton")->setEnabled(false);
    run(window, true);
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), QString("↻  Opdatér"));
    const std::string text = noticeText(window);
    // Searched for inside the text, since the window's own account of the changes stands in front
    // of it.
    EXPECT_NE(text.find("Nye opgaver: Ohm &amp; &lt;watt> · Serie – <a href=\"go:opgaver\">Åbn</a>. "),
              std::string::npos)
        << text;
    const std::string message = "<b>Besked fra din lærer:</b> Husk &lt;b>prøven&lt;/b>";
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), message.size())), message);
    // The server does offer 2.0, but a manual run's summary leaves the new version out.
    EXPECT_EQ(text.find("Ny version"), std::string::npos);
    named<app::NoticeStrip>(window, "notice")->closeButton->click();
    // One click is enough to hide the strip, so no separate notice was waiting behind the summary.
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
    std::vector<std::string> paths;
    for (const Json& r : server->takeRequests()) paths.push_back(r.get("path").str());
    // Neither statistics nor telemetry go out on a manual run, although this reply asks for the
    // statistics.
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/tasks", "/api/version"}));
}

TEST_F(SyncThreadTest, AServerThatFailsLeavesTheStoredProfileInForce)
{
    // Stored beforehand as if from an earlier run. The 503 brings no new profile, and
    // applySyncResult then applies this one.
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
    // Nothing arrived at the test server, so the text above did not come from a failed request to
    // it.
    EXPECT_TRUE(server->takeRequests().empty());
}

TEST_F(SyncThreadTest, ADownloadLinkOnlyForAnHttpsAddress)
{
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, R"({"tasks":[],"updated":0})");
    // The address holds "&" and a quote. In the link they must become "&amp;" and "&quot;", or the
    // quote would end the href attribute early.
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
    // Written out instead of calling run, which waits until the work is idle; here the test has to
    // act while the request is still open. The run is manual because that ends in a summary even
    // on failure, so an empty strip means that no result came through.
    work.run([&window, &work, base, ca] {
        app::syncRunBody(
            "", &window, true, [&work] { return work.stopRequested(); }, {},
            [&](app::ApiClient& c) {
                c.setBaseAddress(base);
                c.setCaFile(ca);
            });
    });
    // Waits until the request has arrived, so that the stop meets a call under way and not a run
    // that has yet to start.
    EXPECT_FALSE(server->awaitRequests().empty());  // the request is with the server
    EXPECT_EQ(work.finish(30000), 0);
    // Gives a wrongly posted result the chance to show itself; without this the check below could
    // pass too early.
    app::test::settle();
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());  // an interrupted run hands nothing over
}

}  // namespace
