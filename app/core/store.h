// The user-data store: every key the program remembers, kept as compact JSON
// text and written whole to "data.json" after every change, entry by entry.
#pragma once

#include "core/json.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace app {

// What stands before each key in the data file ("fs_" + key): the storage key.
extern const char* const kStoragePrefix;

class DataStore {
public:
    DataStore() = default;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    void setPath(const std::string& path);
    std::string path() const;

    // Reads the file, once every change made so far is written to it; false (entries unchanged)
    // when it is missing or damaged: no JSON object, or one with members but none of the
    // program's entries. A leading byte-order mark is skipped. A file that holds members beside
    // its entries is read, and kept whole (keptCopy) before the first save drops them.
    bool load();
    // Removes the temporary files that saves cut short left beside the file ("<path>.tmp" of
    // older versions, "<path>.tmp-<process id>" of processes that have ended); a live process's
    // is left alone. For the start, before any save.
    void removeLeftTemporary();
    // The file this process's saves write before it is renamed over the data file:
    // "<path>.tmp-<process id>"; empty without a path.
    std::string temporaryPath() const;
    // Writes the whole document through the temporary file now, on the calling thread; false on
    // any failure, leaving the file as it was.
    bool save();
    // Where the saves after a change are written: writer runs the job it is given on another
    // thread (the window's background work). The change is in memory at once; the job writes the
    // latest entries, and changes made meanwhile share one write. Empty (the default): every
    // change is written before put returns.
    void setWriter(std::function<void(std::function<void()>)> writer);
    // Waits until every change made so far is on disk, writing it on the calling thread when no
    // job has yet, or when the last save failed; whether the file is current (false also without
    // a path).
    bool flush();
    // When the latest save failed, hands one more to the writer (or makes it now without one), so
    // the file catches up once the disk has room again without waiting for the next change.
    void retryFailedSave();
    // Whether the latest save with a path failed (full disk, read-only folder, a write the check
    // refused); a later save that succeeds clears it. The program works on from memory meanwhile,
    // so the window shows it.
    bool lastSaveFailed() const;
    // Asked before every write of the file, an import's too, on the thread that writes: empty to
    // write, else why the file may not be written now (it then stays as it was, the save counts
    // as failed and saveRefusal says why). No check (the default): every write is made. Once
    // setWriteCheck returns, no earlier check runs any more.
    void setWriteCheck(std::function<std::string()> check);
    // Why the latest save was refused by the check, in Danish; empty when it was not.
    std::string saveRefusal() const;
    // Where a damaged data file was moved before the first save replaced it; empty when none was.
    std::string keptCopy() const;
    // How many members of the file the last load read past as none of the program's entries
    // (a "data" member that is no "fs_" text or that a later one of its name replaced, the
    // entries of a "data" that a second "data" replaced, "data" itself when it is no object,
    // another top-level member); 0 when the load failed.
    std::size_t passedOver() const;

    // The stored value, or a copy of the fallback when missing or unreadable.
    Json get(const std::string& key, const Json& fallback = Json()) const;
    // The value as the stored JSON text, read as it is, or empty when missing: a reader that keeps
    // it knows, by one comparison, whether the value changed since.
    std::string storedText(const std::string& key) const;
    // Stores the value and saves at once; after an import nothing (see importDocument).
    void put(const std::string& key, const Json& value);
    void remove(const std::string& key);
    // Replaces the value (missing or unreadable: Json()) by change(value) under the store's lock,
    // so that no write from another thread falls between the read and the write; saves at once.
    void update(const std::string& key, const std::function<Json(const Json&)>& change);
    // Keys without the storage prefix, in key order.
    std::vector<std::string> keys() const;

    // The document text with the current time as "saved"; entryCount, when given, gets the
    // number of entries it holds.
    std::string toText(std::size_t* entryCount = nullptr) const;
    // The parts of a data file that an import uses, read from its top level alone: "app" and
    // "saved" when they are texts and "data" with only its "fs_" members that hold texts.
    // Everything else is checked as JSON and passed over, never built; passedOver gets the number
    // of "data" members passed over (those of a "data" that a later one replaced included). A
    // leading byte-order mark is skipped. False when text is no JSON object, or, with tooMany set
    // true, as soon as "data" holds more than maxEntries members of any kind.
    static bool readImportDocument(const std::string& text, Json& document, std::size_t maxEntries = SIZE_MAX,
                                   bool* tooMany = nullptr, std::size_t* passedOver = nullptr);
    // Whether a document is a data file of the program; savedDate gets the day its "saved" names
    // ("5.3.2026"), or "" when that is no date; count the number of entries it holds.
    static bool checkDocument(const Json& document, std::string* savedDate = nullptr, unsigned* count = nullptr);
    // Replaces every entry with those of a data file read by readImportDocument and saves; the
    // save's result. A document without one entry changes nothing (false). The entries replaced
    // are first written as a data file of their own beside the data file, which an import brings
    // back (keptAs gets its path; none is made when the store was empty). The new entries are
    // made and written next, on the calling thread (a worker's, for a large file), and take the
    // place of the old ones only once the file holds them; a copy or a file that cannot be
    // written changes nothing; writeError then gets why (errno). Without a path the entries
    // change in memory alone and the result is false, as save's is.
    //
    // Once an import has replaced the entries in the file, everything this run still holds in
    // memory (statistics, flash cards, the circuit, a page's state) is older than they are and
    // would write itself back over them: from then on put, update and remove change nothing
    // until the restart that follows (setPath starts afresh).
    bool importDocument(const Json& document, std::string* savedDate = nullptr, std::string* keptAs = nullptr,
                        int* writeError = nullptr);
    // The exact size of the file the store writes once document is imported: what an import is
    // measured by before it is made.
    static std::size_t importedFileSize(const Json& document);

private:
    friend class StoreBatch;
    void beginBatch();
    void endBatch();

    // Counts a change and hands its save to the writer, or, true, leaves it to the caller to
    // write now (outside the lock); a change in an open batch waits for its end.
    bool changedLocked();
    // Writes the latest entries unless (force false) they are on disk already.
    bool writeLatest(bool force);

    // A value text, held once: escaped as it is written. Shared and never changed once made, so a
    // save takes the entries as they are in an instant and writes them outside the lock.
    struct Entry {
        std::string text;
    };
    using Entries = std::map<std::string, std::shared_ptr<const Entry>>;
    static void setEntry(Entries& entries, const std::string& storageKey, std::string text);
    // readImportDocument, with others getting the number of top-level members of no data file and
    // of "data" members that are no object.
    static bool readDataFile(const std::string& text, Json& document, std::size_t maxEntries, bool* tooMany,
                             std::size_t* passedOver, std::size_t* others);
    static void copyEntries(const Json& document, Entries& entries);
    static std::string documentText(const Entries& entries);
    // Appends the document to out (a string, or a file as it is written).
    template <class Out>
    static void writeDocument(const Entries& entries, Out& out);
    static std::string temporaryPathOf(const std::string& path);
    // Each of these sets error (errno) when it fails.
    // Writes the document of the entries to tmp, whole and synced; on failure none is left.
    static bool writeTemporary(const std::string& tmp, const Entries& entries, int& error);
    // Writes the entries as a dated data file beside path (its name in copy).
    static bool writeCopy(const std::string& path, const Entries& entries, std::string& copy, int& error);
    // Writes the entries through the temporary file; a damaged file is first kept aside (its
    // name in keptCopy).
    static bool writeFile(const std::string& path, const Entries& entries, bool keepDamaged, std::string& keptCopy,
                          int& error);

    std::mutex writeMutex_;     // one write of the file at a time; taken before mutex_
    mutable std::mutex mutex_;  // guards everything below
    std::string path_;
    Entries entries_;  // storage key ("fs_" + key) to value
    bool autoSave_ = true;
    int batchDepth_ = 0;         // open StoreBatch scopes
    bool batchChanged_ = false;  // a change waits for the end of the outermost scope
    bool damaged_ = false;       // the file exists but could not be read: keep it before overwriting
    bool saveFailed_ = false;
    std::string keptCopy_;
    std::size_t passedOver_ = 0;  // see passedOver
    std::function<void(std::function<void()>)> writer_;
    std::function<std::string()> writeCheck_;  // set and read under writeMutex_
    std::string refusal_;                      // see saveRefusal
    std::uint64_t changes_ = 0;                // counts every change to the entries
    std::uint64_t written_ = 0;                // the count the file was last written at
    bool writeQueued_ = false;                 // a job handed to the writer has not taken the entries yet
    bool replaced_ = false;                    // an import replaced the entries: see importDocument
};

DataStore& dataStore();

// The changes one user action makes together reach the file in one save: while a batch is
// open, put and remove change the entries at once but leave the save to the end of the
// outermost batch, which saves (under the store's lock, through the temporary file) only
// when something changed.
class StoreBatch {
public:
    explicit StoreBatch(DataStore& store = dataStore()) : store_(store) { store_.beginBatch(); }
    ~StoreBatch() { store_.endBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    DataStore& store_;
};

// What the store writes of a moment, given as calendar fields: a document's "saved" time (in UTC,
// "2026-03-05T14:07:09.000Z"), the end of the name a damaged data file is kept aside under (in
// UTC, "20260305T140709Z": it sorts by time and every system takes it in a file name), and the
// name of the copy an import keeps of the entries it replaces (in local time, "Tivalo data før
// hentning 2026-03-05 15.07.09", which the user knows by its date).
std::string savedStamp(const std::tm& utc);
std::string damagedCopyStamp(const std::tm& utc);
std::string importCopyName(const std::tm& local);

// The string stored under key, or the fallback when missing or not a string.
std::string stateString(const std::string& key, const std::string& fallback);

}  // namespace app
