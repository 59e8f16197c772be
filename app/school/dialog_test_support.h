#pragma once
// The dialogs' tests: a main window on an empty store, and the shared client of the
// user-interface thread pointed at a local HTTPS test server for the whole suite.

#include "school/api_client.h"
#include "core/background_work.h"
#include "school/background_call.h"
#include "school/https_test_server_test_support.h"
#include "window/window_test_support.h"

namespace app::test {

// Whether every call host started in the background has ended.
inline bool backgroundCallsEnded(PageHost& host)
{
    return host.background().idle();
}

// A reply that never lets the call go idle yet would take 100 s: one byte every 50 ms.
inline Json tricklingRoute(const std::string& body)
{
    Json r = app::testing::route(200, body);
    r["fill"] = 2000;
    r["trickle"] = 0.05;
    return r;
}

// Windows whose calls go through the shared client, pointed at the suite's server.
class ServerDialogTest : public app::testing::HttpsServerTest<WindowTest> {
protected:
    static void SetUpTestSuite()
    {
        HttpsServerTest::SetUpTestSuite();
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
        HttpsServerTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        useServer();
        interfaceClient().setLimits(ApiClient::kDeadlineMs, ApiClient::kReplyCap);
    }
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return callsEnded(); }, 60000));
        WindowTest::TearDown();
    }
    // The window the dialogs belong to, opened on first use.
    MainWindow& host() { return window_ ? *window_ : openWindow(); }
    bool callsEnded() { return !window_ || backgroundCallsEnded(*window_); }
    static void replyTo(const std::string& path, int status, const std::string& body)
    {
        Json routes = Json::object();
        routes[path] = app::testing::route(status, body);
        server->setRoutes(routes);
    }
};

}  // namespace app::test
