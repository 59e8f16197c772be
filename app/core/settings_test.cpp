#include "core/settings.h"

#include "core/settings_test_support.h"
#include "core/store.h"

#include <gtest/gtest.h>

#include <set>

using namespace app;

namespace {

// Works on the process-wide store without a path, so writes stay in memory.
class SettingTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(dataStore().path(), "");
        clearStore();
    }
    void TearDown() override { clearStore(); }
    static void clearStore()
    {
        for (const std::string& key : dataStore().keys()) dataStore().remove(key);
    }
    // The entry as it stands in the store, "" when missing.
    static std::string storedText(const char* key) { return dataStore().get(key, Json("")).dump(0); }
};

}  // namespace

// Each row is found by its id, has a key of its own, and offers its default.
TEST_F(SettingTableTest, EverySettingIsOneRowThatOffersItsDefault)
{
    std::set<std::string> keys;
    for (const Setting& setting : allSettings()) {
        SCOPED_TRACE(setting.key);
        EXPECT_EQ(&settingOf(setting.id), &setting);
        EXPECT_TRUE(keys.insert(setting.key).second);
        EXPECT_TRUE(offersValue(setting, setting.fallback));
        EXPECT_EQ(readSetting(setting.id).dump(0), setting.fallback.dump(0));  // nothing stored
        if (!setting.choices.empty()) {
            EXPECT_GE(choiceIndex(setting.id, setting.fallback), 0);
        }
    }
}

// Whatever is offered is written and read back as it is; what is not offered is written as the
// default, so the store never holds a value the next start would refuse.
TEST_F(SettingTableTest, OfferedValuesReadBackAndOthersAreWrittenAsTheDefault)
{
    for (const Setting& setting : allSettings()) {
        SCOPED_TRACE(setting.key);
        std::vector<Json> offered;
        for (const SettingChoice& choice : setting.choices) offered.push_back(choice.value);
        if (offered.empty()) offered = {Json(true), Json(false)};
        for (std::size_t i = 0; i < offered.size(); ++i) {
            writeSetting(setting.id, offered[i]);
            EXPECT_EQ(readSetting(setting.id).dump(0), offered[i].dump(0));
            if (!setting.choices.empty()) {
                EXPECT_EQ(choiceIndex(setting.id, offered[i]), static_cast<int>(i));
            }
        }
        for (const std::string& text : test::valuesNotOffered(setting)) {
            Json value;
            if (!Json::tryParse(text, value)) continue;
            SCOPED_TRACE(text);
            EXPECT_FALSE(offersValue(setting, value));
            writeSetting(setting.id, value);
            EXPECT_EQ(storedText(setting.key), setting.fallback.dump(0));
        }
    }
}

TEST_F(SettingTableTest, ThemeModesHaveOneTextEach)
{
    for (const ThemeMode mode : {ThemeMode::automatic, ThemeMode::light, ThemeMode::dark})
        EXPECT_EQ(themeModeFromText(themeModeText(mode)), mode) << themeModeText(mode);
    EXPECT_STREQ(themeModeText(ThemeMode::automatic), "auto");
    EXPECT_STREQ(themeModeText(ThemeMode::light), "light");
    EXPECT_STREQ(themeModeText(ThemeMode::dark), "dark");
    for (const char* text : {"Dark", "LIGHT", "", "auto ", "2"})
        EXPECT_EQ(themeModeFromText(text), ThemeMode::automatic) << text;
}

// The stored texts stay those existing data files hold.
TEST_F(SettingTableTest, RoundingModesHaveOneTextEach)
{
    for (const RoundingMode mode : {RoundingMode::precise, RoundingMode::formulaBook})
        EXPECT_EQ(roundingModeFromText(roundingModeText(mode)), mode) << roundingModeText(mode);
    EXPECT_STREQ(roundingModeText(RoundingMode::precise), "p5");
    EXPECT_STREQ(roundingModeText(RoundingMode::formulaBook), "d2");
    for (const char* text : {"D2", "", "d2 ", "x"})
        EXPECT_EQ(roundingModeFromText(text), RoundingMode::precise) << text;
}
