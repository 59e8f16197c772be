/*
 * Keeps the one table of settings and carries values between it and the store. A read fetches the
 * entry under the row's key and falls back to the row's default when the entry is refused; a write
 * swaps a refused value for the default before storing it. The text scale is the exception, since
 * a read accepts finite numbers between its choices and moves them to the nearest one. The
 * acceptance test for reads is also handed over with each key in the list of store keys.
 */
#include "core/settings.h"

#include "core/store.h"
#include "core/store_keys.h"

#include <cmath>

namespace app {

namespace {

// Numbers must match exactly, with no tolerance, so a scale of 1.2 equals none of the choices.
// Kinds other than boolean, number and text never match, not even two nulls.
bool sameValue(const Json& a, const Json& b)
{
    if (a.type != b.type) return false;
    switch (a.type) {
    case Json::Bool:
        return a.boolean == b.boolean;
    case Json::Number:
        return a.number == b.number;
    case Json::String:
        return a.text == b.text;
    default:
        return false;
    }
}

// The rows must stand in the order of SettingId, because settingOf uses the id as an index; a row
// out of place would give a setting another one's key and default.
std::vector<Setting> makeSettings()
{
    return {
        {SettingId::stepMode,
         "trinvis",
         Json(false),
         {},
         "Vis ét trin ad gangen",
         "Skjuler facit og de næste trin, til du selv har prøvet"},
        {SettingId::rounding,
         "rund",
         Json(roundingModeText(RoundingMode::precise)),
         {{Json(roundingModeText(RoundingMode::precise)), "Præcis"},
          {Json(roundingModeText(RoundingMode::formulaBook)), "Som formelsamlingen"}},
         "Afrunding",
         "Præcis = 5 betydende cifre. Som formelsamlingen = 2 decimaler (3 cifre for tal under 1).",
         PagesFollow::rewrite},
        {SettingId::decimalComma, "komma", Json(true), {}, "Decimalkomma (0,5)", "", PagesFollow::rewrite},
        {SettingId::textScale,
         "tekst",
         Json(1.0),
         {{Json(1.0), "Normal"}, {Json(1.15), "Større (115 %)"}, {Json(1.3), "Størst (130 %)"}},
         "Tekststørrelse",
         "Størrelsen på al tekst – til små skærme og projektor",
         PagesFollow::restyle},
        // All three modes stay in the list, the current one shown, so choosing "Lyst" on a light
        // system is seen to be a choice of its own.
        {SettingId::theme,
         "theme",
         Json(themeModeText(ThemeMode::automatic)),
         {{Json(themeModeText(ThemeMode::automatic)), "Automatisk (som systemet)"},
          {Json(themeModeText(ThemeMode::light)), "Lyst"},
          {Json(themeModeText(ThemeMode::dark)), "Mørkt"}},
         "Tema",
         "Automatisk følger det lyse eller mørke tema, du har valgt i systemet",
         PagesFollow::restyle},
        {SettingId::successSound, "ov_lyd", Json(true), {}},
        {SettingId::telemetry, "telemetry", Json(false), {}},
        {SettingId::welcomeSeen, "welcome_seen", Json(false), {}},
    };
}

const ReadStoreKeys settingKeys([] {
    StoreKeys keys;
    for (const Setting& setting : allSettings()) {
        // The captured reference outlives the loop because it names a row of the static table,
        // which is not changed once built.
        StoreKey key{setting.key, [&setting](const Json& value) { return readsSetting(setting, value); }};
        // The consent to send usage is given on this computer.
        key.own = setting.id == SettingId::telemetry;
        keys.push_back(std::move(key));
    }
    return keys;
});

}  // namespace

const char* themeModeText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return "light";
    case ThemeMode::dark:
        return "dark";
    case ThemeMode::automatic:
        break;
    }
    // Placed after the switch so that a value outside the enum also gets a text.
    return "auto";
}

ThemeMode themeModeFromText(const std::string& text)
{
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark})
        if (text == themeModeText(mode)) return mode;
    return ThemeMode::automatic;
}

const char* roundingModeText(RoundingMode mode)
{
    return mode == RoundingMode::formulaBook ? "d2" : "p5";
}

RoundingMode roundingModeFromText(const std::string& text)
{
    return text == roundingModeText(RoundingMode::formulaBook) ? RoundingMode::formulaBook : RoundingMode::precise;
}

const std::vector<Setting>& allSettings()
{
    // Built on the first call, so settingKeys above can use the table while globals are still
    // being initialized.
    static const std::vector<Setting> settings = makeSettings();
    return settings;
}

const Setting& settingOf(SettingId id)
{
    // An id beyond the table throws std::out_of_range.
    return allSettings().at(static_cast<std::size_t>(id));
}

bool offersValue(const Setting& setting, const Json& value)
{
    // The default also fixes the kind, so the text "1.3" is refused for the numeric text scale.
    if (value.type != setting.fallback.type) return false;
    if (value.isNumber() && !std::isfinite(value.number)) return false;
    if (setting.choices.empty()) return true;
    for (const SettingChoice& choice : setting.choices)
        if (sameValue(choice.value, value)) return true;
    return false;
}

int choiceIndex(SettingId id, const Json& value)
{
    const std::vector<SettingChoice>& choices = settingOf(id).choices;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (sameValue(choices[i].value, value)) return static_cast<int>(i);
    return -1;
}

bool readsSetting(const Setting& setting, const Json& value)
{
    // A text size between the offered ones (stored by hand or by an older version) is read as
    // the nearest offered.
    if (setting.id == SettingId::textScale) return value.isNumber() && std::isfinite(value.number);
    return offersValue(setting, value);
}

Json readSetting(SettingId id)
{
    const Setting& setting = settingOf(id);
    Json stored = dataStore().get(setting.key, setting.fallback);
    // Checked on every read, since an entry may have reached the store without passing through
    // writeSetting.
    if (!readsSetting(setting, stored)) return setting.fallback;
    return id == SettingId::textScale ? Json(offeredTextScale(stored.number)) : stored;
}

// This and the next two readers take one field without looking at the kind, so the id must name a
// setting whose default is of that kind; readSetting ensures the value matches the default.
bool readSettingOn(SettingId id)
{
    return readSetting(id).boolean;
}

double readSettingNumber(SettingId id)
{
    return readSetting(id).number;
}

std::string readSettingText(SettingId id)
{
    return readSetting(id).text;
}

void writeSetting(SettingId id, const Json& value)
{
    const Setting& setting = settingOf(id);
    // Stricter than reading: writing a text scale of 1.2 stores 1.0, while a 1.2 already in the
    // store reads as 1.15.
    dataStore().put(setting.key, offersValue(setting, value) ? value : setting.fallback);
}

double offeredTextScale(double scale)
{
    const Setting& setting = settingOf(SettingId::textScale);
    if (!std::isfinite(scale) || scale < 0.5) return setting.fallback.number;
    // Starts from the default and moves only to a strictly nearer choice, so a tie keeps the
    // earlier one. For 1.2 the distances are 0.2, 0.05 and 0.1, which gives 1.15; anything above
    // 1.3 gives 1.3.
    double nearest = setting.fallback.number;
    for (const SettingChoice& choice : setting.choices)
        if (std::abs(choice.value.number - scale) < std::abs(nearest - scale)) nearest = choice.value.number;
    return nearest;
}

}  // namespace app
