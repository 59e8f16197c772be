#include "core/shutdown.h"

#include "core/store.h"

#include <QThread>

#include <cstdlib>

namespace app {

int finishSyncThreads(std::vector<QThread*>& threads, int waitMs)
{
    // Runs stop their call under way when interrupted, so asking first keeps the wait short.
    for (QThread* thread : threads)
        thread->requestInterruption();
    std::vector<QThread*> running;
    for (QThread* thread : threads) {
        if (thread->isRunning() && !thread->wait(QDeadlineTimer(waitMs))) {
            running.push_back(thread);
            continue;
        }
        delete thread;
    }
    threads = running;
    return static_cast<int>(running.size());
}

int shutDown(std::vector<QThread*>& threads, int exitCode, int waitMs)
{
    const int stillRunning = finishSyncThreads(threads, waitMs);
    dataStore().save();
    if (stillRunning > 0)
        std::quick_exit(exitCode);
    return exitCode;
}

}  // namespace app
