#include "core/single_instance.h"

#include "core/qt_convert.h"
#include "core/store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <optional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace app {

namespace {

// What the running program answers once its window is in front.
const char kShown[] = "tivalo shown\n";
// How often a start looks again at a folder held by a program not yet listening.
constexpr int kPollMs = 25;
// How long a start waits for a connection to a socket name it is about to listen on: a program
// listening there takes it at once.
constexpr int kConnectMs = 1000;

const QString kTitle = QStringLiteral("Tivalo Varev");

std::string thisHost()
{
    return QSysInfo::machineHostName().toStdString();
}

std::string thisMachineId()
{
    return QSysInfo::machineUniqueId().toStdString();
}

LockRecord ownRecord()
{
    LockRecord record;
    record.pid = QCoreApplication::applicationPid();
    record.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    record.host = thisHost();
    record.machineId = thisMachineId();
    record.bootId = QSysInfo::bootUniqueId().toStdString();
    record.takenAt = QDateTime::currentSecsSinceEpoch();
    return record;
}

// The computer a lock file names when it is not this one, and since when it holds the folder.
struct OtherComputer {
    QString host;
    qint64 since = 0;
};

std::optional<OtherComputer> otherComputer(const OsFileLock& lock)
{
    const auto record = readLockRecord(lock.previousText());
    if (!record || !writtenElsewhere(*record, thisHost(), thisMachineId())) return std::nullopt;
    // Earlier versions did not write the time; the file was last written when it was taken.
    return OtherComputer{QString::fromStdString(record->host),
                         record->takenAt > 0 ? record->takenAt : lock.previousTime()};
}

// A computer's name as the status bar shows it: a long one cut short, so the name, a word the bar
// cannot break, fits its room at 800 px and text at 130 %.
std::string shownHost(const QString& host)
{
    constexpr int kMaxChars = 30;
    return (host.size() > kMaxChars ? host.left(kMaxChars - 1) + QStringLiteral("…") : host).toStdString();
}

QString sinceText(qint64 since)
{
    if (since <= 0) return QStringLiteral("et ukendt tidspunkt");
    return QDateTime::fromSecsSinceEpoch(since, Qt::UTC).toLocalTime().toString(QStringLiteral("d.M.yyyy 'kl.' HH.mm"));
}

QString nativeFolder(const QString& folder)
{
    return QDir::toNativeSeparators(folder);
}

// The start's question: open a folder another computer seems to hold? No unless the user says so.
bool askOpenAnyway(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nej"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QString openElsewhereQuestion(const QString& host, qint64 since)
{
    return QStringLiteral("Tivalo Varev ser ud til at være åbent på computeren ") + host + QStringLiteral(" (siden ") +
           sinceText(since) + QStringLiteral("). Åbn alligevel?");
}

QString heldElsewhereText(const QString& host, qint64 since)
{
    return QStringLiteral("Tivalo Varev er åbent på computeren ") + host + QStringLiteral(" (siden ") +
           sinceText(since) + QStringLiteral("). Luk det dér, og start så programmet igen.");
}

QString alreadyOpenText()
{
    return QStringLiteral("Tivalo Varev er allerede åbent. Brug det vindue, der er åbent.");
}

QString cannotLockText(LockState state, const QString& folder, int error)
{
    const QString where = nativeFolder(folder);
    switch (state) {
    case LockState::NotAFile:
        return QStringLiteral(
                   "Tivalo Varev kan ikke starte, fordi der ligger en mappe med navnet »tivalo.lock« i "
                   "datamappen ") +
               where + QStringLiteral(". Slet eller flyt den, og start så programmet igen.");
    case LockState::NoAccess:
        return QStringLiteral(
                   "Tivalo Varev kan ikke starte, fordi du ikke har lov til at åbne eller slette filen "
                   "»tivalo.lock« i datamappen ") +
               where + QStringLiteral(". Få filen slettet, og start så programmet igen.");
    default:
        return QStringLiteral("Tivalo Varev kan ikke starte, fordi der ikke kan skrives i datamappen ") + where +
               QStringLiteral(" (") + toQ(lockErrorReason(error)) +
               QStringLiteral("). Skaf plads eller adgang, og start så programmet igen.");
    }
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), serverName_(folder.isEmpty() ? QString() : serverName(folder))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::serverLockPath(const QString& folder)
{
    const QString name = serverName(folder);
    // A name that is no path is the system's (a pipe) or goes into the temporary folder.
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    return path + QStringLiteral(".lock");
}

QString SingleInstance::lockPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("tivalo.lock"));
}

QString SingleInstance::serverName(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? folder : canonical).toUtf8(), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("tivalo-") + QString::fromLatin1(hash.toHex().left(24));
#ifdef Q_OS_WIN
    // Pipe names are the whole computer's: the user's name keeps another user's out of reach.
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    // The user's runtime folder, which only the user may enter; the user's id where there is none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(name);
    return name + QLatin1Char('-') + QString::number(::getuid());
#endif
}

bool SingleInstance::claim(int waitMs)
{
    if (folder_.isEmpty()) return true;  // no data folder: nothing is written, so nothing to hold
    const QDeadlineTimer deadline(waitMs);
    // A program running on the folder answers on its socket, whatever became of its lock file.
    const Answer first = askToShow(deadline);
    if (first == Answer::Shown) return false;
    if (first == Answer::Wrong) {
        tell(alreadyOpenText());
        return false;
    }
    const std::string path = toStd(lockPath(folder_));
    for (;;) {
        const LockState state = lock_.take(path);
        if (state == LockState::Taken) return takeOver(deadline);
        if (state != LockState::Held) return cannotLock(state, deadline);
        // A running program holds it: it answers once it listens, and lets go when it ends.
        const Answer answer = askToShow(deadline);
        if (answer == Answer::Shown) return false;
        if (answer == Answer::Wrong || deadline.hasExpired()) {
            const auto other = otherComputer(lock_);
            tell(other ? heldElsewhereText(other->host, other->since) : alreadyOpenText());
            return false;
        }
        QThread::msleep(kPollMs);
    }
}

bool SingleInstance::takeOver(QDeadlineTimer deadline)
{
    // No program on this computer holds the file now; one on another computer may, where the
    // network folder does not pass its lock on.
    if (const auto other = otherComputer(lock_)) {
        if (!askOpenAnyway(openElsewhereQuestion(other->host, other->since))) {
            lock_.release(false);  // left as it was, for the program that may be running there
            return false;
        }
    }
    record_ = ownRecord();
    if (!lock_.write(lockRecordText(record_))) {
        const int error = lock_.error();
        lock_.release();
        tell(cannotLockText(LockState::CannotWrite, folder_, error));
        return false;
    }
    // The program that listens holds the lock beside its socket. Held, or where none can be taken
    // there someone answering: a program runs on the folder, whose lock file was taken away as
    // this one started. The file this start made goes; that program takes its own back.
    const LockState server = serverLock_.take(toStd(serverLockPath(folder_)));
    if (server == LockState::Held || (server != LockState::Taken && someoneListens())) {
        lock_.release();
        if (askToShow(deadline) != Answer::Shown) tell(alreadyOpenText());
        return false;
    }
    listen();
    return true;
}

bool SingleInstance::cannotLock(LockState state, QDeadlineTimer deadline)
{
    // A program that runs on this folder still answers; else the user learns why nothing opens.
    if (askToShow(deadline) == Answer::Shown) return false;
    tell(cannotLockText(state, folder_, lock_.error()));
    return false;
}

SingleInstance::Answer SingleInstance::askToShow(QDeadlineTimer deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return Answer::None;
    // The answer comes once the running program has brought its window forward.
    constexpr qint64 size = sizeof kShown - 1;
    while (socket.bytesAvailable() < size)
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return Answer::Wrong;
    return socket.read(size) == QByteArray(kShown, size) ? Answer::Shown : Answer::Wrong;
}

bool SingleInstance::someoneListens() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    return socket.waitForConnected(kConnectMs);
}

void SingleInstance::listen()
{
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered there, and whoever listens holds the lock beside it: a socket found there
    // is one a program that ended left.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) return;
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // A start asks: the lock file may have been taken away under this program meanwhile.
        keepHold();
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            if (show) show();
            caller->write(kShown, sizeof kShown - 1);
            caller->disconnectFromServer();
        }
    });
}

std::string SingleInstance::keepHold()
{
    std::lock_guard<std::mutex> hold(holdMutex_);
    if (!lock_.held() || lock_.leadsHere()) return std::string();
    OsFileLock again;
    const LockState state = again.take(toStd(lockPath(folder_)));
    if (state == LockState::Held) {
        const auto other = otherComputer(again);
        return other ? "Tivalo Varev er også åbent på computeren " + shownHost(other->host)
                     : std::string("Tivalo Varev er også åbent et andet sted");
    }
    if (state != LockState::Taken) return std::string();  // no program can hold a file there now
    if (const auto other = otherComputer(again)) {
        again.release(false);  // left as it is, for the program that may be running there
        return "Tivalo Varev ser ud til også at være åbent på computeren " + shownHost(other->host);
    }
    record_.takenAt = QDateTime::currentSecsSinceEpoch();
    again.write(lockRecordText(record_));  // held all the same when its text cannot be written
    lock_.swap(again);
    again.release(false);  // the file taken away: the name leads to the one held now
    return std::string();
}

void SingleInstance::guardWrites(DataStore& store)
{
    guarded_ = &store;
    store.setWriteCheck([this] { return keepHold(); });
}

void SingleInstance::release()
{
    if (guarded_) guarded_->setWriteCheck({});  // waits for a write that is asking
    guarded_ = nullptr;
    server_.reset();
    std::lock_guard<std::mutex> hold(holdMutex_);
    serverLock_.release();
    lock_.release();
}

}  // namespace app
