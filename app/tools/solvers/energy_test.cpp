/*
 * Runs energySolve on typed texts and checks the html of the sheet, or the message, that it leaves
 * in a ToolOut. The helper solve puts a price and four comparison texts under their field ids and
 * passes them to solveFields, which starts from a record with old contents so that leftovers show
 * up as failures. Expected numbers are mostly worked out by hand and then written by
 * app::formatQuantity: the tests pin the arithmetic, the formatter decides the digits. Two tests
 * also read the figures that fl::openSheetImages holds after a solve, since the price bar is drawn
 * there and not in the html.
 */
#include "tools/solvers/energy.h"

#include <gtest/gtest.h>

#include "core/html_text_test_support.h"

#include <array>
#include <cmath>
#include <map>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"

namespace {

using Rows = std::vector<fl::EnergyRow>;
using Compare = std::array<std::string, 4>;

// No power carries a unit, so each is read as W. Hours stay within 24 and days are whole numbers,
// so no row is refused.
const Rows pageRows = {
    {"Køleskab", "100", "24", "365"},
    {"LED-pære", "8", "5", "365"},
    {"Elradiator", "1000", "6", "120"},
};
// The places 0 to 3 go to P1w, P2w, tt and Inv in solve, so the order matters.
const Compare pageCompare = {"60", "8", "1500", "40"};

// The number goes through the same formatter as the sheet's, so call it inside a test, while the
// fixture holds the display settings. It matches plain cells; the total row puts its numbers in
// bold and is matched by other strings.
std::string cell(double value, const char* unit)
{
    return "<td>" + app::formatQuantity(value, unit) + "</td>";
}

// Googletest makes a new fixture object for each test, so the display settings held here last for
// one test at a time.
class EnergySolve : public ::testing::Test {
protected:
    // compare: the old power, the new power, the hours of use and the investment, as typed.
    fl::ToolOut solve(const std::string& price, const Rows& rows, const Compare& compare = {"", "", "", ""})
    {
        // All five ids are handed over even when their texts are blank; a test of an id left out
        // of the map must call solveFields itself.
        return solveFields(
            {{"k_el", price}, {"P1w", compare[0]}, {"P2w", compare[1]}, {"tt", compare[2]}, {"Inv", compare[3]}}, rows);
    }
    // Holds the checks that apply to any outcome, so each test adds just its own. They are EXPECT
    // and not ASSERT because a function that returns a value cannot use the fatal kind.
    fl::ToolOut solveFields(const std::map<std::string, std::string>& fields, const Rows& rows)
    {
        fl::ToolOut out;
        out.ok = true;  // whatever the record held before is replaced
        out.sheet = "old";
        fl::energySolve(out, fields, rows);
        EXPECT_EQ(out.kind, "Energi og pris");
        EXPECT_TRUE(out.values.empty());
        // A refusal must clear the sheet as well as set ok to false; otherwise the "old" text from
        // above would stay beside the message.
        if (!out.ok) {
            EXPECT_EQ(out.sheet.html(), "");
        }
        return out;
    }
    // As a member it is built before the test body and destroyed after it. Literals written with a
    // decimal comma, such as "1610,6 kWh", need the settings to stay the same in between.
    DisplaySettingsScope display{true};
};

TEST_F(EnergySolve, ThePageExample)
{
    const fl::ToolOut out = solve("2,50", pageRows, pageCompare);
    ASSERT_TRUE(out.ok) << out.message;
    const std::string& html = out.sheet.html();
    // With start position 0, rfind can match at the very front and nowhere else, so this is a test
    // of how the text begins.
    EXPECT_EQ(html.rfind("<div class=\"result\">", 0), 0u);
    EXPECT_TRUE(has(html, "id=\"ensheet\""));
    // Energy = kW · hours · days, price = energy · 2.5 kr/kWh, worked out here by hand.
    const double energy[] = {0.1 * 24 * 365, 0.008 * 5 * 365, 1.0 * 6 * 120};  // 876, 14.6, 720 kWh
    // Same order as pageRows, since the loop indexes both with i. The table shows W although the
    // energy is worked in kW.
    const double watts[] = {100, 8, 1000};
    double totalE = 0, totalP = 0;
    // The 3 is the length of pageRows, energy and watts alike; a row added to one must be added to
    // the others.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The row is matched as one string from name to price, so a swapped or lost column fails
        // even when all the numbers are on the sheet.
        EXPECT_TRUE(has(html, "<tr><td>" + pageRows[i].name + "</td>" + cell(watts[i], "W") + cell(energy[i], "kWh") +
                                  cell(energy[i] * 2.5, "kr") + "</tr>"));
        totalE += energy[i];
        totalP += energy[i] * 2.5;
    }
    // Ties the hand-worked sums to the literals used below: 876 + 14,6 + 720 = 1610,6 kWh, and
    // 1610,6 · 2,5 = 4026,5 kr.
    EXPECT_EQ(app::formatQuantity(totalE, "kWh"), "1610,6 kWh");
    EXPECT_EQ(app::formatQuantity(totalP, "kr"), "4026,5 kr");
    EXPECT_TRUE(has(html,
                    "<tr class=\"calc\"><td><b>I alt</b></td><td></td><td><b>1610,6 kWh</b></td><td><b>4026,5 "
                    "kr</b></td></tr>"));
    EXPECT_TRUE(has(html, "<span class=\"big\">4026,5 kr</span> <span class=\"crumb\">i alt for 1610,6 kWh</span>"));
    // Saving (0,060 − 0,008) kW · 1500 h · 2,5 kr/kWh = 195 kr; 78 kWh; payback 40 / 195 år.
    EXPECT_TRUE(has(html, "<span>Besparelse pr. år</span>"));
    EXPECT_TRUE(has(html, app::formatQuantity(195, "kr")));
    EXPECT_TRUE(has(html, app::formatQuantity(78, "kWh")));
    EXPECT_TRUE(has(html, app::formatQuantity(40.0 / 195.0, "år")));
    EXPECT_TRUE(has(html, "<span>Tilbagebetalingstid</span>"));
    // Two steps belong to the appliances, one to the saving and one to the payback. Other tests
    // count 2 without a comparison and 3 without a payback.
    EXPECT_EQ(count(html, "class=\"stnum\""), 4);
    EXPECT_TRUE(has(html, "Eksempel – Køleskab: energi over perioden (E = P · timer pr. dag · dage), P i kW"));
    EXPECT_TRUE(has(html, "<p class=\"hint0\">100 W = 0,1 kW</p>"));
    EXPECT_TRUE(has(html, "<p class=\"hint0\">60 W = 0,06 kW og 8 W = 0,008 kW</p>"));
    EXPECT_TRUE(has(html, "Tilbagebetalingstid (investering / besparelse pr. år)"));
    EXPECT_EQ(count(html, "<span class=\"crumb\">(standardformel)</span>"), 4);  // no empty-looking "(– …)"
    EXPECT_EQ(count(html, "(– standardformel)"), 0);
    EXPECT_TRUE(has(html, "Fordeling af prisen"));
    // The saving grid follows the appliance table in the results.
    EXPECT_LT(html.find("I alt"), html.find("<span>Besparelse pr. år</span>"));
}

TEST_F(EnergySolve, UnfilledRowsAreSkippedAndCalculationsRead)
{
    // Days alone do not make a row count as filled: "Ny" has 365 days but neither power nor hours
    // and is skipped, while a row with power and no hours is refused in the next test.
    const Rows rows = {
        {"Ovn", "2k", "1", "30"},  // 2 kW · 1 h · 30 = 60 kWh
        {"Ny", "", "", "365"},     // a row just added: nothing typed yet
        {"", "50", "2*3", "10"},   // a calculation is read: 0,05 · 6 · 10 = 3 kWh
    };
    const fl::ToolOut out = solve("2", rows);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(
        has(out.sheet.html(), "<tr><td>Ovn</td>" + cell(2000, "W") + cell(60, "kWh") + cell(120, "kr") + "</tr>"));
    EXPECT_TRUE(has(out.sheet.html(), "<tr><td>–</td>" + cell(50, "W") + cell(3, "kWh") + cell(6, "kr") + "</tr>"));
    EXPECT_FALSE(has(out.sheet.html(), "Ny"));
    // 60 + 3 = 63 kWh, so the skipped row has left the total alone.
    EXPECT_TRUE(has(out.sheet.html(), "<b>" + app::formatQuantity(63, "kWh") + "</b>"));
    EXPECT_EQ(count(out.sheet.html(), "class=\"stnum\""), 2);  // no comparison
    EXPECT_FALSE(has(out.sheet.html(), "Besparelse"));
}

// A row that cannot be worked with is named, and nothing is computed, rather than the row
// being left out of the total without a word.
TEST_F(EnergySolve, RowsThatCannotBeWorkedWithAreNamed)
{
    // The field said holds what follows the opening sentence shared by all the refusals of rows.
    struct Case {
        fl::EnergyRow row;
        const char* said;
    };
    // The row without a name has two faults, and the blank field is said before the unreadable one
    // although its column comes later. "1.000" is refused because the dot can be a decimal or a
    // thousands mark, and the message offers both readings.
    const Case cases[] = {
        {{"Køleskab", "-100", "24", "365"},
         "Køleskab: Effekten i kolonnen Effekt [W] kan ikke være negativ (du skrev -100)."},
        {{"Køleskab", "-0,1 kW", "24", "365"},
         "Køleskab: Effekten i kolonnen Effekt [W] kan ikke være negativ (du skrev -0,1 kW)."},
        {{"Køleskab", "100", "30", "365"},
         "Køleskab: Timetallet pr. dag i kolonnen Timer pr. dag kan højst være 24 (du skrev 30)."},
        {{"Køleskab", "100", "24", "-1"},
         "Køleskab: Antallet af dage i kolonnen Dage kan ikke være negativt (du skrev -1)."},
        {{"Køleskab", "100", "24", "182,5"},
         "Køleskab: Antallet af dage i kolonnen Dage skal være et helt tal (du skrev 182,5)."},
        {{"Tekst", "abc", "2", "10"}, "Tekst: Jeg kan ikke læse Effekt [W] (du skrev abc)."},
        {{"Halv", "100", "", "365"}, "Halv: Udfyld timer pr. dag."},
        {{"", "100", "x", ""}, "Række 2: Udfyld dage. Jeg kan ikke læse Timer pr. dag (du skrev x)."},
        {{"Varmepumpe", "1.000", "8", "365"},
         "Varmepumpe: 1.000 i kolonnen Effekt [W] kan betyde 1 eller 1000 – skriv 1000 eller 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The good row comes first, so one bad row is seen to stop the whole computation, and a
        // bad row without a name is called number 2.
        const fl::ToolOut out = solve("2", {{"Ovn", "2k", "1", "30"}, c.row});
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        // The text is compared without its markup, which is why the opening and the row's own
        // sentence meet with no blank between them.
        EXPECT_EQ(app::readableText(out.message),
                  std::string("Disse apparater kan ikke regnes med – ret dem, eller slet rækken:") + c.said);
    }
    // The valid neighbour: 100 W all day for a year is 876 kWh, 2190 kr at 2,5 kr/kWh.
    const fl::ToolOut fine = solve("2,5", {{"Køleskab", "100", "24", "365"}});
    // 24 hours is the upper limit and still accepted; 30 was refused above.
    ASSERT_TRUE(fine.ok);
    EXPECT_TRUE(has(fine.sheet.html(), cell(0.1 * 24 * 365, "kWh") + cell(0.1 * 24 * 365 * 2.5, "kr")));
    // A comparison value out of range is refused as well.
    const fl::ToolOut badCompare = solve("2", {{"Lampe", "60", "1", "1"}}, {"60", "-8", "1000", "40"});
    // The appliance row is valid here and in the next case, so the refusal comes from the
    // comparison alone.
    EXPECT_FALSE(badCompare.ok);
    EXPECT_EQ(app::readableText(badCompare.message), "Effekten Pefter kan ikke være negativ (du skrev -8).");
    const fl::ToolOut badInvestment = solve("2", {{"Lampe", "60", "1", "1"}}, {"60", "8", "1000", "-40"});
    EXPECT_EQ(app::readableText(badInvestment.message), "Investeringen kan ikke være negativ (du skrev -40).");
}

// A row that adds nothing (standby off, a day without use) is a row like any other.
TEST_F(EnergySolve, RowsThatAddNothingAreAllowed)
{
    // The zero sits in the power, then the hours, then the days. A typed 0 is a value, unlike a
    // blank, so these rows are worked and stay in the table.
    const Rows zeroRows[] = {
        {{"Ovn", "2k", "1", "30"}, {"Standby", "0", "24", "365"}},
        {{"Ovn", "2k", "1", "30"}, {"Sommerhus", "500", "0", "365"}},
        {{"Ovn", "2k", "1", "30"}, {"Aldrig", "500", "2", "0"}},
    };
    for (const Rows& rows : zeroRows) {
        SCOPED_TRACE(rows[1].name);
        const fl::ToolOut out = solve("2", rows);
        ASSERT_TRUE(out.ok) << out.message;
        // 2 kW · 1 h · 30 days = 60 kWh at 2 kr/kWh; the other row adds 0.
        EXPECT_TRUE(has(out.sheet.html(), "<b>" + app::formatQuantity(60, "kWh") + "</b>"));
        EXPECT_TRUE(has(out.sheet.html(), "<b>" + app::formatQuantity(120, "kr") + "</b>"));
        EXPECT_TRUE(has(out.sheet.html(), "<tr><td>" + rows[1].name + "</td>"));
    }
}

// A blank name is replaced in two ways: by a dash in the table and by "apparat" in the title of
// the worked example.
TEST_F(EnergySolve, ASingleApplianceHasNoBarAndAnEmptyNameReadsApparat)
{
    const fl::ToolOut out = solve("1", {{"", "1000", "1", "1"}});
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(has(out.sheet.html(), "Eksempel – apparat: energi over perioden"));
    EXPECT_TRUE(has(out.sheet.html(), "<tr><td>–</td>"));
    EXPECT_FALSE(has(out.sheet.html(), "Fordeling af prisen"));
    // The bar must not be registered as an image either, besides being absent from the html.
    EXPECT_TRUE(fl::openSheetImages().figures().empty());
}

// One name reaches two outputs with different rules. The html escapes it, while the bar drops
// characters, and two blanks remain where the ampersand stood between them. A second appliance is
// needed because one alone draws no bar.
TEST_F(EnergySolve, NamesAreEscapedInTheTableAndTheBar)
{
    const fl::ToolOut out = solve("1", {{"<b>Kaffe</b> & te", "1000", "1", "1"}, {"Øl-køler", "100", "1", "1"}});
    ASSERT_TRUE(out.ok);
    EXPECT_FALSE(has(out.sheet.html(), "<b>Kaffe"));
    EXPECT_TRUE(has(out.sheet.html(), "<tr><td>&lt;b>Kaffe&lt;/b> &amp; te</td>"));
    EXPECT_TRUE(has(out.sheet.html(), "Eksempel – &lt;b>Kaffe&lt;/b> &amp; te:"));
    // Fatal on purpose, because element 0 is read on the next line.
    ASSERT_EQ(fl::openSheetImages().figures().size(), 1u);
    const std::string& bar = fl::openSheetImages().figures()[0];
    EXPECT_TRUE(has(bar, "bKaffeb  te")) << bar;  // only letters, digits, blanks and hyphens
    // Would fail if the name were escaped before the characters are dropped, since "&amp;" would
    // then leave "amp".
    EXPECT_FALSE(has(bar, "amp"));
    EXPECT_TRUE(has(bar, "Øl-køler"));
}

// The saving is shown even when it is zero or negative; a payback needs both a positive saving and
// an investment.
TEST_F(EnergySolve, ComparisonWithoutSavingHasNoPayback)
{
    struct Case {
        Compare compare;
        double saving;  // kr, worked out here
        bool payback;
    };
    // The savings are −104, 0, 104 and 104 kr. At 0 a payback would divide by zero; the third case
    // has no investment; the last gives 52 / 104 = 0,5 år.
    const Case cases[] = {
        {{"8", "60", "1000", "40"}, (0.008 - 0.060) * 1000 * 2, false},
        {{"60", "60", "1000", "40"}, 0, false},
        {{"60", "8", "1000", ""}, 0.052 * 1000 * 2, false},
        {{"60", "8", "1000", "52"}, 0.052 * 1000 * 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compare[0] + "/" + c.compare[1] + "/" + c.compare[3]);
        const fl::ToolOut out = solve("2", {{"Lampe", "60", "1", "1"}}, c.compare);
        ASSERT_TRUE(out.ok);
        EXPECT_TRUE(has(out.sheet.html(), "<span>Besparelse pr. år</span>"));
        EXPECT_TRUE(has(out.sheet.html(), app::formatQuantity(c.saving, "kr")));
        EXPECT_EQ(has(out.sheet.html(), "<span>Tilbagebetalingstid</span>"), c.payback);
        EXPECT_EQ(count(out.sheet.html(), "class=\"stnum\""), c.payback ? 4 : 3);
        if (c.payback) {
            EXPECT_TRUE(has(out.sheet.html(), app::formatQuantity(52 / (0.052 * 1000 * 2), "år")));
        }
    }
    // Without P1, P2 and t there is no comparison at all.
    const fl::ToolOut none = solve("2", {{"Lampe", "60", "1", "1"}}, {"60", "", "1000", "40"});
    // One blank among P1w, P2w and tt is enough to leave the comparison out, and that is no
    // refusal.
    EXPECT_FALSE(has(none.sheet.html(), "Besparelse"));
}

// Hours and days may carry their unit; a comparison field that cannot be read is named, not
// dropped; the worked example is the first row that adds something.
TEST_F(EnergySolve, UnitsAreReadAndEveryUnreadableFieldNamed)
{
    // 0,06 kW is converted to the field's W, and "h" and "timer" both pass as hours. The results
    // are 0,06 · 8 · 365 = 175,2 kWh and 0,052 · 1500 · 2 = 156 kr.
    const fl::ToolOut read =
        solve("2 kr/kWh", {{"Lampe", "0,06 kW", "8 h", "365 dage"}}, {"60 W", "8", "1500 timer", "40 kr"});
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(has(read.sheet.html(), app::formatQuantity(0.06 * 8 * 365, "kWh")));
    EXPECT_TRUE(has(read.sheet.html(), app::formatQuantity(0.052 * 1500 * 2, "kr")));

    // Minutes are refused and not converted, unlike kW for a power. Two fields are wrong, so both
    // sentences must be in the message.
    const fl::ToolOut said = solve("2", {{"Lampe", "60", "1", "1"}}, {"60", "8", "90 min", "abc"});
    EXPECT_FALSE(said.ok);
    const std::string text = app::readableText(said.message);
    EXPECT_TRUE(has(text, "t skal skrives i h (du skrev 90 min).")) << text;
    EXPECT_TRUE(has(text, "Jeg kan ikke læse Investering (du skrev abc).")) << text;

    const fl::ToolOut row = solve("2", {{"Lampe", "60", "8 min", "1"}});
    EXPECT_TRUE(has(app::readableText(row.message), "Timer pr. dag skal skrives i h (du skrev 8 min).")) << row.message;

    // The first row is valid but gives 0 kWh, so the example moves on to the oven.
    const fl::ToolOut example = solve("2", {{"Slukket", "0", "1", "1"}, {"Ovn", "2000", "1", "1"}});
    ASSERT_TRUE(example.ok) << example.message;
    EXPECT_TRUE(has(example.sheet.html(), "Eksempel – Ovn")) << example.sheet.html();
    EXPECT_FALSE(has(example.sheet.html(), "Eksempel – Slukket"));
}

// Every comparison field that cannot be used is said at once, in the order the page shows them;
// a field not handed over is a blank one.
TEST_F(EnergySolve, ComparisonRefusalsFollowTheTableAndAMissingFieldIsBlank)
{
    const Rows lamp = {{"Lampe", "60", "1", "1"}};
    // The faults are a negative value with its unit, an unreadable text, an ambiguous dot and
    // another negative value. Their sentences keep the field order and are not grouped by kind of
    // fault.
    const fl::ToolOut all = solve("2", lamp, {"-60 W", "abc", "1.500", "-40 kr"});
    EXPECT_FALSE(all.ok);
    EXPECT_EQ(
        app::readableText(all.message),
        "Effekten Pfør kan ikke være negativ (du skrev -60 W). Jeg kan ikke læse Pefter (du skrev abc). 1.500 i t "
        "kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5. Investeringen kan ikke være negativ (du skrev -40 kr).");

    // Goes round solve, which would hand over the comparison ids as blank texts.
    const fl::ToolOut priceOnly = solveFields({{"k_el", "2"}}, lamp);
    ASSERT_TRUE(priceOnly.ok) << priceOnly.message;
    EXPECT_FALSE(has(priceOnly.sheet.html(), "Besparelse"));
    // 0,06 kW · 1 h · 1 day at 2 kr/kWh; the saving without the investment has no payback.
    const fl::ToolOut noInvestment = solveFields({{"k_el", "2"}, {"P1w", "60"}, {"P2w", "8"}, {"tt", "1000"}}, lamp);
    ASSERT_TRUE(noInvestment.ok) << noInvestment.message;
    EXPECT_TRUE(has(noInvestment.sheet.html(), app::formatQuantity(0.052 * 1000 * 2, "kr")));
    EXPECT_FALSE(has(noInvestment.sheet.html(), "Tilbagebetalingstid"));
    // Without any field the price is asked for, just as for a blank price text.
    EXPECT_EQ(solveFields({}, lamp).message, "<div class=\"msg bad\">Skriv elprisen i kr/kWh.</div>");
}

TEST_F(EnergySolve, MessagesForAMissingPriceOrNoAppliance)
{
    // A price typed that cannot be used is quoted whole, with what is wrong with it.
    const std::pair<const char*, const char*> prices[] = {
        {"", "Skriv elprisen i kr/kWh."},
        {"   ", "Skriv elprisen i kr/kWh."},
        {"0", "Elprisen skal være større end 0 (du skrev 0)."},
        {"-2", "Elprisen kan ikke være negativ (du skrev -2)."},
        {"-2 kr/kWh", "Elprisen kan ikke være negativ (du skrev -2 kr/kWh)."},
        {"abc", "Jeg kan ikke læse elprisen (du skrev abc)."},
        {"1/0", "Jeg kan ikke læse elprisen (du skrev 1/0)."},
        {"250 øre/kWh", "Elprisen skal skrives i kr/kWh (du skrev 250 øre/kWh)."},
        {"2,50 kr", "Elprisen skal skrives i kr/kWh (du skrev 2,50 kr)."},
        {"0,0025 kr/Wh", "Elprisen skal skrives i kr/kWh (du skrev 0,0025 kr/Wh)."},
        {"2x1,25", "Jeg kan ikke læse elprisen (du skrev 2x1,25 – skriv * for gange, ikke x)."},
        {"<b>2</b>", "Jeg kan ikke læse elprisen (du skrev &lt;b&gt;2&lt;/b&gt;)."},
    };
    // The appliances are valid, so the price alone causes the refusal. The whole message is
    // compared, box included, which also shows that typed markup comes back escaped.
    for (const auto& [price, said] : prices) {
        SCOPED_TRACE(price);
        const fl::ToolOut out = solve(price, pageRows);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, "<div class=\"msg bad\">" + std::string(said) + "</div>");
    }
    // The field's own unit is accepted; øre/kWh, kr/Wh and plain kr are refused above and not
    // converted.
    EXPECT_TRUE(solve("2,50 kr/kWh", pageRows).ok);
    // An empty list and a list of unfilled rows get the same message; the 365 days in the second
    // row do not count as filling it.
    for (const Rows& rows : {Rows{}, Rows{{"A", "", "", ""}, {"B", "", "", "365"}}}) {
        const fl::ToolOut out = solve("2,5", rows);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, "<div class=\"msg bad\">Udfyld mindst ét apparat med effekt, timer og dage.</div>");
    }
}

// A product that overflows fails inside the worked calculation; the solver reports it and puts
// the caller's describer back.
TEST_F(EnergySolve, AFailedCalculationIsReportedAndTheDescriberRestored)
{
    // Answers for "E" and nothing else, so a describer left behind by the solver would show in the
    // checks after each run.
    fl::DescriberScope outer([](const std::string& name) { return name == "E" ? std::string("ydre") : ""; });
    struct Case {
        std::string price;
        Rows rows;
        Compare compare;
    };
    // The largest double is about 1,8e308. The first energy is 1e297 kW · 24 · 1e10 = 2,4e308 and
    // the second 2,4e309. In the third the appliance is fine and the saving overflows: 1e305 kW ·
    // 1e308 h.
    const Case cases[] = {
        {"1e300", {{"Ovn", "1e300", "24", "1e10"}}, {"", "", "", ""}},
        {"2", {{"Ovn", "1e306", "24", "1e5"}}, {"", "", "", ""}},
        {"2", {{"Ovn", "1", "1", "1"}}, {"1e308", "0", "1e308", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows[0].power + " " + c.compare[0]);
        const fl::ToolOut out = solve(c.price, c.rows, c.compare);
        EXPECT_FALSE(out.ok);
        // Just the beginning is compared, because the failure's own text follows it.
        EXPECT_EQ(
            out.message.rfind("<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">", 0),
            0u)
            << out.message;
        EXPECT_EQ(fl::describe("E"), "ydre");
    }
    // A run that succeeds must put the describer back too.
    solve("2", pageRows, pageCompare);
    EXPECT_EQ(fl::describe("E"), "ydre");
    // The outer describer gives "" for this name, so any other text would come from a describer
    // still in force after the run.
    EXPECT_EQ(fl::describe("B"), "");
}

}  // namespace
