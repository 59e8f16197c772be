#include "school/background_call.h"

#include "core/shutdown.h"
#include "school/api_client.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace app {

namespace {

std::vector<QThread*>*& threadList()
{
    static std::vector<QThread*> own;
    static std::vector<QThread*>* list = &own;
    return list;
}

}  // namespace

void keepCallThreadsIn(std::vector<QThread*>* threads) { threadList() = threads; }

std::vector<QThread*>& callThreads() { return *threadList(); }

void callInBackground(QObject* receiver, std::function<void(ApiClient&)> work,
                      std::function<void()> done)
{
    // Set up here: the window's client is only touched on the window's thread.
    auto client = std::make_shared<ApiClient>();
    client->copySettingsFrom(interfaceClient());
    client->setStopCheck([] { return QThread::currentThread()->isInterruptionRequested(); });
    QThread* thread = QThread::create([client, work = std::move(work)] {
        try {
            work(*client);
        } catch (...) {
        }
    });
    // Emitted by the thread as it ends; the connection goes with the receiver.
    QObject::connect(thread, &QThread::finished, receiver, std::move(done), Qt::QueuedConnection);
    startKeptThread(thread, callThreads());
}

}  // namespace app
