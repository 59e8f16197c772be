#pragma once
// The dialogs' tests: a main window on an empty store, and the shared client of the
// user-interface thread pointed at a local HTTPS test server for the whole suite.

#include "school/api_client.h"
#include "school/https_test_server_test_support.h"
#include "window/window_test_support.h"

namespace app::test {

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
