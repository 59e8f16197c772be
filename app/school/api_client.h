#pragma once
// The program's client of the school server's web API: one blocking HTTPS POST of a JSON body
// per call, verified TLS only. Plain C++ over libcurl.

#include <cstddef>
#include <functional>
#include <string>

namespace app {

// The server's base address as built in; its path is "/api".
std::string defaultApiBase();
// Whether an address is the stand-in a build gets when its school server is left unset.
bool isStandInAddress(const std::string& base);
// The error of a call to a server address that is empty, cannot be read or is the stand-in: no server to reach,
// whatever the network.
bool isAddressError(const std::string& error);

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
    // The whole-call limits: a call still going after deadlineMs is given up, and so is a reply
    // longer than replyCap bytes (the version check keeps to the shorter of deadlineMs and its own).
    void setLimits(long deadlineMs, std::size_t replyCap);
    // The address, CA bundle, time-outs, limits and identity of another client; not its stop check.
    void copySettingsFrom(const ApiClient& other);
    // Asked at every progress check of a call under way; true stops the call.
    void setStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }
    // The "uid" identity member; empty means the store's "class_uid" at the time of the call.
    void setUid(const std::string& uid) { uid_ = uid; }

    // Success only for a 2xx status whose whole body arrived within the limits; after another
    // status the reply keeps whatever body was read.
    bool post(const std::string& path, const std::string& body, std::string& reply, std::string& error);
    bool postClassStats(const std::string& body, std::string& error);
    bool fetchTasks(std::string& reply, std::string& error);
    bool submitAnswer(const std::string& body, std::string& error);
    bool postTelemetry(const std::string& body, std::string& error);
    bool checkVersion(std::string& version, std::string& downloadUrl, std::string& error);
    bool sendBugReport(const std::string& body, std::string& error);

    // The default limits: tasks and hand-ins may take 30 s, the version check 10 s; no reply
    // is longer than 2 MiB.
    static constexpr long kDeadlineMs = 30000;
    static constexpr long kVersionDeadlineMs = 10000;
    static constexpr std::size_t kReplyCap = 2 * 1024 * 1024;

private:
    bool postWithin(const std::string& path, const std::string& body, std::string& reply, std::string& error,
                    long deadlineMs);
    bool postWithIdentity(const std::string& path, const std::string& body, std::string& reply, std::string& error);
    bool postExpectingNoError(const std::string& path, const std::string& body, std::string& error);
    std::string identityUid() const;

    std::string base_;
    std::string caFile_;
    long connectMs_ = 8000;
    long idleMs_ = 10000;
    long deadlineMs_ = kDeadlineMs;
    std::size_t replyCap_ = kReplyCap;
    std::function<bool()> stop_;
    std::string uid_;
};

// The one client of the user-interface thread, shared by the teacher-task page and the about and
// bug-report dialogs (they never run at once). Tests point it at their own server.
ApiClient& interfaceClient();

// Whether a version text names a release newer than this program's, comparing the dotted
// numbers one by one ("1.0.31" and "1.1" are newer than "1.0.30"; text that is not dotted
// numbers, or is longer than kMaxVersionBytes, never is).
constexpr std::size_t kMaxVersionBytes = 40;
bool isNewerVersion(const std::string& version);
// Whether the server's download address may be offered as a link: an https address of at most
// kMaxDownloadUrlBytes.
constexpr std::size_t kMaxDownloadUrlBytes = 2048;
bool isDownloadAddress(const std::string& url);

}  // namespace app
