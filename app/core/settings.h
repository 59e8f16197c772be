// The settings the user chooses, each written once: its store key, its default and the values
// the program offers for it. Every read and write goes through this table, so a stored value
// the program does not offer (out of range, not finite, of another kind, from an edited or
// imported file) reads as the default.
#pragma once

#include "core/json.h"

#include <string>
#include <vector>

namespace app {

enum class ThemeMode { automatic, light, dark };

// The stored text of a mode: "auto", "light", "dark".
const char* themeModeText(ThemeMode mode);
// "light" and "dark" exactly; every other text is the automatic mode.
ThemeMode themeModeFromText(const std::string& text);

// How a number is written: to five significant digits, or with two decimals as the formula book
// writes it.
enum class RoundingMode { precise, formulaBook };

// The stored text of a mode: "p5", "d2".
const char* roundingModeText(RoundingMode mode);
// "d2" exactly; every other text is the precise mode.
RoundingMode roundingModeFromText(const std::string& text);

enum class SettingId {
    stepMode,      // "trinvis"
    rounding,      // "rund"
    decimalComma,  // "komma"
    textScale,     // "tekst"
    theme,         // "theme"
    successSound,  // "ov_lyd"
    telemetry,     // "telemetry"
    welcomeSeen,   // "welcome_seen"
};

// How the pages follow a change of a setting (the window tells the page in view at once, the
// others when next shown): their sheets are written again (the numbers' form), they take the new
// look (fonts, colours), or both. Whoever else uses a setting hears its change itself
// (core/setting_changes.h).
enum class PagesFollow { none, rewrite, restyle, rewriteAndRestyle };

inline bool rewritesPages(PagesFollow pages)
{
    return pages == PagesFollow::rewrite || pages == PagesFollow::rewriteAndRestyle;
}
inline bool restylesPages(PagesFollow pages)
{
    return pages == PagesFollow::restyle || pages == PagesFollow::rewriteAndRestyle;
}

// A value offered for a setting and the words a list shows for it.
struct SettingChoice {
    Json value;
    const char* label;
};

struct Setting {
    SettingId id;
    const char* key;
    Json fallback;
    // The values offered; empty for a check box, which offers true and false.
    std::vector<SettingChoice> choices;
    // Its words in the settings popover, which shows it in table order: the check box's text, or
    // the label beside the list; nullptr for a setting a page offers with a control of its own.
    const char* label = nullptr;
    // The tool tip of its control in the popover; "" for none.
    const char* toolTip = "";
    // What the pages do when it changes.
    PagesFollow pages = PagesFollow::none;
};

// Every setting, in the order of SettingId.
const std::vector<Setting>& allSettings();
const Setting& settingOf(SettingId id);

// Whether the program offers value for the setting: of the default's kind, finite, and one of
// the choices when it has any.
bool offersValue(const Setting& setting, const Json& value);
// The index of value among the setting's choices; -1 when not offered.
int choiceIndex(SettingId id, const Json& value);

// Whether readSetting takes a stored value as the setting's own: one it offers, or for the text
// scale any number, read as the nearest offered.
bool readsSetting(const Setting& setting, const Json& value);
// The stored value when the setting offers it, else its default; a stored text scale is the
// nearest offered (offeredTextScale).
Json readSetting(SettingId id);
bool readSettingOn(SettingId id);
double readSettingNumber(SettingId id);
std::string readSettingText(SettingId id);
// Stores value, or the default when the setting does not offer it, so that what is written
// reads back as it was. The store's half of app::storeSetting (core/setting_changes.h), through
// which the program writes a setting, so that its users hear of it.
void writeSetting(SettingId id, const Json& value);

// The offered text scale nearest to scale; the default 1.0 for one below 0.5 or not finite.
double offeredTextScale(double scale);

}  // namespace app
