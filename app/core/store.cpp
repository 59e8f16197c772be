#include "core/store.h"

#include "core/calendar_date.h"
#include "core/strings.h"
#include "core/time_fields.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

void appendPadded(std::string& out, int value, int width)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (int n = static_cast<int>(res.ptr - buf); n < width; ++n) out += '0';
    out.append(buf, res.ptr);
}

// The moment's date and time, each field zero-padded: dateSep between year, month and day, middle
// before the time, timeSep between hour, minute and second.
std::string timeStamp(const std::tm& tm, const char* dateSep, const char* middle, const char* timeSep)
{
    std::string s;
    appendPadded(s, tm.tm_year + 1900, 4);
    s += dateSep;
    appendPadded(s, tm.tm_mon + 1, 2);
    s += dateSep;
    appendPadded(s, tm.tm_mday, 2);
    s += middle;
    appendPadded(s, tm.tm_hour, 2);
    s += timeSep;
    appendPadded(s, tm.tm_min, 2);
    s += timeSep;
    appendPadded(s, tm.tm_sec, 2);
    return s;
}

}  // namespace

std::string savedStamp(const std::tm& utc)
{
    return timeStamp(utc, "-", "T", ":") + ".000Z";
}

std::string damagedCopyStamp(const std::tm& utc)
{
    return timeStamp(utc, "", "T", "") + "Z";
}

std::string importCopyName(const std::tm& local)
{
    return "Tivalo data før hentning " + timeStamp(local, "-", " ", ".");
}

const char* const kStoragePrefix = "fs_";

namespace {

const std::string kPrefix = kStoragePrefix;

// The UTF-8 byte-order mark some editors put before a file's text; skipped when a data file is
// read, never written.
std::size_t byteOrderMarkBytes(const std::string& text)
{
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

enum class ReadResult { Ok, Missing, Failed };

// Only a regular file is read: a FIFO or device in its place would block or never end, so
// it counts as damaged (O_NONBLOCK keeps the open itself from waiting for a writer).
ReadResult readWholeFile(const std::string& path, std::string& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));  // grows only when the file does meanwhile
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out = std::move(bytes);
    return ReadResult::Ok;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing taken: no room
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The document written as it is made, through a buffer of its own: a save never holds the whole
// file in memory at once. Takes what a std::string takes from the document writer.
class FileSink {
public:
    explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }
    void append(const char* data, std::size_t size)
    {
        if (buffer_.size() + size > kBufferBytes) flushBuffer();
        if (size >= kBufferBytes)
            write(data, size);
        else
            buffer_.append(data, size);
    }
    void append(const std::string& text) { append(text.data(), text.size()); }
    FileSink& operator+=(const std::string& text)
    {
        append(text);
        return *this;
    }
    FileSink& operator+=(const char* text)
    {
        append(text, std::strlen(text));
        return *this;
    }
    // Whether every byte reached the file; else error holds why not (errno).
    bool finish(int& error)
    {
        flushBuffer();
        if (!ok_) error = error_;
        return ok_;
    }

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    void write(const char* data, std::size_t size)
    {
        if (!ok_) return;
        ok_ = writeAll(fd_, data, size);
        if (!ok_) error_ = errno;
    }
    void flushBuffer()
    {
        write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    int fd_;
    bool ok_ = true;
    int error_ = 0;
    std::string buffer_;
};

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable where the folder can be opened. The file is in place once
// renamed, so a folder that cannot be read (mode 0300) or synced does not fail the save.
void syncFolder(const std::string& path)
{
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string nameOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the temporary file name (after "<data file>.tmp") belongs to a save no process can be
// making now: the name of older versions, which every start removed, or one of a process that
// has ended.
bool temporaryOfNoLiveWriter(const std::string& suffix)
{
    if (suffix.empty()) return true;
    if (suffix[0] != '-' || suffix.size() < 2) return false;
    long long pid = 0;
    const auto res = std::from_chars(suffix.data() + 1, suffix.data() + suffix.size(), pid);
    if (res.ec != std::errc() || res.ptr != suffix.data() + suffix.size() || pid <= 0) return false;
    if (pid == static_cast<long long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::tm utcNow()
{
    return utcTimeOf(std::time(nullptr));
}

// The day a data file was written, "5.3.2026", when its "saved" begins with a date of the
// calendar, alone or before the time ("2026-03-05T14:07:09.000Z"); else nothing: the text comes
// from outside and is shown to the user.
std::string savedDateText(const std::string& saved)
{
    const std::string_view text(saved);
    if (saved.size() > 10 && saved[10] != 'T') return std::string();
    const std::optional<CalendarDate> date = readIsoDate(text.substr(0, 10));
    if (!date) return std::string();
    return intToString(date->day) + "." + intToString(date->month) + "." + std::string(text.substr(0, 4));
}

// Beside the data file, in local time: a name the user knows by its date, shown by a file dialog
// that asks for "*.json".
std::string importCopyPathOf(const std::string& path)
{
    const std::string base = folderOf(path) + "/" + importCopyName(localTimeOf(std::time(nullptr)));
    std::string name = base + ".json";
    for (int i = 2; exists(name); ++i) name = base + " (" + intToString(i) + ").json";
    return name;
}

}  // namespace

void DataStore::setEntry(Entries& entries, const std::string& storageKey, std::string text)
{
    entries[storageKey] = std::make_shared<const Entry>(Entry{std::move(text)});
}

void DataStore::copyEntries(const Json& document, Entries& entries)
{
    for (const auto& [key, value] : document.get("data").members())
        if (startsWith(key, kPrefix) && value.isString()) setEntry(entries, key, value.text);
}

void DataStore::setPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    written_ = changes_;  // nothing is owed to a file named now
    replaced_ = false;
    damaged_ = false;
    saveFailed_ = false;
    refusal_.clear();
    keptCopy_.clear();
    passedOver_ = 0;
}

std::string DataStore::path() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool DataStore::load()
{
    flush();  // a change of this store not yet written would otherwise be read back older
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty()) return false;
    std::string bytes;
    ReadResult read = readWholeFile(path_, bytes);
    passedOver_ = 0;
    if (read != ReadResult::Ok) {
        damaged_ = read == ReadResult::Failed;
        return false;
    }
    // Read from the top level alone, each entry's text moved into its entry: held once.
    Json document;
    std::size_t passedOver = 0, others = 0;
    const bool parsed = readDataFile(bytes, document, SIZE_MAX, nullptr, &passedOver, &others);
    std::string().swap(bytes);
    if (!parsed) {
        damaged_ = true;
        return false;
    }
    passedOver += others;
    Entries entries;
    for (auto& [key, value] : document["data"].obj())
        entries.emplace_hint(entries.end(), key, std::make_shared<const Entry>(Entry{std::move(value.text)}));
    // JSON with nothing of the program's in it is as damaged as a file that does not parse.
    if (entries.empty() && passedOver > 0) {
        damaged_ = true;
        return false;
    }
    // What is passed over would be gone at the next save: the file is kept whole before it.
    damaged_ = passedOver > 0;
    passedOver_ = passedOver;
    entries_.swap(entries);
    ++changes_;
    written_ = changes_;  // what the file holds
    return true;
}

void DataStore::removeLeftTemporary()
{
    const std::string file = path();
    if (file.empty()) return;  // no file, so no temporary of its own: ".tmp" would be any folder's
    const std::string folder = folderOf(file);
    const std::string prefix = nameOf(file) + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;  // a folder that cannot be listed keeps what it holds
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (startsWith(name, prefix) && temporaryOfNoLiveWriter(name.substr(prefix.size())))
            left.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& tmp : left) {
        struct stat st;
        if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(tmp.c_str());
    }
}

std::string DataStore::temporaryPath() const
{
    const std::string file = path();
    return file.empty() ? std::string() : temporaryPathOf(file);
}

std::string DataStore::temporaryPathOf(const std::string& path)
{
    return path + ".tmp-" + uintToString(static_cast<std::uint64_t>(::getpid()));
}

bool DataStore::save()
{
    return writeLatest(true);
}

bool DataStore::flush()
{
    return writeLatest(false);
}

void DataStore::setWriter(std::function<void(std::function<void()>)> writer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writer_ = std::move(writer);
}

void DataStore::retryFailedSave()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!saveFailed_ || path_.empty() || writeQueued_) return;
        if (writer_) {
            writeQueued_ = true;
            writer_([this] { writeLatest(false); });
            return;
        }
    }
    writeLatest(false);
}

namespace {

bool keepDamagedFile(const std::string& path, std::string& keptCopy, int& error)
{
    if (!exists(path)) return true;
    std::string base = path + ".bad-" + damagedCopyStamp(utcNow());
    std::string name = base;
    for (int i = 2; exists(name); ++i) name = base + "-" + intToString(i);
    if (::rename(path.c_str(), name.c_str()) != 0) {
        error = errno;
        return false;
    }
    keptCopy = name;
    return true;
}

}  // namespace

bool DataStore::writeLatest(bool force)
{
    std::lock_guard<std::mutex> writing(writeMutex_);
    Entries entries;
    std::string path;
    std::uint64_t changes = 0;
    bool damaged = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writeQueued_ = false;
        if (path_.empty()) return false;
        if (!force && written_ == changes_ && !saveFailed_) return true;  // a failed save is tried again
        entries = entries_;                                               // shared texts: no value is copied
        path = path_;
        changes = changes_;
        damaged = damaged_;
    }
    std::string refusal = writeCheck_ ? writeCheck_() : std::string();
    std::string kept;
    int error = 0;
    const bool ok = refusal.empty() && writeFile(path, entries, damaged, kept, error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (path != path_) return ok;  // the store was pointed elsewhere meanwhile
    written_ = changes;
    saveFailed_ = !ok;
    refusal_ = std::move(refusal);
    if (!kept.empty()) keptCopy_ = kept;
    if (ok) damaged_ = false;
    return ok;
}

bool DataStore::writeTemporary(const std::string& tmp, const Entries& entries, int& error)
{
    // This process's own name: another program's save in the same folder never shares it. A
    // file of that name is one a save of this process left (it unlinks it at every failure) or
    // one of an ended process that had the same id.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = errno;
        return false;
    }
    FileSink sink(fd);
    writeDocument(entries, sink);
    bool ok = sink.finish(error);
    if (::fsync(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool DataStore::writeFile(const std::string& path, const Entries& entries, bool keepDamaged, std::string& keptCopy,
                          int& error)
{
    const std::string tmp = temporaryPathOf(path);
    bool ok = writeTemporary(tmp, entries, error);
    if (!ok) return false;
    // A file that could not be read is kept aside before anything replaces it.
    if (keepDamaged) ok = keepDamagedFile(path, keptCopy, error);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}

bool DataStore::lastSaveFailed() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return saveFailed_;
}

void DataStore::setWriteCheck(std::function<std::string()> check)
{
    std::lock_guard<std::mutex> writing(writeMutex_);
    writeCheck_ = std::move(check);
}

std::string DataStore::saveRefusal() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return refusal_;
}

std::string DataStore::keptCopy() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return keptCopy_;
}

std::size_t DataStore::passedOver() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return passedOver_;
}

Json DataStore::get(const std::string& key, const Json& fallback) const
{
    std::shared_ptr<const Entry> entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(kPrefix + key);
        if (it == entries_.end()) return fallback;
        entry = it->second;
    }
    Json value;
    if (!Json::tryParse(entry->text, value)) return fallback;
    return value;
}

std::string DataStore::storedText(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(kPrefix + key);
    return it == entries_.end() ? std::string() : it->second->text;
}

void DataStore::put(const std::string& key, const Json& value)
{
    std::string text = value.dump(0);
    bool writeNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (replaced_) return;
        setEntry(entries_, kPrefix + key, std::move(text));
        writeNow = changedLocked();
    }
    if (writeNow) writeLatest(false);
}

void DataStore::update(const std::string& key, const std::function<Json(const Json&)>& change)
{
    bool writeNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (replaced_) return;
        Json value;
        auto it = entries_.find(kPrefix + key);
        if (it == entries_.end() || !Json::tryParse(it->second->text, value)) value = Json();
        setEntry(entries_, kPrefix + key, change(value).dump(0));
        writeNow = changedLocked();
    }
    if (writeNow) writeLatest(false);
}

void DataStore::remove(const std::string& key)
{
    bool writeNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (replaced_) return;
        entries_.erase(kPrefix + key);
        writeNow = changedLocked();
    }
    if (writeNow) writeLatest(false);
}

bool DataStore::changedLocked()
{
    if (!autoSave_ || path_.empty()) return false;  // no file to fall behind
    ++changes_;
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return false;
    }
    if (!writer_) return true;
    if (!writeQueued_) {
        writeQueued_ = true;
        writer_([this] { writeLatest(false); });
    }
    return false;
}

void DataStore::beginBatch()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++batchDepth_;
}

void DataStore::endBatch()
{
    bool writeNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (batchDepth_ > 0) --batchDepth_;
        if (batchDepth_ > 0 || !batchChanged_) return;
        batchChanged_ = false;
        writeNow = changedLocked();
    }
    if (writeNow) writeLatest(false);
}

std::vector<std::string> DataStore::keys() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first.substr(kPrefix.size()));
    return out;
}

std::string DataStore::toText(std::size_t* entryCount) const
{
    Entries entries;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries = entries_;
    }
    if (entryCount) *entryCount = entries.size();
    return documentText(entries);
}

namespace {

const char kDocumentHead[] = "{\n \"app\": \"Quillet\",\n \"data\": {";
const char kDocumentSavedHead[] = ",\n \"saved\": \"";
const char kDocumentTail[] = "\",\n \"version\": 1\n}";
constexpr std::size_t kSavedStampBytes = 24;     // 2026-03-05T14:07:09.000Z
constexpr std::size_t kEntrySeparatorBytes = 4;  // ",\n  " or "\n  " and the "\n }" closing

}  // namespace

std::string DataStore::documentText(const Entries& entries)
{
    std::string out;
    std::size_t estimate = 80;
    for (const auto& entry : entries)
        estimate += jsonEscapedSize(entry.first) + 2 + jsonEscapedSize(entry.second->text) + kEntrySeparatorBytes;
    out.reserve(estimate);
    writeDocument(entries, out);
    return out;
}

// The same bytes as dump(1) of the document, written one member line at a time.
template <class Out>
void DataStore::writeDocument(const Entries& entries, Out& out)
{
    out += kDocumentHead;
    bool first = true;
    std::string line;  // a file's: escaped here, then handed on
    for (const auto& entry : entries) {
        std::string& to = [&]() -> std::string& {
            if constexpr (std::is_same_v<Out, std::string>)
                return out;
            else
                return line;
        }();
        line.clear();
        to += first ? "\n  " : ",\n  ";
        first = false;
        jsonEscape(to, entry.first);
        to += ": ";
        jsonEscape(to, entry.second->text);
        if constexpr (!std::is_same_v<Out, std::string>) out += line;
    }
    out += first ? "}" : "\n }";
    out += kDocumentSavedHead;
    out += savedStamp(utcNow());
    out += kDocumentTail;
}

std::size_t DataStore::importedFileSize(const Json& document)
{
    std::size_t size =
        sizeof kDocumentHead - 1 + sizeof kDocumentSavedHead - 1 + kSavedStampBytes + sizeof kDocumentTail - 1;
    std::size_t count = 0;
    for (const auto& [key, value] : document.get("data").members())
        if (startsWith(key, kPrefix) && value.isString()) {
            size += jsonEscapedSize(key) + 2 + jsonEscapedSize(value.text) + kEntrySeparatorBytes;
            ++count;
        }
    // "}" closes an empty "data"; else the first line's "\n  " and the closing "\n }" take 2 more.
    return size + (count == 0 ? 1 : 2);
}

namespace {

// Thrown, and caught in readImportDocument, once "data" holds more members than an import takes.
struct TooManyEntries {};

// What reading a data file for an import counts, across every "data" of the text.
struct MemberCounts {
    std::size_t read = 0;        // every member of "data"
    std::size_t passedOver = 0;  // those that are no "fs_" text, or that a later one replaced
    std::size_t others = 0;      // "data" when it is no object, and top-level members of no store
};

// "data": its "fs_" members that hold texts; anything else is passed over.
Json readDataMembers(JsonReader& reader, MemberCounts& counts, std::size_t maxEntries)
{
    Json data = Json::object();
    const std::string& text = reader.text;
    ++reader.pos;  // the opening brace
    ++reader.depth;
    reader.skipBlanks();
    if (reader.pos < text.size() && text[reader.pos] == '}') {
        ++reader.pos;
        --reader.depth;
        return data;
    }
    for (;;) {
        reader.skipBlanks();
        if (reader.pos >= text.size() || text[reader.pos] != '"') reader.fail("expected string");
        if (++counts.read > maxEntries) throw TooManyEntries();
        std::string key = reader.readString();
        reader.skipBlanks();
        if (reader.pos >= text.size() || text[reader.pos] != ':') reader.fail("expected :");
        ++reader.pos;
        reader.skipBlanks();
        const bool kept = startsWith(key, kPrefix) && reader.pos < text.size() && text[reader.pos] == '"';
        // A later member of the same name replaces an earlier one, which is passed over too.
        if (kept) {
            if (!data.fields.insert_or_assign(std::move(key), Json(reader.readString())).second) ++counts.passedOver;
        } else {
            counts.passedOver += data.fields.erase(key);
            reader.skipValue();
            ++counts.passedOver;
        }
        reader.skipBlanks();
        if (reader.pos < text.size() && text[reader.pos] == ',') {
            ++reader.pos;
            continue;
        }
        if (reader.pos < text.size() && text[reader.pos] == '}') {
            ++reader.pos;
            break;
        }
        reader.fail("expected , or }");
    }
    --reader.depth;
    return data;
}

// One top-level member: a text for "app" and "saved", an object for "data"; any other kind
// reads as null, which the check refuses as a parsed document would be refused.
Json readTopMember(JsonReader& reader, const std::string& key, MemberCounts& counts, std::size_t maxEntries)
{
    reader.skipBlanks();
    const std::string& text = reader.text;
    const char next = reader.pos < text.size() ? text[reader.pos] : '\0';
    if ((key == "app" || key == "saved") && next == '"') return Json(reader.readString());
    if (key == "data" && next == '{') return readDataMembers(reader, counts, maxEntries);
    if (key == "data" || (key != "app" && key != "saved" && key != "version")) ++counts.others;
    reader.skipValue();
    return Json();
}

bool scanTopLevel(const std::string& text, Json& document, std::size_t maxEntries, MemberCounts& counts)
{
    JsonReader reader(text);
    reader.pos = byteOrderMarkBytes(text);
    reader.skipBlanks();
    if (reader.pos >= text.size() || text[reader.pos] != '{') return false;
    ++reader.pos;
    reader.depth = 1;
    Json out = Json::object();
    reader.skipBlanks();
    bool more = reader.pos >= text.size() || text[reader.pos] != '}';
    if (!more) ++reader.pos;
    while (more) {
        reader.skipBlanks();
        if (reader.pos >= text.size() || text[reader.pos] != '"') return false;
        const std::string key = reader.readString();
        reader.skipBlanks();
        if (reader.pos >= text.size() || text[reader.pos] != ':') return false;
        ++reader.pos;
        Json value = readTopMember(reader, key, counts, maxEntries);
        // A second "data" replaces the first: the entries of the first are passed over (at least
        // the member itself), so a file that names its data twice is kept whole before a save.
        if (key == "data" && out.has(key) && out.get(key).isObject())
            counts.passedOver += std::max<std::size_t>(1, out.get(key).members().size());
        if (key == "app" || key == "saved" || key == "data") out.fields.insert_or_assign(key, std::move(value));
        reader.skipBlanks();
        if (reader.pos < text.size() && text[reader.pos] == ',') {
            ++reader.pos;
            continue;
        }
        if (reader.pos >= text.size() || text[reader.pos] != '}') return false;
        ++reader.pos;
        more = false;
    }
    reader.skipBlanks();
    if (reader.pos != text.size()) return false;
    document = std::move(out);
    return true;
}

}  // namespace

bool DataStore::readDataFile(const std::string& text, Json& document, std::size_t maxEntries, bool* tooMany,
                             std::size_t* passedOver, std::size_t* others)
{
    if (tooMany) *tooMany = false;
    if (passedOver) *passedOver = 0;
    if (others) *others = 0;
    try {
        MemberCounts counts;
        if (!scanTopLevel(text, document, maxEntries, counts)) return false;
        if (passedOver) *passedOver = counts.passedOver;
        if (others) *others = counts.others;
        return true;
    } catch (const TooManyEntries&) {
        if (tooMany) *tooMany = true;
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool DataStore::readImportDocument(const std::string& text, Json& document, std::size_t maxEntries, bool* tooMany,
                                   std::size_t* passedOver)
{
    return readDataFile(text, document, maxEntries, tooMany, passedOver, nullptr);
}

bool DataStore::checkDocument(const Json& document, std::string* savedDate, unsigned* count)
{
    if (!document.isObject()) return false;
    const Json& appName = document.get("app");
    if (!appName.isString() || (appName.text != "Quillet" && appName.text != "Tivalo")) return false;
    const Json& data = document.get("data");
    if (!data.isObject()) return false;
    if (count) {
        unsigned n = 0;
        for (const auto& [key, value] : data.fields)
            if (startsWith(key, kPrefix) && value.isString()) ++n;
        *count = n;
    }
    if (savedDate) *savedDate = savedDateText(document.get("saved").str());
    return true;
}

bool DataStore::writeCopy(const std::string& path, const Entries& entries, std::string& copy, int& error)
{
    const std::string tmp = temporaryPathOf(path);
    if (!writeTemporary(tmp, entries, error)) return false;
    const std::string name = importCopyPathOf(path);
    if (::rename(tmp.c_str(), name.c_str()) != 0) {
        error = errno;
        ::unlink(tmp.c_str());
        return false;
    }
    copy = name;
    return true;
}

bool DataStore::importDocument(const Json& document, std::string* savedDate, std::string* keptAs, int* writeError)
{
    if (keptAs) keptAs->clear();
    int unused = 0;
    int& error = writeError ? *writeError : unused;
    error = 0;
    if (!checkDocument(document, savedDate, nullptr)) return false;
    Entries entries;
    copyEntries(document, entries);
    if (entries.empty()) return false;  // an import never leaves the store with nothing
    std::lock_guard<std::mutex> writing(writeMutex_);
    std::string path;
    bool damaged = false;
    Entries replaced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = path_;
        damaged = damaged_;
        replaced = entries_;  // shared texts: no value is copied
    }
    if (!path.empty() && writeCheck_ && !writeCheck_().empty()) return false;
    // What the import replaces is first kept as a data file of its own, which an import brings
    // back; without that copy nothing is replaced.
    std::string copy;
    if (!path.empty() && !replaced.empty() && !writeCopy(path, replaced, copy, error)) return false;
    std::string kept;
    const bool written = !path.empty() && writeFile(path, entries, damaged, kept, error);
    if (!written && !copy.empty()) ::unlink(copy.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    if (!written && (!path.empty() || !path_.empty())) return false;
    entries_.swap(entries);
    if (!written) return false;  // no file: the entries change in memory alone, as a put's would
    written_ = ++changes_;
    saveFailed_ = false;
    damaged_ = false;
    replaced_ = true;
    if (!kept.empty()) keptCopy_ = kept;
    if (keptAs) *keptAs = copy;
    return true;
}

DataStore& dataStore()
{
    static DataStore store;
    return store;
}

std::string stateString(const std::string& key, const std::string& fallback)
{
    Json value = dataStore().get(key, Json(fallback));
    return value.isString() ? value.text : fallback;
}

}  // namespace app
