/*
 * Each thread reads the copy held by its innermost ConfigScope, or the one shared static if it has
 * none. Scopes chain through outer_, so they must end in the reverse order of their making.
 */
#include "core/config.h"

#include "core/settings.h"

#include <utility>

namespace app {

namespace {

thread_local AppConfig* scoped = nullptr;

}  // namespace

AppConfig& appConfig()
{
    static AppConfig config;
    return scoped ? *scoped : config;
}

bool sameDisplay(const AppConfig& a, const AppConfig& b)
{
    return a.decimalComma == b.decimalComma && a.rounding == b.rounding && a.lockedPages == b.lockedPages;
}

ConfigScope::ConfigScope(AppConfig config) : own_(std::move(config)), outer_(scoped)
{
    scoped = &own_;
}

ConfigScope::~ConfigScope()
{
    scoped = outer_;
}

void loadDisplaySettings()
{
    // Inside a ConfigScope this is that scope's copy, and the shared one stays unchanged.
    AppConfig& config = appConfig();
    config.decimalComma = readSettingOn(SettingId::decimalComma);
    config.rounding = roundingModeFromText(readSettingText(SettingId::rounding));
    config.stepMode = readSettingOn(SettingId::stepMode);
}

}  // namespace app
