#include "core/config.h"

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

bool settingBool(const std::string& key, bool fallback)
{
    return setting(key, Json(fallback)).boolOr(fallback);
}

double settingNumber(const std::string& key, double fallback)
{
    return setting(key, Json(fallback)).numberOr(fallback);
}

void loadDisplaySettings()
{
    AppConfig& config = appConfig();
    config.decimalComma = settingBool("komma", true);
    config.rounding = stateString("rund", "p5");
    config.stepMode = settingBool("trinvis", false);
}

}  // namespace app
