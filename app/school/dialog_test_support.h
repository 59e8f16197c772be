#pragma once
// The dialogs' tests: a main window on an empty store, and the shared client of the
// user-interface thread pointed at a local HTTPS test server for the whole suite.

#include "school/api_client.h"
#include "school/background_call.h"
#include "school/https_test_server_test_support.h"
#include "window/window_test_support.h"

namespace app::test {

// Whether every call started in the background has ended, handed its result over and had its
// thread deleted (the event loop does the last two).
inline bool backgroundCallsEnded() { return callThreads().empty(); }

// A reply that never lets the call go idle yet would take 100 s: one byte every 50 ms.
inline Json tricklingRoute(const std::string& body)
{
    Json r = app::testing::route(200, body);
    r["fill"] = 2000;
    r["trickle"] = 0.05;
    return r;
}

class ServerDialogTest : public WindowTest {
protected:
    static void SetUpTestSuite()
    {
        server = new app::testing::HttpsTestServer;
        whyNot = server->start();
        if (whyNot.empty()) {
            interfaceClient().setBaseAddress(server->base());
            interfaceClient().setCaFile(server->caFile());
        }
    }
    static void TearDownTestSuite()
    {
        interfaceClient().setLimits(ApiClient::kDeadlineMs, ApiClient::kReplyCap);
        interfaceClient().setBaseAddress(defaultApiBase());
        interfaceClient().setCaFile("");
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!whyNot.empty())
            GTEST_SKIP() << "no HTTPS test server: " << whyNot;
        server->setRoutes(Json::object());
        server->takeRequests();
        interfaceClient().setLimits(ApiClient::kDeadlineMs, ApiClient::kReplyCap);
    }
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor(backgroundCallsEnded, 60000));
        WindowTest::TearDown();
    }
    static void replyTo(const std::string& path, int status, const std::string& body)
    {
        Json routes = Json::object();
        routes[path] = app::testing::route(status, body);
        server->setRoutes(routes);
    }

    static inline app::testing::HttpsTestServer* server = nullptr;
    static inline std::string whyNot;
};

}  // namespace app::test
