#include "core/background_work.h"

#include "core/wait_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// A job that ignores the request to stop is left running after the wait and counted; the ones
// that end within it, on their own or because they check the request, are not.
TEST(BackgroundWorkTest, FinishWaitsForTheJobsAndCountsTheOnesLeftRunning)
{
    QSemaphore release, afterStop;
    std::atomic<int> started{0};
    app::BackgroundWork work;
    work.run([] {});
    work.run([&started, &afterStop] {
        ++started;
        afterStop.acquire();
    });
    work.run([&work, &started, &afterStop] {
        ++started;
        while (!work.stopRequested()) QThread::msleep(1);
        afterStop.release();
    });
    work.run([&release, &started] {
        ++started;
        release.acquire();
    });
    ASSERT_TRUE(app::test::waitUntil([&started] { return started == 3; }, 60000));
    EXPECT_FALSE(work.stopRequested());
    // However slow the machine, the two that can end do, and the one that ignores the request stays.
    EXPECT_TRUE(app::test::waitUntil([&work] { return work.finish(20) == 1; }, 60000));
    EXPECT_TRUE(work.stopRequested());
    EXPECT_EQ(work.finish(0), 1);
    EXPECT_FALSE(work.idle());
    release.release();
    EXPECT_EQ(work.finish(-1), 0);
    EXPECT_TRUE(work.idle());
}

// done runs on the receiver's thread after the job; with the receiver gone it never runs, and a
// job that throws still hands over.
TEST(BackgroundWorkTest, DoneRunsOnTheReceiversThreadOnlyWhileTheReceiverLives)
{
    app::BackgroundWork work;
    QObject receiver;
    QThread* doneOn = nullptr;
    bool jobRan = false;
    work.run(
        &receiver,
        [&jobRan] {
            jobRan = true;
            throw 1;
        },
        [&doneOn] { doneOn = QThread::currentThread(); });
    ASSERT_TRUE(QTest::qWaitFor([&doneOn] { return doneOn != nullptr; }, 60000));
    EXPECT_TRUE(jobRan);
    EXPECT_EQ(doneOn, QThread::currentThread());

    QSemaphore release;
    auto gone = std::make_unique<QObject>();
    int doneCalls = 0;
    work.run(
        gone.get(), [&release] { release.acquire(); }, [&doneCalls] { ++doneCalls; });
    gone.reset();
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&work] { return work.idle(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(doneCalls, 0);
}

QMutex warningsLock;
QStringList* warnings = nullptr;

// A job that throws leaves a warning naming what it threw; the work goes on.
TEST(BackgroundWorkTest, AJobsExceptionBecomesAWarning)
{
    QStringList seen;
    {
        QMutexLocker lock(&warningsLock);
        warnings = &seen;
    }
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            QMutexLocker lock(&warningsLock);
            if (type == QtWarningMsg && warnings) warnings->append(text);
        });
    app::BackgroundWork work;
    work.run([] { throw std::runtime_error("tabt forbindelse"); });
    work.run([] { throw 7; });
    bool later = false;
    work.run([&later] { later = true; });
    EXPECT_EQ(work.finish(-1), 0);
    qInstallMessageHandler(previous);
    QMutexLocker lock(&warningsLock);
    warnings = nullptr;
    EXPECT_TRUE(later);
    ASSERT_EQ(seen.size(), 2) << seen.join('|').toStdString();
    EXPECT_TRUE(seen.filter(QStringLiteral("tabt forbindelse")).size() == 1) << seen.join('|').toStdString();
}

}  // namespace
