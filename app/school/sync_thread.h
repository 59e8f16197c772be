#pragma once
// Starting a synchronisation run with the school's server on a thread of its own.

#include <string>
#include <vector>

class QThread;

namespace app {

class PageHost;

// Starts one run on a new thread, appended to threads, and returns at once. The thread object
// stays in the list until shutdown. The run does nothing yet: a manual run reports at once,
// through the window's refreshFinished, that the teacher's settings could not be fetched.
void startSyncThread(bool manual, const std::string& dataFolder, PageHost* window,
                     std::vector<QThread*>* threads);

}  // namespace app
