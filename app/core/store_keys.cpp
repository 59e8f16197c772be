/*
 * Joins the key lists that other files register and judges data file entries against such a list.
 * ReadStoreKeys puts listers into a shared vector, which programStoreKeys runs at its first call.
 * An entry loses its storage prefix, is matched to a key, and has its parsed text put to that
 * key's reader.
 */
#include "core/store_keys.h"

#include "core/store.h"
#include "core/strings.h"

#include <cmath>
#include <utility>

namespace app {

bool readsText(const Json& value)
{
    return value.isString();
}

bool readsNumber(const Json& value)
{
    return value.isNumber() && std::isfinite(value.number);
}

bool readsBool(const Json& value)
{
    return value.isBool();
}

bool readsObject(const Json& value)
{
    return value.isObject();
}

bool readsArray(const Json& value)
{
    return value.isArray();
}

StoreKey ownStoreKey(std::string name, std::function<bool(const Json&)> reads)
{
    // The flags go by position: family, own, then setAside by default.
    return {std::move(name), std::move(reads), false, true};
}

StoreKey setAsideStoreKeys(std::string name, std::function<bool(const Json&)> reads)
{
    return {std::move(name), std::move(reads), true, false, true};
}

namespace {

// Filled while the program's files are set up, before main; read-only after.
std::vector<std::function<StoreKeys()>>& keyListers()
{
    // Being local, the vector exists before the first push_back, whichever file's objects are
    // constructed first.
    static std::vector<std::function<StoreKeys()>> listers;
    return listers;
}

}  // namespace

ReadStoreKeys::ReadStoreKeys(std::function<StoreKeys()> listed)
{
    keyListers().push_back(std::move(listed));
}

const StoreKeys& programStoreKeys()
{
    // Built once; a lister registered after the first call is not seen.
    static const StoreKeys keys = [] {
        StoreKeys all;
        for (const auto& listed : keyListers())
            for (StoreKey& key : listed()) all.push_back(std::move(key));
        return all;
    }();
    return keys;
}

const StoreKey* findStoreKey(const StoreKeys& keys, const std::string& key)
{
    // The first match wins, so order matters where a family's name begins another key. Family
    // "aside" takes "aside-2" and "aside" itself. The result points into keys and lives no longer
    // than it.
    for (const StoreKey& listed : keys)
        if (listed.family ? startsWith(key, listed.name) : key == listed.name) return &listed;
    return nullptr;
}

const StoreKey* findStorageKey(const StoreKeys& keys, const std::string& storageKey)
{
    const std::string prefix = kStoragePrefix;
    if (!startsWith(storageKey, prefix)) return nullptr;
    return findStoreKey(keys, storageKey.substr(prefix.size()));
}

std::string storageKeyOf(const std::string& key)
{
    return kStoragePrefix + key;
}

bool readableEntry(const StoreKeys& keys, const std::string& storageKey, const std::string& text)
{
    const StoreKey* key = findStorageKey(keys, storageKey);
    Json value;
    // An empty reads would throw if called, so it is tested first.
    return key && key->reads && Json::tryParse(text, value) && key->reads(value);
}

ImportedEntry importedEntry(const StoreKeys& keys, const std::string& storageKey, const std::string& text)
{
    const StoreKey* key = findStorageKey(keys, storageKey);
    // Decided before the text is parsed: an own key holding "{broken" is still Own.
    if (key && key->own) return ImportedEntry::Own;
    if (!readableEntry(keys, storageKey, text)) return ImportedEntry::Dropped;
    // key is not null here, since readableEntry refuses unlisted keys.
    return key->setAside ? ImportedEntry::SetAside : ImportedEntry::Usable;
}

}  // namespace app
