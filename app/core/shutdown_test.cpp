#include "core/shutdown.h"

#include "core/json.h"
#include "core/store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tivalo_shutdown_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        app::dataStore().setPath((dir_ / "data.json").string());
    }
    void TearDown() override
    {
        app::dataStore().setPath("");
        fs::remove_all(dir_);
    }

    app::Json readDataFile()
    {
        std::ifstream in(dir_ / "data.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        app::Json doc;
        EXPECT_TRUE(app::Json::tryParse(text.str(), doc)) << "data.json is torn";
        return doc;
    }

    fs::path dir_;
};

TEST_F(ShutdownTest, ThreadStillRunningAfterTheWaitIsLeftAlone)
{
    QSemaphore release;
    std::vector<QThread*> threads;
    threads.push_back(QThread::create([] {}));                              // ends at once
    threads.push_back(QThread::create([] { QThread::msleep(50); }));         // ends within the wait
    threads.push_back(QThread::create([&release] { release.acquire(); }));  // ignores a request to stop
    for (QThread* t : threads)
        t->start();
    threads[0]->wait();
    QThread* stuck = threads[2];

    EXPECT_EQ(app::finishSyncThreads(threads, 200), 1);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], stuck);
    EXPECT_TRUE(stuck->isRunning());
    EXPECT_TRUE(stuck->isInterruptionRequested());

    release.release();
    ASSERT_TRUE(stuck->wait(5000));
    EXPECT_EQ(app::finishSyncThreads(threads, 200), 0);
    EXPECT_TRUE(threads.empty());
}

// A kept thread leaves the list and is deleted by the event loop once it has ended; one that
// shutdown has joined and deleted first is not deleted again.
TEST_F(ShutdownTest, AKeptThreadIsDeletedOnceItHasEnded)
{
    std::vector<QThread*> threads;
    QSemaphore release;
    const QPointer<QThread> run(QThread::create([&release] { release.acquire(); }));
    app::startKeptThread(run, threads);
    ASSERT_EQ(threads.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(run && run->isRunning());
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&run] { return run.isNull(); }, 60000));
    EXPECT_TRUE(threads.empty());

    const QPointer<QThread> joined(QThread::create([] {}));
    app::startKeptThread(joined, threads);
    ASSERT_TRUE(joined->wait(60000));
    EXPECT_EQ(app::finishSyncThreads(threads, 1000), 0);
    EXPECT_TRUE(joined.isNull());
    EXPECT_TRUE(threads.empty());
    QCoreApplication::processEvents();  // its queued deletion went with it
}

// A run that keeps writing after the wait: the program ends with the event loop's code, not an
// abort, and data.json stays whole.
TEST_F(ShutdownTest, ProgramEndsCleanlyWhileARunStillWrites)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<QThread*> threads;
        threads.push_back(QThread::create([] {
            for (int i = 0;; ++i)
                app::dataStore().put("tick", app::Json(i));
        }));
        threads[0]->start();
        QThread::msleep(20);
        app::shutDown(threads, 3, 100);
        _exit(99);  // shutDown must not return while a thread runs
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const app::Json doc = readDataFile();
    EXPECT_TRUE(doc.get("data").get("fs_tick").isString());
}

TEST_F(ShutdownTest, NoThreadsLeftReturnsTheExitCodeAfterSaving)
{
    std::vector<QThread*> threads;
    app::dataStore().put("komma", app::Json(false));
    fs::remove(dir_ / "data.json");
    EXPECT_EQ(app::shutDown(threads, 7, 100), 7);
    EXPECT_EQ(readDataFile().get("data").get("fs_komma").str(), "false");
}

// The final save and a run's puts each write the whole file; what the run put last is kept.
TEST_F(ShutdownTest, FinalSaveAndRunWritesNeverTearTheFile)
{
    QThread* run = QThread::create([] {
        for (int i = 1; i <= 300; ++i)
            app::dataStore().put("tick", app::Json(i));
    });
    run->start();
    while (run->isRunning())
        app::dataStore().save();
    run->wait();
    delete run;
    EXPECT_EQ(readDataFile().get("data").get("fs_tick").str(), "300");
    EXPECT_FALSE(fs::exists(dir_ / "data.json.tmp"));
}

// After an import the new copy starts only once every run has ended and the final save is on
// disk; without a request it never starts.
TEST_F(ShutdownTest, TheNewCopyStartsAfterTheRunsEndedAndTheFinalSave)
{
    QSemaphore started;
    std::vector<QThread*> threads;
    QThread* run = QThread::create([&started] {
        started.release();
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::msleep(1);
        QThread::msleep(30);
        app::dataStore().put("run", app::Json("last"));
    });
    threads.push_back(run);
    run->start();
    started.acquire();
    app::dataStore().put("imported", app::Json(true));
    fs::remove(dir_ / "data.json");  // only the final save can bring it back

    struct Seen {
        int calls = 0;
        bool threadsDone = false;
        bool savedImport = false;
        std::string run;
    } seen;
    app::requestRestart();
    EXPECT_EQ(app::shutDown(threads, 0, 5000, [&] {
                  ++seen.calls;
                  seen.threadsDone = threads.empty();
                  const app::Json doc = readDataFile();
                  seen.savedImport = doc.get("data").get("fs_imported").str() == "true";
                  seen.run = doc.get("data").get("fs_run").str();
              }),
              0);
    app::requestRestart(false);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.threadsDone);
    EXPECT_TRUE(seen.savedImport);
    EXPECT_EQ(seen.run, "\"last\"");

    std::vector<QThread*> none;
    int calls = 0;
    app::shutDown(none, 0, 100, [&calls] { ++calls; });
    EXPECT_EQ(calls, 0) << "no restart was asked for";
}

// A run that will not stop: the process ends without starting a second one beside it, and the
// user is told to start it again.
TEST_F(ShutdownTest, NoNewCopyWhileARunStillGoes)
{
    const std::string marker = (dir_ / "started").string();
    const std::string told = (dir_ / "told").string();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<QThread*> threads;
        threads.push_back(QThread::create([] {
            for (;;)
                QThread::msleep(5);
        }));
        threads[0]->start();
        app::requestRestart();
        app::shutDown(threads, 4, 100, [&marker] { std::ofstream(marker) << "x"; },
                      [&told] { std::ofstream(told) << "x"; });
        _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(fs::exists(told));
}

TEST_F(ShutdownTest, NothingToTellWhenTheRestartIsMadeOrNotAskedFor)
{
    for (bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        app::requestRestart(asked);
        std::vector<QThread*> threads{QThread::create([] {})};
        threads[0]->start();
        int started = 0, told = 0;
        EXPECT_EQ(app::shutDown(threads, 0, 5000, [&started] { ++started; }, [&told] { ++told; }), 0);
        EXPECT_EQ(started, asked ? 1 : 0);
        EXPECT_EQ(told, 0);
    }
    app::requestRestart(false);
}

}  // namespace
