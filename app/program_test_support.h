#pragma once
// Starting the program itself as a process, offscreen, on a data folder of the test's own.

#include "core/build_paths_test_support.h"
#include "core/json.h"
#include "widgets/widget_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::test {

// The data folder of a program started under home.
inline QString dataFolderUnder(const QString& home)
{
    return home + QStringLiteral("/data/Tivalo Varev");
}

// The file's bytes, or none when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A start of the program, offscreen, whose data folder lies under home; runtime is the folder its
// socket goes into (by default one under home).
inline std::unique_ptr<QProcess> startProgram(const QString& home, QString runtime = QString())
{
    if (runtime.isEmpty()) {
        runtime = home + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QString::fromUtf8(app::test::programFile()), QStringList());
    EXPECT_TRUE(program->waitForStarted(60000)) << program->errorString().toStdString();
    return program;
}

// How many starts "data.json" under home has counted; 0 while there is none.
inline int countedStarts(const QString& home)
{
    QDirIterator files(home, {QStringLiteral("data.json")}, QDir::Files, QDirIterator::Subdirectories);
    if (!files.hasNext()) return 0;
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    app::Json document;
    if (!app::Json::tryParse(file.readAll().toStdString(), document)) return 0;
    app::Json starts;
    if (!app::Json::tryParse(document.get("data").get("fs_usage_starts").str(), starts)) return 0;
    return static_cast<int>(starts.numberOr(0));
}

// The ways a lock file is taken away under the program holding it: a clean-up tool, a sync client
// or a user deleting a "left-over" lock, or renaming another file over it.
struct LockTakenAway {
    const char* what;
    std::function<void(const QString& lock)> takeAway;
};
inline std::vector<LockTakenAway> waysToTakeALockAway()
{
    const auto renamedOver = [](const QByteArray& bytes) {
        return [bytes](const QString& lock) {
            const QString other = lock + QStringLiteral(".other");
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
            file.close();
            std::error_code error;
            std::filesystem::rename(other.toStdString(), lock.toStdString(), error);
            ASSERT_FALSE(error) << error.message();
        };
    };
    return {
        {"removed", [](const QString& lock) { ASSERT_TRUE(QFile::remove(lock)); }},
        {"an empty file renamed over it", renamedOver(QByteArray())},
        {"a copy of what it held renamed over it",
         [renamedOver](const QString& lock) { renamedOver(readAll(lock))(lock); }},
    };
}

// Ends a program at once, as a crash or a power cut would.
inline void killProgram(QProcess& program)
{
    program.kill();
    EXPECT_TRUE(program.waitForFinished(60000));
}

}  // namespace app::test
