#include "school/sync_thread.h"

#include <QThread>

namespace app {

void startSyncThread(bool /*manual*/, const std::string& /*dataFolder*/, PageHost* /*window*/,
                     std::vector<QThread*>* threads)
{
    QThread* thread = QThread::create([] {});
    threads->push_back(thread);
    thread->start(QThread::InheritPriority);
}

}  // namespace app
