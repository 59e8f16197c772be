/*
 * Counts each job in pending_ around its run on one of two thread pools. A job with a receiver
 * also finishes a promise, whose watcher calls done on the receiver's thread through its event
 * loop. finish raises stop_, which jobs must poll themselves, then waits for both pools.
 */
#include "core/background_work.h"

#include <QDeadlineTimer>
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
        // Rethrows the exception being handled to learn its type, so call this only from inside a
        // catch block.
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
    writer_.setMaxThreadCount(1);
}

BackgroundWork::~BackgroundWork()
{
    finish(-1);
}

void BackgroundWork::run(std::function<void()> job)
{
    start(pool_, std::move(job));
}

void BackgroundWork::write(std::function<void()> job)
{
    start(writer_, std::move(job));
}

void BackgroundWork::start(QThreadPool& pool, std::function<void()> job)
{
    // Counted before queuing, so a waiting job is pending and a quick one cannot take the count
    // below zero.
    ++pending_;
    pool.start([this, job = std::move(job)] {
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
        // Reached after a throw too, so done also follows a failed job.
        promise->finish();
    });
}

int BackgroundWork::finish(int waitMs)
{
    stop_ = true;
    // One deadline spans both waits: of 20 ms, a pool taking 15 leaves the writer 5.
    QDeadlineTimer deadline(waitMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(waitMs));
    pool_.waitForDone(static_cast<int>(deadline.remainingTime()));
    writer_.waitForDone(static_cast<int>(deadline.remainingTime()));
    return pending_.load();
}

}  // namespace app
