#include "core/background_work.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QtGlobal>

#include <exception>

#include <memory>

namespace app {

namespace {

// A job's own boundary should have caught this; it ends the job, never the program, and leaves
// a trace of what went wrong.
void warnUncaught()
{
    try {
        throw;
    } catch (const std::exception& e) {
        qWarning("Background job ended by an exception: %s", e.what());
    } catch (...) {
        qWarning("Background job ended by an exception of unknown type");
    }
}

}  // namespace

BackgroundWork::BackgroundWork()
{
    pool_.setMaxThreadCount(kThreads);
}

BackgroundWork::~BackgroundWork()
{
    finish(-1);
}

void BackgroundWork::run(std::function<void()> job)
{
    ++pending_;
    pool_.start([this, job = std::move(job)] {
        try {
            job();
        } catch (...) {
            warnUncaught();
        }
        --pending_;
    });
}

void BackgroundWork::run(QObject* receiver, std::function<void()> job, std::function<void()> done)
{
    // The watcher lives on receiver's thread and goes with receiver, and done with it.
    auto promise = std::make_shared<QPromise<void>>();
    auto* watcher = new QFutureWatcher<void>(receiver);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, receiver, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done();
    });
    watcher->setFuture(promise->future());
    promise->start();
    run([promise, job = std::move(job)] {
        try {
            job();
        } catch (...) {
            warnUncaught();
        }
        promise->finish();
    });
}

int BackgroundWork::finish(int waitMs)
{
    stop_ = true;
    pool_.waitForDone(waitMs);
    return pending_.load();
}

}  // namespace app
