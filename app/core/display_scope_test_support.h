/*
 * The constructor copies the whole global configuration before it overwrites two fields, and the
 * destructor assigns that copy back, so scopes that overlap must end in reverse order, as locals
 * in a block do.
 */
#pragma once
// Sets the display settings that number formatting reads and restores them afterwards.

#include <string>
#include <utility>

#include "core/config.h"

struct DisplaySettingsScope {
    explicit DisplaySettingsScope(bool decimalComma = true, app::RoundingMode rounding = app::RoundingMode::precise)
        : saved_(app::appConfig())
    {
        app::appConfig().decimalComma = decimalComma;
        app::appConfig().rounding = rounding;
    }
    ~DisplaySettingsScope() { app::appConfig() = saved_; }
    DisplaySettingsScope(const DisplaySettingsScope&) = delete;
    DisplaySettingsScope& operator=(const DisplaySettingsScope&) = delete;

    app::AppConfig saved_;
};
