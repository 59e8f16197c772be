// The display configuration shared by all output, taken from the settings (core/settings.h).
#pragma once

#include "core/json.h"
#include "core/settings.h"
#include "core/strings.h"  // app::contains

#include <set>
#include <string>

namespace app {

struct AppConfig {
    bool decimalComma = true;
    RoundingMode rounding = RoundingMode::precise;
    bool stepMode = false;
    std::set<std::string> lockedPages;  // features switched off by the teacher
    std::string profileName;
};

AppConfig& appConfig();

// Copies the decimal comma, rounding and step-by-step settings (core/settings.h) into
// appConfig(). A change while the program runs is copied by the setting's change
// (core/setting_changes.h).
void loadDisplaySettings();

}  // namespace app
