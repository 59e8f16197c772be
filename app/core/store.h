// The user-data store: every key the program remembers, kept as compact JSON
// text and written whole to "data.json" after every change.
#pragma once

#include "core/json.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace app {

class DataStore {
public:
    DataStore() = default;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    void setPath(const std::string& path);
    std::string path() const;

    // Reads the file; false (entries unchanged) when it is missing or damaged.
    bool load();
    // Writes the whole document through "<path>.tmp"; false on any failure,
    // leaving the file as it was.
    bool save();
    // Whether the latest save with a path failed (full disk, read-only folder); a later save that
    // succeeds clears it. The program works on from memory meanwhile, so the window shows it.
    bool lastSaveFailed() const;
    // Where a damaged data file was moved before the first save replaced it; empty when none was.
    std::string keptCopy() const;

    // The stored value, or a copy of the fallback when missing or unreadable.
    Json get(const std::string& key, const Json& fallback = Json()) const;
    // Stores the value and saves at once.
    void put(const std::string& key, const Json& value);
    void remove(const std::string& key);
    // Replaces the value (missing or unreadable: Json()) by change(value) under the store's lock,
    // so that no write from another thread falls between the read and the write; saves at once.
    void update(const std::string& key, const std::function<Json(const Json&)>& change);
    // Keys without the storage prefix, in key order.
    std::vector<std::string> keys() const;

    // The document text with the current time as "saved".
    std::string toText() const;
    // The parts of a data file that an import uses, read from its top level alone: "app" and
    // "saved" when they are texts and "data" with only its "fs_" members that hold texts.
    // Everything else is checked as JSON and passed over, never built. False when text is no
    // JSON object.
    static bool readImportDocument(const std::string& text, Json& document);
    // Whether a document is a data file of the program; savedDate gets "5.3.2026", count the
    // number of entries it holds.
    static bool checkDocument(const Json& document, std::string* savedDate = nullptr,
                              unsigned* count = nullptr);
    // Replaces every entry with those of a data file and saves; the save's result.
    bool importText(const std::string& text, std::string* savedDate = nullptr);
    // The same for a document parsed already.
    bool importDocument(const Json& document, std::string* savedDate = nullptr);

private:
    friend class StoreBatch;
    void beginBatch();
    void endBatch();

    bool saveLocked();
    // Saves now, or marks the change for the end of the open batch.
    void changedLocked();
    bool writeFileLocked();
    std::string toTextLocked() const;
    bool keepDamagedFile();

    // A value text with its member line in the file, escaped once when stored
    // rather than at every save of the whole file.
    struct Entry {
        std::string text;
        std::string line;
    };
    using Entries = std::map<std::string, Entry>;
    static void setEntry(Entries& entries, const std::string& storageKey, std::string text);
    static void copyEntries(const Json& document, Entries& entries);

    mutable std::mutex mutex_;  // guards everything below, file writes included
    std::string path_;
    Entries entries_;  // storage key ("fs_" + key) to value
    bool autoSave_ = true;
    int batchDepth_ = 0;      // open StoreBatch scopes
    bool batchChanged_ = false;  // a change waits for the end of the outermost scope
    bool damaged_ = false;  // the file exists but could not be read: keep it before overwriting
    bool saveFailed_ = false;
    std::string keptCopy_;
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

// The string stored under key, or the fallback when missing or not a string.
std::string stateString(const std::string& key, const std::string& fallback);

} // namespace app
