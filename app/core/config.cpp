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
    AppConfig& config = appConfig();
    config.decimalComma = readSettingOn(SettingId::decimalComma);
    config.rounding = roundingModeFromText(readSettingText(SettingId::rounding));
    config.stepMode = readSettingOn(SettingId::stepMode);
}

}  // namespace app
