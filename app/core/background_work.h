#pragma once
// The one owner of the program's background work: synchronisation runs, calls to the school
// server and PDF writing run on its thread pool, the user-data store's writes on a thread of
// their own, and shutdown waits on both.

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace app {

// Set once what work was handed out for gives it up (a sheet's rendering replaced): each job
// handed out for it asks at its start, and a long one between its steps, and stops. Copies share
// the one flag; any thread.
class GivenUp {
public:
    void set() const { flag_->store(true); }
    bool operator()() const { return flag_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

class BackgroundWork {
public:
    // Enough for a synchronisation run, a few server calls and a PDF at once; more wait their turn.
    static constexpr int kThreads = 4;

    BackgroundWork();
    // Asks the work to stop and waits for all of it.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs job on a pool thread. What job throws ends it quietly.
    void run(std::function<void()> job);
    // Runs job on the writer's own thread, one job at a time in the order given: the store's
    // saves never wait for a slow server call or a PDF on the pool.
    void write(std::function<void()> job);
    // The same, then done on receiver's thread once job has ended, unless receiver is gone by
    // then. Called on receiver's thread.
    void run(QObject* receiver, std::function<void()> job, std::function<void()> done);

    // True once finish has asked the work to stop: long calls check it and return early.
    bool stopRequested() const { return stop_.load(); }
    // Whether no job is running or waiting for a thread.
    bool idle() const { return pending_.load() == 0; }
    // How many jobs are running or waiting for a thread.
    int pending() const { return pending_.load(); }

    // Asks every job to stop, then waits at most waitMs (-1: no limit) for them to end. Returns
    // how many have not ended. A job still running is left alone: it cannot be cut short.
    int finish(int waitMs);

private:
    void start(QThreadPool& pool, std::function<void()> job);

    QThreadPool pool_;
    QThreadPool writer_;
    std::atomic<bool> stop_{false};
    std::atomic<int> pending_{0};
};

}  // namespace app
