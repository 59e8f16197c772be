#include "core/palette.h"

#include "core/build_paths_test_support.h"
#include "core/file_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <limits>

namespace {

// Restores the text scale and the current palette after each test.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPalette_ = app::currentPalette();
        savedScale_ = app::textScale();
    }
    void TearDown() override
    {
        app::currentPalette() = savedPalette_;
        app::setTextScale(savedScale_);
    }

private:
    app::Palette savedPalette_;
    double savedScale_ = 1.0;
};

std::string readTestData(const std::string& name)
{
    return app::test::readFile(std::string(app::test::sourceRoot()) + "/app/core/testdata/" + name);
}

TEST_F(PaletteTest, FilledSheetsMatchTheReferenceTextAtScale12)
{
    struct Case {
        const char* file;
        bool dark;
    };
    const Case cases[] = {
        {"sheet_light_1.2.css", false},
        {"sheet_dark_1.2.css", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected = readTestData(c.file);
        ASSERT_FALSE(expected.empty());
        const std::string actual =
            app::fillThemePlaceholders(app::sheetCssTemplate(), c.dark ? app::darkPalette() : app::lightPalette(), 1.2);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(actual.find('@'), std::string::npos);
    }
}

TEST_F(PaletteTest, PointSizesScaleAsWholeWordsWithOneDecimal)
{
    struct Case {
        const char* in;
        double scale;
        const char* out;
    };
    const Case cases[] = {
        {"font-size: 10.5pt;", 1.2, "font-size: 12.6pt;"},
        {"font-size: 9pt;", 1.2, "font-size: 10.8pt;"},
        {"font-size: 1pt;", 1.1, "font-size: 1.1pt;"},
        {"a: 10pt 2px 7pt;", 2.0, "a: 20.0pt 2px 14.0pt;"},
        {"x10pt;", 1.5, "x15.0pt;"},                        // no boundary needed before the number
        {"10ptx 10pt_ 10pt-", 2.0, "10ptx 10pt_ 20.0pt-"},  // but one after "pt"
        {"3.pt 3.5.5pt", 2.0, "3.pt 3.11.0pt"},             // "." without digits is no decimal part
        {"line-height: 190%; 12px", 1.5, "line-height: 190%; 12px"},
        {"font-size: 10.5pt; 9pt", 1.0, "font-size: 10.5pt; 9pt"},  // 1.0 leaves the text alone
        {"12pt", 3.0, "36.0pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(app::fillThemePlaceholders(c.in, app::lightPalette(), c.scale), c.out);
    }
}

TEST_F(PaletteTest, PlaceholdersFollowThePalettesTheme)
{
    // Every placeholder whole, none taken for the start of another.
    std::string templ, light, dark;
    for (const app::ColourRow& row : app::colourTable()) {
        if (!row.placeholder) continue;
        templ += std::string(row.placeholder) + "|";
        light += std::string(row.light) + "|";
        dark += std::string(row.dark) + "|";
    }
    EXPECT_EQ(app::fillThemePlaceholders(templ, app::darkPalette(), 1.0), dark);
    EXPECT_EQ(app::fillThemePlaceholders(templ, app::lightPalette(), 1.0), light);
    EXPECT_NE(templ.find("@AMBER|"), std::string::npos);
}

TEST_F(PaletteTest, PrintCssIsLightWithoutCambriaMathInEveryTheme)
{
    app::currentPalette() = app::darkPalette();
    app::setTextScale(1.3);
    const std::string css = app::printCss();
    EXPECT_NE(css.find("body { color: #1b1f24; background-color: #ffffff;"), std::string::npos);
    EXPECT_EQ(css.find("Cambria Math"), std::string::npos);
    EXPECT_NE(css.find(".eq { font-family: \"Cambria\", \"Times New Roman\", serif; font-size: 24.7pt;"),
              std::string::npos);
    EXPECT_EQ(css.find("#121417"), std::string::npos);
    // The screen CSS keeps the formula face and the dark colours.
    EXPECT_NE(app::sheetCss().find("\"Cambria Math\""), std::string::npos);
    EXPECT_NE(app::sheetCss().find("#1b1e23"), std::string::npos);
}

// Only the sizes the settings offer are taken: the nearest one, the normal size for one below
// 0.5 or not finite, so no stored or passed factor can make the text vanish or fill the screen.
TEST_F(PaletteTest, TextScaleIsOneTheSettingsOffer)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {
        {1.0, 1.0},
        {1.15, 1.15},
        {1.3, 1.3},
        {0.3, 1.0},
        {0.0, 1.0},
        {-2.0, 1.0},
        {0.5, 1.0},
        {0.49, 1.0},
        {1.05, 1.0},
        {1.2, 1.15},
        {1.26, 1.3},
        {4.0, 1.3},
        {40.0, 1.3},
        {infinity, 1.0},
        {-infinity, 1.0},
        {std::nan(""), 1.0},
        {1.1500000000000001, 1.15},
        {1e-300, 1.0},
    };
    for (const auto& [in, stored] : cases) {
        SCOPED_TRACE(in);
        app::setTextScale(in);
        EXPECT_EQ(app::textScale(), stored);
    }
}

TEST_F(PaletteTest, ThemeModeDecision)
{
    struct Case {
        app::ThemeMode mode;
        bool systemDark;
        bool dark;
    };
    using app::ThemeMode;
    const Case cases[] = {{ThemeMode::automatic, false, false}, {ThemeMode::automatic, true, true},
                          {ThemeMode::light, true, false},      {ThemeMode::light, false, false},
                          {ThemeMode::dark, false, true},       {ThemeMode::dark, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << app::themeModeText(c.mode) << " " << c.systemDark);
        EXPECT_EQ(app::themeIsDark(c.mode, c.systemDark), c.dark);
    }
}

TEST_F(PaletteTest, PaletteRecordAndIndexes)
{
    const app::Palette fresh;
    EXPECT_FALSE(fresh.dark);
    EXPECT_EQ(fresh.colour(0), "#f3f5f8");
    const app::Palette dark = app::darkPalette();
    EXPECT_TRUE(dark.dark);
    const auto& rows = app::colourTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fresh.colour(static_cast<int>(i)), rows[i].light);
        EXPECT_EQ(dark.colour(static_cast<int>(i)), rows[i].dark);
        EXPECT_EQ(dark.colour(static_cast<int>(i)), dark.*rows[i].member);
    }
    EXPECT_EQ(dark.colour(static_cast<int>(rows.size())), dark.text);
    EXPECT_EQ(dark.figureColour(3), dark.green);

    // PDF export swaps the palette for a while and puts the copy back.
    app::currentPalette() = dark;
    const app::Palette kept = app::currentPalette();
    app::currentPalette() = app::lightPalette();
    EXPECT_FALSE(app::currentPalette().dark);
    app::currentPalette() = kept;
    EXPECT_TRUE(app::currentPalette().dark);
    EXPECT_EQ(app::currentPalette().green, "#5fd47a");
}

}  // namespace

// Ink colours become the theme's, whole six-digit colours only; white is the panel; the light
// theme leaves the text as it is.
TEST(ThemedColours, InkBecomesTheThemesColours)
{
    const app::Palette dark = app::darkPalette();
    struct Case {
        std::string text;
        std::string themed;
    };
    const Case cases[] = {
        {"<line stroke=\"#1b1f24\" fill=\"#e7edfc\"/>",
         "<line stroke=\"" + dark.text + "\" fill=\"" + dark.soft + "\"/>"},
        {"<rect fill=\"#ffffff\"/>", "<rect fill=\"" + dark.panel + "\"/>"},
        {"color:#2457d6;background:#eef1f5", "color:" + dark.accent + ";background:" + dark.chip},
        {"<tr bgcolor=\"#f4f6f9\">", "<tr bgcolor=\"#1f232a\">"},  // a table's stripe
        {"#1b1f24", dark.text},
        {"#1b1f2400 #1b1f2 #0d1220 #ABCDEF", "#1b1f2400 #1b1f2 #0d1220 #ABCDEF"},
        {"#1b1f24a", "#1b1f24a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::themedColours(c.text, dark), c.themed);
        EXPECT_EQ(app::themedColours(c.text, app::lightPalette()), c.text);
    }
    // Each ink colour becomes its own row's, white the panel's.
    for (int i = 0; i < static_cast<int>(app::colourTable().size()); ++i) {
        SCOPED_TRACE(i);
        const std::string& ink = app::inkPalette().colour(i);
        EXPECT_EQ(app::themedColours(ink, dark), ink == app::inkPalette().panel ? dark.panel : dark.colour(i));
    }
}

namespace {

// Relative luminance of "#rrggbb", as the contrast ratio of readable text is defined.
double luminance(const std::string& hex)
{
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        channel[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

double contrast(const std::string& a, const std::string& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour text is written in reads at 4.5:1 or more on every background text stands on, in
// both themes: the house style's buttons, fields and labels and the sheets' classes draw no other pairs.
TEST(PaletteContrast, EveryTextColourReadsOnEveryBackground)
{
    using M = std::string app::Palette::*;
    const std::pair<const char*, M> texts[] = {{"text", &app::Palette::text},     {"muted", &app::Palette::muted},
                                               {"accent", &app::Palette::accent}, {"ok", &app::Palette::ok},
                                               {"bad", &app::Palette::bad},       {"amber", &app::Palette::amber}};
    const std::pair<const char*, M> grounds[] = {{"bg", &app::Palette::bg},       {"panel", &app::Palette::panel},
                                                 {"input", &app::Palette::input}, {"chip", &app::Palette::chip},
                                                 {"soft", &app::Palette::soft},   {"stripe", &app::Palette::stripe}};
    for (const app::Palette& palette : {app::lightPalette(), app::darkPalette()}) {
        for (const auto& [textName, text] : texts)
            for (const auto& [groundName, ground] : grounds) {
                SCOPED_TRACE(std::string(palette.dark ? "dark " : "light ") + textName + " on " + groundName);
                EXPECT_GE(contrast(palette.*text, palette.*ground), 4.5);
            }
        EXPECT_GE(contrast(palette.onAccent, palette.accent), 4.5) << (palette.dark ? "dark" : "light");
    }
    EXPECT_NEAR(contrast("#ffffff", "#000000"), 21.0, 1e-9);
    EXPECT_NEAR(contrast("#777777", "#ffffff"), 4.48, 0.01);
}

}  // namespace
