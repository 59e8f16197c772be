#pragma once
// A synchronisation run with the school's server in the window's background work, and what its result
// changes in the window once it is back on the user-interface thread.

#include "school/sync_run.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class SyncHost;

struct SyncResult {
    SyncHost* host = nullptr;
    int status = 0;
    std::string reason;
    bool newVersion = false;
    std::string version;
    std::string downloadUrl;
    std::string teacherMessage;
    std::string teacherMessageId;
    std::string teacherMessageKey;
    SchoolProfile schoolProfile;
    std::vector<std::string> newTaskTitles;
    bool manual = false;
};

// Starts one run in window's background work and returns at once. Shutdown stops a run still
// going (the call under way stops) and waits for it.
void startSyncRun(bool manual, const std::string& dataFolder, SyncHost& window);

// One run, start to end; hands its result to the window by a queued call unless stopped() says
// the program is shutting down; the call under way also stops then. An automatic run uploads
// the practice statistics classStats makes ("{}" without it). configure lets tests point the
// run's client at another server.
void syncRunBody(const std::string& dataFolder, SyncHost* window, bool manual, const std::function<bool()>& stopped,
                 const std::function<std::string()>& classStats, const std::function<void(ApiClient&)>& configure = {});

// On the user-interface thread: the profile takes effect, then the notices or, after a manual
// run, the summary.
void applySyncResult(const SyncResult& result);

}  // namespace app
