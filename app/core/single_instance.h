#pragma once
// One program per data folder: the first start holds the system's lock on a file in the folder
// ("tivalo.lock", core/lock_file.h) for as long as it runs and listens for later starts, which
// ask it to bring its window forward and end without touching the folder.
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

namespace app {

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
    // Lets the folder go before this program ends (a new copy is about to start on it).
    void release();

    // The name later starts reach the running program by: the same for one folder and one user,
    // in the user's own runtime folder.
    static QString serverName(const QString& folder);
    // The lock file in the folder.
    static QString lockPath(const QString& folder);

private:
    enum class Answer { Shown, None, Wrong };
    Answer askToShow(QDeadlineTimer deadline) const;
    bool takeOver();
    bool cannotLock(LockState state, QDeadlineTimer deadline);
    void listen();

    QString folder_;
    QString serverName_;
    OsFileLock lock_;
    std::unique_ptr<QLocalServer> server_;
};

// The texts the start shows, for the user and the tests. since: seconds since 1970, UTC.
QString openElsewhereQuestion(const QString& host, qint64 since);
QString heldElsewhereText(const QString& host, qint64 since);
QString alreadyOpenText();
QString cannotLockText(LockState state, const QString& folder, int error);

}  // namespace app
