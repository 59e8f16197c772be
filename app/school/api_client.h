#pragma once
// The program's client of the school server's web API: one blocking HTTPS POST of a JSON body
// per call, verified TLS only. Plain C++ over libcurl.

#include <functional>
#include <string>

namespace app {

// The server's base address as built in; its path is "/api".
std::string defaultApiBase();

class ApiClient {
public:
    ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    // Another base address (tests, a school's own server) and a CA bundle to trust instead of
    // the system's store.
    void setBaseAddress(const std::string& base) { base_ = base; }
    void setCaFile(const std::string& path) { caFile_ = path; }
    // Connect (resolve included) and idle time-outs in milliseconds: a transfer that moves no
    // byte for idleMs is given up.
    void setTimeouts(long connectMs, long idleMs);
    // Asked at every progress check of a call under way; true stops the call.
    void setStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }
    // The "uid" identity member; empty means the store's "class_uid" at the time of the call.
    void setUid(const std::string& uid) { uid_ = uid; }

    // Success only for a 2xx status; the reply keeps whatever body was read.
    bool post(const std::string& path, const std::string& body, std::string& reply,
              std::string& error);
    bool postClassStats(const std::string& body, std::string& error);
    bool fetchTasks(std::string& reply, std::string& error);
    bool submitAnswer(const std::string& body, std::string& error);
    bool postTelemetry(const std::string& body, std::string& error);
    bool checkVersion(std::string& version, std::string& downloadUrl, std::string& error);
    bool sendBugReport(const std::string& body, std::string& error);

private:
    bool postWithIdentity(const std::string& path, const std::string& body, std::string& reply,
                          std::string& error);
    bool postExpectingNoError(const std::string& path, const std::string& body,
                              std::string& error);
    std::string identityUid() const;

    std::string base_;
    std::string caFile_;
    long connectMs_ = 8000;
    long idleMs_ = 10000;
    std::function<bool()> stop_;
    std::string uid_;
};

// The one client of the user-interface thread, shared by the teacher-task page and the about and
// bug-report dialogs (they never run at once). Tests point it at their own server.
ApiClient& interfaceClient();

// Whether a version text names a release newer than this program's, comparing the dotted
// numbers one by one ("1.0.31" and "1.1" are newer than "1.0.30"; text that is not dotted
// numbers never is).
bool isNewerVersion(const std::string& version);

}  // namespace app
