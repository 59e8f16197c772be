#include "core/config.h"

#include "core/settings.h"

namespace app {

AppConfig& appConfig()
{
    static AppConfig config;
    return config;
}

void loadDisplaySettings()
{
    for (const SettingId id : {SettingId::decimalComma, SettingId::rounding, SettingId::stepMode})
        loadDisplaySetting(id);
}

void loadDisplaySetting(SettingId id)
{
    AppConfig& config = appConfig();
    switch (id) {
    case SettingId::decimalComma:
        config.decimalComma = readSettingOn(id);
        break;
    case SettingId::rounding:
        config.rounding = roundingModeFromText(readSettingText(id));
        break;
    case SettingId::stepMode:
        config.stepMode = readSettingOn(id);
        break;
    default:
        break;
    }
}

}  // namespace app
