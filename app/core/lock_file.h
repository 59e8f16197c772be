#pragma once
// The data folder's lock file: the operating system's lock on it, held for as long as the program
// runs, and what the file says about who took it.
//
// The system's lock (flock on Linux, a locked byte range on Windows) is let go by the system when
// its program ends in any way, so a file a program left behind never holds the folder, whatever it
// holds; only a program on another computer, whose lock may not reach this one across a network
// folder, has to be told from the file's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What trying to take the lock found.
enum class LockState {
    Taken,        // this program holds it now
    Held,         // a running program holds it
    NotAFile,     // a folder (or another kind of entry) has the file's name; it is not replaced
    NoAccess,     // a file this user may neither open nor replace
    CannotWrite,  // no file can be made or locked there (full disk, read-only folder, no locks)
};

class OsFileLock {
public:
    OsFileLock() = default;
    ~OsFileLock();
    OsFileLock(const OsFileLock&) = delete;
    OsFileLock& operator=(const OsFileLock&) = delete;

    // Opens (or makes) the file at path and locks it without waiting; taken only when the name
    // still leads to the file it locked. A symbolic link there is removed, never followed, under
    // a lock on the folder itself, so starts that find it at once never both end up holding a
    // file; a file of this user that it may not open is given back its rights. A file found
    // there is kept as it is until write.
    LockState take(const std::string& path);
    bool held() const;
    // While held: whether the name still leads to the file held; not once that file was removed,
    // or another one renamed over it.
    bool leadsHere() const;
    // Exchanges what two locks hold and found.
    void swap(OsFileLock& other) noexcept;
    // What the file held when take found it (Taken or Held), at most kMaxText bytes, and when it
    // was last written (seconds since 1970, UTC; 0 when unknown).
    const std::string& previousText() const { return previous_; }
    std::int64_t previousTime() const { return previousTime_; }
    // While held: replaces what the file holds; false when it could not be written.
    bool write(std::string_view text);
    // Lets the lock go; removeFile removes the file first (while still holding it, so no other
    // start can have locked it meanwhile). Nothing when not held.
    void release(bool removeFile = true);
    // The system's error code of the last failure (errno, or GetLastError on Windows).
    int error() const { return error_; }

    static constexpr std::size_t kMaxText = 4096;

private:
    std::intptr_t handle_ = -1;
    std::string path_;
    std::string previous_;
    std::int64_t previousTime_ = 0;
    int error_ = 0;
};

// Why no lock file could be made, in Danish, for a message: "drevet er fuldt", … .
std::string lockErrorReason(int error);

// Who a lock file names. This program writes QLockFile's lines (process id, program name, host
// name, machine id, boot id), as its earlier versions did, and then the time it was taken.
struct LockRecord {
    std::int64_t pid = 0;
    std::string program;
    std::string host;
    std::string machineId;
    std::string bootId;
    std::int64_t takenAt = 0;  // seconds since 1970, UTC; 0 when the file does not say
};

std::string lockRecordText(const LockRecord& record);
// The record a lock file holds; none for a text no version of this program wrote (empty, damaged,
// a host name no computer has).
std::optional<LockRecord> readLockRecord(std::string_view text);
// Whether the record was written on another computer than the one named by host and machineId:
// another host name (in any case), or the same name on a machine of another id.
bool writtenElsewhere(const LockRecord& record, std::string_view host, std::string_view machineId);

}  // namespace app
