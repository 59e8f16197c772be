#pragma once
// The web API calls of the teacher-task page and the about and bug-report dialogs, in the
// window's background work like a synchronisation run: the window stays live while the server
// answers, and the result comes back to the user-interface thread by a queued signal.

#include <functional>

class QObject;

namespace app {

class ApiClient;
class BackgroundWork;

// On the user-interface thread: runs work in the background with a client set up like
// interfaceClient() (its call stops when shutdown asks the work to stop), then done on receiver's
// thread once work has ended. When receiver is gone by then, done never runs. work must catch
// what it throws; whatever it leaves uncaught ends it quietly, and done runs all the same.
void callInBackground(BackgroundWork& background, QObject* receiver, std::function<void(ApiClient&)> work,
                      std::function<void()> done);

}  // namespace app
