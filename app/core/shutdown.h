#pragma once
// The end of the program once the event loop has returned.

#include <functional>
#include <vector>

class QThread;

namespace app {

// Starts thread and keeps it in threads while it runs, for shutdown to finish. Once it has ended,
// the event loop of the thread that made it takes it out of the list and deletes it, so a
// program that runs for days does not gather them. threads must outlive every thread started in it.
void startKeptThread(QThread* thread, std::vector<QThread*>& threads);

// Interrupts every synchronisation thread (a run stops its call under way), then waits for each,
// in start order, for at most waitMs; destroys the ones that have finished and removes them from
// the list. A thread still running is left alone (destroying it would abort the program); it
// stays in the list. Returns how many are still running.
int finishSyncThreads(std::vector<QThread*>& threads, int waitMs);

// Asks for a new copy of the program once this one has shut down (after a data import).
void requestRestart(bool on = true);
bool restartRequested();

// The whole shutdown: finishes the threads, saves the store once more and returns exitCode. When
// a restart was asked for, startNewCopy runs after that final save, and only when every thread
// has ended, so the two processes never write the data file at once. When a thread is still
// running the process ends here instead (quick_exit), so no global it may be using is destroyed
// under it; the store's lock keeps each of its writes whole. A restart asked for but not made
// for that reason calls cannotRestart first, which tells the user to start the program again.
int shutDown(std::vector<QThread*>& threads, int exitCode, int waitMs = 5000,
             const std::function<void()>& startNewCopy = {},
             const std::function<void()>& cannotRestart = {});

}  // namespace app
