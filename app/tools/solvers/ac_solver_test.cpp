/*
 * Checks the calculator through its public entry, feeding typed texts and comparing the returned
 * values, message and HTML. Most expected numbers are worked out in the tests with plain
 * arithmetic, and those looked for in the sheet are passed through the application's own
 * formatter. page supplies a complete field map with the fresh page's texts and a test overrides
 * just what it needs, so the frequency is 50 Hz unless a test types another. Beside the successful
 * circuits, the tests cover refused input and calculations that break off.
 */
#include "tools/solvers/ac_solver.h"

#include "core/math_constants.h"
#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "core/value_ranges.h"
#include "engine/calc_steps.h"
#include "core/display_scope_test_support.h"
#include "core/html_text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace fl;

namespace {

using app::stepTitles;

using Fields = std::map<std::string, std::string>;

// The kv cell of a computed value as htmlKvGrid writes it.
std::string cell(const char* /*name*/, double value, const char* unit)
{
    // Matches on the formatted value and unit alone; the name argument only tells the reader which
    // quantity is meant.
    return "<span class=\"val hl\">" + app::formatQuantity(value, unit) + "</span>";
}

// The page's full field map, each field as a fresh page has it, with the given texts.
Fields page(Fields typed)
{
    // Starting from initial gives f its 50 and the other fields empty texts. The typed texts are
    // assigned afterwards, so typing f as 0 does replace the 50.
    Fields all;
    for (const ToolField& f : acFields) all[f.id] = f.initial;
    for (auto& [id, text] : typed) all[id] = text;
    return all;
}

// Must agree word for word with the text acSolve builds. The span is left open because the test
// appends the crumb and the closing tag.
const char* const failurePrefix = "Noget passer ikke – tjek værdierne (Z må ikke blive 0). <span class=\"crumb\">";

}  // namespace

TEST(AcSolver, SeriesRlcAgreesWithAnIndependentComputation)
{
    DisplaySettingsScope display;
    const fl::SheetImages images;
    const ToolOut out = acSolve(page({{"U", "230"}, {"R", "100"}, {"L", "0,3"}, {"C", "50µ"}}));
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.kind, "");
    // XL is 94.248 Ω and XC 63.662 Ω, so the net reactance is 30.586 Ω and Z = sqrt(100² +
    // 30.586²) = 104.573 Ω.
    const double xl = 2 * pi * 50 * 0.3, xc = 1 / (2 * pi * 50 * 50e-6);
    const double z = std::sqrt(100 * 100 + (xl - xc) * (xl - xc));
    const double i = 230 / z, cosphi = 100 / z, phi = std::acos(cosphi) * 180 / pi;
    EXPECT_NEAR(i, 2.1994, 5e-5);  // the worked figures of the task text
    EXPECT_NEAR(cosphi, 0.95627, 5e-6);
    EXPECT_NEAR(phi, 17.007, 5e-4);
    ASSERT_EQ(out.values.size(), 2u);
    EXPECT_EQ(out.values[0].name, "I");
    EXPECT_EQ(out.values[0].unit, "A");
    // The tolerance is far finer than the digits shown on the sheet, so the returned value must be
    // the unrounded result.
    EXPECT_NEAR(out.values[0].value, i, 1e-12);
    EXPECT_EQ(out.values[1].name, "Z");
    EXPECT_EQ(out.values[1].unit, "Ω");
    EXPECT_NEAR(out.values[1].value, z, 1e-9);
    // Goes through I, cos φ, φ, P, Q, S, UR, UL and UC. std::sin takes radians, hence the factor
    // that turns phi back from degrees.
    for (const std::string& text :
         {app::formatQuantity(i, "A"), app::formatQuantity(cosphi, ""), app::formatQuantity(phi, "°"),
          app::formatQuantity(230 * i * cosphi, "W"), app::formatQuantity(230 * i * std::sin(phi * pi / 180), "VAr"),
          app::formatQuantity(230 * i, "VA"), app::formatQuantity(i * 100, "V"), app::formatQuantity(i * xl, "V"),
          app::formatQuantity(i * xc, "V")}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(has(out.sheet.html(), "<span class=\"val hl\">" + text + "</span>"));
    }
    // Literal texts, so that a change in the formatter, which both sides of the loop above share,
    // is noticed too.
    EXPECT_TRUE(has(out.sheet.html(), "2,1994 A"));
    EXPECT_TRUE(has(out.sheet.html(), "0,95627"));
    EXPECT_TRUE(has(out.sheet.html(), "17,007°"));
    EXPECT_TRUE(has(out.sheet.html(),
                    "<div class=\"note\">Induktiv: strømmen kommer efter spændingen · <span class=\"ok\">"
                    "cos φ ligger i det accepterede område 0,9–1</span></div>"));
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Giver forsyningsspændingen igen</p>"));
    EXPECT_TRUE(has(out.sheet.html(), "<div class=\"figs\">"));
    // The whole ordered list is compared. The coil is ideal here, so the section for a coil with
    // losses must be missing.
    EXPECT_EQ(stepTitles(out.sheet.html()),
              (std::vector<std::string>{"Det kender vi", "Reaktanser (s. 11 og 15)",
                                        "Impedans – modstandstrekanten (s. 12, 17, 18, 20)",
                                        "Strøm – Ohms lov med impedans (s. 12)", "Faseforskydning (s. 12)",
                                        "Spændinger (s. 12, 16 og 18)", "Effekt – effekttrekanten (s. 13 og 20)",
                                        "Kontrol – spændingstrekanten (s. 20): den ohmske og den reaktive spænding "
                                        "lagt sammen som vektorer"}));
    EXPECT_EQ(describe("Z"), "");  // the describer is gone again
}

// Both reactances are 0, so Z = R = 100 Ω and I = 230/100 = 2.3 A; without a net reactance no
// figure is expected, and without a coil no UL.
TEST(AcSolver, PureResistanceHasNoFigure)
{
    DisplaySettingsScope display;
    const ToolOut out = acSolve(page({{"U", "230"}, {"R", "100"}}));
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(),
                    "<p class=\"hint0\">Ingen spole eller kondensator – kredsen er rent ohmsk, så Z = R.</p>"));
    EXPECT_TRUE(has(out.sheet.html(), "<div class=\"note\">Rent ohmsk · <span class=\"ok\">"));
    EXPECT_TRUE(has(out.sheet.html(), cell("I", 2.3, "A")));
    EXPECT_FALSE(has(out.sheet.html(), "figs"));
    EXPECT_FALSE(has(out.sheet.html(), app::htmlValueSpan("UL")));
}

TEST(AcSolver, MessagesForMissingAndUnreadableFields)
{
    DisplaySettingsScope display;
    // The fresh page already holds f = 50, so the missing U alone brings the message.
    const ToolOut fresh = acSolve(page({}));
    EXPECT_FALSE(fresh.ok);
    EXPECT_EQ(fresh.message, app::htmlMessageBox("U og f skal udfyldes.", true));
    // One message names both unreadable fields, with L ahead of R although R comes first in
    // acFields.
    const ToolOut bad = acSolve(page({{"U", "230"}, {"R", "x"}, {"L", "?"}}));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, app::htmlMessageBox(
                               "Jeg kan ikke læse <span class=\"v\">L</span> (du skrev ?), <span class=\"v\">R</span> "
                               "(du skrev x).",
                               true));
    EXPECT_TRUE(bad.sheet.empty());
}

TEST(AcSolver, FailuresOfTheComputationEndInTheCrumb)
{
    DisplaySettingsScope display;
    struct Case {
        Fields typed;
        const char* crumb;
    };
    // An empty R counts as 0 and no reactance is typed, so the impedance is just R = 0.
    const Case cases[] = {
        {{{"U", "230"}}, "Z er 0"},  // nothing but U and f
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crumb);
        const ToolOut out = acSolve(page(c.typed));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, app::htmlMessageBox(std::string(failurePrefix) + c.crumb + "</span>", true));
        EXPECT_TRUE(out.values.empty());
        EXPECT_TRUE(out.sheet.empty());
        // The describer must also be gone when an exception ended the run.
        EXPECT_EQ(describe("Z"), "");
    }
}

// A zero reactance is a component with none: the circuit is as if it were not there.
TEST(AcSolver, ZeroReactanceIsAllowed)
{
    DisplaySettingsScope display;
    // Z = sqrt(10² + 0²) = 10 Ω for either field, so the current stays that of the resistor alone.
    for (const char* id : {"XL", "XC"}) {
        SCOPED_TRACE(id);
        const ToolOut out = acSolve(page({{"U", "230"}, {"R", "10"}, {id, "0"}}));
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_DOUBLE_EQ(out.values[0].value, 23);  // I = 230 V / 10 Ω
    }
}

// Values in range whose results outgrow a double: the cause is the size, not a zero Z.
TEST(AcSolver, ResultsTooLargeForANumberSaySo)
{
    DisplaySettingsScope display;
    const Fields cases[] = {
        page({{"U", "1e300"}, {"R", "0,001"}}),
        page({{"U", "1e300"}, {"R", "1e-10"}, {"XC", "1e-10"}}),
    };
    for (const Fields& typed : cases) {
        const ToolOut out = acSolve(typed);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        EXPECT_EQ(out.message, app::htmlMessageBox(fl::tooLargeText, true));
        EXPECT_EQ(app::readableText(out.message), "Resultatet bliver for stort til at regne med – tjek værdierne.");
    }
}

TEST(AcSolver, LossyCoilUsesItsImpedanceForItsVoltage)
{
    DisplaySettingsScope display;
    // R and RL add to Rt = 40 Ω, equal to XL, so Z = 56.569 Ω, I = 1.7678 A and cos φ = 0.70711.
    // The coil's voltage comes from Z_L = 41.231 Ω and is 72.89 V; I·XL would give only 70.71 V.
    const ToolOut out = acSolve(page({{"U", "100"}, {"R", "30"}, {"XL", "40"}, {"RL", "10"}}));
    ASSERT_TRUE(out.ok) << out.message;
    const double z = std::sqrt(40 * 40 + 40 * 40), i = 100 / z, zl = std::sqrt(10 * 10 + 40 * 40);
    EXPECT_NEAR(out.values[1].value, z, 1e-9);
    EXPECT_TRUE(has(out.sheet.html(), "Spolen har tab – dens egen modstand lægges til de ohmske modstande (s. 18)"));
    EXPECT_TRUE(has(out.sheet.html(), cell("Rt", 40, "Ω")));
    EXPECT_TRUE(has(out.sheet.html(), cell("Z_L", zl, "Ω")));
    EXPECT_TRUE(has(out.sheet.html(), cell("UR", i * 30, "V")));
    EXPECT_TRUE(has(out.sheet.html(), cell("UL", i * zl, "V")));
    EXPECT_TRUE(has(out.sheet.html(), cell("cosphi", 40 / z, "")));
    // XL was typed directly, so it is shown as given instead of calculated.
    EXPECT_TRUE(has(out.sheet.html(), "<span class=\"crumb\">(givet)</span>"));
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Giver forsyningsspændingen igen</p>"));
}

TEST(AcSolver, IdealCoilCases)
{
    DisplaySettingsScope display;
    // RL = 0 means the same as an empty field: Z = sqrt(30² + 40²) = 50 Ω.
    const ToolOut ideal = acSolve(page({{"U", "100"}, {"R", "30"}, {"XL", "40"}, {"RL", "0"}}));
    ASSERT_TRUE(ideal.ok);
    EXPECT_FALSE(has(ideal.sheet.html(), "Spolen har tab"));
    EXPECT_NEAR(ideal.values[1].value, 50, 1e-9);
    // RL without a coil is only listed.
    const ToolOut out = acSolve(page({{"U", "100"}, {"R", "30"}, {"RL", "10"}}));
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(has(out.sheet.html(), "Spolen har tab"));
    // Had RL entered the impedance, Z would be 40 Ω.
    EXPECT_NEAR(out.values[1].value, 30, 1e-9);
}

TEST(AcSolver, CapacitiveResonanceAndPowerFactorVerdicts)
{
    DisplaySettingsScope display;
    // Z = 50 Ω gives cos φ = 30/50 = 0.6, below the limit of 0.9.
    const ToolOut cap = acSolve(page({{"U", "100"}, {"R", "30"}, {"XC", "40"}}));
    ASSERT_TRUE(cap.ok);
    EXPECT_TRUE(has(cap.sheet.html(),
                    "<div class=\"note\">Kapacitiv: strømmen kommer før spændingen · <span class=\"bad\">"
                    "cos φ er under 0,9 – den bør kompenseres</span></div>"));
    EXPECT_TRUE(has(cap.sheet.html(), "kapacitiv"));  // the wave caption
    // The reactances cancel and leave Z = R, and with no net reactance the figure is left out.
    const ToolOut res = acSolve(page({{"U", "100"}, {"R", "30"}, {"XL", "40"}, {"XC", "40"}}));
    ASSERT_TRUE(res.ok);
    EXPECT_TRUE(has(res.sheet.html(), "<div class=\"note\">Resonans (X<sub>L</sub> = X<sub>C</sub>) · "));
    EXPECT_NEAR(res.values[1].value, 30, 1e-9);
    EXPECT_FALSE(has(res.sheet.html(), "figs"));
}

// L = 0.1 H gives 31.416 Ω in place of the typed 99, and C likewise displaces XC = 7; the typed
// reactances are still listed among the known values.
TEST(AcSolver, KnownValuesInByteOrderAndLWinsOverXL)
{
    DisplaySettingsScope display;
    const ToolOut out =
        acSolve(page({{"U", "230"}, {"R", "10"}, {"L", "0,1"}, {"XL", "99"}, {"C", "100µ"}, {"XC", "7"}, {"RL", "1"}}));
    ASSERT_TRUE(out.ok) << out.message;
    // Each id must be found further on than the one before it, which pins the order and not just
    // the presence.
    std::size_t last = 0;
    for (const char* id : {"C", "L", "R", "RL", "U", "XC", "XL", "f"}) {
        SCOPED_TRACE(id);
        const auto at = out.sheet.html().find("<div>" + app::htmlValueSpan(id) + " = ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, last);
        last = at;
    }
    // A typed reactance in use would carry this mark, so its absence shows that both L and C won.
    EXPECT_FALSE(has(out.sheet.html(), "(givet)"));
    EXPECT_TRUE(has(out.sheet.html(), app::formatQuantity(2 * pi * 50 * 0.1, "Ω")));
}

// With U = 0 the current and the voltages are 0, but Z = 50 Ω and cos φ = 0.6 do not depend on U,
// so no step divides by 0.
TEST(AcSolver, ZeroVoltsPassesTheCheck)
{
    DisplaySettingsScope display;
    const ToolOut out = acSolve(page({{"U", "0"}, {"R", "30"}, {"XL", "40"}}));
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.values[0].value, 0);
    EXPECT_TRUE(has(out.sheet.html(), "✓ Giver forsyningsspændingen igen"));
}

// A slipped minus sign is refused before anything is computed; the same values with the sign
// put right still give the sheet.
TEST(AcSolver, ImpossibleValuesAreRefusedAndTheNeighbourStands)
{
    DisplaySettingsScope display;
    struct Case {
        Fields typed;
        const char* said;
    };
    // Each case has one impossible value among otherwise workable ones, so the message can only
    // concern that field.
    const Case cases[] = {
        {{{"U", "230"}, {"R", "-10"}, {"XL", "40"}}, "Modstanden R kan ikke være negativ (du skrev -10)."},
        {{{"U", "-230"}, {"R", "10"}, {"XL", "40"}}, "Spændingen U kan ikke være negativ (du skrev -230)."},
        {{{"U", "230"}, {"f", "0"}, {"R", "10"}, {"C", "10µ"}}, "Frekvensen f skal være større end 0 (du skrev 0)."},
        {{{"U", "230"}, {"R", "10"}, {"L", "-0,1"}}, "Induktansen L kan ikke være negativ (du skrev -0,1)."},
        {{{"U", "230"}, {"R", "10"}, {"C", "0"}}, "Kapaciteten C skal være større end 0 (du skrev 0)."},
        {{{"U", "230"}, {"R", "10"}, {"XL", "40"}, {"RL", "-5"}}, "Modstanden RL kan ikke være negativ (du skrev -5)."},
        // Each field is one component's reactance; the sheet finds the net reactance itself.
        {{{"U", "230"}, {"R", "10"}, {"XC", "-5"}}, "Reaktansen XC kan ikke være negativ (du skrev -5)."},
        {{{"U", "230"}, {"R", "10"}, {"XL", "-5"}}, "Reaktansen XL kan ikke være negativ (du skrev -5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolOut out = acSolve(page(c.typed));
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        // rfind from position 0 can match only at the start, which makes this a starts-with test.
        EXPECT_EQ(out.message.rfind("<div class=\"msg bad\">", 0), 0u);
        EXPECT_EQ(app::readableText(out.message), c.said);
    }
    // The first case with its sign put right: Z = 41.231 Ω and I = 5.578 A.
    const ToolOut fine = acSolve(page({{"U", "230"}, {"R", "10"}, {"XL", "40"}}));
    ASSERT_TRUE(fine.ok) << fine.message;
    const double z = std::hypot(10.0, 40.0);
    EXPECT_NEAR(fine.values[0].value, 230 / z, 1e-9);
    EXPECT_NEAR(fine.values[1].value, z, 1e-9);
    EXPECT_TRUE(has(fine.sheet.html(), app::formatQuantity(10 / z, "")));  // cos φ 0,24254
}
