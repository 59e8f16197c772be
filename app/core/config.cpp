#include "core/config.h"

#include "core/settings.h"
#include "core/store.h"

namespace app {

AppConfig& appConfig()
{
    static AppConfig config;
    return config;
}

Json setting(const std::string& key, const Json& fallback)
{
    return dataStore().get(key, fallback);
}

void setSetting(const std::string& key, const Json& value)
{
    dataStore().put(key, value);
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
