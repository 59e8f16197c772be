#include "core/startup.h"

#include "core/config.h"
#include "core/crash.h"
#include "core/palette.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace app {

const char* const kStartCountKey = "usage_starts";

namespace {

const ReadStoreKeys startCountKeys([] { return StoreKeys{{kStartCountKey, readsNumber}}; });

}  // namespace

void seedDataFolder(const std::string& dataFolder)
{
    if (dataFolder.empty()) return;
    const fs::path folder = fs::u8path(dataFolder);
    const fs::path target = folder / "data.json";
    std::error_code ec;
    if (fs::exists(target, ec) || ec) return;
    for (const char* sibling : {"../Tivalo", "../Quillet"}) {
        const fs::path source = folder / sibling / "data.json";
        if (!fs::is_regular_file(source, ec)) continue;
        fs::copy_file(source, target, ec);
        return;
    }
}

void openUserData(const std::string& dataFolder)
{
    DataStore& store = dataStore();
    // Without a data folder the program runs on defaults and writes nothing (not to "/data.json").
    if (!dataFolder.empty()) {
        setCrashFilePath((fs::u8path(dataFolder) / "crash.txt").make_preferred().u8string());
        store.setPath(dataFolder + "/data.json");
        store.removeLeftTemporary();  // a save cut short by a crash; "data.json" itself is whole
        store.load();                 // a first start or an unreadable file leaves the store empty: defaults apply
    }

    const Json starts = store.get(kStartCountKey, Json(0));
    store.put(kStartCountKey, Json(starts.isNumber() ? starts.number + 1 : 1.0));
}

std::string damagedDataNotice()
{
    const DataStore& store = dataStore();
    const std::string kept = store.keptCopy();
    if (kept.empty()) return std::string();
    const std::string name = fs::u8path(kept).filename().u8string();
    if (const std::size_t passedOver = store.passedOver(); passedOver > 0)
        return "Din datafil havde " + uintToString(passedOver) + (passedOver == 1 ? " gemt ting" : " gemte ting") +
               ", som programmet ikke kan bruge. Hele filen er gemt som " + name + " – programmet starter med resten.";
    return "Din datafil kunne ikke læses og er gemt som " + name + " – programmet starter med standardindstillinger.";
}

ThemeMode applyStoredSettings()
{
    loadDisplaySettings();
    setTextScale(readSettingNumber(SettingId::textScale));
    return themeModeFromText(readSettingText(SettingId::theme));
}

}  // namespace app
