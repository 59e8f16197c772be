#pragma once
// One program per data folder: the first start holds the system's lock on a file in the folder
// ("tivalo.lock", core/lock_file.h) for as long as it runs and listens for later starts, which
// ask it to bring its window forward and end without touching the folder.
//
// The lock file can be taken away under a running program (removed, or another file renamed over
// it): so a start first asks the folder's socket and goes on only when nobody answers there; the
// program that listens holds a lock beside the socket too, which a second holder of a lock file
// finds held, so it never takes the socket from a live program; and the running program takes its
// lock file back before it writes the folder again, or, when another program holds it, says so
// and writes nothing.
//
// QLockFile is not used: it tells a live holder from a file left behind only by the process id
// and host name it reads back, so an empty or damaged file, a folder or link of that name, or a
// process id taken by another program since, held the folder until someone deleted the file.
// The system's lock is let go when its program ends, whatever the file holds.

#include "core/lock_file.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace app {

class DataStore;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // For the folder; takes nothing yet. The folder must exist.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the folder for this program; whether the start goes on. A start ends when a running
    // program holds the folder (which is asked to bring its window forward, or else the user is
    // told), when the user does not open a folder a program on another computer seems to hold,
    // and when no lock can be taken there (the user is told why, with the folder's name). waitMs
    // bounds the wait for a running program's answer. From a start that goes on, every later
    // start is answered; show (once set) runs on this thread for it.
    bool claim(int waitMs = 5000);
    std::function<void()> show;
    // Whether this program still holds the folder, once claimed: when its lock file was removed
    // or replaced, it is taken back. Empty when it holds it (or nothing can be held there, so no
    // other program can either); else why not, in Danish: another program holds the folder now.
    // Any thread.
    std::string keepHold();
    // Every write of the store's file from now on asks keepHold first (until release).
    void guardWrites(DataStore& store);
    // Lets the folder go before this program ends (a new copy is about to start on it).
    void release();

    // The name later starts reach the running program by: the same for one folder and one user,
    // in the user's own runtime folder.
    static QString serverName(const QString& folder);
    // The lock the program that listens on that name holds, beside it.
    static QString serverLockPath(const QString& folder);
    // The lock file in the folder.
    static QString lockPath(const QString& folder);

private:
    enum class Answer { Shown, None, Wrong };
    Answer askToShow(QDeadlineTimer deadline) const;
    bool takeOver(QDeadlineTimer deadline);
    bool cannotLock(LockState state, QDeadlineTimer deadline);
    bool someoneListens() const;
    void listen();

    QString folder_;
    QString serverName_;
    std::mutex holdMutex_;  // guards lock_ and record_ once claimed
    OsFileLock lock_;
    LockRecord record_;
    OsFileLock serverLock_;
    std::unique_ptr<QLocalServer> server_;
    DataStore* guarded_ = nullptr;
};

// The texts the start shows, for the user and the tests. since: seconds since 1970, UTC.
QString openElsewhereQuestion(const QString& host, qint64 since);
QString heldElsewhereText(const QString& host, qint64 since);
QString alreadyOpenText();
QString cannotLockText(LockState state, const QString& folder, int error);

}  // namespace app
