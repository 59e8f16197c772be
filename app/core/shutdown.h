#pragma once
// The end of the program once the event loop has returned.

#include <functional>

namespace app {

class BackgroundWork;

// Asks for a new copy of the program once this one has shut down (after a data import).
void requestRestart(bool on = true);
bool restartRequested();

// The whole shutdown: finishes the background work (a job still running after waitMs is left
// alone), writes what the store still owes its file and returns exitCode. When a restart was asked for,
// startNewCopy runs after that final save, and only when every job has ended; the store writes
// nothing after it (changes stay in memory), so the two processes never write the data file at
// once. startNewCopy lets the data folder's lock go before it starts the copy. When a job is still running the process
// ends here instead (quick_exit), so no global it may be using is destroyed under it; the store's lock keeps each of
// its writes whole. A restart asked for but not made for that reason calls cannotRestart first, which tells the user to
// start the program again; so does a copy that could not be started (startNewCopy returns false).
int shutDown(BackgroundWork& work, int exitCode, int waitMs = 5000, const std::function<bool()>& startNewCopy = {},
             const std::function<void()>& cannotRestart = {});

// Ends the process at once, after shutDown: the store is on disk and no job runs, so the window's
// pages and the application are not taken apart one by one; the system frees what they hold.
// Returns instead while the program holds the clipboard: the platform keeps what was copied only
// when the application hands it over on its way out.
void endProcess(int exitCode);

}  // namespace app
