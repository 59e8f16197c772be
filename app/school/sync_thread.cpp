#include "school/sync_thread.h"

#include "window/main_window.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace app {

namespace {

// Until the school link is built no run reaches the server, so a manual run reports that
// straight away, the same way a real run that could not fetch the teacher's settings would.
const char* const unreachedSummary =
    "<b>Kunne ikke hente lærerens indstillinger.</b> Tjek internettet, og prøv igen. ";

}  // namespace

void startSyncThread(bool manual, const std::string& /*dataFolder*/, PageHost* host,
                     std::vector<QThread*>* threads)
{
    QThread* thread = QThread::create([] {});
    threads->push_back(thread);
    thread->start(QThread::InheritPriority);
    auto* window = dynamic_cast<MainWindow*>(host);
    if (manual && window) {
        QPointer<MainWindow> target(window);
        QMetaObject::invokeMethod(
            window,
            [target] {
                if (target) target->refreshFinished(QString::fromUtf8(unreachedSummary));
            },
            Qt::QueuedConnection);
    }
}

}  // namespace app
