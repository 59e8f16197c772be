/*
 * Runs installTestSolve on typed text and checks the values handed on, the step titles, parts of
 * the HTML and the refusal messages. Expected texts are written out here or assembled with the
 * same formatting helpers the solver uses, so number formatting is not fixed twice. The cases
 * cover each calculation alone, both together, rounding at the limit, faulty measurements, refused
 * input and values typed with units.
 */
#include "reference/content/install_test_calc.h"

#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/display_scope_test_support.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace fl;

namespace {

using app::stepTitles;

using Fields = std::map<std::string, std::string>;

// Repeats the solver's wording instead of sharing a constant, so a change to the message has to be
// made on both sides.
const std::string fieldsMessage = app::htmlMessageBox(
    "Udfyld tilladt berøringsspænding og RCD'ens mærkeudløserstrøm for at få den største tilladte overgangsmodstand "
    "til jord – og/eller de to målte spændinger for at få spændingsfaldet.",
    true);
// The expected text for a result that overflows; the solver takes its own from a shared constant.
const std::string tooLarge =
    app::htmlMessageBox("Resultatet bliver for stort til at regne med – tjek værdierne.", true);

// Joins name and unit of the values in order, each followed by a space, so one comparison covers
// count, order and units. A drop alone gives "dU/V dUp/% ".
std::string names(const ToolOut& out)
{
    std::string s;
    for (const auto& v : out.values) s += v.name + "/" + v.unit + " ";
    return s;
}

// The titles of the steps in the order a full sheet shows them. The title of the limit check is
// not here because it varies with the lighting choice.
const char* const known = "Det kender vi";
const char* const earthTitle =
    "Største tilladte overgangsmodstand til jord – berøringsspændingen må højst nå U<sub>L</sub>, når fejlstrømmen "
    "er IΔn";
const char* const dropVolts = "Spændingsfaldet i volt – forskellen mellem tilslutningsstedet og udtaget";
const char* const dropPercent = "Spændingsfaldet i procent af spændingen ved tilslutningsstedet";

}  // namespace

// The U0 field is empty and U1 holds a single space; both must count as not given, so the voltage
// drop is left out and not refused.
TEST(InstallTestCalc, EarthResistanceAlone)
{
    DisplaySettingsScope display;
    const ToolOut out = installTestSolve({{"U_L", "50"}, {"I_dn", "30m"}, {"U0", ""}, {"U1", " "}}, true);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.kind, "Installationstest");
    // Stops the test if the count is wrong, as the value is indexed below.
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(names(out), "R_e/Ω ");
    EXPECT_NEAR(out.values[0].value, 50 / 0.03, 1e-9);
    EXPECT_EQ(stepTitles(out.sheet.html()), (std::vector<std::string>{known, earthTitle}));
    // rfind with position 0 can match nowhere but at the start, so this tests that the sheet
    // begins with the result grid.
    EXPECT_EQ(out.sheet.html().rfind("<div class=\"result\"><div class=\"spoiler\"><table class=\"kvgrid\">", 0), 0u);
    EXPECT_TRUE(has(out.sheet.html(), app::htmlValueSpan("U_L") + " = 50 V"));
    // The reading is shown as typed, 30 mA, and then in the field's unit.
    EXPECT_TRUE(has(out.sheet.html(), app::htmlValueSpan("I_dn") + " = 30 mA = " + app::formatQuantity(0.03, "A")));
    EXPECT_TRUE(has(out.sheet.html(), "må ikke overstige 50 V. Målt jordmodstand skal være <b>mindre end " +
                                          app::formatQuantity(1666.6666666666667, "Ω") + "</b>"));
    // Pins the number itself, since the check above formats its expectation with the same helper
    // as the solver.
    EXPECT_TRUE(has(app::formatQuantity(out.values[0].value, "Ω"), "1666,7"));
}

// Solves the same readings twice and changes just the lighting flag: a drop of 8 V is 3.48 %,
// which exceeds 3 % but stays within 5 %.
TEST(InstallTestCalc, VoltageDropAgainstBothLimits)
{
    DisplaySettingsScope display;
    const Fields fields{{"U0", "230"}, {"U1", "222"}};
    const double dUp = 8.0 * 100 / 230;  // 3,478 %

    const ToolOut light = installTestSolve(fields, true);
    ASSERT_TRUE(light.ok) << light.message;
    EXPECT_EQ(names(light), "dU/V dUp/% ");
    EXPECT_DOUBLE_EQ(light.values[0].value, 8);
    EXPECT_DOUBLE_EQ(light.values[1].value, dUp);
    EXPECT_EQ(stepTitles(light.sheet.html()),
              (std::vector<std::string>{known, dropVolts, dropPercent,
                                        "Kontrol mod grænsen – 3 % for belysning (Tabel G.52.1)"}));
    EXPECT_TRUE(has(light.sheet.html(),
                    "<p>" + app::htmlValueSpan("dUp") + " = " + app::formatQuantity(dUp, "%") + " > 3 %</p>"));
    EXPECT_TRUE(has(light.sheet.html(),
                    "<p class=\"bad\">✗ Spændingsfaldet er for stort – større tværsnit eller del gruppen op</p>"));
    // The limit in volts follows from the supply reading: 3 % of 230 V is 6.9 V, and further down
    // 5 % is 11.5 V.
    EXPECT_TRUE(has(light.sheet.html(), "<p class=\"hint0\">Grænsen i volt er 6,9 V ved 230 V. Husk"));

    const ToolOut other = installTestSolve(fields, false);
    ASSERT_TRUE(other.ok);
    EXPECT_TRUE(has(other.sheet.html(), "Kontrol mod grænsen – 5 % for andre grupper (Tabel G.52.1)"));
    // The searched text joins the comparison sign and the verdict, so the two must agree.
    EXPECT_TRUE(has(other.sheet.html(), " ≤ 5 %</p><p class=\"ok\">✓ Spændingsfaldet er inden for grænsen</p>"));
    EXPECT_TRUE(has(other.sheet.html(), "Grænsen i volt er 11,5 V ved 230 V."));
}

TEST(InstallTestCalc, ExactlyThreePercentPassesThroughTheTolerance)
{
    DisplaySettingsScope display;
    // Computed in doubles the drop is a hair above 3 %.
    EXPECT_GT((230 - 223.1) * 100 / 230, 3.0);
    // The drop is 6.9 V of 230 V, exactly 3 % by hand. The outlet value is typed with a decimal
    // comma.
    const ToolOut out = installTestSolve({{"U0", "230"}, {"U1", "223,1"}}, true);
    ASSERT_TRUE(out.ok);
    // Without the tolerance the sheet would read 3 % > 3 %, because the excess disappears when the
    // number is formatted.
    EXPECT_TRUE(has(out.sheet.html(), " = 3 % ≤ 3 %</p><p class=\"ok\">"));
}

// A rise at the outlet or a dead outlet keeps its steps, but the verdict names the fault of the
// measurement and the numbers are neither highlighted nor remembered; a true drop is both.
TEST(InstallTestCalc, MeasurementFaultsAreNamedAndNotRemembered)
{
    DisplaySettingsScope display;
    // One pair of readings with the results worked out by hand, the verdict expected, and whether
    // the numbers are kept in out.values.
    struct Case {
        const char* u0;
        const char* u1;
        double dU;   // by hand
        double dUp;  // by hand, per cent
        std::string verdict;
        bool remembered;
    };
    const std::string swappedText = "<p class=\"bad\">" + app::htmlValueSpan("U1") + " er større end " +
                                    app::htmlValueSpan("U0") + " – er målingerne byttet om?</p>";
    const std::string deadText = "<p class=\"bad\">Der er ingen spænding ved udtaget (" + app::htmlValueSpan("U1") +
                                 " = 0 V) – tjek tilslutningen af udtaget, før spændingsfaldet kan måles.</p>";
    // A rise gives negative results, -10 V and -4.35 %. A dead outlet gives a drop of the whole
    // 230 V, or 100 %. The last pair is an ordinary drop of 10 V in 240 V, or 4.17 %.
    const Case cases[] = {
        {"230", "240", -10, -1000.0 / 230, swappedText, false},
        {"230", "0", 230, 100, deadText, false},
        {"240", "230", 10, 1000.0 / 240, "<p class=\"ok\">✓ Spændingsfaldet er inden for grænsen</p>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.u0) + " / " + c.u1);
        // Solved as a non-lighting group with the 5 % limit; under the 3 % limit the last case
        // would fail and ask for a larger cable.
        const ToolOut out = installTestSolve({{"U0", c.u0}, {"U1", c.u1}}, false);
        ASSERT_TRUE(out.ok) << out.message;
        // The known values, volts, per cent and the check: a faulty measurement drops none of the
        // steps.
        EXPECT_EQ(stepTitles(out.sheet.html()).size(), 4u);
        EXPECT_TRUE(has(out.sheet.html(), c.verdict));
        EXPECT_FALSE(has(out.sheet.html(), "større tværsnit"));  // a cable cannot mend a measurement
        // The grid shows both numbers either way; highlighted (and remembered) only for a drop.
        const std::string dUp = app::formatQuantity(c.dUp, "%");
        EXPECT_TRUE(has(out.sheet.html(), dUp)) << dUp;
        // Compares two booleans, so the highlight must be there for a real drop and must be
        // missing for a faulty measurement.
        EXPECT_EQ(has(out.sheet.html(), "<span class=\"val hl\">" + app::formatQuantity(c.dU, "V") + "</span>"),
                  c.remembered);
        if (c.remembered) {
            ASSERT_EQ(out.values.size(), 2u);
            EXPECT_DOUBLE_EQ(out.values[0].value, c.dU);
            EXPECT_NEAR(out.values[1].value, c.dUp, 1e-12);
        } else {
            EXPECT_TRUE(out.values.empty());
        }
    }
    // The earth resistance beside a swapped pair is still remembered.
    const ToolOut both = installTestSolve({{"U_L", "50"}, {"I_dn", "30m"}, {"U0", "230"}, {"U1", "240"}}, false);
    ASSERT_TRUE(both.ok);
    EXPECT_EQ(names(both), "R_e/Ω ");
}

// Earth resistance comes first whenever both run. Here 25 V over 0.3 A gives 83.3 Ω, and 10 V of
// 400 V is 2.5 %.
TEST(InstallTestCalc, BothCalculationsInOrder)
{
    DisplaySettingsScope display;
    const ToolOut out = installTestSolve({{"U_L", "25"}, {"I_dn", "0,3"}, {"U0", "400"}, {"U1", "390"}}, false);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(names(out), "R_e/Ω dU/V dUp/% ");
    EXPECT_NEAR(out.values[0].value, 25 / 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(out.values[2].value, 2.5);
    // One step for the known values, one for the earth resistance and three for the voltage drop.
    EXPECT_EQ(stepTitles(out.sheet.html()).size(), 5u);
    EXPECT_EQ(stepTitles(out.sheet.html())[1], earthTitle);
}

// Each case must come back with ok false, the exact message and an empty sheet.
TEST(InstallTestCalc, Messages)
{
    DisplaySettingsScope display;
    struct Case {
        const char* what;
        Fields fields;
        std::string message;
    };
    // Several cases have one bad field beside a complete, valid pair, which shows that nothing is
    // computed from the rest. Two negative values give two sentences in one message, while two
    // unreadable values share a sentence, separated by a comma. Typed markup must come back
    // escaped. In the overflow case each value is acceptable, but 1e308 / 1e-3 is not
    // representable.
    const Case cases[] = {
        {"no residual current",
         {{"U_L", "50"}, {"I_dn", "0"}, {"U0", "230"}, {"U1", "225"}},
         app::htmlMessageBox("Strømmen " + app::htmlValueSpan("I_dn") + " skal være større end 0 (du skrev 0).", true)},
        {"negative touch voltage",
         {{"U_L", "-50"}, {"I_dn", "30m"}},
         app::htmlMessageBox("Spændingen " + app::htmlValueSpan("U_L") + " kan ikke være negativ (du skrev -50).",
                             true)},
        {"no supply voltage",
         {{"U0", "0"}, {"U1", "225"}},
         app::htmlMessageBox("Spændingen " + app::htmlValueSpan("U0") + " skal være større end 0 (du skrev 0).", true)},
        {"negative outlet voltage",
         {{"U0", "230"}, {"U1", "-225"}},
         app::htmlMessageBox("Spændingen " + app::htmlValueSpan("U1") + " kan ikke være negativ (du skrev -225).",
                             true)},
        {"negative supply voltage",
         {{"U0", "-230"}, {"U1", "-225"}},
         app::htmlMessageBox("Spændingen " + app::htmlValueSpan("U0") + " kan ikke være negativ (du skrev -230). " +
                                 "Spændingen " + app::htmlValueSpan("U1") + " kan ikke være negativ (du skrev -225).",
                             true)},
        // Both values are positive: the result is what does not fit in a number.
        {"overflow", {{"U_L", "1e308"}, {"I_dn", "1e-3"}, {"U0", "230"}, {"U1", "225"}}, tooLarge},
        {"unreadable touch voltage",
         {{"U_L", "halvtreds"}, {"I_dn", "30m"}, {"U0", "230"}, {"U1", "225"}},
         app::htmlMessageBox("Jeg kan ikke læse " + app::htmlValueSpan("U_L") + " (du skrev halvtreds).", true)},
        {"two unreadable, in key order",
         {{"U_L", "50"}, {"I_dn", "x"}, {"U0", "230"}, {"U1", "2,,3"}},
         app::htmlMessageBox("Jeg kan ikke læse " + app::htmlValueSpan("I_dn") + " (du skrev x), " +
                                 app::htmlValueSpan("U1") + " (du skrev 2,,3).",
                             true)},
        {"markup is no number",
         {{"U0", "<b>230</b>"}, {"U1", "225"}},
         app::htmlMessageBox("Jeg kan ikke læse " + app::htmlValueSpan("U0") + " (du skrev &lt;b&gt;230&lt;/b&gt;).",
                             true)},
        {"only the touch voltage", {{"U_L", "50"}}, fieldsMessage},
        {"one of each pair", {{"U_L", "50"}, {"U1", "225"}}, fieldsMessage},
        {"all empty", {{"U_L", ""}, {"I_dn", ""}, {"U0", ""}, {"U1", ""}}, fieldsMessage},
        {"no fields", {}, fieldsMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolOut out = installTestSolve(c.fields, true);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, c.message);
        // The message replaces the sheet, so not even the known values may be left.
        EXPECT_EQ(out.sheet.html(), "");
    }
}

// A touch voltage without its current is no error as long as the other pair is complete.
TEST(InstallTestCalc, IncompletePairIsListedButNotComputed)
{
    DisplaySettingsScope display;
    const ToolOut out = installTestSolve({{"U_L", "50"}, {"I_dn", ""}, {"U0", "230"}, {"U1", "228"}}, false);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(names(out), "dU/V dUp/% ");
    // The full block is compared, so the lone U_L must be listed first and the blank I_dn must
    // leave no empty line.
    const std::string knownBlock = "<div class=\"known\"><div>" + app::htmlValueSpan("U_L") + " = 50 V</div><div>" +
                                   app::htmlValueSpan("U0") + " = 230 V</div><div>" + app::htmlValueSpan("U1") +
                                   " = 228 V</div></div>";
    EXPECT_TRUE(has(out.sheet.html(), knownBlock));
    // The word is part of the earth step's title and so shows whether that step was added.
    EXPECT_FALSE(has(out.sheet.html(), "overgangsmodstand"));
}

// Values typed with their fields' units read as the bare numbers do.
TEST(InstallTestCalc, ValuesTypedWithTheirUnits)
{
    DisplaySettingsScope display;
    const ToolOut bare = installTestSolve({{"U_L", "50"}, {"I_dn", "0,03"}, {"U0", "230"}, {"U1", "225"}}, false);
    // Covers a unit after a space, a prefix on the unit, and a unit directly after the number:
    // 0,23 kV is 230 V and 30 mA is 0.03 A.
    const ToolOut typed =
        installTestSolve({{"U_L", "50 V"}, {"I_dn", "30 mA"}, {"U0", "0,23 kV"}, {"U1", "225V"}}, false);
    ASSERT_TRUE(bare.ok) << bare.message;
    ASSERT_TRUE(typed.ok) << typed.message;
    ASSERT_EQ(typed.values.size(), bare.values.size());
    // Compared with a small tolerance, since scaling by a prefix can round differently from
    // reading the bare number.
    for (std::size_t i = 0; i < bare.values.size(); ++i) EXPECT_NEAR(typed.values[i].value, bare.values[i].value, 1e-9);
    // A prefix is accepted but the unit must fit the field: millivolts in the ampere field are
    // refused, not read as 0.03.
    const ToolOut refused = installTestSolve({{"U_L", "50"}, {"I_dn", "30 mV"}, {"U0", ""}, {"U1", ""}}, false);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(has(refused.message, "skal skrives i A (du skrev 30 mV)")) << refused.message;
}
