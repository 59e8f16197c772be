#include "core/store.h"

#include "core/strings.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

const std::string kPrefix = "fs_";

enum class ReadResult { Ok, Missing, Failed };

// Only a regular file is read: a FIFO or device in its place would block or never end, so
// it counts as damaged (O_NONBLOCK keeps the open itself from waiting for a writer).
ReadResult readWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    std::string bytes;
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

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable.
bool syncFolder(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void appendPadded(std::string& out, int value, int width) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (int n = static_cast<int>(res.ptr - buf); n < width; ++n) out += '0';
    out.append(buf, res.ptr);
}

std::tm utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    return tm;
}

// 2026-03-05T14:07:09.000Z
std::string savedStamp(const std::tm& tm) {
    std::string s;
    appendPadded(s, tm.tm_year + 1900, 4);
    s += '-';
    appendPadded(s, tm.tm_mon + 1, 2);
    s += '-';
    appendPadded(s, tm.tm_mday, 2);
    s += 'T';
    appendPadded(s, tm.tm_hour, 2);
    s += ':';
    appendPadded(s, tm.tm_min, 2);
    s += ':';
    appendPadded(s, tm.tm_sec, 2);
    s += ".000Z";
    return s;
}

// 20260305T140709Z: sorts by time and is a valid file name everywhere.
std::string fileStamp(const std::tm& tm) {
    std::string s;
    appendPadded(s, tm.tm_year + 1900, 4);
    appendPadded(s, tm.tm_mon + 1, 2);
    appendPadded(s, tm.tm_mday, 2);
    s += 'T';
    appendPadded(s, tm.tm_hour, 2);
    appendPadded(s, tm.tm_min, 2);
    appendPadded(s, tm.tm_sec, 2);
    s += 'Z';
    return s;
}

// Day and month of "2026-03-05..." read without anything that can throw.
bool readDayOrMonth(const std::string& text, std::size_t at, int& out) {
    auto res = std::from_chars(text.data() + at, text.data() + at + 2, out);
    return res.ec == std::errc();
}

} // namespace

void DataStore::setEntry(Entries& entries, const std::string& storageKey, std::string text) {
    Entry& entry = entries[storageKey];
    entry.line.clear();
    jsonEscape(entry.line, storageKey);
    entry.line += ": ";
    jsonEscape(entry.line, text);
    entry.text = std::move(text);
}

void DataStore::copyEntries(const Json& document, Entries& entries) {
    for (const auto& [key, value] : document.get("data").members())
        if (startsWith(key, kPrefix) && value.isString()) setEntry(entries, key, value.text);
}

void DataStore::setPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    damaged_ = false;
    saveFailed_ = false;
    keptCopy_.clear();
}

std::string DataStore::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool DataStore::load() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty()) return false;
    std::string bytes;
    ReadResult read = readWholeFile(path_, bytes);
    if (read != ReadResult::Ok) {
        damaged_ = read == ReadResult::Failed;
        return false;
    }
    Json document;
    if (!Json::tryParse(bytes, document) || !document.isObject()) {
        damaged_ = true;
        return false;
    }
    damaged_ = false;
    entries_.clear();
    copyEntries(document, entries_);
    return true;
}

bool DataStore::save() {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveLocked();
}

bool DataStore::keepDamagedFile() {
    if (!exists(path_)) return true;
    std::string base = path_ + ".bad-" + fileStamp(utcNow());
    std::string name = base;
    for (int i = 2; exists(name); ++i) name = base + "-" + intToString(i);
    if (::rename(path_.c_str(), name.c_str()) != 0) return false;
    keptCopy_ = name;
    return true;
}

bool DataStore::saveLocked() {
    if (path_.empty()) return false;
    saveFailed_ = !writeFileLocked();
    return !saveFailed_;
}

bool DataStore::writeFileLocked() {
    const std::string text = toTextLocked();
    const std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // A file that could not be read is kept aside before anything replaces it.
    if (ok && damaged_) ok = keepDamagedFile();
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    damaged_ = false;
    return syncFolder(path_);
}

bool DataStore::lastSaveFailed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveFailed_;
}

std::string DataStore::keptCopy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keptCopy_;
}

Json DataStore::get(const std::string& key, const Json& fallback) const {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(kPrefix + key);
        if (it == entries_.end()) return fallback;
        text = it->second.text;
    }
    Json value;
    if (!Json::tryParse(text, value)) return fallback;
    return value;
}

void DataStore::put(const std::string& key, const Json& value) {
    std::string text = value.dump(0);
    std::lock_guard<std::mutex> lock(mutex_);
    setEntry(entries_, kPrefix + key, std::move(text));
    changedLocked();
}

void DataStore::update(const std::string& key, const std::function<Json(const Json&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    Json value;
    auto it = entries_.find(kPrefix + key);
    if (it == entries_.end() || !Json::tryParse(it->second.text, value)) value = Json();
    setEntry(entries_, kPrefix + key, change(value).dump(0));
    changedLocked();
}

void DataStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(kPrefix + key);
    changedLocked();
}

void DataStore::changedLocked() {
    if (!autoSave_ || path_.empty()) return;
    if (batchDepth_ > 0)
        batchChanged_ = true;
    else
        saveLocked();
}

void DataStore::beginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++batchDepth_;
}

void DataStore::endBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || !batchChanged_) return;
    batchChanged_ = false;
    if (autoSave_ && !path_.empty()) saveLocked();
}

std::vector<std::string> DataStore::keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first.substr(kPrefix.size()));
    return out;
}

std::string DataStore::toText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return toTextLocked();
}

// Assembled from the cached member lines: the same bytes as dump(1) of the
// document, without escaping every entry again at each save.
std::string DataStore::toTextLocked() const {
    std::string out;
    std::size_t estimate = 80;
    for (const auto& entry : entries_) estimate += entry.second.line.size() + 4;
    out.reserve(estimate);
    out += "{\n \"app\": \"Quillet\",\n \"data\": {";
    bool first = true;
    for (const auto& entry : entries_) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += entry.second.line;
    }
    out += first ? "}" : "\n }";
    out += ",\n \"saved\": \"";
    out += savedStamp(utcNow());
    out += "\",\n \"version\": 1\n}";
    return out;
}

namespace {

// "data": its "fs_" members that hold texts; anything else is passed over.
Json readDataMembers(JsonReader& reader) {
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
        std::string key = reader.readString();
        reader.skipBlanks();
        if (reader.pos >= text.size() || text[reader.pos] != ':') reader.fail("expected :");
        ++reader.pos;
        reader.skipBlanks();
        const bool kept = startsWith(key, kPrefix) && reader.pos < text.size() && text[reader.pos] == '"';
        if (kept)
            data.fields.insert_or_assign(std::move(key), Json(reader.readString()));
        else {
            data.fields.erase(key);  // a later member of the same name replaces an earlier one
            reader.skipValue();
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
Json readTopMember(JsonReader& reader, const std::string& key) {
    reader.skipBlanks();
    const std::string& text = reader.text;
    const char next = reader.pos < text.size() ? text[reader.pos] : '\0';
    if ((key == "app" || key == "saved") && next == '"') return Json(reader.readString());
    if (key == "data" && next == '{') return readDataMembers(reader);
    reader.skipValue();
    return Json();
}

bool scanTopLevel(const std::string& text, Json& document) {
    JsonReader reader(text);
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
        Json value = readTopMember(reader, key);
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

} // namespace

bool DataStore::readImportDocument(const std::string& text, Json& document) {
    try {
        return scanTopLevel(text, document);
    } catch (const std::exception&) {
        return false;
    }
}

bool DataStore::checkDocument(const Json& document, std::string* savedDate, unsigned* count) {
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
    if (savedDate) {
        const std::string& saved = document.get("saved").str();
        int day = 0, month = 0;
        if (saved.size() >= 10 && readDayOrMonth(saved, 8, day) && readDayOrMonth(saved, 5, month))
            *savedDate = intToString(day) + "." + intToString(month) + "." + saved.substr(0, 4);
        else
            *savedDate = saved;
    }
    return true;
}

bool DataStore::importText(const std::string& text, std::string* savedDate) {
    Json document;
    return readImportDocument(text, document) && importDocument(document, savedDate);
}

bool DataStore::importDocument(const Json& document, std::string* savedDate) {
    if (!checkDocument(document, savedDate, nullptr)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    copyEntries(document, entries_);
    return saveLocked();
}

DataStore& dataStore() {
    static DataStore store;
    return store;
}

std::string stateString(const std::string& key, const std::string& fallback) {
    Json value = dataStore().get(key, Json(fallback));
    return value.isString() ? value.text : fallback;
}

} // namespace app
