#include "school/api_client.h"

#include "school/https_test_server_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using app::Json;
using app::testing::route;

class ApiClientTest : public app::testing::HttpsServerTest<> {
protected:
    void SetUp() override
    {
        useServer();
        if (IsSkipped()) return;
        client.setBaseAddress(server->base() + "///");
        client.setCaFile(server->caFile());
        client.setUid("abc123");
    }

    app::ApiClient client;
};

TEST_F(ApiClientTest, PostsPathBodyAndHeadersByteForByte)
{
    const std::string body = "{\"a\":\"æøå – \\\"x\\\"\",\"n\":1.5}";
    std::string reply, error = "unchanged";
    ASSERT_TRUE(client.post("/tasks", body, reply, error)) << error;
    EXPECT_EQ(error, "unchanged");
    const Json echo = Json::parse(reply);
    EXPECT_EQ(echo.get("path").str(), "/api/tasks");
    EXPECT_EQ(echo.get("body").str(), body);
    EXPECT_EQ(echo.get("ua").str(), "Tivalo/1.0");
    EXPECT_EQ(echo.get("ct").str(), "application/json");
}

TEST_F(ApiClientTest, WrappersAddIdentityAndUseTheirEndpoints)
{
    std::string error, reply;
    ASSERT_TRUE(client.postClassStats("{\"topics\":{},\"uid\":\"old\"}", error)) << error;
    ASSERT_TRUE(client.fetchTasks(reply, error)) << error;
    ASSERT_TRUE(client.postTelemetry("{\"kind\":\"usage\"}", error)) << error;
    server->setRoutes(Json::parse(R"({"/api/tasks/answer":{"status":200,"body":"{}"},
                                      "/api/bug":{"status":200,"body":"{\"ok\":true}"}})"));
    ASSERT_TRUE(client.submitAnswer("{\"id\":\"t1\"}", error)) << error;
    ASSERT_TRUE(client.sendBugReport("{\"text\":\"x\"}", error)) << error;
    const auto requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 5u);
    const char* expected[][2] = {
        {"/api/classstats", R"({"topics":{},"uid":"abc123","version":"1.0.30"})"},
        {"/api/tasks", R"({"uid":"abc123","version":"1.0.30"})"},
        {"/api/telemetry", R"({"kind":"usage"})"},
        {"/api/tasks/answer", R"({"id":"t1","uid":"abc123","version":"1.0.30"})"},
        {"/api/bug", R"({"text":"x","uid":"abc123","version":"1.0.30"})"},
    };
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ(requests[i].get("path").str(), expected[i][0]);
        EXPECT_EQ(requests[i].get("body").str(), expected[i][1]);
    }
}

TEST_F(ApiClientTest, OnlyTwoHundredsSucceed)
{
    struct Case {
        int status;
        bool ok;
    };
    const Case cases[] = {{200, true},  {204, true},  {299, true},  {301, false},
                          {404, false}, {418, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Json routes = Json::object();
        routes["/api/x"] = route(c.status, c.status == 204 ? "" : "<html>body</html>");
        server->setRoutes(routes);
        std::string reply, error;
        EXPECT_EQ(client.post("/x", "{}", reply, error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error, "Serveren svarede med en fejl (" + std::to_string(c.status) + ").");
            EXPECT_EQ(reply, "<html>body</html>");
        }
    }
}

TEST_F(ApiClientTest, VersionNeedsAnObjectWithAVersion)
{
    struct Case {
        int status;
        const char* body;
        bool ok;
        const char* version;
        const char* url;
    };
    const Case cases[] = {
        {200, R"({"version":"1.0.31","url":"https://x.dk/a"})", true, "1.0.31", "https://x.dk/a"},
        {200, R"({"version":"1.1"})", true, "1.1", ""},
        {200, R"({"version":""})", false, "", ""},
        {200, R"({"version":7})", false, "", ""},
        {200, "[1,2]", false, "", ""},
        {200, "null", false, "", ""},
        {200, "<html>", false, "", ""},
        {404, "<html>not found</html>", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Json routes = Json::object();
        routes["/api/version"] = route(c.status, c.body);
        server->setRoutes(routes);
        std::string version, url, error;
        EXPECT_EQ(client.checkVersion(version, url, error), c.ok);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(url, c.url);
        if (!c.ok && c.status == 200) {
            EXPECT_EQ(error, "Uventet svar fra serveren.");
        }
    }
    auto requests = server->takeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].get("body").str(), "{}");
}

TEST_F(ApiClientTest, HandInSucceedsOnlyOnAnObjectWithoutError)
{
    struct Case {
        int status;
        const char* body;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {200, R"({"ok":true})", true, ""},
        {200, R"({"error":"Opgaven er lukket"})", false, "Opgaven er lukket"},
        {200, R"({"error":3})", false, "Serveren afviste forespørgslen."},
        {200, R"({"error":""})", false, "Serveren afviste forespørgslen."},
        {200, "<html>", false, "Uventet svar fra serveren."},
        {404, "<html>", false, "Serveren svarede med en fejl (404)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Json routes = Json::object();
        routes["/api/tasks/answer"] = route(c.status, c.body);
        routes["/api/bug"] = route(c.status, c.body);
        server->setRoutes(routes);
        std::string e1 = "keep", e2 = "keep";
        EXPECT_EQ(client.submitAnswer("{}", e1), c.ok);
        EXPECT_EQ(client.sendBugReport("{}", e2), c.ok);
        EXPECT_EQ(e1, c.ok ? "keep" : c.error);
        EXPECT_EQ(e2, c.ok ? "keep" : c.error);
    }
}

TEST_F(ApiClientTest, BadJsonIsNotSent)
{
    std::string error;
    EXPECT_FALSE(client.sendBugReport("not json", error));
    EXPECT_EQ(error, "bad json");
    EXPECT_FALSE(client.submitAnswer("[1]", error));
    EXPECT_TRUE(server->takeRequests().empty());
}

TEST_F(ApiClientTest, RefusesCertificatesItCannotVerify)
{
    std::string reply, error;
    client.setCaFile(server->otherCaFile());
    EXPECT_FALSE(client.post("/x", "{}", reply, error));
    EXPECT_EQ(error, "Ingen forbindelse til serveren.");
    client.setCaFile("");  // the system's store does not know the test CA
    EXPECT_FALSE(client.post("/x", "{}", reply, error));
    client.setCaFile(server->caFile());
    client.setBaseAddress(server->base("localhost"));  // not the name in the certificate
    EXPECT_FALSE(client.post("/x", "{}", reply, error));
    EXPECT_TRUE(server->takeRequests().empty());
}

TEST_F(ApiClientTest, RefusesAddressesThatAreNotHttps)
{
    const char* bases[] = {"http://127.0.0.1/api", "ftp://x/api", "", "nonsense", "https://"};
    for (const char* base : bases) {
        SCOPED_TRACE(base);
        client.setBaseAddress(base);
        std::string reply, error;
        EXPECT_FALSE(client.post("/x", "{}", reply, error));
        EXPECT_EQ(error, "Ugyldig serveradresse.");
    }
}

// The built-in stand-in is no school server: refused before any network call, as an address
// error; a real address set instead still goes to the network.
TEST_F(ApiClientTest, TheStandInAddressIsRefusedAtOnce)
{
    if (!app::isStandInAddress(app::defaultApiBase())) GTEST_SKIP() << "built with a real school server";
    app::ApiClient standIn;
    standIn.setStopCheck([] { return true; });  // a call that reached the network would end as stopped
    std::string reply, error;
    EXPECT_FALSE(standIn.post("/tasks", "{}", reply, error));
    EXPECT_EQ(error, "Ugyldig serveradresse.");
    EXPECT_TRUE(app::isAddressError(error));
    client.setBaseAddress(app::defaultApiBase());
    EXPECT_FALSE(client.fetchTasks(reply, error));
    EXPECT_TRUE(app::isAddressError(error));
    EXPECT_FALSE(app::isStandInAddress(server->base()));
    client.setBaseAddress(server->base());
    ASSERT_TRUE(client.post("/tasks", "{}", reply, error)) << error;
    EXPECT_EQ(server->takeRequests().size(), 1u);
}

TEST_F(ApiClientTest, AServerThatConnectsAndSaysNothingDidNotAnswerInTime)
{
    // The connection was made, so the message must not send the student to their own internet,
    // whether the idle time-out or the whole-call deadline gives up first.
    struct Case {
        const char* what;
        long idleMs;
        long deadlineMs;
    };
    const Case cases[] = {
        {"idle time-out first", 1000, 60000},
        {"deadline first", 60000, 1000},
    };
    Json routes = Json::object();
    routes["/api/slow"] = route(200, "{}", 30);
    server->setRoutes(routes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.setTimeouts(2000, c.idleMs);
        client.setLimits(c.deadlineMs, app::ApiClient::kReplyCap);
        std::string reply, error;
        EXPECT_FALSE(client.post("/slow", "{}", reply, error));
        EXPECT_EQ(error, "Serveren svarede ikke i tide. Prøv igen senere.");
    }
}

TEST_F(ApiClientTest, CancelFlagStopsACall)
{
    Json routes = Json::object();
    routes["/api/slow"] = route(200, "{}", 30);
    server->setRoutes(routes);
    client.setStopCheck([] { return true; });
    std::string reply, error;
    EXPECT_FALSE(client.post("/slow", "{}", reply, error));
}

TEST_F(ApiClientTest, ReadsAReplyUpToTheCapAndRefusesLargerOnes)
{
    const std::size_t cap = app::ApiClient::kReplyCap;
    struct Case {
        const char* what;
        Json route;
        bool ok;
    };
    const Case cases[] = {
        {"at the cap", Json::parse("{\"status\":200,\"size\":" + std::to_string(cap) + "}"), true},
        {"one byte more", Json::parse("{\"status\":200,\"size\":" + std::to_string(cap + 1) + "}"), false},
        {"60 MB", Json::parse(R"({"status":200,"size":62914560})"), false},
        {"no length, never ending", Json::parse(R"({"status":200,"endless":true})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json routes = Json::object();
        routes["/api/big"] = c.route;
        server->setRoutes(routes);
        std::string reply, error;
        EXPECT_EQ(client.post("/big", "{}", reply, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(reply.size(), cap);
            EXPECT_EQ(reply.find_first_not_of('x'), std::string::npos);
        } else {
            EXPECT_EQ(error, "Svaret fra serveren var for stort.");
            EXPECT_TRUE(reply.empty());
        }
    }
}

TEST_F(ApiClientTest, ATricklingServerIsGivenUpAtTheDeadline)
{
    // One byte every 50 ms never lets the call go idle; the whole reply would take 100 s.
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, "{\"pad\":\"@FILL@\"}");
    routes["/api/tasks"]["fill"] = 2000;
    routes["/api/tasks"]["trickle"] = 0.05;
    routes["/api/version"] = routes["/api/tasks"];
    server->setRoutes(routes);
    client.setLimits(700, app::ApiClient::kReplyCap);
    std::string reply, error, version, url;
    EXPECT_FALSE(client.fetchTasks(reply, error));
    EXPECT_EQ(error, "Serveren svarede ikke i tide. Prøv igen senere.");
    error.clear();
    EXPECT_FALSE(client.checkVersion(version, url, error));
    EXPECT_EQ(error, "Serveren svarede ikke i tide. Prøv igen senere.");
}

TEST_F(ApiClientTest, ATwoHundredCutShortIsAFailure)
{
    // The first 11 bytes are a whole JSON object: only the missing rest tells it was cut.
    Json routes = Json::object();
    routes["/api/tasks/answer"] = route(200, "{\"ok\":true}                    ");
    routes["/api/tasks/answer"]["truncate"] = 11;
    routes["/api/tasks"] = routes["/api/tasks/answer"];
    server->setRoutes(routes);
    std::string reply, error;
    EXPECT_FALSE(client.submitAnswer("{\"id\":\"t1\"}", error));
    EXPECT_EQ(error, "Svaret fra serveren blev afbrudt. Prøv igen.");
    error.clear();
    EXPECT_FALSE(client.fetchTasks(reply, error));
    EXPECT_EQ(error, "Svaret fra serveren blev afbrudt. Prøv igen.");
}

TEST_F(ApiClientTest, AReplyThatIsNotHttpIsUnexpected)
{
    const char* bodies[] = {"{\"tasks\":[]}\r\n", "SSH-2.0-OpenSSH_9.2\r\n", "hello"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Json routes = Json::object();
        routes["/api/tasks"] = route(200, body);
        routes["/api/tasks"]["raw"] = true;
        server->setRoutes(routes);
        std::string reply, error;
        EXPECT_FALSE(client.fetchTasks(reply, error));
        EXPECT_EQ(error, "Uventet svar fra serveren.");
    }
}

TEST_F(ApiClientTest, ACopyKeepsTheSettingsButNotTheStopCheck)
{
    client.setStopCheck([] { return true; });
    app::ApiClient copy;
    copy.copySettingsFrom(client);
    std::string reply, error;
    ASSERT_TRUE(copy.fetchTasks(reply, error)) << error;
    const auto requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("body").str(), R"({"uid":"abc123","version":"1.0.30"})");
}

TEST(VersionCompare, NewerOnlyWhenTheDottedNumbersAreGreater)
{
    struct Case {
        const char* version;
        bool newer;
    };
    const Case cases[] = {{"1.0.31", true},
                          {"1.1", true},
                          {"2", true},
                          {"1.0.30", false},
                          {"1.0.30.0", false},
                          {"1.0.30.1", true},
                          {"1.0.29", false},
                          {"1.0.100", true},
                          {"0.9.99", false},
                          {"", false},
                          {"1.0.x", false},
                          {"<b>9</b>", false},
                          {"1..2", false},
                          {"1.0.31.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0", true},
                          {"1.0.310.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0", false}};  // 40 and 41 characters
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(app::isNewerVersion(c.version), c.newer);
    }
}

}  // namespace

// A stop that comes while the server is still silent ends the call then, without its reply.
TEST_F(ApiClientTest, AStopWhileTheServerIsSilentEndsTheCall)
{
    Json routes = Json::object();
    routes["/api/slow"] = route(200, "{}", 30);
    server->setRoutes(routes);
    std::atomic<bool> stop{false};
    client.setStopCheck([&stop] { return stop.load(); });
    std::string reply, error;
    bool ok = true;
    std::thread call([&] { ok = client.post("/slow", "{}", reply, error); });
    const bool reached = !server->awaitRequests().empty();  // the request is with the server
    stop = true;
    call.join();
    ASSERT_TRUE(reached);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reply.empty());
    EXPECT_FALSE(error.empty());
}
