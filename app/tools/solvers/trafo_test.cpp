#include "tools/solvers/trafo.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"
#include "tools/solvers/solver_helpers.h"

namespace {

const fl::ToolValue* valueOf(const fl::ToolOut& out, const std::string& name)
{
    for (const auto& v : out.values)
        if (v.name == name) return &v;
    return nullptr;
}

// The fill a text run is painted with: that of the innermost text or tspan around the last
// place the run is written (the halo copy comes first, the text on top last).
std::string fillAt(const std::string& svg, const std::string& run)
{
    const std::size_t at = svg.rfind(run);
    if (at == std::string::npos) return "(no " + run + ")";
    const std::size_t start = svg.rfind("<text", at);
    std::vector<std::string> fills;
    for (std::size_t pos = start; pos < at;) {
        const std::size_t open = svg.find('<', pos);
        if (open >= at) break;
        const std::size_t close = svg.find('>', open);
        const std::string tag = svg.substr(open, close - open);
        if (tag.rfind("</", 0) == 0) {
            if (!fills.empty()) fills.pop_back();
        } else {
            const std::size_t f = tag.find(" fill=\"");
            const std::string inherited = fills.empty() ? std::string() : fills.back();
            fills.push_back(f == std::string::npos ? inherited : tag.substr(f + 7, tag.find('"', f + 7) - f - 7));
        }
        pos = close + 1;
    }
    return fills.empty() ? std::string() : fills.back();
}

// Blue on the transformer's drawing is what the sheet found by calculation: a given value, and
// one still unknown, are in the text colour, also where they share a line with a found one.
TEST(TrafoSolve, OnlyFoundValuesAreBlueOnTheDrawing)
{
    struct Case {
        std::map<std::string, std::string> typed;
        std::vector<std::pair<const char*, bool>> runs;  // run on the drawing, found
    };
    const Case cases[] = {
        {{{"n", "10"}, {"S", "1000"}, {"U_P", "230"}},
         {{"n = 10", false}, {"S = 1000 VA", false}, {"N/V = ?", false}, {"23 V", true}, {"230 V", false}}},
        {{{"U_P", "230"}, {"U_S", "23"}, {"S", "2300"}},
         {{"n = 10", true}, {"S = 2300 VA", false}, {"N/V = ?", false}, {"23 V", false}}},
    };
    const app::Palette& ink = app::inkPalette();
    for (const Case& c : cases) {
        const fl::SheetImages images;
        const auto out = fl::trafoSolve(c.typed);
        ASSERT_TRUE(out.ok) << out.message;
        std::string drawing;
        for (const std::string& svg : fl::openSheetImages().figures())
            if (drawing.empty() && has(svg, "Primær · Sekundær")) drawing = svg;  // the solved one comes first
        ASSERT_FALSE(drawing.empty());
        for (const auto& [run, found] : c.runs) {
            SCOPED_TRACE(run);
            EXPECT_EQ(fillAt(drawing, run), found ? ink.accent : ink.text);
        }
    }
}

TEST(TrafoSolve, VoltagesAndSizeGiveRatioCurrentsAndLoad)
{
    const auto out = fl::trafoSolve({{"U_P", "230"}, {"U_S", "23"}, {"S", "2300"}, {"N_P", ""}});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.kind, "Transformer");
    // Independently: n = 230/23, I_P = S/U_P, I_S = S/U_S, R_B = U_S/I_S.
    ASSERT_EQ(out.values.size(), 3u);
    EXPECT_EQ(out.values[0].name, "I_P");
    EXPECT_NEAR(valueOf(out, "I_P")->value, 2300.0 / 230, 1e-9);
    EXPECT_NEAR(valueOf(out, "n")->value, 230.0 / 23, 1e-9);
    EXPECT_NEAR(valueOf(out, "I_S")->value, 2300.0 / 23, 1e-9);
    EXPECT_EQ(valueOf(out, "R_B"), nullptr);
    EXPECT_TRUE(has(out.sheet.html(), "0,23"));
    EXPECT_TRUE(has(out.sheet.html(), "✓ Passer"));
    EXPECT_TRUE(has(out.sheet.html(), "Disse kunne ikke findes"));
    const auto nAt = out.sheet.html().find("Omsætningsforhold ud fra spændingerne");
    const auto ipAt = out.sheet.html().find("Transformerens størrelse på primærsiden");
    const auto isAt = out.sheet.html().find("Omsætningsforhold ud fra strømmene");
    const auto rbAt = out.sheet.html().find("Belastningen på sekundærsiden");
    ASSERT_NE(rbAt, std::string::npos);
    EXPECT_LT(nAt, ipAt);
    EXPECT_LT(ipAt, isAt);
    EXPECT_LT(isAt, rbAt);
}

TEST(TrafoSolve, FailuresGiveOneBadBox)
{
    struct Case {
        std::map<std::string, std::string> fields;
        const char* text;
    };
    const Case cases[] = {
        {{{"U_P", "230"}, {"U_S", "23"}}, "Udfyld mindst tre af værdierne"},
        {{{"U_P", "230"}, {"U_S", "23"}, {"n", "5"}}, "De givne værdier passer ikke sammen:<br>"},
        {{{"U_S", "23"}, {"NV", "2"}, {"N_S", "46"}}, "Med de værdier kan programmet ikke finde mere."},
        {{{"U_P", "230"}, {"U_S", "abc"}, {"S", "1"}}, "Jeg kan ikke læse "},
        {{{"U_P", "230"}, {"I_P", "10"}, {"S", "2300"}}, "class=\"msg bad\""},
        {{{"U_P", "230"}, {"U_S", "0"}, {"S", "100"}}, "class=\"msg bad\""},
        {{{"U_P", "230"}, {"U_S", "0"}, {"S", "100"}}, "Spændingen US skal være større end 0 (du skrev 0)."},
        {{{"U_P", "230"}, {"U_S", "23"}, {"S", "-100"}},
         "Den tilsyneladende effekt S kan ikke være negativ (du skrev -100)."},
        {{{"U_P", "230"}, {"N_P", "-460"}, {"N_S", "46"}},
         "Antallet af vindinger NP kan ikke være negativt (du skrev -460)."},
        {{{"U_P", "230"}, {"n", "-10"}, {"S", "100"}}, "Omsætningsforholdet n kan ikke være negativt (du skrev -10)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto out = fl::trafoSolve(c.fields);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.kind, "Transformer");
        EXPECT_TRUE(has(out.message, c.text) || has(app::readableText(out.message), c.text)) << out.message;
        EXPECT_TRUE(out.sheet.empty());
    }
}

TEST(TrafoSolve, ContradictingTurnsGiveTheSheetWithTheBadBox)
{
    const auto out = fl::trafoSolve({{"U_P", "230"}, {"U_S", "23"}, {"N_P", "1000"}, {"N_S", "50"}});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), "Nogle af de givne værdier passer ikke sammen:<br>"));
}

// Typed values are set against each other by the one rule for typed values: a secondary voltage
// written to its digits agrees with the turns (230 · 50 / 1000 = 11,5 V), one clearly off does
// not; the power check alike (230 V · 1 A against 11,5 V · 20 A).
TEST(TrafoSolve, TypedValuesAgreeByTheOneRule)
{
    struct Case {
        std::map<std::string, std::string> fields;
        bool agree;
    };
    const Case cases[] = {
        {{{"U_P", "230"}, {"U_S", "11,5"}, {"N_P", "1000"}, {"N_S", "50"}}, true},
        {{{"U_P", "230"}, {"U_S", "11,6"}, {"N_P", "1000"}, {"N_S", "50"}}, true},
        {{{"U_P", "230"}, {"U_S", "12"}, {"N_P", "1000"}, {"N_S", "50"}}, true},
        {{{"U_P", "230"}, {"U_S", "12,5"}, {"N_P", "1000"}, {"N_S", "50"}}, false},
        {{{"U_P", "230"}, {"U_S", "23"}, {"N_P", "1000"}, {"N_S", "50"}}, false},
        {{{"U_P", "230"}, {"I_P", "1"}, {"U_S", "11,5"}, {"I_S", "20"}}, true},
        {{{"U_P", "230"}, {"I_P", "1,00"}, {"U_S", "11,5"}, {"I_S", "23,0"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.at("U_S"));
        const auto out = fl::trafoSolve(c.fields);
        const std::string shown = out.sheet.html() + out.message;
        EXPECT_EQ(has(shown, "passer ikke sammen"), !c.agree) << shown;
        EXPECT_FALSE(c.agree && has(shown, "✗"));
    }
}

// One difference has one verdict on the sheet: where the typed ratio contradicts the voltages, the
// power balance of the Kontrol fails with it; where rounding explains it, both pass. The ideal
// transformer's S₂ = U_S · n · S / U_P is worked out here from the givens.
TEST(TrafoSolve, TheConflictAndThePowerBalanceAgree)
{
    struct Case {
        const char* n;
        double ratio;  // n as typed
        bool agree;
    };
    const Case cases[] = {{"20", 20, false}, {"25", 25, false}, {"19,2", 19.2, true}, {"19", 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto out = fl::trafoSolve({{"U_P", "230"}, {"U_S", "12,0"}, {"S", "60"}, {"n", c.n}});
        ASSERT_TRUE(out.ok) << out.message;
        const std::string sheet = app::readableText(out.sheet.html());
        const double s2 = 12.0 * c.ratio * 60 / 230;
        EXPECT_TRUE(has(
            sheet, "S2=US · IS=12 · " + app::formatNumber(c.ratio * 60 / 230) + "=" + app::formatNumber(s2) + " VA"))
            << sheet;
        EXPECT_EQ(has(sheet, "passer ikke sammen"), !c.agree) << sheet;
        EXPECT_EQ(has(sheet, "✗ Passer ikke"), !c.agree) << sheet;
        EXPECT_EQ(has(sheet, "✓ Passer"), c.agree) << sheet;
    }
    // The reported sheet: n = 20 against 230 / 12 = 19,167, and S₂ = 62,609 VA against 60 VA.
    const std::string reported =
        app::readableText(fl::trafoSolve({{"U_P", "230"}, {"U_S", "12,0"}, {"S", "60"}, {"n", "20"}}).sheet.html());
    EXPECT_TRUE(has(reported, "n = 20, men formlen giver " + app::formatNumber(230.0 / 12))) << reported;
    EXPECT_TRUE(has(reported, app::formatNumber(12.0 * 20 * 60 / 230) + " VA")) << reported;
}

TEST(TrafoSvg, EmptyValuesShowQuestionMarksAndTheLoadName)
{
    const std::string svg = fl::trafoSvg({}, fl::noK());
    EXPECT_TRUE(has(svg, "viewBox=\"0 0 680 285\""));
    EXPECT_TRUE(has(svg, " (belastning)"));
    EXPECT_TRUE(has(svg, "= ?"));
    EXPECT_EQ(svg.find("class=\"hl"), std::string::npos);
    const std::string found = fl::trafoSvg({{"R_B", 0.23}, {"S", 2300}}, [](const std::string& id) {
        return id == "U_P" ? std::string() : std::string("hl");
    });
    EXPECT_TRUE(has(found, "VA"));
    EXPECT_FALSE(has(found, " (belastning)"));
}

}  // namespace
