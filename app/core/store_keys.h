#pragma once
// The keys the program reads from the user-data store, each with what its reader takes. Every
// file that reads a key lists it here beside its reader, so an import keeps of a data file exactly
// the entries the program reads and can read.

#include "core/json.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

struct StoreKey {
    std::string name;  // without the storage prefix "fs_"
    // Whether the reader takes the value (as parsed from its text) as something of its own,
    // rather than falling back to its default.
    std::function<bool(const Json&)> reads;
    // Every key that begins with name: a key the program numbers ("kreds_ulaest-2").
    bool family = false;
    // This installation's own (its ids, the consent, what the teacher set): an import keeps this
    // computer's value, never the file's, so an older file cannot lift what the teacher switched off.
    bool own = false;
    // Kept for the user beside what the program uses (a circuit set aside as unreadable), never
    // used by the program on its own: an import takes it only with something the program uses.
    bool setAside = false;
};
using StoreKeys = std::vector<StoreKey>;

// A key of this installation's own (StoreKey::own).
StoreKey ownStoreKey(std::string name, std::function<bool(const Json&)> reads);
// A numbered family of keys set aside (StoreKey::setAside, StoreKey::family).
StoreKey setAsideStoreKeys(std::string name, std::function<bool(const Json&)> reads);

// What the readers take.
bool readsText(const Json& value);
bool readsNumber(const Json& value);  // finite
bool readsBool(const Json& value);
bool readsObject(const Json& value);
bool readsArray(const Json& value);

// Lists the keys a file reads, made at namespace scope there beside its reader: listed adds them to
// programStoreKeys. It is called at the first question, once the program runs, so the keys may be
// made from another file's tables (the fields of a calculator).
class ReadStoreKeys {
public:
    explicit ReadStoreKeys(std::function<StoreKeys()> listed);
};

// Every key the program reads, from every part of it: made at the first call (any thread).
const StoreKeys& programStoreKeys();

// The key of keys that key (without the prefix) is, or nullptr.
const StoreKey* findStoreKey(const StoreKeys& keys, const std::string& key);

// The same for an entry of a data file by its storage key ("fs_" + key); nullptr for one without
// the prefix.
const StoreKey* findStorageKey(const StoreKeys& keys, const std::string& storageKey);

// The storage key of a key: "fs_" + key.
std::string storageKeyOf(const std::string& key);

// Whether an entry of a data file (its storage key, "fs_" + key, and its value text) is one the
// program reads and can read: a key of keys whose reader takes the value the text holds.
bool readableEntry(const StoreKeys& keys, const std::string& storageKey, const std::string& text);

// What an import makes of an entry of a data file.
enum class ImportedEntry {
    Own,       // a key of this installation's own: this computer's value is kept, whatever the file's
    Usable,    // readable, and something the program uses
    SetAside,  // readable, kept beside what the program uses, never counted as such
    Dropped,   // no key of the program's, or a value its reader does not take
};
ImportedEntry importedEntry(const StoreKeys& keys, const std::string& storageKey, const std::string& text);

}  // namespace app
