#pragma once
// A synchronisation run with the school's server on a thread of its own, and what its result
// changes in the window once it is back on the user-interface thread.

#include "school/sync_run.h"

#include <functional>
#include <string>
#include <vector>

class QThread;

namespace app {

class PageHost;

struct SyncResult {
    PageHost* mainWindow = nullptr;
    int status = 0;
    std::string reason;
    bool newVersion = false;
    std::string version;
    std::string downloadUrl;
    std::string teacherMessage;
    std::string teacherMessageId;
    SchoolProfile schoolProfile;
    std::vector<std::string> newTaskTitles;
    bool manual = false;
};

// Where a run takes the practice statistics document from; the practice pages set it. Until
// then nothing is uploaded.
void setClassStatsSource(std::function<std::string()> source);

// Starts one run on a new thread, kept in threads while it runs (see startKeptThread), and
// returns at once. Shutdown interrupts a run still going (the call under way stops) and joins it.
void startSyncThread(bool manual, const std::string& dataFolder, PageHost* window,
                     std::vector<QThread*>* threads);

// One run, start to end; hands its result to the window by a queued call. configure lets tests
// point the run's client at another server.
void syncThreadBody(const std::string& dataFolder, PageHost* window, bool manual,
                    const std::function<void(ApiClient&)>& configure = {});

// On the user-interface thread: the profile takes effect, then the notices or, after a manual
// run, the summary.
void applySyncResult(const SyncResult& result);

}  // namespace app
