/*
 * Drives the synchronisation steps against a test HTTPS server and checks what they return, what
 * they send and what they leave in dataStore(). Most tests follow one path: preset store keys,
 * register a reply, call the step, then read the server's recorded requests and the store. The
 * store and the server's record carry state from one call to the next, so the order of calls
 * inside a test matters. A task reply goes from obtainTeacherSettings to fetchTeacherTasks as a
 * string along with its stamp, and the tests of the later steps often hand in such a string
 * directly.
 */
#include "school/sync_run.h"

#include "core/store.h"
#include "school/api_client.h"
#include "school/https_test_server_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

namespace {

using app::dataStore;
using app::Json;
using app::testing::route;

// Gives each test an empty store kept in its own temporary folder and a client pointed at the test
// server. The routes member gathers the replies registered so far, so a test can change one path
// and leave the others as they were.
class SyncRunTest : public app::testing::HttpsServerTest<> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tivalo-sync-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        dataStore().setPath("");
        // dataStore() is shared by the tests of this process, so keys left by an earlier test are
        // removed before the path names this test's data.json. A leftover "class_stats_last", for
        // instance, would hold back an upload that a later test expects.
        for (const std::string& key : dataStore().keys()) dataStore().remove(key);
        dataStore().setPath(folder + "/data.json");
        useServer();
        // A skip raised inside useServer() only leaves that function. SetUp has to return by
        // itself, before the lines below use the server.
        if (IsSkipped()) return;
        client.setBaseAddress(server->base());
        client.setCaFile(server->caFile());
    }
    void TearDown() override
    {
        // The store lets go of data.json before the folder holding it is removed.
        dataStore().setPath("");
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    void reply(const std::string& path, const std::string& body, int status = 200)
    {
        // Replaces the reply for this path only; the whole table is then handed to the server
        // again, so a test can call this repeatedly to change the answer between steps.
        routes[path] = route(status, body);
        server->setRoutes(routes);
    }

    std::string folder;
    Json routes = Json::object();
    app::ApiClient client;
};

// 24 hex digits are 96 random bits, so a repeat among 50 draws would point to a broken source and
// not to chance.
TEST(RandomId, TwentyFourHexDigitsDrawnAfresh)
{
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        const std::string id = app::randomHexId();
        EXPECT_EQ(id.size(), 24u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 50u);
}

TEST_F(SyncRunTest, SettingsComeFromTheTasksReplyAndTheProfileIsKept)
{
    reply("/api/tasks", R"({"tasks":[],"updated":5,"class_stats":true,"message":"Hej <alle>",
        "message_id":"m7","profile":{"name":"3.B","locked":["kreds","formler"]}})");
    std::string tasks;
    const auto s = app::obtainTeacherSettings(client, tasks);
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.classStats);
    EXPECT_EQ(s.tasksUpdated, 5);
    EXPECT_EQ(s.teacherMessage, "Hej <alle>");
    EXPECT_EQ(s.teacherMessageId, "m7");
    EXPECT_EQ(s.schoolProfile.name, "3.B");
    EXPECT_EQ(s.schoolProfile.lockedPages, (std::vector<std::string>{"kreds", "formler"}));
    EXPECT_FALSE(tasks.empty());

    // The server gone: the profile last obtained stays in force.
    for (int status : {503, 404}) {
        SCOPED_TRACE(status);
        // The body is no JSON either, but the reason must name the HTTP status: the status is
        // judged before the content.
        reply("/api/tasks", "<html>", status);
        const auto failed = app::obtainTeacherSettings(client, tasks);
        EXPECT_EQ(failed.status, 0);
        EXPECT_EQ(failed.reason, "Serveren svarede med en fejl (" + std::to_string(status) + ").");
        EXPECT_EQ(failed.schoolProfile.name, "3.B");
        EXPECT_EQ(failed.schoolProfile.lockedPages.size(), 2u);
        // The string still held the successful reply when the loop began, so this shows that a
        // failed call clears it. A later step can then not store old tasks as if they were fresh.
        EXPECT_TRUE(tasks.empty());
    }
    // Status 200 with an unreadable body gives the general reason instead of one with a status
    // number, and it too leaves the stored profile alone.
    reply("/api/tasks", "no json");
    EXPECT_EQ(app::obtainTeacherSettings(client, tasks).reason, "Uventet svar fra serveren.");
    EXPECT_EQ(app::storedSchoolProfile().name, "3.B");
}

TEST_F(SyncRunTest, WhatIsKeptOfTheProfileIsBounded)
{
    Json profile = Json::object();
    profile["name"] = std::string(1 << 20, 'n');
    Json& locked = profile["locked"] = Json::parse(R"(["kreds"])");
    // One byte over the limit for an id, placed second so that the check on index 1 shows it is
    // passed over without ending the list or taking up a place.
    locked.arr().push_back(std::string(app::kMaxFeatureIdBytes + 1, 'x'));
    for (int i = 0; i < 10000; ++i) locked.arr().push_back("f" + std::to_string(i));
    Json whole = Json::object();
    whole["tasks"] = Json::parse("[]");
    whole["profile"] = profile;
    reply("/api/tasks", whole.dump(0));
    std::string tasks;
    ASSERT_EQ(app::obtainTeacherSettings(client, tasks).status, 1);
    const app::SchoolProfile kept = app::storedSchoolProfile();
    EXPECT_EQ(kept.name, std::string(app::kMaxTaskTitleBytes, 'n'));
    // 10,002 ids were sent. The 300 kept are "kreds" followed by "f0" to "f298".
    ASSERT_EQ(kept.lockedPages.size(), app::kMaxLockedFeatures);
    EXPECT_EQ(kept.lockedPages[0], "kreds");
    EXPECT_EQ(kept.lockedPages[1], "f0");  // the over-long id is no feature's
}

TEST_F(SyncRunTest, AReplyWithoutAProfileLeavesTheSwitchOffsAsTheyAre)
{
    const Json exam = Json::parse(R"({"locked":["kreds","formler"],"name":"Eksamen"})");
    dataStore().put("school_profile", exam);
    dataStore().put("class_tasks", Json::parse(R"({"tasks":[{"id":"old"}]})"));
    // Each body is valid JSON with status 200 but has no "profile" object: it is missing, null, an
    // array or a string. Were one of these read as an empty profile, an error reply during an exam
    // would switch the locked features on again.
    const char* replies[] = {
        R"({"error":"x"})",         R"({"tasks":[],"updated":3})", "{}", R"({"profile":null,"tasks":[]})",
        R"({"profile":["kreds"]})", R"({"profile":"ingen"})"};
    for (const char* body : replies) {
        SCOPED_TRACE(body);
        reply("/api/tasks", body);
        std::string tasks;
        const auto s = app::obtainTeacherSettings(client, tasks);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.reason, "Uventet svar fra serveren.");
        EXPECT_EQ(s.schoolProfile.lockedPages, (std::vector<std::string>{"kreds", "formler"}));
        EXPECT_TRUE(tasks.empty());
        EXPECT_EQ(dataStore().get("school_profile").dump(), exam.dump());
    }
    // An empty profile object is the teacher switching nothing off.
    reply("/api/tasks", R"({"profile":{},"tasks":[]})");
    std::string tasks;
    EXPECT_EQ(app::obtainTeacherSettings(client, tasks).status, 1);
    EXPECT_TRUE(app::storedSchoolProfile().lockedPages.empty());
}

TEST_F(SyncRunTest, ASixtyMegabyteTaskReplyIsRefusedAndTheStoredTasksStay)
{
    // The refused reply has a profile object, a tasks array and a newer stamp (3 against 2), so
    // its size is the only thing that can make it fail.
    const Json before = Json::parse(R"({"tasks":[{"id":"t1","title":"Ohm"}],"updated":2})");
    dataStore().put("class_tasks", before);
    dataStore().put("tasks_updated", 2);
    routes["/api/tasks"] =
        route(200, R"({"profile":{"locked":[]},"updated":3,"tasks":[{"id":"t2","title":"@FILL@"}]})");
    routes["/api/tasks"]["fill"] = 60 * 1024 * 1024;
    server->setRoutes(routes);
    std::string tasks;
    const auto s = app::obtainTeacherSettings(client, tasks);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.reason, "Svaret fra serveren var for stort.");
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(dataStore().get("class_tasks").dump(), before.dump());
    EXPECT_EQ(dataStore().get("tasks_updated").numberOr(0), 2);
}

// A circuit of depth levels of series groups around one resistor.
Json nestedCircuit(int depth)
{
    // The resistor counts as the first level, so the loop adds depth - 1 groups. Depth 3 gives n2
    // around n1 around n0.
    std::string node = R"({"k":"R","id":"n0","v":"10"})";
    for (int i = 1; i < depth; ++i) node = R"({"k":"S","id":"n)" + std::to_string(i) + R"(","ch":[)" + node + "]}";
    return Json::parse(R"({"src":{"U":"230"},"root":{"ch":[)" + node + "]}}");
}

TEST_F(SyncRunTest, WhatIsKeptOfTheTasksIsBounded)
{
    // "ø" is two bytes: a cut in its middle must go back to the character before it.
    const std::string longTitle = "T" + std::string(400, 'x').replace(298, 2, "ø");
    const std::string longText(20000, 'y');
    Json tasks = Json::parse("[]");
    for (int i = 0; i < 150; ++i) {
        Json task = Json::object();
        task["id"] = "t" + std::to_string(i);
        task["title"] = i == 0 ? longTitle : "Opgave " + std::to_string(i);
        task["text"] = longText;
        task["due"] = "2026-03-14";
        task["mode"] = "guide";
        task["junk"] = std::string(5000, 'z');
        // Only task 1 gets a circuit past the limits. The task itself must stay in the list and
        // lose just that member.
        task["circuit"] = nestedCircuit(i == 1 ? 80 : 3);
        tasks.arr().push_back(task);
    }
    Json whole = Json::object();
    whole["tasks"] = tasks;
    whole["updated"] = 7;
    whole["profile"] = Json::parse(R"({"locked":["kreds"]})");
    Json kept;
    ASSERT_TRUE(app::keptTaskList(whole.dump(0), kept));
    ASSERT_EQ(kept.get("tasks").items.size(), 100u);
    EXPECT_EQ(kept.get("updated").numberOr(0), 7);
    EXPECT_FALSE(kept.has("profile"));
    const Json& first = kept.get("tasks").items[0];
    // The "T" moves "ø" to bytes 299 and 300, counted from 0. A plain cut at 300 bytes would keep
    // its first half, so the cut falls back to 299 bytes.
    EXPECT_EQ(first.get("title").str(), longTitle.substr(0, 299));
    EXPECT_EQ(first.get("text").str(), longText.substr(0, 8000));
    EXPECT_EQ(first.get("due").str(), "2026-03-14");
    EXPECT_EQ(first.get("mode").str(), "guide");
    EXPECT_FALSE(first.has("junk"));
    EXPECT_EQ(first.get("circuit").dump(), nestedCircuit(3).dump());
    EXPECT_FALSE(kept.get("tasks").items[1].has("circuit"));  // deeper than any circuit
    EXPECT_EQ(kept.get("tasks").items[99].get("id").str(), "t99");
    // About 12 kB a task at most: every later save stays quick.
    EXPECT_LT(kept.dump(0).size(), 1100000u);
    // 150 tasks with 20,000 bytes of text and 5,000 of junk make 3,750,000 bytes, which shows that
    // the small size above comes from the bounds and not from a small input.
    EXPECT_GT(whole.dump(0).size(), 3700000u);

    // A control character takes six bytes in JSON: the kept list's own size is bounded too.
    for (Json& task : whole["tasks"].arr()) task["text"] = std::string(app::kMaxTaskTextBytes, '\x01');
    ASSERT_TRUE(app::keptTaskList(whole.dump(0), kept));
    EXPECT_LE(kept.dump(0).size(), app::kMaxKeptTaskListBytes);
    // Each text now takes 48,000 bytes in JSON, so 43 tasks fit within 2,097,152 bytes and a 44th
    // does not. The margin of 60,000 is a little more than one task: the list must be filled as
    // far as it goes, not dropped or cut far too early.
    EXPECT_GT(kept.dump(0).size(), app::kMaxKeptTaskListBytes - 60000);
    EXPECT_EQ(kept.get("tasks").items[0].get("id").str(), "t0");

    EXPECT_FALSE(app::keptTaskList(R"({"tasks":{}})", kept));
    EXPECT_FALSE(app::keptTaskList("[]", kept));
    // A task that is no object, or a title that is no string, does not make the reply fail. Both
    // entries stay as empty objects.
    ASSERT_TRUE(app::keptTaskList(R"({"tasks":[3,{"title":7}]})", kept));
    EXPECT_EQ(kept.get("tasks").dump(0), "[{},{}]");
}

TEST_F(SyncRunTest, ClassStatisticsFollowTheTwentyHourRule)
{
    const std::string stats = R"({"topics":{"ohm":{"n":3}},"avg":0.5,"exams":[]})";
    const double now = app::nowSeconds();
    struct Case {
        double ago;
        bool sent;
    };
    // A minute short of the limit: a save on a busy disk may take seconds before the upload reads the clock.
    const Case cases[] = {{71940, false}, {72005, true}, {1e9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ago);
        dataStore().put("class_stats_last", now - c.ago);
        app::uploadClassStats(client, true, stats);
        // Taking the requests also empties the server's record, so each round counts only its own
        // upload.
        const auto requests = server->takeRequests();
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            const Json body = Json::parse(requests[0].get("body").str());
            EXPECT_EQ(body.get("uid").str(), dataStore().get("class_uid").str());
            // The version is written out here and has to follow the program's own.
            EXPECT_EQ(body.get("version").str(), "1.0.30");
            EXPECT_EQ(body.get("topics").dump(), R"({"ohm":{"n":3}})");
            EXPECT_GE(dataStore().get("class_stats_last").numberOr(0), now);
        }
    }
    EXPECT_EQ(dataStore().get("class_uid").str().size(), 24u);
    EXPECT_TRUE(dataStore().get("class_stats").boolOr(false));
}

TEST_F(SyncRunTest, NoStatisticsOrSwitchedOffSendNothing)
{
    app::uploadClassStats(client, true, R"({"topics":{}})");
    EXPECT_TRUE(server->takeRequests().empty());
    // The id is made and stored although nothing was sent, so it is there for hand-ins too.
    EXPECT_EQ(dataStore().get("class_uid").str().size(), 24u);
    app::uploadClassStats(client, false, R"({"topics":{"a":1}})");
    EXPECT_TRUE(server->takeRequests().empty());
    EXPECT_FALSE(dataStore().get("class_stats").boolOr(true));
    reply("/api/classstats", "", 500);
    app::uploadClassStats(client, true, R"({"topics":{"a":1}})");
    EXPECT_EQ(server->takeRequests().size(), 1u);
    // Still null because none of the three calls delivered anything: empty topics, switched off,
    // then a 500. A stamp written before the reply was known would hold the next attempt back for
    // 20 hours.
    EXPECT_TRUE(dataStore().get("class_stats_last").isNull());  // tried again next run
}

TEST_F(SyncRunTest, TasksAreStoredWithTheirStampAndUnseenTitlesReturned)
{
    const std::string tasksReply =
        R"({"tasks":[{"id":"a","title":"Ohms lov"},{"title":"uden id"},{"id":"b","title":"Set"},
                    {"id":"c"}],"updated":9})";
    dataStore().put("tasks_seen", Json::parse(R"({"b":true})"));
    // A stamp of 0 means the reply had none: nothing is stored and no title is returned.
    EXPECT_TRUE(app::fetchTeacherTasks(tasksReply, 0).empty());
    EXPECT_TRUE(dataStore().get("class_tasks").isNull());
    // Of the four tasks, "b" is already seen and the one without an id is passed over. "c" has no
    // title and is returned as an empty string.
    EXPECT_EQ(app::fetchTeacherTasks(tasksReply, 9), (std::vector<std::string>{"Ohms lov", ""}));
    EXPECT_EQ(dataStore().get("class_tasks").get("tasks").dump(), Json::parse(tasksReply).get("tasks").dump());
    EXPECT_EQ(dataStore().get("tasks_updated").numberOr(0), 9);
    EXPECT_TRUE(app::fetchTeacherTasks(tasksReply, 9).empty());  // current already
    dataStore().remove("class_tasks");
    // With the stored list gone, the matching stamp alone does not count as current. Both titles
    // come back, so returning them did not mark the tasks as seen.
    EXPECT_EQ(app::fetchTeacherTasks(tasksReply, 9).size(), 2u);
    EXPECT_TRUE(app::fetchTeacherTasks(R"({"tasks":3})", 10).empty());
    // The stamp 10 of the unusable reply is not kept, so a proper reply with that stamp would
    // still be stored.
    EXPECT_EQ(dataStore().get("tasks_updated").numberOr(0), 9);
}

TEST_F(SyncRunTest, AStampThatIsNotFiniteCountsAsMissing)
{
    // 1e400 reads as infinity; stored, it would become null and never match again, so every
    // run would store the list and announce its tasks anew.
    reply("/api/tasks", R"({"profile":{"locked":[]},"updated":1e400,"tasks":[{"id":"a","title":"Ohm"}]})");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        std::string tasksReply;
        const app::TeacherSettings settings = app::obtainTeacherSettings(client, tasksReply);
        ASSERT_EQ(settings.status, 1);
        EXPECT_EQ(settings.tasksUpdated, 0);
        EXPECT_TRUE(app::fetchTeacherTasks(tasksReply, settings.tasksUpdated).empty());
        Json kept;
        ASSERT_TRUE(app::keptTaskList(tasksReply, kept));
        EXPECT_FALSE(kept.has("updated"));
    }
    EXPECT_TRUE(dataStore().get("class_tasks").isNull());
}

TEST_F(SyncRunTest, UsageReportSubtractsOnlyWhatWasSent)
{
    dataStore().put("telemetry", true);
    dataStore().put("usage", Json::parse(R"({"ohm":3,"kreds":1})"));
    // A fractional count is reported as its whole part, 2, and afterwards 0 remains, not 0.7.
    dataStore().put("usage_starts", 2.7);
    app::sendTelemetry(client, folder);
    auto requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("path").str(), "/api/telemetry");
    const Json body = Json::parse(requests[0].get("body").str());
    EXPECT_EQ(body.get("kind").str(), "usage");
    EXPECT_EQ(body.get("pages").dump(), R"({"kreds":1,"ohm":3})");
    EXPECT_EQ(body.get("starts").numberOr(0), 2);
    EXPECT_EQ(body.get("uid").str(), dataStore().get("telemetry_uid").str());
    // A page whose count falls to zero is removed instead of staying with the value 0.
    EXPECT_EQ(dataStore().get("usage").dump(), "{}");
    EXPECT_EQ(dataStore().get("usage_starts").numberOr(-1), 0);

    // Not due again for 20 hours; at 72000 s exactly still not.
    dataStore().put("usage", Json::parse(R"({"ohm":1})"));
    // 71,995 seconds have passed at this point. The five seconds left cover the time until
    // sendTelemetry reads the clock.
    dataStore().put("telemetry_last", app::nowSeconds() - 72000 + 5);
    app::sendTelemetry(client, folder);
    EXPECT_TRUE(server->takeRequests().empty());
}

TEST_F(SyncRunTest, CountsMadeDuringTheSendSurvive)
{
    dataStore().put("telemetry", true);
    dataStore().put("usage", Json::parse(R"({"ohm":3})"));
    routes["/api/telemetry"] = app::testing::heldRoute(200, "{}", "counts-during-send");
    server->setRoutes(routes);
    // The reply is held back until release(), so the send needs its own thread; on this one it
    // would block before the counts could be changed.
    std::thread run([this] { app::sendTelemetry(client, folder); });
    const std::vector<Json> seen = server->awaitRequests();  // the server has the report, not yet replied
    // Runs after the report with ohm 3 has reached the server. The count becomes 5, and
    // subtracting the 3 that were sent leaves 2, while "kreds" was not in the report and keeps its
    // 1. Clearing the counts after the send would lose both.
    dataStore().update("usage", [](const Json& v) {
        Json out = v;
        out["ohm"] = out.get("ohm").numberOr(0) + 2;
        out["kreds"] = 1;
        return out;
    });
    dataStore().update("usage_starts", [](const Json&) { return Json(1); });
    server->release("counts-during-send");
    // The join comes before the first ASSERT: a failing one returns from the test, and destroying
    // a thread that is still joinable ends the whole process.
    run.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(dataStore().get("usage").dump(), R"({"kreds":1,"ohm":2})");
    EXPECT_EQ(dataStore().get("usage_starts").numberOr(-1), 1);
}

TEST_F(SyncRunTest, CrashLogIsSentAndRemovedOrDeletedWhenReportsAreOff)
{
    const std::string crash = folder + "/crash.txt";
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // sendTelemetry reads it.
    std::ofstream(crash) << "Tivalo 1.0.30 crash: \"x\"\n";
    dataStore().put("telemetry", true);
    reply("/api/telemetry", "", 502);
    app::sendTelemetry(client, folder);
    // A failed send keeps the log, so the next run can try again.
    EXPECT_TRUE(std::ifstream(crash).good());
    reply("/api/telemetry", "{}");
    app::sendTelemetry(client, folder);
    auto requests = server->takeRequests();
    ASSERT_FALSE(requests.empty());
    // The record also holds the attempt answered with 502, so the delivered report is the last
    // entry.
    const Json body = Json::parse(requests.back().get("body").str());
    EXPECT_EQ(body.get("kind").str(), "crash");
    EXPECT_EQ(body.get("text").str(), "Tivalo 1.0.30 crash: \"x\"\n");
    EXPECT_FALSE(std::ifstream(crash).good());

    std::ofstream(crash) << "again";
    // With reports off, the log is deleted without being sent, so it cannot go out later if the
    // user allows reports again.
    dataStore().put("telemetry", false);
    app::sendTelemetry(client, folder);
    EXPECT_FALSE(std::ifstream(crash).good());
    EXPECT_TRUE(server->takeRequests().empty());
}

}  // namespace
