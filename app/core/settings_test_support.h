#pragma once
// For tests that store settings the program does not offer and expect their defaults back.

#include "core/config.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace app::test {

// Value texts, as they stand in a data file, that a setting of this kind does not offer: every
// other kind, numbers the JSON reader takes as infinite, numbers no offered size is near (a
// number between the offered ones reads as the nearest), strings outside what the settings
// list, beside texts that are no JSON at all.
inline std::vector<std::string> valuesNotOffered(const Setting& setting)
{
    std::vector<std::string> texts;
    const std::pair<Json::Type, const char*> kinds[] = {
        {Json::Bool, "true"},   {Json::Bool, "false"},           {Json::Number, "0"},        {Json::Number, "1.3"},
        {Json::String, "\"\""}, {Json::String, "\"1.3\""},       {Json::String, "\"true\""}, {Json::Null, "null"},
        {Json::Array, "[1.3]"}, {Json::Object, "{\"tekst\":1}"},
    };
    for (const auto& [type, text] : kinds)
        if (type != setting.fallback.type) texts.push_back(text);
    switch (setting.fallback.type) {
    case Json::Number:
        for (const char* text : {"1e400", "-1e400", "1e999999", "0", "0.3", "0.49", "0.5", "-1", "1e-300"})
            texts.push_back(text);
        break;
    case Json::String:
        for (const char* text : {"\"x\"", "\"Dark\"", "\"P5\"", "\" light\"", "\"p5 \"", "\"2\""})
            texts.push_back(text);
        break;
    default:
        break;
    }
    for (const char* text : {"{bad", "", "1e400x"}) texts.push_back(text);
    return texts;
}

// Round n gives each setting its n-th value not offered (from the first again when it has fewer):
// key to value text, in as many rounds as the longest list has values.
inline std::vector<std::map<std::string, std::string>> roundsNotOffered()
{
    std::size_t count = 0;
    for (const Setting& setting : allSettings()) count = std::max(count, valuesNotOffered(setting).size());
    std::vector<std::map<std::string, std::string>> rounds(count);
    for (const Setting& setting : allSettings()) {
        const std::vector<std::string> texts = valuesNotOffered(setting);
        for (std::size_t round = 0; round < count; ++round) rounds[round][setting.key] = texts[round % texts.size()];
    }
    return rounds;
}

// Puts the display configuration and the text scale away from their defaults, so that a start
// that reads the settings must bring the defaults back.
inline void leaveTheDefaults()
{
    appConfig().decimalComma = false;
    appConfig().rounding = app::RoundingMode::formulaBook;
    appConfig().stepMode = true;
    setTextScale(1.3);
}

// Every setting reads as its default, and the display configuration and the text scale hold them.
inline void expectTheDefaults()
{
    for (const Setting& setting : allSettings())
        EXPECT_EQ(readSetting(setting.id).dump(0), setting.fallback.dump(0)) << setting.key;
    EXPECT_TRUE(appConfig().decimalComma);
    EXPECT_EQ(appConfig().rounding, RoundingMode::precise);
    EXPECT_FALSE(appConfig().stepMode);
    EXPECT_EQ(textScale(), 1.0);
}

}  // namespace app::test
