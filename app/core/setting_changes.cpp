#include "core/setting_changes.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/theme.h"

#include <memory>
#include <vector>

namespace app {

namespace {

// A copy of a setting the program runs with, where reading the store each time would cost too
// much or a change must be applied: what it holds now, and how it takes the stored value.
struct RunningCopy {
    SettingId id;
    Json (*now)();
    void (*take)();
};

const RunningCopy runningCopies[] = {
    {SettingId::stepMode, [] { return Json(appConfig().stepMode); },
     [] { appConfig().stepMode = readSettingOn(SettingId::stepMode); }},
    {SettingId::rounding, [] { return Json(roundingModeText(appConfig().rounding)); },
     [] { appConfig().rounding = roundingModeFromText(readSettingText(SettingId::rounding)); }},
    {SettingId::decimalComma, [] { return Json(appConfig().decimalComma); },
     [] { appConfig().decimalComma = readSettingOn(SettingId::decimalComma); }},
    // Every font follows the scale.
    {SettingId::textScale, [] { return Json(textScale()); },
     [] {
         setTextScale(readSettingNumber(SettingId::textScale));
         applyTheme();
     }},
    {SettingId::theme, [] { return Json(themeModeText(themeMode())); },
     [] { setTheme(themeModeFromText(readSettingText(SettingId::theme))); }},
};

const RunningCopy* runningCopyOf(SettingId id)
{
    for (const RunningCopy& copy : runningCopies)
        if (copy.id == id) return &copy;
    return nullptr;
}

}  // namespace

SettingNotifier& settingNotifier(SettingId id)
{
    static const std::vector<std::unique_ptr<SettingNotifier>> notifiers = [] {
        std::vector<std::unique_ptr<SettingNotifier>> made;
        for (std::size_t i = 0; i < allSettings().size(); ++i) made.push_back(std::make_unique<SettingNotifier>());
        return made;
    }();
    return *notifiers.at(static_cast<std::size_t>(id));
}

Json runningSetting(SettingId id)
{
    const RunningCopy* copy = runningCopyOf(id);
    return copy ? copy->now() : readSetting(id);
}

void storeSetting(SettingId id, const Json& value, const std::function<void()>& beforeUsersHear)
{
    writeSetting(id, value);
    if (const RunningCopy* copy = runningCopyOf(id)) copy->take();
    if (beforeUsersHear) beforeUsersHear();
    emit settingNotifier(id).changed();
}

}  // namespace app
