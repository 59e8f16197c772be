#include "core/store_keys.h"

#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::Json;

// An entry is readable when its key is listed (exactly, or as one of a numbered family) and its
// text is JSON its reader takes.
TEST(StoreKeys, AnEntryIsReadableWhenItsKeyIsListedAndItsReaderTakesItsValue)
{
    const app::StoreKeys keys = {
        {"name", app::readsText},  {"count", app::readsNumber}, {"on", app::readsBool},
        {"list", app::readsArray}, {"state", app::readsObject}, app::setAsideStoreKeys("aside", app::readsObject),
    };
    struct Case {
        const char* key;
        const char* text;
        bool readable;
    };
    const Case cases[] = {
        {"fs_name", "\"Ida\"", true},
        {"fs_name", "5", false},
        {"fs_name", "Ida", false},  // no JSON
        {"fs_count", "5", true},
        {"fs_count", "1e999", false},
        {"fs_count", "NaN", false},
        {"fs_count", "\"5\"", false},
        {"fs_on", "true", true},
        {"fs_on", "1", false},
        {"fs_list", "[1,\"a\"]", true},
        {"fs_list", "{}", false},
        {"fs_state", "{\"a\":[]}", true},
        {"fs_state", "{broken", false},
        {"fs_state", "null", false},
        {"fs_aside", "{}", true},
        {"fs_aside-2", "{\"a\":1}", true},
        {"fs_aside-2", "\"x\"", false},
        {"fs_aside-2", "x", false},
        {"fs_names", "\"Ida\"", false},  // a key that begins like one is none
        {"fs_nam", "\"Ida\"", false},
        {"name", "\"Ida\"", false},  // no storage prefix
        {"fs_", "1", false},
        {"fs_unknown", "1", false},
        {"fs_name", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(app::readableEntry(keys, c.key, c.text), c.readable);
    }
}

// An import keeps this installation's own keys whatever the file holds, takes an entry it reads as
// something the program uses, or as set aside, and drops the rest.
TEST(StoreKeys, AnImportedEntryIsOwnUsableSetAsideOrDropped)
{
    const app::StoreKeys keys = {{"name", app::readsText},
                                 app::ownStoreKey("uid", app::readsText),
                                 app::setAsideStoreKeys("aside", app::readsObject)};
    using app::ImportedEntry;
    struct Case {
        const char* key;
        const char* text;
        ImportedEntry use;
    };
    const Case cases[] = {
        {"fs_name", "\"Ida\"", ImportedEntry::Usable},  {"fs_name", "1", ImportedEntry::Dropped},
        {"fs_uid", "\"x\"", ImportedEntry::Own},        {"fs_uid", "1", ImportedEntry::Own},
        {"fs_uid", "{broken", ImportedEntry::Own},      {"fs_aside", "{}", ImportedEntry::SetAside},
        {"fs_aside_zz", "{}", ImportedEntry::SetAside}, {"fs_aside-3", "1", ImportedEntry::Dropped},
        {"fs_aside", "\"{}\"", ImportedEntry::Dropped}, {"fs_aside", "{broken", ImportedEntry::Dropped},
        {"fs_other", "\"x\"", ImportedEntry::Dropped},  {"aside", "{}", ImportedEntry::Dropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(app::importedEntry(keys, c.key, c.text), c.use);
    }
}

// Every setting is listed with the setting's own rule: a value it offers, or for the text size any
// number, which reads as the nearest offered.
TEST(StoreKeys, EverySettingIsListedAndTakesWhatItsRowOffers)
{
    for (const app::Setting& setting : app::allSettings()) {
        SCOPED_TRACE(setting.key);
        const app::StoreKey* key = app::findStoreKey(app::programStoreKeys(), setting.key);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->reads(setting.fallback));
        for (const app::SettingChoice& choice : setting.choices) EXPECT_TRUE(key->reads(choice.value));
        EXPECT_FALSE(key->reads(Json()));
        EXPECT_FALSE(key->reads(Json::parse("[]")));
    }
    const auto reads = [](const char* key, const char* text) {
        return app::readableEntry(app::programStoreKeys(), std::string("fs_") + key, text);
    };
    EXPECT_TRUE(reads("rund", "\"d2\""));
    EXPECT_FALSE(reads("rund", "\"d3\""));
    EXPECT_FALSE(reads("theme", "\"Dark\""));
    EXPECT_TRUE(reads("tekst", "1.2"));
    EXPECT_FALSE(reads("tekst", "\"1.3\""));
    EXPECT_FALSE(reads("komma", "\"true\""));
    EXPECT_TRUE(reads("usage_starts", "3"));
}

}  // namespace
