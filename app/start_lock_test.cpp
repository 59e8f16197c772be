// The start-up's lock on the data folder, taken in this process as the program takes it, with
// running programs and other listeners as processes: what a start asks or tells, and when it opens.

#include "core/lock_file.h"
#include "core/qt_convert.h"
#include "core/single_instance.h"
#include "core/store.h"
#include "program_test_support.h"
#include "widgets/widget_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using app::test::countedStarts;
using app::test::dataFolderUnder;
using app::test::readAll;
using app::test::startProgram;
using app::test::waitUntil;

// Long enough for any running program to answer; a held folder with no answer waits it out.
constexpr int kWaitMs = 5000;
// Where no answer can come, the whole wait passes: any length shows the same.
constexpr int kNoAnswerWaitMs = 300;

void writeAll(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    ASSERT_TRUE(file.flush());
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QByteArray recordText(const std::string& host, const std::string& machineId, qint64 takenAt)
{
    return QByteArray::fromStdString(app::lockRecordText({4242, "tivalo", host, machineId, "boot", takenAt}));
}

// A data folder of the test's own, empty.
struct StartLock : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }
    QString folder() const { return dataFolderUnder(home.path()); }
    QString lock() const { return app::SingleInstance::lockPath(folder()); }
    QTemporaryDir home;
};

// The next message box: its text and whether its default is "Nej" go to shown and defaultNo; it
// is answered with the button of the text.
void answerBox(const QString& button, QString* shown, bool* defaultNo = nullptr)
{
    app::test::answerNextModal([=](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        *shown = box->text();
        if (defaultNo) *defaultNo = box->defaultButton() && box->defaultButton()->text() == "Nej";
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) return b->click();
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
}

// A lock written on another computer cannot be tested from here: the start asks, naming the
// computer and the time, and opens only when told to; the file stays as it was until then.
TEST_F(StartLock, ALockFromAnotherComputerIsAskedAbout)
{
    const QDateTime taken(QDate(2026, 11, 3), QTime(8, 15));
    const QDateTime modified(QDate(2026, 12, 14), QTime(13, 5));
    const std::string here = QSysInfo::machineHostName().toStdString();
    struct Row {
        const char* what;
        QByteArray text;
        const char* question;
    };
    const Row rows[] = {
        {"QLockFile's lines, another host name", "812\ntivalo.exe\nLAERER-PC\n",
         "Tivalo Varev ser ud til at være åbent på computeren LAERER-PC (siden 14.12.2026 kl. 13.05). Åbn alligevel?"},
        {"this version's lines, another host name", recordText("pc-07.skole.local", "abc", taken.toSecsSinceEpoch()),
         "Tivalo Varev ser ud til at være åbent på computeren pc-07.skole.local (siden 3.11.2026 kl. 08.15). Åbn "
         "alligevel?"},
        {"this host's name on another machine", recordText(here, "another-machine", taken.toSecsSinceEpoch()), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString question = row.question ? QString::fromUtf8(row.question)
                                              : QStringLiteral("Tivalo Varev ser ud til at være åbent på computeren ") +
                                                    QString::fromStdString(here) +
                                                    QStringLiteral(" (siden 3.11.2026 kl. 08.15). Åbn alligevel?");
        writeAll(lock(), row.text, modified);

        QString shown;
        bool defaultNo = false;
        answerBox(QStringLiteral("Nej"), &shown, &defaultNo);
        app::SingleInstance refused(folder());
        EXPECT_FALSE(refused.claim(kWaitMs));
        EXPECT_EQ(shown.toStdString(), question.toStdString());
        EXPECT_TRUE(defaultNo);
        EXPECT_EQ(readAll(lock()), row.text) << "the other computer's lock was changed";

        shown.clear();
        answerBox(QStringLiteral("Ja"), &shown);
        app::SingleInstance opened(folder());
        EXPECT_TRUE(opened.claim(kWaitMs));
        EXPECT_EQ(shown.toStdString(), question.toStdString());
        const auto record = app::readLockRecord(readAll(lock()).toStdString());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->pid, QCoreApplication::applicationPid());
        EXPECT_EQ(record->host, here);

        // The restart after an import: the folder let go is taken by the next start, unasked.
        opened.release();
        EXPECT_FALSE(QFile::exists(lock()));
        app::SingleInstance restarted(folder());
        EXPECT_TRUE(restarted.claim(kWaitMs));
    }
}

// A lock that can be neither taken nor replaced is named, with what to do; it is never taken for
// a program that is open.
TEST_F(StartLock, ALockThatCannotBeTakenIsExplained)
{
    struct Row {
        const char* what;
        std::function<QString()> make;  // the data folder the start is given
        QString message;
    };
    const QString folder = this->folder();
    const QString file = home.filePath(QStringLiteral("a-file"));
    const QString readOnly = home.filePath(QStringLiteral("read-only"));
    const Row rows[] = {
        {"a folder of the lock's name",
         [&] {
             QDir().mkpath(lock());
             return folder;
         },
         QStringLiteral("Tivalo Varev kan ikke starte, fordi der ligger en mappe med navnet »tivalo.lock« i "
                        "datamappen ") +
             folder + QStringLiteral(". Slet eller flyt den, og start så programmet igen.")},
        {"a file where the data folder should be",
         [&] {
             writeAll(file, "x");
             return file;
         },
         QStringLiteral("Tivalo Varev kan ikke starte, fordi der ikke kan skrives i datamappen ") + file +
             QStringLiteral(" (den findes ikke eller er ikke en mappe). Skaf plads eller adgang, og start så "
                            "programmet igen.")},
        {"a read-only data folder",
         [&] {
             QDir().mkpath(readOnly);
             QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return readOnly;
         },
         QStringLiteral("Tivalo Varev kan ikke starte, fordi der ikke kan skrives i datamappen ") + readOnly +
             QStringLiteral(" (du har ikke lov til at skrive i den). Skaf plads eller adgang, og start så "
                            "programmet igen.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (std::string(row.what) == "a read-only data folder" && ::geteuid() == 0) {
            std::cout << "Row \"a read-only data folder\" left out: this test runs as root, who writes anywhere.\n";
            continue;
        }
        const QString dataFolder = row.make();
        QString shown;
        answerBox(QStringLiteral("OK"), &shown);
        app::SingleInstance start(dataFolder);
        EXPECT_FALSE(start.claim(kWaitMs));
        EXPECT_EQ(shown.toStdString(), row.message.toStdString());
    }
}

// A listener on the program's socket name that is not the program (another user's, anything).
class ForeignListener {
public:
    explicit ForeignListener(const QString& name)
    {
        QFile::remove(name);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import socket, sys\n"
                                       "s = socket.socket(socket.AF_UNIX)\n"
                                       "s.bind(sys.argv[1]); s.listen(8)\n"
                                       "print('ready', flush=True)\n"
                                       "while True:\n"
                                       "    c, _ = s.accept()\n"
                                       "    c.sendall(b'HTTP/1.0 400 Bad Request\\r\\n\\r\\n')\n"
                                       "    c.close()\n"),
                        name});
        EXPECT_TRUE(process_.waitForStarted(60000));
        QByteArray said;
        EXPECT_TRUE(waitUntil(
            [&] {
                said += process_.readAllStandardOutput();
                return said.contains("ready");
            },
            60000));
    }
    ~ForeignListener()
    {
        process_.kill();
        process_.waitForFinished(60000);
    }

private:
    QProcess process_;
};

// A folder a running program holds is never opened twice: the program is brought forward, or,
// where no proper answer comes, the user is told where it is open.
TEST_F(StartLock, AHeldFolderIsNeverOpenedTwice)
{
    {
        SCOPED_TRACE("the program running on the folder");
        const auto running =
            startProgram(home.path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        ASSERT_TRUE(waitUntil([&] { return app::test::countedStarts(home.path()) == 1; }, 60000));
        QString shown;
        answerBox(QStringLiteral("OK"), &shown);
        app::SingleInstance second(folder());
        EXPECT_FALSE(second.claim(kWaitMs));
        EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "told: " << shown.toStdString();
        EXPECT_EQ(running->state(), QProcess::Running);
        app::test::killProgram(*running);
    }

    app::OsFileLock holder;  // a program of this computer that does not answer
    ASSERT_EQ(holder.take(app::toStd(lock())), app::LockState::Taken);
    {
        SCOPED_TRACE("something else listening on the program's socket name");
        ASSERT_TRUE(holder.write(recordText(QSysInfo::machineHostName().toStdString(), "", 1).toStdString()));
        ForeignListener listener(app::SingleInstance::serverName(folder()));
        QString shown;
        answerBox(QStringLiteral("OK"), &shown);
        app::SingleInstance start(folder());
        EXPECT_FALSE(start.claim(kWaitMs));
        EXPECT_EQ(shown.toStdString(), app::alreadyOpenText().toStdString());
    }
    {
        SCOPED_TRACE("held on another computer, as a network folder passes its lock on");
        const QDateTime taken(QDate(2026, 12, 1), QTime(9, 30));
        ASSERT_TRUE(holder.write(recordText("LAERER-PC", "abc", taken.toSecsSinceEpoch()).toStdString()));
        QString shown;
        answerBox(QStringLiteral("OK"), &shown);
        app::SingleInstance start(folder());
        EXPECT_FALSE(start.claim(kNoAnswerWaitMs));
        EXPECT_EQ(shown.toStdString(),
                  "Tivalo Varev er åbent på computeren LAERER-PC (siden 1.12.2026 kl. 09.30). "
                  "Luk det dér, og start så programmet igen.");
    }
}

// The entries "data.json" in the folder holds: key (without "fs_") to its value's text.
std::map<std::string, std::string> entriesInFolder(const QString& folder)
{
    app::Json document;
    std::map<std::string, std::string> out;
    if (!app::Json::tryParse(readAll(folder + "/data.json").toStdString(), document)) return out;
    for (const auto& [key, value] : document.get("data").members()) out[key.substr(3)] = value.str();
    return out;
}

// Whether the lock file names this process and a start finds it held.
void expectHeldHere(const QString& lock)
{
    const auto record = app::readLockRecord(readAll(lock).toStdString());
    ASSERT_TRUE(record) << "no lock file naming its holder";
    EXPECT_EQ(record->pid, QCoreApplication::applicationPid());
    app::OsFileLock start;
    EXPECT_EQ(start.take(app::toStd(lock)), app::LockState::Held);
}

// A copy runs on the folder (this process, on the program's own start path and store), and its
// lock file is taken away; then the program is started there: it asks the running copy, which
// shows its window, and ends without writing anything. The copy has its lock file back from then
// on, and every save of it is in the file.
TEST_F(StartLock, ALockFileTakenAwayUnderARunningCopyLeavesItTheOnlyOwner)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    for (const auto& way : app::test::waysToTakeALockAway()) {
        SCOPED_TRACE(way.what);
        QTemporaryDir home;
        const QString folder = dataFolderUnder(home.path());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = app::SingleInstance::lockPath(folder);
        app::DataStore store;
        store.setPath(app::toStd(folder + "/data.json"));
        app::SingleInstance first(folder);
        ASSERT_TRUE(first.claim(kWaitMs));
        first.guardWrites(store);
        int shown = 0;
        first.show = [&shown] { ++shown; };
        store.put("usage_starts", app::Json(1));
        store.put("before", app::Json("a"));

        way.takeAway(lock);
        const auto second = app::test::startProgram(home.path(), runtime);
        ASSERT_TRUE(waitUntil([&] { return second->state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(shown, 1) << "the running copy's window was not shown";
        EXPECT_EQ(countedStarts(home.path()), 1) << "the second start wrote the folder";
        expectHeldHere(lock);

        store.put("after", app::Json("b"));
        EXPECT_TRUE(store.flush());
        const std::map<std::string, std::string> saved = {
            {"usage_starts", "1"}, {"before", "\"a\""}, {"after", "\"b\""}};
        EXPECT_EQ(entriesInFolder(folder), saved);
        first.release();
        EXPECT_FALSE(QFile::exists(lock));
    }
}

// A copy whose lock file another program holds now, or names another computer, writes nothing over
// that program's saves and says so; once that program has let the folder go, it takes its lock
// back, and its next try saves every change.
TEST_F(StartLock, ARunningCopyWhoseFolderAnotherHoldsSavesNothingAndSaysSo)
{
    const std::string here = QSysInfo::machineHostName().toStdString();
    struct Row {
        const char* what;
        QByteArray record;
        bool held;  // by a program that does not answer this one's starts
        const char* told;
    };
    const Row rows[] = {
        {"held on another computer", recordText("LAERER-PC", "abc", 1), true,
         "Tivalo Varev er også åbent på computeren LAERER-PC"},
        {"held by a program of this computer", recordText(here, "", 1), true,
         "Tivalo Varev er også åbent et andet sted"},
        {"held on a computer of a long name", recordText(std::string(60, 'x') + ".skole.local", "abc", 1), true,
         "Tivalo Varev er også åbent på computeren xxxxxxxxxxxxxxxxxxxxxxxxxxxxx…"},
        {"not held, naming another computer", recordText("LAERER-PC", "abc", 1), false,
         "Tivalo Varev ser ud til også at være åbent på computeren LAERER-PC"},
    };
    app::DataStore store;
    store.setPath(app::toStd(folder() + "/data.json"));
    app::SingleInstance copy(folder());
    ASSERT_TRUE(copy.claim(kWaitMs));
    copy.guardWrites(store);
    int value = 0;
    store.put("n", app::Json(++value));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(QFile::remove(lock()));
        app::OsFileLock other;
        if (row.held) {
            ASSERT_EQ(other.take(app::toStd(lock())), app::LockState::Taken);
            ASSERT_TRUE(other.write(row.record.toStdString()));
        } else {
            writeAll(lock(), row.record);
        }
        const QByteArray before = readAll(folder() + "/data.json");
        store.put("n", app::Json(++value));
        EXPECT_TRUE(store.lastSaveFailed());
        EXPECT_EQ(store.saveRefusal(), row.told);
        EXPECT_EQ(copy.keepHold(), row.told);
        EXPECT_EQ(readAll(folder() + "/data.json"), before);
        EXPECT_EQ(readAll(lock()), row.record) << "the other program's lock file was changed";

        if (row.held)
            other.release();
        else
            ASSERT_TRUE(QFile::remove(lock()));
        store.retryFailedSave();
        EXPECT_FALSE(store.lastSaveFailed());
        EXPECT_EQ(store.saveRefusal(), "");
        EXPECT_EQ(entriesInFolder(folder()).at("n"), std::to_string(value));
        expectHeldHere(lock());
    }
}

// Two starts that each found a lock file to take (the running copy's was taken away as they
// started): the one that finds the lock beside the socket held never listens in its place; it
// lets its lock file go and says the program is open.
TEST_F(StartLock, AStartThatFindsTheSocketsLockHeldGivesWay)
{
    app::OsFileLock listening;  // a program about to listen on the folder's socket
    ASSERT_EQ(listening.take(app::toStd(app::SingleInstance::serverLockPath(folder()))), app::LockState::Taken);
    QString shown;
    answerBox(QStringLiteral("OK"), &shown);
    app::SingleInstance start(folder());
    EXPECT_FALSE(start.claim(kNoAnswerWaitMs));
    EXPECT_EQ(shown.toStdString(), app::alreadyOpenText().toStdString());
    EXPECT_FALSE(QFile::exists(lock())) << "the start kept a lock file";
    EXPECT_FALSE(QFile::exists(app::SingleInstance::serverName(folder()))) << "the start made a socket";

    listening.release();
    app::SingleInstance next(folder());
    EXPECT_TRUE(next.claim(kWaitMs));
}

}  // namespace
