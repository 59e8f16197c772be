/*
 * Runs the three-phase solver on typed texts and searches the HTML of the returned sheet or
 * message for expected wording and for numbers worked out here from Ohm's law and the power
 * formulas. The tests start from one shared set of fields, 400 V between lines and cos φ 1, and
 * change only the fields they are about. Successful runs are checked through the sheet, refused
 * ones through the message. Reading "0,8" and writing a rounded result both depend on global app
 * settings, so the fixture fixes those before each test.
 */
#include "tools/solvers/three_phase.h"

#include <gtest/gtest.h>

#include "core/html_text_test_support.h"

#include <cmath>
#include <map>
#include <string>

#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"
#include "rules/rule_eval.h"
#include "tools/solvers/tool_inputs.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Holds the settings, the start fields and the expected-result text that the tests share. The
// settings are global and are not put back afterwards, so tests of other fixtures in the same
// program must set what they need themselves.
class ThreePhaseSolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::currentPalette() = app::lightPalette();
        // The cases type decimals as "0,8" and "1,5", and the expected messages quote them in that
        // form.
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
        app::appConfig().stepMode = false;
    }
    // The page's nine fields at their start texts, with some changed.
    static Fields fields(const Fields& changed)
    {
        // U_N and cosphi are filled from the start, so a test that wants either of them unknown
        // must pass it as "" explicitly; leaving it out of the changes keeps 400 or 1.
        Fields f{{"U_N", "400"},  {"U_F", ""}, {"I_N", ""}, {"I_F", ""}, {"R", ""},
                 {"cosphi", "1"}, {"P", ""},   {"S", ""},   {"Q", ""}};
        // Overwrites by id. An id that is not among the nine would be added as an extra field
        // without any error here.
        for (const auto& [id, text] : changed) f[id] = text;
        return f;
    }
    // The bold result of a worked step, as the sheet writes it.
    static std::string bold(double value, const char* unit)
    {
        // The number goes through the app's own formatter, so the comparison follows its rounding.
        // The tags on both sides keep a value from matching inside a longer number or in running
        // text.
        return "<b>" + app::formatQuantity(value, unit) + "</b>";
    }
};

TEST_F(ThreePhaseSolve, StarFromVoltageAndResistance)
{
    const fl::ToolOut out = fl::threePhaseSolve(fields({{"R", "10"}}), "Y");
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.kind, "Trefaset");
    EXPECT_TRUE(out.values.empty());
    // In star a load sits between a line and the star point: 400 / √3 = 230.94 V, and over 10 Ω
    // that drives 23.094 A, which is also the line current.
    const double uf = 400 / std::sqrt(3.0), in = uf / 10;
    EXPECT_TRUE(has(out.sheet.html(), bold(uf, "V")));  // 230,94 V
    EXPECT_TRUE(has(out.sheet.html(), bold(in, "A")));  // 23,094 A
    // 3 · 230.94 V · 23.094 A = 16000 W, the same as 400² / 10.
    EXPECT_TRUE(has(out.sheet.html(), bold(16000, "W")));
    EXPECT_TRUE(has(out.sheet.html(), "Trefaset belastning i stjerne"));
    EXPECT_TRUE(has(out.sheet.html(), "Trefaset · stjerne (Y)"));
    EXPECT_TRUE(has(out.sheet.html(), "id=\"tfsheet\"") || has(out.sheet.html(), "tfsheet"));
    // The same loads in delta: three times the power and the line current.
    EXPECT_TRUE(has(out.sheet.html(), "Hvis de samme belastninger kobles i trekant"));
    // In delta each 10 Ω load gets the full 400 V, so the power is 3 · 400² / 10 = 48000 W.
    EXPECT_TRUE(has(out.sheet.html(), bold(48000, "W")));
    EXPECT_TRUE(has(out.sheet.html(), bold(3 * in, "A")));  // 69,282 A
    // One phase open: the other two in series on U_N, half the power.
    EXPECT_TRUE(has(out.sheet.html(), "Fejl: en fase eller en komponent afbrudt (stjerne uden nul)"));
    // Two loads of 10 Ω in series make 20 Ω across 400 V: 160000 / 20 = 8000 W, half of the
    // healthy 16000 W.
    EXPECT_TRUE(has(out.sheet.html(), bold(400.0 * 400 / 20, "W")));
    EXPECT_TRUE(has(out.sheet.html(),
                    "Det er halv effekt: P / 2 = " + app::formatQuantity(8000, "W") + " <span class=\"ok\">✓</span>"));
    EXPECT_EQ(fl::describe("U_F"), "");  // the describer is gone again
}

TEST_F(ThreePhaseSolve, DeltaFromVoltageAndResistance)
{
    // Only "Y" selects star. "X" and the empty text must therefore give the same delta sheet as
    // "D".
    for (const char* connection : {"D", "X", ""}) {
        SCOPED_TRACE(connection);
        const fl::ToolOut out = fl::threePhaseSolve(fields({{"R", "10"}}), connection);
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_TRUE(has(out.sheet.html(), "Trefaset belastning i trekant"));
        EXPECT_TRUE(has(out.sheet.html(), "Trefaset · trekant (Δ)"));
        // Phase current 400 V / 10 Ω = 40 A. The line current is √3 times that, since two loads
        // meet at each corner of the delta.
        EXPECT_TRUE(has(out.sheet.html(), bold(40, "A")));
        EXPECT_TRUE(has(out.sheet.html(), bold(40 * std::sqrt(3.0), "A")));  // 69,282 A
        EXPECT_TRUE(has(out.sheet.html(), bold(48000, "W")));
        EXPECT_TRUE(has(out.sheet.html(), "Hvis de samme belastninger kobles i stjerne"));
        EXPECT_TRUE(has(out.sheet.html(), bold(16000, "W")));
        // Going from delta to star divides the line current by three, not by √3: both the voltage
        // over a load and the step from phase to line current lose a factor √3.
        EXPECT_TRUE(has(out.sheet.html(), bold(40 * std::sqrt(3.0) / 3, "A")));  // 23,094 A
        EXPECT_TRUE(has(out.sheet.html(), "Fejl i trekant"));
        // A line open: one load on U_N and two in series; a load open: two on U_N.
        const double line = 400.0 * 400 / 10 + 400.0 * 400 / 20, part = 2 * 400.0 * 400 / 10;
        // With a line open: 16000 W in the load still on 400 V plus 8000 W in the two in series
        // gives 24000 W, half of 48000 W.
        EXPECT_TRUE(has(out.sheet.html(), bold(line, "W")));
        // With a load open the other two keep their full 400 V: 2 · 16000 = 32000 W, two thirds of
        // 48000 W.
        EXPECT_TRUE(has(out.sheet.html(), bold(part, "W")));
        EXPECT_TRUE(has(out.sheet.html(),
                        "= halv effekt: P / 2 = " + app::formatQuantity(24000, "W") + " <span class=\"ok\">✓</span>"));
        EXPECT_TRUE(has(out.sheet.html(), "= 2/3 af effekten: 2/3 · P = " + app::formatQuantity(32000, "W") +
                                              " <span class=\"ok\">✓</span>"));
    }
}

TEST_F(ThreePhaseSolve, PowerFactorBelowOneMakesTheLoadAnImpedance)
{
    const fl::ToolOut out = fl::threePhaseSolve(fields({{"R", "10"}, {"cosphi", "0,8"}}), "Y");
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), "Ohms lov for én fase (Z = U<sub>F</sub> / I<sub>F</sub>)"));
    EXPECT_TRUE(has(out.sheet.html(), app::htmlValueSpan("Z_F")));
    // The fault powers are worked out for pure resistances, so no fault row may appear once cos φ
    // is below 1.
    EXPECT_FALSE(has(out.sheet.html(), "Fejl"));
    // The typed 10 Ω now counts as the size of the impedance, so the current stays 23.094 A and
    // only the split of the power changes.
    const double in = 400 / std::sqrt(3.0) / 10;
    // S is 16000 VA, so P = 16000 · 0.8 = 12800 W and Q = 16000 · 0.6 = 9600 VAr, with sin φ = √(1
    // − 0.8²) = 0.6.
    EXPECT_TRUE(has(out.sheet.html(), bold(std::sqrt(3.0) * 400 * in * 0.8, "W")));
    EXPECT_TRUE(has(out.sheet.html(), bold(std::sqrt(3.0) * 400 * in * 0.6, "VAr")));
    EXPECT_TRUE(has(out.sheet.html(), "Effekttrekant for hele den trefasede belastning"));
}

// A load typed as R whose cos φ the rules find below 1 is not a pure resistance: no fault row.
TEST_F(ThreePhaseSolve, FaultRowOnlyForAPowerFactorOfOne)
{
    struct Case {
        Fields changed;
        bool fault;
    };
    // With 400 V and 10 Ω, S is 16000 VA. P 12000 W then gives cos φ 0.75 and no fault row, while
    // P 16000 W gives exactly 1 and the row appears. Cos φ is blanked because the start fields
    // would otherwise supply 1.
    const Case cases[] = {
        {{{"R", "10"}, {"P", "12000"}, {"cosphi", ""}}, false},
        {{{"R", "10"}, {"P", "16000"}, {"cosphi", ""}}, true},
        {{{"R", "10"}}, true},
        {{{"R", "10"}, {"cosphi", ""}}, false},  // cos φ never found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed.count("P") ? c.changed.at("P") : "no P");
        const fl::ToolOut out = fl::threePhaseSolve(fields(c.changed), "Y");
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_EQ(has(out.sheet.html(), "Fejl: en fase"), c.fault);
    }
}

TEST_F(ThreePhaseSolve, RefusalsAndStops)
{
    struct Case {
        Fields changed;
        const char* text;
    };
    // Covers a value outside its range, nothing to work from, an unreadable text, and two voltages
    // that disagree: 400 / √3 is 230.94 V, not 200 V.
    const Case cases[] = {
        {{{"cosphi", "1,5"}, {"R", "10"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,5)."},
        {{{"cosphi", "0"}, {"R", "10"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 0)."},
        {{{"cosphi", "-0,5"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev -0,5)."},
        {{{"U_N", ""}, {"cosphi", ""}}, "Med de værdier kan programmet ikke finde mere."},
        {{{"R", "abc"}}, "Jeg kan ikke læse "},
        // No rule can fire (each lacks two values) while U_F does not fit U_N.
        {{{"U_F", "200"}, {"cosphi", ""}}, "De givne værdier passer ikke sammen:<br>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fl::ToolOut out = fl::threePhaseSolve(fields(c.changed), "Y");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.kind, "Trefaset");
        EXPECT_TRUE(has(out.message, "msg bad"));
        // Looks in the raw HTML first, since some expected texts contain a <br>, and then in the
        // readable text, where markup inside a sentence no longer breaks the match.
        EXPECT_TRUE(has(out.message, c.text) || has(app::readableText(out.message), c.text)) << out.message;
    }
}

// Inputs the rules cannot work out give one bad box, never an exception.
TEST_F(ThreePhaseSolve, ImpossibleNumbersEndInABadBox)
{
    // Zero resistance, a quotient and a product too large for a double (1e200 · 1e200 would be
    // 1e400), and zeros that could end in 0 / 0.
    const Fields cases[] = {
        {{"R", "0"}},
        {{"U_N", "1e308"}, {"R", "1e-308"}},
        {{"U_N", "1e200"}, {"I_N", "1e200"}},
        {{"U_N", "0"}, {"I_N", "0"}, {"R", ""}},
    };
    for (const Fields& changed : cases) {
        // Shows the value of the id that sorts first, so the second case is traced as 1e-308, the
        // text of R.
        SCOPED_TRACE(changed.begin()->second);
        fl::ToolOut out;
        // The assignment stands inside the macro so that the result is still there for the checks
        // below.
        EXPECT_NO_THROW(out = fl::threePhaseSolve(fields(changed), "Y"));
        if (out.ok) continue;  // a run that stops early may still have a sheet to show
        EXPECT_TRUE(has(out.message, "msg bad")) << out.message;
        EXPECT_EQ(out.kind, "Trefaset");
    }
    const fl::ToolOut zero = fl::threePhaseSolve(fields({{"R", "0"}}), "Y");
    EXPECT_FALSE(zero.ok);
    EXPECT_EQ(app::readableText(zero.message), "Modstanden R skal være større end 0 (du skrev 0).");
}

// A slipped minus sign is refused before anything is computed; the same values with the sign
// put right still give the sheet.
TEST_F(ThreePhaseSolve, ImpossibleValuesAreRefusedAndTheNeighbourStands)
{
    struct Case {
        Fields changed;
        const char* said;
    };
    // S typed as 0 is refused with another sentence than a negative value: it has to be greater
    // than 0.
    const Case cases[] = {
        {{{"R", "-100"}}, "Modstanden R kan ikke være negativ (du skrev -100)."},
        {{{"U_N", "-400"}, {"R", "100"}}, "Spændingen UN kan ikke være negativ (du skrev -400)."},
        {{{"I_N", "-2"}}, "Strømmen IN kan ikke være negativ (du skrev -2)."},
        {{{"P", "-1600"}}, "Effekten P kan ikke være negativ (du skrev -1600)."},
        {{{"S", "0"}}, "Den tilsyneladende effekt S skal være større end 0 (du skrev 0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const fl::ToolOut out = fl::threePhaseSolve(fields(c.changed), "Y");
        EXPECT_FALSE(out.ok);
        // A refusal must not leave a half-built sheet beside the message.
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_EQ(app::readableText(out.message), c.said);
    }
    const fl::ToolOut fine = fl::threePhaseSolve(fields({{"R", "100"}}), "Y");
    ASSERT_TRUE(fine.ok) << fine.message;
    // 230.94 V over 100 Ω gives 2.3094 A, and 3 · 230.94 · 2.3094 = 1600 W.
    const double uf = 400 / std::sqrt(3.0), i = uf / 100;
    EXPECT_TRUE(has(fine.sheet.html(), bold(i, "A")));           // 2,3094 A
    EXPECT_TRUE(has(fine.sheet.html(), bold(3 * uf * i, "W")));  // 1600 W
}

TEST_F(ThreePhaseSolve, ContradictionAfterOneRuleGivesASheet)
{
    // The same clash of 200 V with 400 V is refused outright when cos φ is blank. Here cos φ stays
    // 1, so the phase angle can still be found and there is a sheet to show.
    const fl::ToolOut out = fl::threePhaseSolve(fields({{"U_F", "200"}}), "Y");
    ASSERT_TRUE(out.ok) << out.message;
    const auto missing = out.sheet.html().find("Disse kunne ikke findes ud fra de givne værdier: ");
    const auto bad = out.sheet.html().find("Nogle af de givne værdier passer ikke sammen:<br>");
    ASSERT_NE(missing, std::string::npos);
    ASSERT_NE(bad, std::string::npos);
    EXPECT_LT(missing, bad);
    // The names must come in the order of the page's fields, not in the byte order of the ids,
    // which would put I_F before I_N.
    const std::string names = fl::joinVarNames({"I_N", "I_F", "R", "P", "S", "Q"});
    EXPECT_TRUE(has(out.sheet.html(), names + ".")) << out.sheet.html().substr(missing, 400);
    EXPECT_TRUE(has(out.sheet.html().substr(bad, 600), "Stjerne: fasespændingen er netspændingen delt med √3: "));
    EXPECT_TRUE(has(out.sheet.html(), "Faseforskydningsvinkel"));
}

TEST_F(ThreePhaseSolve, PowerAndLineCurrentAloneCompare)
{
    // No voltage and no cos φ, yet the comparison is possible: the other connection is a plain
    // factor of three, 9000 W to 27000 W and 20 A to 60 A.
    const fl::ToolOut out =
        fl::threePhaseSolve(fields({{"U_N", ""}, {"cosphi", ""}, {"P", "9000"}, {"I_N", "20"}}), "Y");
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), "Hvis de samme belastninger kobles i trekant"));
    EXPECT_TRUE(has(out.sheet.html(), bold(27000, "W")));
    EXPECT_TRUE(has(out.sheet.html(), bold(60, "A")));
    // Without a known cos φ the loads cannot be taken as pure resistances, so no fault is worked
    // out.
    EXPECT_FALSE(has(out.sheet.html(), "Fejl"));
}

}  // namespace
