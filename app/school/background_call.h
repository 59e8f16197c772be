#pragma once
// The web API calls of the teacher-task page and the about and bug-report dialogs, each on a
// thread of its own like a synchronisation run: the window stays live while the server answers,
// and the result comes back to the user-interface thread by a queued signal.

#include <functional>
#include <vector>

class QObject;
class QThread;

namespace app {

class ApiClient;

// Where the calls' threads are kept while they run, for shutdown to interrupt and join (main's
// list of synchronisation threads); each is deleted once it has ended. Until it is set they go
// into a list of their own (tests).
void keepCallThreadsIn(std::vector<QThread*>* threads);
std::vector<QThread*>& callThreads();

// On the user-interface thread: runs work on a new thread with a client set up like
// interfaceClient() (its call stops when the thread is interrupted), then done on receiver's
// thread once work has ended. When receiver is gone by then, done never runs. work must catch
// what it throws; whatever it leaves uncaught ends it quietly before done runs.
void callInBackground(QObject* receiver, std::function<void(ApiClient&)> work,
                      std::function<void()> done);

}  // namespace app
