#include "core/shutdown.h"

#include "core/background_work.h"
#include "core/json.h"
#include "core/store.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>

#include <filesystem>
#include <functional>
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

// A run that keeps writing after the wait: the program ends with the event loop's code, not an
// abort, and data.json stays whole.
TEST_F(ShutdownTest, ProgramEndsCleanlyWhileARunStillWrites)
{
    const pid_t pid = fork();
    if (pid == 0) {
        app::BackgroundWork work;
        QSemaphore writing;
        work.run([&writing] {
            for (int i = 0;; ++i) {
                app::dataStore().put("tick", app::Json(i));
                if (i == 0) writing.release();
            }
        });
        writing.acquire();
        app::shutDown(work, 3, 100);
        _exit(99);  // shutDown must not return while a thread runs
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const app::Json doc = readDataFile();
    EXPECT_TRUE(doc.get("data").get("fs_tick").isString());
}

// A change whose write was handed out but never made is written by the shutdown.
TEST_F(ShutdownTest, NoThreadsLeftReturnsTheExitCodeAfterSaving)
{
    app::BackgroundWork work;
    app::dataStore().setWriter([](const std::function<void()>&) {});
    app::dataStore().put("komma", app::Json(false));
    app::dataStore().setWriter({});
    ASSERT_FALSE(fs::exists(dir_ / "data.json"));
    EXPECT_EQ(app::shutDown(work, 7, 100), 7);
    EXPECT_EQ(readDataFile().get("data").get("fs_komma").str(), "false");
}

// The final save and a run's puts each write the whole file; what the run put last is kept.
TEST_F(ShutdownTest, FinalSaveAndRunWritesNeverTearTheFile)
{
    QThread* run = QThread::create([] {
        for (int i = 1; i <= 300; ++i) app::dataStore().put("tick", app::Json(i));
    });
    run->start();
    while (run->isRunning()) app::dataStore().save();
    run->wait();
    delete run;
    EXPECT_EQ(readDataFile().get("data").get("fs_tick").str(), "300");
    EXPECT_FALSE(fs::exists(app::dataStore().temporaryPath()));
}

// After an import the new copy starts only once every run has ended and the final save is on
// disk; without a request it never starts.
TEST_F(ShutdownTest, TheNewCopyStartsAfterTheRunsEndedAndTheFinalSave)
{
    QSemaphore started;
    app::BackgroundWork work;
    work.run([&started, &work] {
        started.release();
        while (!work.stopRequested()) QThread::msleep(1);
        QThread::msleep(30);
        app::dataStore().put("run", app::Json("last"));
    });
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
    EXPECT_EQ(app::shutDown(work, 0, 5000,
                            [&] {
                                ++seen.calls;
                                seen.threadsDone = work.idle();
                                const app::Json doc = readDataFile();
                                seen.savedImport = doc.get("data").get("fs_imported").str() == "true";
                                seen.run = doc.get("data").get("fs_run").str();
                                return true;
                            }),
              0);
    app::requestRestart(false);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.threadsDone);
    EXPECT_TRUE(seen.savedImport);
    EXPECT_EQ(seen.run, "\"last\"");

    app::BackgroundWork none;
    int calls = 0;
    app::shutDown(none, 0, 100, [&calls] { return ++calls > 0; });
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
        app::BackgroundWork work;
        work.run([] {
            for (;;) QThread::msleep(5);
        });
        app::requestRestart();
        app::shutDown(
            work, 4, 100, [&marker] { return bool(std::ofstream(marker) << "x"); },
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

// Told only when a restart was asked for and the new copy could not be started (the program's
// file moved or gone meanwhile).
TEST_F(ShutdownTest, ToldExactlyWhenTheRestartAskedForIsNotMade)
{
    for (bool asked : {true, false})
        for (bool starts : {true, false}) {
            SCOPED_TRACE(std::to_string(asked) + " " + std::to_string(starts));
            app::requestRestart(asked);
            app::BackgroundWork work;
            work.run([] {});
            int started = 0, told = 0;
            EXPECT_EQ(app::shutDown(
                          work, 0, 5000,
                          [&started, starts] {
                              ++started;
                              return starts;
                          },
                          [&told] { ++told; }),
                      0);
            EXPECT_EQ(started, asked ? 1 : 0);
            EXPECT_EQ(told, asked && !starts ? 1 : 0);
        }
    app::requestRestart(false);
}

}  // namespace
