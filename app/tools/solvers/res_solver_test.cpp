/*
 * These tests type a resistance list and a supply voltage into resSolve as text and compare what
 * comes back: the ok flag, the message, the values and the HTML of the sheet. Expected table rows
 * are rebuilt by tableRow with the same number formatter the program offers, so a test states the
 * physics and not the digits. Accepted input is checked on the total, the step titles and the
 * table cells, while refused input must give a message with no sheet and no values. The
 * table-driven tests put the typed text in a SCOPED_TRACE so that a failure names its case.
 */
#include "tools/solvers/res_solver.h"

#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"
#include "core/display_scope_test_support.h"
#include "core/html_text_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fl;

namespace {

using app::stepTitles;

// Only the readable text of this box is compared, in the two cases of BadListsNameTheWrongValue
// whose list holds no value at all.
const std::string badList = app::htmlMessageBox("Skriv mindst én gyldig modstandsværdi (større end 0).", true);

// The table cells of row k (from 1) of the part table.
std::string tableRow(const std::string& r, double rk, double uk, double ik)
{
    // The cells are searched for as one unbroken string, so column order and markup must match
    // exactly. The last cell multiplies the unrounded uk and ik and formats afterwards:
    // tableRow("R1", 10, 4, 0.4) ends in the text for 1.6. Multiplying the already formatted
    // numbers could differ in the last digit.
    return "<tr><td>" + app::htmlValueSpan(r) + "</td><td>" + app::formatNumber(rk, 5) + "</td><td>" +
           app::formatNumber(uk, 5) + "</td><td>" + app::formatNumber(ik, 5) + "</td><td>" +
           app::formatNumber(uk * ik, 5) + "</td></tr>";
}

}  // namespace

TEST(ResSolver, SeriesWithoutVoltageGivesTheTotalOnly)
{
    DisplaySettingsScope display;
    const fl::SheetImages images;
    const ToolOut out = resSolve({{"R", "12 24 8"}, {"U", ""}}, true);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(out.kind, "");
    // ASSERT and not EXPECT, because the next lines index values[0] and an empty vector must stop
    // the test first.
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.values[0].name, "Rt");
    EXPECT_DOUBLE_EQ(out.values[0].value, 44);
    EXPECT_EQ(out.values[0].unit, "Ω");
    EXPECT_EQ(stepTitles(out.sheet.html()), std::vector<std::string>{"Serie: modstandene lægges sammen (s. 3)"});
    // Without a voltage there is no current to share out, so the part table has to be absent as
    // well as its step.
    EXPECT_FALSE(has(out.sheet.html(), "<table><tr><th>Modstand</th>"));
    EXPECT_TRUE(has(out.sheet.html(), "<span class=\"big\">" + app::htmlValueSpan("Rt") + " = 44 Ω</span>"));
    // rfind with start position 0 can only match at the very beginning, so this checks that the
    // sheet opens with the answer box, not merely that it contains one.
    EXPECT_EQ(
        out.sheet.html().rfind(
            "<div class=\"result\"><div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> ", 0),
        0u);
    EXPECT_TRUE(has(out.sheet.html(), "Serieforbindelse – " + app::htmlValueSpan("Rt") + " = 44 Ω"));
}

TEST(ResSolver, SeriesWithVoltageWorksEveryResistorAndChecks)
{
    DisplaySettingsScope display;
    const ToolOut out = resSolve({{"R", "12 24 8"}, {"U", "12"}}, true);
    ASSERT_TRUE(out.ok) << out.message;
    // 12 V over 12 + 24 + 8 = 44 Ω gives about 0.27273 A. The three voltages are then 3.2727,
    // 6.5455 and 2.1818 V, which add up to the 12 V that the check step confirms.
    const double it = 12.0 / 44;
    EXPECT_EQ(stepTitles(out.sheet.html()),
              (std::vector<std::string>{"Serie: modstandene lægges sammen (s. 3)", "Samlet strøm – Ohms lov (s. 3)",
                                        "Samlet effekt – effektloven (s. 3)",
                                        "Spænding over hver modstand – I er den samme overalt i serie",
                                        "Kontrol – Kirchhoffs 2. lov"}));
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R1", 12, 12 * it, it)));
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R2", 24, 24 * it, it)));
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R3", 8, 8 * it, it)));
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Passer</p>"));
    EXPECT_TRUE(has(out.sheet.html(), app::formatNumber(it, 5) + " A"));
    // The number is the same as the voltage over R1, since both are 12 · 12/44 = 3.2727, so the
    // unit in the searched text is what ties this line to the power.
    EXPECT_TRUE(has(out.sheet.html(), app::formatNumber(12 * it, 5) + " W"));  // Pt = U · It
    EXPECT_EQ(out.values.size(), 1u);  // the currents never reach the recent results
}

TEST(ResSolver, ParallelReadsCommasAsDecimalsAndSplitsCurrents)
{
    DisplaySettingsScope display;
    const ToolOut out = resSolve({{"R", "2,5; 4,7k"}, {"U", "10"}}, false);
    ASSERT_TRUE(out.ok) << out.message;
    // The comma is a decimal mark and the semicolon the separator, so the list is 2.5 Ω and 4700
    // Ω. The total is about 2.49867 Ω, just under the smaller resistor.
    const double rt = 1 / (1 / 2.5 + 1 / 4700.0);
    EXPECT_NEAR(out.values[0].value, rt, 1e-12);
    EXPECT_EQ(stepTitles(out.sheet.html()),
              (std::vector<std::string>{"Parallel: 1/R = 1/R₁ + 1/R₂ + … (s. 4)", "Samlet strøm – Ohms lov (s. 3)",
                                        "Samlet effekt – effektloven (s. 3)",
                                        "Strøm gennem hver modstand – U er den samme over alle grene",
                                        "Kontrol – Kirchhoffs 1. lov"}));
    // In parallel each row carries the full 10 V, and the current follows from the row's own
    // resistance: 10 / 2.5 = 4 A here and 10 / 4700, about 0.00213 A, in the next row.
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R1", 2.5, 10, 4)));
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R2", 4700, 10, 10 / 4700.0)));
    EXPECT_TRUE(has(out.sheet.html(), "Parallelforbindelse – "));
}

// A zero must not be mistaken for a blank field. The part table and the Kirchhoff step appear only
// when a voltage is given, so finding them with zeros in the cells proves that "0" was taken as a
// value.
TEST(ResSolver, ZeroVoltsIsAGivenVoltage)
{
    DisplaySettingsScope display;
    const ToolOut out = resSolve({{"R", "10 20"}, {"U", "0"}}, true);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), tableRow("R1", 10, 0, 0)));
    EXPECT_TRUE(has(out.sheet.html(), "Kontrol – Kirchhoffs 2. lov"));
}

// A voltage typed with its unit used to be taken as none: only R_t and no word why.
TEST(ResSolver, AVoltageThatCannotBeUsedIsSaid)
{
    DisplaySettingsScope display;
    struct Case {
        const char* voltage;
        const char* said;
    };
    // The refusals cover another quantity's unit, with and without a prefix, text that is no
    // number, and a readable number with a sign that is not accepted.
    const Case cases[] = {
        {"12 A", "U skal skrives i V (du skrev 12 A)."},
        {"12 mΩ", "U skal skrives i V (du skrev 12 mΩ)."},
        {"abc", "Jeg kan ikke læse U (du skrev abc)."},
        {"-12", "Spændingen U kan ikke være negativ (du skrev -12)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voltage);
        const ToolOut out = resSolve({{"R", "10 20"}, {"U", c.voltage}}, true);
        EXPECT_FALSE(out.ok);
        // A refused voltage stops the whole calculation: the total of 30 Ω could be worked out
        // without it, but it must not be shown beside the error.
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        EXPECT_EQ(out.message.rfind("<div class=\"msg bad\">", 0), 0u);
        EXPECT_EQ(app::readableText(out.message), c.said);
    }
    // The neighbours: 12 V over 10 Ω + 20 Ω gives 0,4 A, typed with its unit as on the page too.
    for (const char* voltage : {"12", "12 V", "0,012 kV", "12V"}) {
        SCOPED_TRACE(voltage);
        const ToolOut fine = resSolve({{"R", "10 20"}, {"U", voltage}}, true);
        ASSERT_TRUE(fine.ok) << fine.message;
        // All four spellings mean 12 V, so R1 must get 0.4 A · 10 Ω = 4 V in each round.
        EXPECT_TRUE(has(fine.sheet.html(), tableRow("R1", 10, 4, 0.4)));
    }
    // A blank voltage is still none given.
    const ToolOut none = resSolve({{"R", "10 20"}, {"U", "  "}}, true);
    ASSERT_TRUE(none.ok);
    // One title means that only the step for the total was written, as for an empty voltage field.
    EXPECT_EQ(stepTitles(none.sheet.html()).size(), 1u);
}

// An empty list asks for a value; a list with a wrong value names that value, not the list.
TEST(ResSolver, BadListsNameTheWrongValue)
{
    DisplaySettingsScope display;
    struct Case {
        const char* list;
        // A std::string and not a plain pointer, because two cases take their text from
        // readableText, which is worked out when the test runs.
        std::string said;
    };
    // Values are numbered by their place in the list, wrong ones included: in "-1; 4,7k; <b>" the
    // faults are R1 and R3, both told in one message, and the good R2 between them is passed over.
    const Case cases[] = {
        {"", app::readableText(badList)},
        {"   ; ;", app::readableText(badList)},
        {"10 -5", "Modstanden R2 kan ikke være negativ (du skrev -5)."},
        {"12 0 8", "Modstanden R2 skal være større end 0 (du skrev 0)."},
        // What cannot be read is named, and the whole list quoted.
        {"12 abc", "Jeg kan ikke læse R2 (du skrev 12 abc – abc er ingen værdi)."},
        {"1/0", "Jeg kan ikke læse R1 (du skrev 1/0)."},
        {"-1; 4,7k; <b>",
         "Modstanden R1 kan ikke være negativ (du skrev -1). Jeg kan ikke læse R3 (du skrev -1; 4,7k; <b> – <b> er "
         "ingen værdi)."},
        {"1 k, 1 k",
         "Jeg kan ikke læse R2 (du skrev 1 k, 1 k – k, er ingen værdi; skriv værdierne adskilt af mellemrum eller "
         "semikolon)."},
        {"100 Ω + 220 Ω",
         "Jeg kan ikke læse R2 (du skrev 100 Ω + 220 Ω – + er ingen værdi; skriv værdierne adskilt af mellemrum eller "
         "semikolon)."},
        {"2x100 220", "Jeg kan ikke læse R1 (du skrev 2x100 220 – skriv * for gange, ikke x)."},
        {"100 4.700", "4.700 i R2 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // The voltage is valid throughout, so a refusal can only come from the list.
        const ToolOut out = resSolve({{"R", c.list}, {"U", "12"}}, true);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message.rfind("<div class=\"msg bad\">", 0), 0u);
        EXPECT_EQ(app::readableText(out.message), c.said);
        // The typed text is quoted in the message, so a "<b>" in it has to arrive escaped and must
        // not become markup on the page.
        EXPECT_EQ(out.message.find("<b>"), std::string::npos);
        EXPECT_EQ(out.sheet.html(), "");
        EXPECT_TRUE(out.values.empty());
    }
}

// Where ";" separates the values, a blank inside one joins digit groups as in any other field;
// where blanks separate them, a short group before three digits ("4 700") or a group of three that
// opens with 0 ("47 000") may be one value or several, and is asked about. The totals are worked
// out here from the values meant.
TEST(ResSolver, DigitGroupsUnderEitherSeparator)
{
    DisplaySettingsScope display;
    struct Case {
        const char* list;
        std::vector<double> values;  // empty: asked
        const char* asked;
    };
    // The first nine lists have one reading and give their values, the rest are asked about. In "4
    // 700; 1 k 220 ohm" the blank joins 4 and 700, yet still separates 1 k from 220 ohm, because a
    // unit or prefix closes a value.
    const Case cases[] = {
        {"4 700; 100", {4700, 100}, ""},
        {"100; 4 700", {100, 4700}, ""},
        {"4 700 Ω; 1 000 000", {4700, 1e6}, ""},
        {"47 000;2 200;", {47000, 2200}, ""},
        {"4 700; 1 k 220 ohm", {4700, 1000, 220}, ""},
        {"100 220 470", {100, 220, 470}, ""},
        {"12 24 8", {12, 24, 8}, ""},
        {"4,7 k 100", {4700, 100}, ""},
        {"4700 100", {4700, 100}, ""},
        {"4 700", {}, "4 700 kan betyde én modstand på 4700 eller to på 4 og 700 – skriv 4700 eller 4; 700."},
        {"4 700 100",
         {},
         "4 700 100 kan betyde én modstand på 4700100 eller tre på 4, 700 og 100 – skriv 4700100 eller "
         "4; 700; 100."},
        {"220 47 000", {}, "47 000 kan betyde én modstand på 47000 eller to på 47 og 000 – skriv 47000 eller 47; 000."},
        {"4 700 Ω 100",
         {},
         "4 700 Ω kan betyde én modstand på 4700 Ω eller to på 4 og 700 Ω – skriv 4700 Ω eller 4; "
         "700 Ω."},
        {"1 000 000",
         {},
         "1 000 000 kan betyde én modstand på 1000000 eller tre på 1, 000 og 000 – skriv 1000000 eller "
         "1; 000; 000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Both connections run on each list, since how the text is split must not depend on how
        // the resistors are joined.
        for (const bool series : {true, false}) {
            const ToolOut out = resSolve({{"R", c.list}, {"U", "12"}}, series);
            if (c.values.empty()) {
                EXPECT_FALSE(out.ok);
                EXPECT_EQ(app::readableText(out.message), c.asked);
                continue;
            }
            ASSERT_TRUE(out.ok) << out.message;
            double sum = 0, conductance = 0;
            for (const double r : c.values) {
                sum += r;
                conductance += 1 / r;
            }
            // For 4700 and 100 this is 4800 Ω in series and 1 / (1/4700 + 1/100), about 97.92 Ω,
            // in parallel.
            const double total = series ? sum : 1 / conductance;
            // The tolerance scales with the total, because the totals run from below a hundred
            // ohms to above a million and one absolute limit would not suit both ends.
            EXPECT_NEAR(out.values[0].value, total, 1e-9 * total);
            // Each resistor stands in the table with its share of 12 V.
            for (std::size_t k = 0; k < c.values.size(); ++k) {
                const double r = c.values[k];
                // In series the one current 12 / total runs through all of them, so i · r is the
                // resistor's share. In parallel the current is 12 / r and i · r comes back to 12
                // V.
                const double i = series ? 12 / total : 12 / r;
                EXPECT_TRUE(has(out.sheet.html(), tableRow("R" + std::to_string(k + 1), r, i * r, i))) << k;
            }
        }
    }
}

TEST(ResSolver, TokensEndAtBlanksAndSemicolonsOnly)
{
    DisplaySettingsScope display;
    // Tab, carriage return, newline, vertical tab and form feed separate like a blank. The empty
    // stretch between the two semicolons counts as no value rather than as an error, so the sum is
    // 1 + 2 + 3 + 4 + 5 + 6 = 21.
    const ToolOut out = resSolve({{"R", "\t1\r\n2\v3\f4;5 ;; 6 "}, {"U", ""}}, true);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_DOUBLE_EQ(out.values[0].value, 21);
}

TEST(ResSolver, OverflowIsAMessageNotACrash)
{
    DisplaySettingsScope display;
    // Each value fits in a double on its own, whose limit is about 1.8e308, but the sum 2e308 does
    // not. The failure therefore arises in the calculation and not in the reading of the list.
    const ToolOut out = resSolve({{"R", "1e308 1e308"}, {"U", ""}}, true);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(has(out.message, "msg bad"));
    EXPECT_TRUE(has(out.message, "Noget passer ikke – tjek værdierne. <span class=\"crumb\">"));
    EXPECT_TRUE(out.values.empty());
}

TEST(ResSolver, NineResistorsAreNotDrawn)
{
    DisplaySettingsScope display;
    const fl::SheetImages images;
    // Eight is the largest count that still gets a picture, and nine is the first without, so the
    // pair pins the limit from both sides.
    const ToolOut eight = resSolve({{"R", "1 2 3 4 5 6 7 8"}, {"U", ""}}, false);
    ASSERT_TRUE(eight.ok);
    EXPECT_EQ(count(eight.sheet.html(), "src=\"f:"), 1);
    const ToolOut nine = resSolve({{"R", "1 2 3 4 5 6 7 8 9"}, {"U", ""}}, false);
    ASSERT_TRUE(nine.ok);
    EXPECT_EQ(count(nine.sheet.html(), "src=\"f:"), 0);
    // Leaving out the drawing must not touch the result: the nine conductances add up to about
    // 2.829, which gives about 0.3535 Ω.
    EXPECT_NEAR(nine.values[0].value, 1 / (1 + 1 / 2. + 1 / 3. + 1 / 4. + 1 / 5. + 1 / 6. + 1 / 7. + 1 / 8. + 1 / 9.),
                1e-12);
}

TEST(ResSolver, TheDescriberIsRemovedAfterwards)
{
    DisplaySettingsScope display;
    // The first call succeeds and the second is refused for its zero resistance, so both ways out
    // of resSolve have been taken before describe is asked. An empty answer shows that neither
    // left a description of Rt behind.
    resSolve({{"R", "1 2"}, {"U", "3"}}, true);
    resSolve({{"R", "0"}, {"U", "3"}}, true);
    EXPECT_EQ(describe("Rt"), "");
}

namespace {

// A value in the list may carry its unit, with or without a blank: "4,7 kΩ" is one resistor.
TEST(ResSolver, ValuesInTheListCarryTheirUnit)
{
    DisplaySettingsScope display;
    struct Case {
        const char* list;
        double total;
    };
    // The three lists spell the same resistors, 4700, 1000 and 220 Ω, so each total is 5920 Ω. The
    // last one reaches 4700 through a mega prefix, 0.0047 · 10⁶.
    const Case cases[] = {
        {"4,7 kΩ 1 kohm; 220", 4700 + 1000 + 220},
        {"4,7k 1000 Ω;220Ω", 4700 + 1000 + 220},
        {"0,0047 MΩ; 1 k 220 ohm", 4700 + 1000 + 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const ToolOut out = resSolve({{"R", c.list}, {"U", ""}}, true);
        ASSERT_TRUE(out.ok) << out.message;
        ASSERT_EQ(out.values.size(), 1u);
        EXPECT_NEAR(out.values[0].value, c.total, 1e-9);
    }
    // "4,7 kV" is kept together as one value although a blank stands before its unit, so the
    // message can quote it whole and call it R2.
    const ToolOut refused = resSolve({{"R", "10 4,7 kV"}, {"U", ""}}, true);
    EXPECT_EQ(app::readableText(refused.message), "R2 skal skrives i Ω (du skrev 4,7 kV).");
}

}  // namespace
