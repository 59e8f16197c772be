#include "core/lock_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace app {

namespace {

// A start that finds the file replaced between opening and locking it tries again; a name that
// keeps changing under it this often counts as held.
constexpr int kAttempts = 16;

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t numberOf(std::string_view text)
{
    std::int64_t value = 0;
    if (!isDigits(text) || text.size() > 18) return 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A host name as a computer can have it: letters, digits, '-', '.', '_', not too long.
bool isHostName(std::string_view text)
{
    return !text.empty() && text.size() <= 255 && std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '.' || c == '_';
    });
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string decimal(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

OsFileLock::~OsFileLock()
{
    release();
}

#ifdef _WIN32

namespace {

std::wstring widePath(const std::string& path)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), size);
    return wide;
}

// The byte the lock covers lies far past the text, so other starts can still read who holds it.
OVERLAPPED lockedRange()
{
    OVERLAPPED range{};
    range.OffsetHigh = 0x7fffffff;
    return range;
}

std::string readHead(HANDLE file)
{
    std::string text(OsFileLock::kMaxText, '\0');
    DWORD got = 0;
    OVERLAPPED start{};
    if (!ReadFile(file, text.data(), DWORD(text.size()), &got, &start)) got = 0;
    text.resize(got);
    return text;
}

std::int64_t writeTime(HANDLE file)
{
    FILETIME written{};
    if (!GetFileTime(file, nullptr, nullptr, &written)) return 0;
    const std::int64_t ticks = (std::int64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return ticks / 10000000 - 11644473600LL;  // from 100 ns since 1601 to seconds since 1970
}

}  // namespace

LockState OsFileLock::take(const std::string& path)
{
    release(false);
    const std::wstring wide = widePath(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {  // a link: removed, never followed
                const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(wide.c_str())
                                                                             : DeleteFileW(wide.c_str());
                if (!removed && GetLastError() != ERROR_FILE_NOT_FOUND) {
                    error_ = int(GetLastError());
                    return LockState::NoAccess;
                }
                continue;
            }
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                error_ = ERROR_DIRECTORY;
                return LockState::NotAFile;
            }
            if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error_ = int(GetLastError());
            if (error_ == ERROR_SHARING_VIOLATION) return LockState::Held;
            if (error_ == ERROR_ACCESS_DENIED)
                return attributes != INVALID_FILE_ATTRIBUTES ? LockState::NoAccess : LockState::CannotWrite;
            return LockState::CannotWrite;
        }
        OVERLAPPED range = lockedRange();
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
            error_ = int(GetLastError());
            previous_ = readHead(file);
            previousTime_ = writeTime(file);
            CloseHandle(file);
            return error_ == ERROR_LOCK_VIOLATION || error_ == ERROR_IO_PENDING ? LockState::Held
                                                                                : LockState::CannotWrite;
        }
        previous_ = readHead(file);
        previousTime_ = writeTime(file);
        handle_ = reinterpret_cast<std::intptr_t>(file);
        path_ = path;
        return LockState::Taken;
    }
    return LockState::Held;
}

bool OsFileLock::held() const
{
    return handle_ != -1;
}

bool OsFileLock::leadsHere() const
{
    if (!held()) return false;
    // Opened for nothing but its identity: what the name leads to now, link or file.
    HANDLE named =
        CreateFileW(widePath(path_).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION now{}, locked{};
    const bool same = GetFileInformationByHandle(named, &now) &&
                      GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &locked) &&
                      now.dwVolumeSerialNumber == locked.dwVolumeSerialNumber &&
                      now.nFileIndexHigh == locked.nFileIndexHigh && now.nFileIndexLow == locked.nFileIndexLow;
    CloseHandle(named);
    return same;
}

bool OsFileLock::write(std::string_view text)
{
    if (!held()) return false;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    LARGE_INTEGER start{};
    DWORD written = 0;
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file) ||
        !WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) || written != text.size()) {
        error_ = int(GetLastError());
        return false;
    }
    return true;
}

void OsFileLock::release(bool removeFile)
{
    if (!held()) return;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    if (removeFile) {
        FILE_DISPOSITION_INFO remove{TRUE};  // removed once closed, still under the lock until then
        SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
    }
    OVERLAPPED range = lockedRange();
    UnlockFileEx(file, 0, 1, 0, &range);
    CloseHandle(file);
    handle_ = -1;
}

std::string lockErrorReason(int error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "drevet er fuldt";
    case ERROR_WRITE_PROTECT:
        return "drevet er skrivebeskyttet";
    case ERROR_ACCESS_DENIED:
        return "du har ikke lov til at skrive i den";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return "den findes ikke eller er ikke en mappe";
    default:
        return "fejlkode " + decimal(error);
    }
}

#else

namespace {

std::string readHead(int fd)
{
    std::string text(OsFileLock::kMaxText, '\0');
    const ssize_t got = pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? std::size_t(got) : 0);
    return text;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes a symbolic link at path, looked at again under a lock on the folder itself: starts that
// found the link at once remove it one after the other, and a later one finds the file the first
// made there, never removing it. 0, or the system's error code.
int removeLink(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return errno;
    int error = 0;
    while (flock(folderFd, LOCK_EX) != 0 && (error = errno) == EINTR) error = 0;
    struct stat found {};
    if (error == 0 && lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode) && unlink(path.c_str()) != 0 &&
        errno != ENOENT)
        error = errno;
    close(folderFd);  // lets the folder's lock go
    return error;
}

}  // namespace

LockState OsFileLock::take(const std::string& path)
{
    release(false);
    const char* name = path.c_str();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat found {};
        const bool exists = lstat(name, &found) == 0;
        if (!exists && errno != ENOENT) {
            error_ = errno;
            return LockState::CannotWrite;
        }
        if (exists && !S_ISLNK(found.st_mode) && !S_ISREG(found.st_mode)) {
            error_ = EISDIR;
            return LockState::NotAFile;
        }
        // A link is never followed (what it names is no lock of this program) but removed.
        const bool link = exists && S_ISLNK(found.st_mode);
        const int fd = link ? -1 : open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (link || (fd < 0 && errno == ELOOP)) {
            error_ = removeLink(path);
            if (error_ != 0) return LockState::NoAccess;
            continue;
        }
        if (fd < 0) {
            error_ = errno;
            if (error_ == EISDIR) return LockState::NotAFile;
            // A file of this user it may not open was not locked by it: its rights are given back.
            if (exists && (error_ == EACCES || error_ == EPERM)) {
                if (chmod(name, 0644) == 0) continue;
                return LockState::NoAccess;
            }
            return LockState::CannotWrite;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            struct stat opened {};
            previous_ = readHead(fd);
            previousTime_ = fstat(fd, &opened) == 0 ? std::int64_t(opened.st_mtime) : 0;
            close(fd);
            return error_ == EWOULDBLOCK ? LockState::Held : LockState::CannotWrite;
        }
        // Locked: but only the file the name still leads to is the folder's lock. The holder
        // removes its file as it ends, and a link is removed only under the folder's own lock.
        struct stat opened {
        }, now{};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || lstat(name, &now) != 0 || !sameFile(opened, now)) {
            close(fd);
            continue;
        }
        previous_ = readHead(fd);
        previousTime_ = std::int64_t(opened.st_mtime);
        handle_ = fd;
        path_ = path;
        return LockState::Taken;
    }
    return LockState::Held;
}

bool OsFileLock::held() const
{
    return handle_ >= 0;
}

bool OsFileLock::leadsHere() const
{
    if (!held()) return false;
    struct stat opened {
    }, now{};
    return fstat(int(handle_), &opened) == 0 && lstat(path_.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
           sameFile(opened, now);
}

bool OsFileLock::write(std::string_view text)
{
    if (!held()) return false;
    const int fd = int(handle_);
    if (ftruncate(fd, 0) != 0) {
        error_ = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error_ = wrote < 0 ? errno : ENOSPC;
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

void OsFileLock::release(bool removeFile)
{
    if (!held()) return;
    const int fd = int(handle_);
    struct stat opened {
    }, now{};
    if (removeFile && fstat(fd, &opened) == 0 && lstat(path_.c_str(), &now) == 0 && sameFile(opened, now))
        unlink(path_.c_str());
    close(fd);  // lets the lock go
    handle_ = -1;
}

std::string lockErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "drevet er fuldt";
    case EROFS:
        return "drevet er skrivebeskyttet";
    case EACCES:
    case EPERM:
        return "du har ikke lov til at skrive i den";
    case ENOENT:
    case ENOTDIR:
        return "den findes ikke eller er ikke en mappe";
    case ENOLCK:
    case EOPNOTSUPP:
        return "drevet kan ikke låse filer";
    default:
        return "fejlkode " + decimal(error);
    }
}

#endif

void OsFileLock::swap(OsFileLock& other) noexcept
{
    std::swap(handle_, other.handle_);
    path_.swap(other.path_);
    previous_.swap(other.previous_);
    std::swap(previousTime_, other.previousTime_);
    std::swap(error_, other.error_);
}

std::string lockRecordText(const LockRecord& record)
{
    return decimal(record.pid) + '\n' + record.program + '\n' + record.host + '\n' + record.machineId + '\n' +
           record.bootId + '\n' + decimal(record.takenAt) + '\n';
}

std::optional<LockRecord> readLockRecord(std::string_view text)
{
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.size() < 3 || numberOf(lines[0]) <= 0 || !isHostName(lines[2])) return std::nullopt;
    LockRecord record;
    record.pid = numberOf(lines[0]);
    record.program = std::string(lines[1]);
    record.host = std::string(lines[2]);
    if (lines.size() > 3) record.machineId = std::string(lines[3]);
    if (lines.size() > 4) record.bootId = std::string(lines[4]);
    if (lines.size() > 5) record.takenAt = numberOf(lines[5]);
    return record;
}

bool writtenElsewhere(const LockRecord& record, std::string_view host, std::string_view machineId)
{
    if (!equalIgnoringCase(record.host, host)) return true;
    return !record.machineId.empty() && !machineId.empty() && record.machineId != machineId;
}

}  // namespace app
