#include "core/setting_changes.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/store.h"
#include "core/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Works on the store without a path, so what is stored stays in memory; puts the display state
// and the settings' entries back after each test.
class SettingChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(app::dataStore().path(), "");
        config_ = app::appConfig();
        scale_ = app::textScale();
        mode_ = app::themeMode();
        clearSettings();
    }
    void TearDown() override
    {
        clearSettings();
        app::appConfig() = config_;
        app::setTextScale(scale_);
        app::setTheme(mode_);
    }
    static void clearSettings()
    {
        for (const app::Setting& setting : app::allSettings()) app::dataStore().remove(setting.key);
    }
    static app::Json stored(const app::Setting& setting) { return app::dataStore().get(setting.key, app::Json()); }

    app::AppConfig config_;
    double scale_ = 1.0;
    app::ThemeMode mode_ = app::ThemeMode::automatic;
};

// A value the setting offers other than the one the program runs with.
app::Json anotherValue(const app::Setting& setting)
{
    const app::Json now = app::runningSetting(setting.id);
    if (setting.choices.empty()) return app::Json(!now.boolean);
    const int index = app::choiceIndex(setting.id, now);
    return setting.choices[static_cast<std::size_t>(index + 1) % setting.choices.size()].value;
}

// Storing a setting makes the program run with the new value, through its copy where it keeps
// one, and leaves every other setting as the program ran with it; the users of that setting, and
// only they, hear of it once, when the program already runs with it, after the writer's own part.
TEST_F(SettingChangesTest, AStoredSettingIsRunWithAndHeardOnceByItsOwnUsers)
{
    QObject users;
    std::vector<app::SettingId> heard;
    std::vector<std::string> heardValues;
    for (const app::Setting& setting : app::allSettings())
        QObject::connect(&app::settingNotifier(setting.id), &app::SettingNotifier::changed, &users,
                         [&heard, &heardValues, id = setting.id] {
                             heard.push_back(id);
                             heardValues.push_back(app::runningSetting(id).dump(0));
                         });

    for (const app::Setting& setting : app::allSettings()) {
        SCOPED_TRACE(setting.key);
        std::vector<std::string> before;
        for (const app::Setting& other : app::allSettings()) before.push_back(app::runningSetting(other.id).dump(0));
        const app::Json value = anotherValue(setting);
        ASSERT_NE(value.dump(0), before[static_cast<std::size_t>(setting.id)]);

        bool writerFirst = false;
        app::storeSetting(setting.id, value, [&] { writerFirst = heard.empty(); });
        EXPECT_TRUE(writerFirst);
        EXPECT_EQ(stored(setting).dump(0), value.dump(0));
        EXPECT_EQ(heard, std::vector<app::SettingId>({setting.id}));
        EXPECT_EQ(heardValues, std::vector<std::string>({value.dump(0)}));
        for (const app::Setting& other : app::allSettings()) {
            const std::string now = app::runningSetting(other.id).dump(0);
            if (other.id == setting.id)
                EXPECT_EQ(now, value.dump(0));
            else
                EXPECT_EQ(now, before[static_cast<std::size_t>(other.id)]) << other.key;
        }
        heard.clear();
        heardValues.clear();
    }
}

// What the program runs with after a change, seen where the program reads it: the display
// configuration the numbers are written with, the text scale and the fonts it sizes, the theme
// and the palette it chooses.
TEST_F(SettingChangesTest, TheProgramsOwnCopiesTakeTheStoredValue)
{
    app::setTextScale(1.0);
    app::setTheme(app::ThemeMode::light);
    const double normalFont = QApplication::font().pointSizeF();

    app::storeSetting(app::SettingId::rounding, app::Json("d2"));
    EXPECT_EQ(app::appConfig().rounding, app::RoundingMode::formulaBook);
    app::storeSetting(app::SettingId::decimalComma, app::Json(false));
    EXPECT_FALSE(app::appConfig().decimalComma);
    app::storeSetting(app::SettingId::stepMode, app::Json(true));
    EXPECT_TRUE(app::appConfig().stepMode);
    app::storeSetting(app::SettingId::textScale, app::Json(1.3));
    EXPECT_DOUBLE_EQ(app::textScale(), 1.3);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normalFont * 1.3);
    app::storeSetting(app::SettingId::theme, app::Json("dark"));
    EXPECT_EQ(app::themeMode(), app::ThemeMode::dark);
    EXPECT_TRUE(app::currentPalette().dark);

    // A value the setting does not offer is stored, and run with, as its default.
    app::storeSetting(app::SettingId::textScale, app::Json("1.3"));
    EXPECT_DOUBLE_EQ(stored(app::settingOf(app::SettingId::textScale)).number, 1.0);
    EXPECT_DOUBLE_EQ(app::textScale(), 1.0);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normalFont);
}

// The program's copy is what it runs with, even where the store says otherwise (as start-up
// or a test left it); a setting without a copy runs with its stored value or its default.
TEST_F(SettingChangesTest, TheRunningValueIsTheCopyWhereOneIsKept)
{
    app::appConfig().stepMode = true;
    app::appConfig().rounding = app::RoundingMode::formulaBook;
    app::appConfig().decimalComma = false;
    app::setTextScale(1.15);
    app::setTheme(app::ThemeMode::dark);
    EXPECT_TRUE(app::runningSetting(app::SettingId::stepMode).boolean);
    EXPECT_EQ(app::runningSetting(app::SettingId::rounding).text, "d2");
    EXPECT_FALSE(app::runningSetting(app::SettingId::decimalComma).boolean);
    EXPECT_DOUBLE_EQ(app::runningSetting(app::SettingId::textScale).number, 1.15);
    EXPECT_EQ(app::runningSetting(app::SettingId::theme).text, "dark");

    EXPECT_TRUE(app::runningSetting(app::SettingId::successSound).boolean);
    app::writeSetting(app::SettingId::successSound, app::Json(false));
    EXPECT_FALSE(app::runningSetting(app::SettingId::successSound).boolean);
}

}  // namespace
