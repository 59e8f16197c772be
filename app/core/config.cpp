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
    AppConfig& config = appConfig();
    config.decimalComma = readSettingOn(SettingId::decimalComma);
    config.rounding = roundingModeFromText(readSettingText(SettingId::rounding));
    config.stepMode = readSettingOn(SettingId::stepMode);
}

}  // namespace app
