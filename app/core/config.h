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

// The configuration: the program's, or on a thread with a ConfigScope that scope's own.
AppConfig& appConfig();

// Whether a sheet is written the same under both: its numbers' decimal sign and rounding, and the
// pages switched off, which its links leave out. (Step mode only chooses how much of it is shown.)
bool sameDisplay(const AppConfig& a, const AppConfig& b);

// For its lifetime, the thread it is made on reads config in place of the program's: a job on
// another thread takes a copy made when it was handed out, so a settings change on the window's
// thread meanwhile neither races with its reads nor reaches it halfway.
class ConfigScope {
public:
    explicit ConfigScope(AppConfig config);
    ~ConfigScope();
    ConfigScope(const ConfigScope&) = delete;
    ConfigScope& operator=(const ConfigScope&) = delete;

private:
    AppConfig own_;
    AppConfig* outer_;
};

// Copies the decimal comma, rounding and step-by-step settings (core/settings.h) into
// appConfig(). A change while the program runs is copied by the setting's change
// (core/setting_changes.h).
void loadDisplaySettings();

}  // namespace app
