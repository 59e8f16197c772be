// The program itself, started on a data folder: twice, after a kill, and on every kind of lock
// file a program can leave behind.

#include "core/lock_file.h"
#include "core/qt_convert.h"
#include "core/single_instance.h"
#include "program_test_support.h"
#include "widgets/widget_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace {

using app::test::countedStarts;
using app::test::dataFolderUnder;
using app::test::killProgram;
using app::test::readAll;
using app::test::startProgram;
using app::test::waitUntil;

QString lockPathUnder(const QString& home)
{
    return dataFolderUnder(home) + QStringLiteral("/tivalo.lock");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What QLockFile, which earlier versions held the folder with, writes into its file.
QByteArray lockFileOfEarlierVersions()
{
    QTemporaryDir folder;
    QLockFile lock(folder.filePath(QStringLiteral("tivalo.lock")));
    EXPECT_TRUE(lock.tryLock(0));
    return readAll(folder.filePath(QStringLiteral("tivalo.lock")));
}

// The earlier versions' lines with another process id.
QByteArray withPid(QByteArray text, qint64 pid)
{
    return QByteArray::number(pid) + text.mid(text.indexOf('\n'));
}

// The id of a process that has ended.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("/bin/true"), QStringList());
    EXPECT_TRUE(process.waitForStarted(60000));
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished(60000));
    return pid;
}

// A second start on the folder of a running program brings that one forward and ends without
// reading or writing the folder; once the first is killed, its lock is no hindrance: the next
// start is the folder's program.
TEST(ProgramStart, ASecondStartEndsAndAKilledProgramsLockDoesNotBlock)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto first = startProgram(home.path());
    ASSERT_TRUE(waitUntil([&] { return countedStarts(home.path()) == 1; }, 60000));

    const auto second = startProgram(home.path());
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(countedStarts(home.path()), 1) << "the second start wrote the folder";
    EXPECT_EQ(first->state(), QProcess::Running);

    killProgram(*first);  // no shutdown: its lock file stays behind
    const auto third = startProgram(home.path());
    EXPECT_TRUE(waitUntil([&] { return countedStarts(home.path()) == 2; }, 60000));
    EXPECT_EQ(third->state(), QProcess::Running);
    killProgram(*third);
}

// Whatever a lock file left behind holds, no running program holds it: the start opens the folder
// and the file then names it.
TEST(ProgramStart, ALockFileLeftBehindNeverBlocks)
{
    QTemporaryDir otherHome;
    const auto copyOnAnotherFolder = startProgram(otherHome.path());
    ASSERT_TRUE(waitUntil([&] { return countedStarts(otherHome.path()) == 1; }, 60000));
    const QByteArray earlier = lockFileOfEarlierVersions();
    ASSERT_FALSE(earlier.isEmpty());

    struct Row {
        const char* what;
        std::function<void(const QString& lock, const QString& home)> make;
    };
    const Row rows[] = {
        {"empty", [](const QString& lock, const QString&) { writeBytes(lock, QByteArray()); }},
        {"300 random bytes",
         [](const QString& lock, const QString&) {
             QByteArray noise(300, '\0');
             for (char& c : noise) c = char(QRandomGenerator::global()->bounded(256));
             writeBytes(lock, noise);
         }},
        {"a link to nowhere",
         [](const QString& lock, const QString& home) { ASSERT_TRUE(QFile::link(home + "/nowhere", lock)); }},
        {"a link to a file elsewhere",
         [](const QString& lock, const QString& home) {
             writeBytes(home + "/elsewhere.txt", "keep\n");
             ASSERT_TRUE(QFile::link(home + "/elsewhere.txt", lock));
         }},
        {"unreadable",
         [&](const QString& lock, const QString&) {
             writeBytes(lock, earlier);
             ASSERT_TRUE(QFile::setPermissions(lock, QFileDevice::Permissions()));
         }},
        {"QLockFile's, naming a live process that is not the program",
         [&](const QString& lock, const QString&) { writeBytes(lock, earlier); }},
        {"QLockFile's, naming a process that has ended",
         [&](const QString& lock, const QString&) { writeBytes(lock, withPid(earlier, endedProcessId())); }},
        {"QLockFile's, naming the program running on another folder",
         [&](const QString& lock, const QString&) {
             writeBytes(lock, withPid(earlier, copyOnAnotherFolder->processId()));
         }},
        {"this version's, naming the program running on another folder",
         [&](const QString& lock, const QString&) { writeBytes(lock, readAll(lockPathUnder(otherHome.path()))); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (std::string(row.what) == "unreadable" && ::geteuid() == 0) {
            std::cout << "Row \"unreadable\" left out: this test runs as root, who reads every file.\n";
            continue;
        }
        QTemporaryDir home;
        ASSERT_TRUE(QDir().mkpath(dataFolderUnder(home.path())));
        row.make(lockPathUnder(home.path()), home.path());

        const auto program = startProgram(home.path());
        ASSERT_TRUE(waitUntil([&] { return countedStarts(home.path()) == 1; }, 60000));
        const auto record = app::readLockRecord(readAll(lockPathUnder(home.path())).toStdString());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->pid, program->processId());
        if (QFileInfo::exists(home.path() + "/elsewhere.txt")) {
            EXPECT_EQ(readAll(home.path() + "/elsewhere.txt"), "keep\n") << "the link was followed";
        }
        killProgram(*program);
    }
    killProgram(*copyOnAnotherFolder);
}

// A data file the program cannot use, whole or in part, is still there after a start, byte for
// byte, beside the file the start wrote; one with a byte-order mark before it is read as it is.
TEST(ProgramStart, ADataFileWithWhatTheProgramCannotUseIsKeptWhole)
{
    struct Row {
        const char* what;
        QByteArray content;
        bool kept;
        int starts;  // what the start counted
    };
    const Row rows[] = {
        {"numbers", R"({"app":"Tivalo","data":{"fs_usage_starts":5,"fs_marker":5}})", true, 1},
        {"data a list", R"({"app":"Tivalo","data":[1,2]})", true, 1},
        {"data a text", R"({"app":"Tivalo","data":"x"})", true, 1},
        {"entries and a number", R"({"app":"Tivalo","data":{"fs_usage_starts":"5","fs_marker":5}})", true, 6},
        {"data named twice, the last empty",
         R"({"app":"Tivalo","data":{"fs_usage_starts":"5","fs_marker":"\"mine\""},"version":1,"data":{}})", true, 1},
        {"data named twice, both full",
         R"({"app":"Tivalo","data":{"fs_usage_starts":"5","fs_marker":"\"mine\""},"data":{"fs_usage_starts":"7"}})",
         true, 8},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         R"({"app":"Tivalo","data":{"fs_usage_starts":"5"}})",
         false, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir home;
        const QString folder = dataFolderUnder(home.path());
        ASSERT_TRUE(QDir().mkpath(folder));
        writeBytes(folder + "/data.json", row.content);

        const auto program = startProgram(home.path());
        ASSERT_TRUE(waitUntil([&] { return countedStarts(home.path()) == row.starts; }, 60000));
        const QStringList kept = QDir(folder).entryList({QStringLiteral("data.json.bad-*")}, QDir::Files);
        if (row.kept) {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(readAll(folder + "/" + kept[0]), row.content);
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(readAll(folder + "/data.json").startsWith('{'));
        }
        killProgram(*program);
    }
}

// A program killed at any point of its start leaves the folder to the next start at once: the
// system lets its lock go with it.
TEST(ProgramStart, AStartKilledWhileStartingLeavesTheFolderToTheNext)
{
    QTemporaryDir home;
    const QString lock = lockPathUnder(home.path());
    struct Point {
        const char* when;
        std::function<bool()> reached;
    };
    const Point points[] = {
        {"as soon as it runs", [] { return true; }},
        {"once its lock file is there", [&] { return QFileInfo::exists(lock); }},
        {"once its lock file names it", [&] { return app::readLockRecord(readAll(lock).toStdString()).has_value(); }},
    };
    for (int round = 0; round < 3; ++round)
        for (const Point& point : points) {
            SCOPED_TRACE(point.when);
            const auto killed = startProgram(home.path());
            ASSERT_TRUE(waitUntil(point.reached, 60000));
            killProgram(*killed);
            const int before = countedStarts(home.path());

            const auto next = startProgram(home.path());
            ASSERT_TRUE(waitUntil([&] { return countedStarts(home.path()) > before; }, 60000))
                << "the next start did not take the folder";
            EXPECT_EQ(next->state(), QProcess::Running);
            killProgram(*next);
        }
}

// The lock file taken away under the running program, then starts on the folder: the program's
// own start path in this process and the program itself. Each asks the running program, which
// shows its window and takes its lock file back; neither opens the folder or writes there.
TEST(ProgramStart, ALockFileTakenAwayUnderTheProgramLeavesItTheOnlyOwner)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    for (const auto& way : app::test::waysToTakeALockAway()) {
        SCOPED_TRACE(way.what);
        QTemporaryDir home;
        const QString lock = lockPathUnder(home.path());
        const auto running = startProgram(home.path(), runtime);
        ASSERT_TRUE(waitUntil([&] { return countedStarts(home.path()) == 1; }, 60000));

        way.takeAway(lock);
        app::test::answerNextModal([](QWidget* dialog) { dialog->close(); });  // none may come
        app::SingleInstance start(dataFolderUnder(home.path()));
        EXPECT_FALSE(start.claim(5000));
        EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "the start told something";
        const auto record = app::readLockRecord(readAll(lock).toStdString());
        ASSERT_TRUE(record) << "the running program did not take its lock file back";
        EXPECT_EQ(record->pid, running->processId());
        app::OsFileLock probe;
        EXPECT_EQ(probe.take(app::toStd(lock)), app::LockState::Held);

        way.takeAway(lock);
        const auto again = startProgram(home.path(), runtime);
        ASSERT_TRUE(again->waitForFinished(60000));
        EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(again->exitCode(), 0);
        EXPECT_EQ(countedStarts(home.path()), 1) << "a second start wrote the folder";
        EXPECT_EQ(running->state(), QProcess::Running);
        EXPECT_EQ(app::readLockRecord(readAll(lock).toStdString()).value_or(app::LockRecord()).pid,
                  running->processId());
        killProgram(*running);
    }
}

// A hundred programs killed one after the other, each once it holds the folder, at one of two
// points of its start: every next start takes the folder all the same.
TEST(ProgramStart, AHundredKilledProgramsNeverBlockTheNextStart)
{
    QTemporaryDir home;
    const QString lock = lockPathUnder(home.path());
    const auto namedIn = [&lock](const QProcess& program) {
        const auto record = app::readLockRecord(readAll(lock).toStdString());
        return record && record->pid == program.processId();
    };
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const int counted = countedStarts(home.path());
        const auto program = startProgram(home.path());
        // Even rounds end it as soon as its lock file names it, odd ones once its window is up.
        ASSERT_TRUE(waitUntil(
            [&] { return namedIn(*program) && (round % 2 == 0 || countedStarts(home.path()) > counted); }, 60000))
            << "the start did not take the folder";
        EXPECT_EQ(program->state(), QProcess::Running);
        killProgram(*program);
    }
}

}  // namespace
