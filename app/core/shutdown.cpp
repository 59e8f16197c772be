#include "core/shutdown.h"

#include "core/store.h"

#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace app {

void startKeptThread(QThread* thread, std::vector<QThread*>& threads)
{
    threads.push_back(thread);
    // Queued to the thread object's own thread, so it runs there once the run has ended; the
    // wait only covers the last steps after finished. Shutdown deletes a thread still in the list
    // first, and its pending call goes with it.
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread, &threads] {
            threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
            thread->wait();
            delete thread;
        },
        Qt::QueuedConnection);
    thread->start();
}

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

namespace {

bool& restartFlag()
{
    static bool flag = false;
    return flag;
}

}  // namespace

void requestRestart(bool on) { restartFlag() = on; }

bool restartRequested() { return restartFlag(); }

int shutDown(std::vector<QThread*>& threads, int exitCode, int waitMs,
             const std::function<void()>& startNewCopy,
             const std::function<void()>& cannotRestart)
{
    const int stillRunning = finishSyncThreads(threads, waitMs);
    dataStore().save();
    if (stillRunning == 0 && restartRequested() && startNewCopy)
        startNewCopy();
    if (stillRunning > 0 && restartRequested() && cannotRestart)
        cannotRestart();
    if (stillRunning > 0)
        std::quick_exit(exitCode);
    return exitCode;
}

}  // namespace app
