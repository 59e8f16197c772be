#include "core/config.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>

using namespace app;

namespace {

// Works on the process-wide store without a path, so puts stay in memory.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedConfig_ = appConfig();
        ASSERT_EQ(dataStore().path(), "");
        clearStore();
    }
    void TearDown() override
    {
        clearStore();
        appConfig() = savedConfig_;
    }
    static void clearStore()
    {
        for (const std::string& key : dataStore().keys()) dataStore().remove(key);
    }
    // Fills the store with raw value texts, as they would stand in "data.json".
    static void loadRaw(const std::map<std::string, std::string>& texts)
    {
        Json doc;
        for (const auto& [key, text] : texts) doc["data"]["fs_" + key] = text;
        std::string path =
            (std::filesystem::temp_directory_path() /
             ("settings_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json"))
                .string();
        std::ofstream(path, std::ios::binary) << doc.dump(1);
        dataStore().setPath(path);
        bool loaded = dataStore().load();
        dataStore().setPath("");
        std::remove(path.c_str());
        ASSERT_TRUE(loaded);
    }
    AppConfig savedConfig_;
};

}  // namespace

TEST_F(SettingsTest, EmptyStoreGivesDefaults)
{
    appConfig().decimalComma = false;
    appConfig().rounding = app::RoundingMode::formulaBook;
    appConfig().stepMode = true;
    loadDisplaySettings();
    EXPECT_TRUE(appConfig().decimalComma);
    EXPECT_EQ(appConfig().rounding, RoundingMode::precise);
    EXPECT_FALSE(appConfig().stepMode);
}

TEST_F(SettingsTest, OnlyValuesOfTheExpectedKindCount)
{
    struct Case {
        const char* komma;
        const char* rund;
        const char* trinvis;
        bool comma;
        const char* rounding;
        bool step;
    };
    const Case cases[] = {
        {"false", "\"d2\"", "true", false, "d2", true},
        {"0", "\"x\"", "1", true, "p5", false},         // numbers are no bools; a mode not offered is "p5"
        {"\"false\"", "5", "null", true, "p5", false},  // a string is no bool, a number no mode
        {"{bad", "\"p5", "[true]", true, "p5", false},  // unreadable texts give defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komma);
        loadRaw({{"komma", c.komma}, {"rund", c.rund}, {"trinvis", c.trinvis}});
        loadDisplaySettings();
        EXPECT_EQ(appConfig().decimalComma, c.comma);
        EXPECT_STREQ(roundingModeText(appConfig().rounding), c.rounding);
        EXPECT_EQ(appConfig().stepMode, c.step);
    }
}

TEST_F(SettingsTest, TypedReadsAndWrites)
{
    dataStore().put("tekst", 1.3);
    dataStore().put("theme", "dark");
    dataStore().put("welcome_seen", true);
    EXPECT_EQ(readSettingNumber(SettingId::textScale), 1.3);
    EXPECT_EQ(readSettingText(SettingId::theme), "dark");
    EXPECT_TRUE(readSettingOn(SettingId::welcomeSeen));
    EXPECT_EQ(stateString("theme", "auto"), "dark");
    EXPECT_EQ(stateString("tekst", "auto"), "auto");
    EXPECT_EQ(stateString("missing", "fallback"), "fallback");
}

// A job on another thread writes numbers in the form read when it was handed out, whatever the
// window's thread sets meanwhile; the window's thread, and a thread without a scope, read the
// program's.
TEST_F(SettingsTest, AConfigScopeHoldsItsThreadsForm)
{
    appConfig().decimalComma = true;
    appConfig().rounding = RoundingMode::precise;
    const AppConfig handedOut = appConfig();
    std::promise<void> changed;
    std::string scoped, unscoped;
    std::thread job([&, wait = changed.get_future()] {
        const ConfigScope scope(handedOut);
        wait.wait();
        scoped = formatNumber(2.0 / 3.0);
        {
            const ConfigScope inner([] {
                AppConfig other;
                other.decimalComma = false;
                return other;
            }());
            scoped += " " + formatNumber(2.0 / 3.0);
        }
        scoped += " " + formatNumber(2.0 / 3.0);
    });
    appConfig().decimalComma = false;
    changed.set_value();
    job.join();
    std::thread plain([&] { unscoped = formatNumber(2.0 / 3.0); });
    plain.join();
    EXPECT_EQ(scoped, "0,66667 0.66667 0,66667");
    EXPECT_EQ(unscoped, "0.66667");
    EXPECT_EQ(formatNumber(2.0 / 3.0), "0.66667");
    EXPECT_TRUE(sameDisplay(handedOut, handedOut));
    EXPECT_FALSE(sameDisplay(handedOut, appConfig()));
}
