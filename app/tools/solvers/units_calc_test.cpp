/*
 * Calls unitsCalc for each kind of category and checks the HTML it returns. The helper unitIndex
 * turns a unit's name into the index the converter expects, and row picks one bold value out of
 * the table by its label. Most expected numbers go through app::formatNumber or
 * app::formatQuantity, so results are compared as displayed text, while a few literals pin the
 * written form itself. Inputs a category does not use are mostly passed as NaN, which the
 * converter treats as not given.
 */
#include "tools/solvers/units_calc.h"

#include <gtest/gtest.h>

#include "core/html_text_test_support.h"
#include "core/text_test_support.h"

#include <cmath>
#include <limits>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/value_input.h"
#include "tools/solvers/calc_tables.h"

namespace {

// Stands for an empty field: unitsCalc tests its numbers with isfinite, so NaN means there is
// nothing to convert.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The bold value of the row with this label, or "(none)".
std::string row(const std::string& html, const std::string& label)
{
    // The label is matched together with both its cell tags, so looking for W cannot stop at the
    // kW row.
    const std::string head = "<tr><td>" + label + "</td><td class=\"right\"><b>";
    const auto at = html.find(head);
    if (at == std::string::npos) return "(none)";
    const auto from = at + head.size();
    // The value runs from the end of the matched head to the next closing bold tag.
    return html.substr(from, html.find("</b>", from) - from);
}

// Looks the index up by name, so the cases do not depend on the order of the units in the table.
int unitIndex(const std::string& category, const std::string& unit)
{
    for (const fl::UnitCategory& c : fl::unitCategories)
        if (c.title == category)
            for (std::size_t i = 0; i < c.units.size(); ++i)
                if (c.units[i].name == unit) return static_cast<int>(i);
    // Records the failure without stopping the test. The index -1 then makes unitsCalc return an
    // empty text, and row answers "(none)".
    ADD_FAILURE() << category << " has no " << unit;
    return -1;
}

class UnitsCalc : public ::testing::Test {
protected:
    // A member of the fixture, which gtest builds anew for each test, so the scope spans exactly
    // one test body.
    DisplaySettingsScope display{true};
};

// Each line: a value in one unit and what it is in another, from the definitions of the units
// (1 hk = 735,5 W, 1 kWh = 3,6 MJ, 1 rad = 180/π °, a year of 365 days).
TEST_F(UnitsCalc, TableCategoriesAgainstKnownValues)
{
    // from and to must be spelled as in unitCategories: from is looked up there, and to is matched
    // as a row label.
    struct Case {
        const char* category;
        double v;
        const char* from;
        const char* to;
        double expected;
    };
    const double pi = 3.14159265358979323846;
    // The converter multiplies by the factor of from and divides by that of to: 7.5 kW is 7500 W,
    // and 7500 / 735.5 ≈ 10.2 hk; 7200 kJ is 7.2e6 J, and 7.2e6 / 3.6e6 = 2 kWh.
    const Case cases[] = {
        {"Effekt", 1, "hk (hestekraft)", "W", 735.5},
        {"Effekt", 1, "hk (hestekraft)", "kW", 0.7355},
        {"Effekt", 7.5, "kW", "hk (hestekraft)", 7500 / 735.5},
        {"Effekt", 2.2, "MW", "W", 2.2e6},
        {"Effekt", 1500, "W", "kW", 1.5},
        {"Energi", 1, "kWh", "J", 3.6e6},
        {"Energi", 1, "kWh", "MJ", 3.6},
        {"Energi", 1, "kWh", "Wh", 1000},
        {"Energi", 1, "kWh", "MWh", 0.001},
        {"Energi", 7200, "kJ", "kWh", 2},
        {"Energi", 1, "Wh", "J", 3600},
        {"Vinkel", 90, "grader (°)", "radianer", pi / 2},
        {"Vinkel", 1, "radianer", "grader (°)", 180 / pi},
        {"Vinkel", pi, "radianer", "grader (°)", 180},
        {"Tid", 1, "døgn", "min", 1440},
        {"Tid", 1, "år (365 døgn)", "h", 8760},
        {"Tid", 90, "min", "h", 1.5},
        {"Tid", 250, "ms", "s", 0.25},
        {"Længde", 2.5, "km", "m", 2500},
        {"Længde", 2.5, "km", "cm", 250000},
        {"Længde", 35, "mm", "cm", 3.5},
        {"Længde", 1, "cm", "mm", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + ": " + c.from + " → " + c.to);
        const std::string html = fl::unitsCalc(c.category, c.v, "", unitIndex(c.category, c.from), nan, nan);
        // Both sides are rounded by the same formatter, so tiny floating-point differences from
        // multiplying and dividing by factors normally vanish.
        EXPECT_EQ(row(html, c.to), app::formatNumber(c.expected, 6));
        EXPECT_EQ(row(html, c.from), app::formatNumber(c.v, 6));  // the chosen unit is listed too
    }
    // Index 3 is the horsepower, the last unit of Effekt. The literal pins the decimal comma,
    // which the comparisons above cannot do because both their sides use the formatter.
    EXPECT_EQ(row(fl::unitsCalc("Effekt", 1, "", 3, nan, nan), "W"), "735,5");
}

TEST_F(UnitsCalc, EveryUnitOfTheCategoryInTableOrder)
{
    // Index 4 is kWh; the choice affects the numbers but not which rows appear or their order.
    const std::string html = fl::unitsCalc("Energi", 1, "", 4, nan, nan);
    std::size_t last = 0;
    for (const char* unit : {"J", "kJ", "MJ", "Wh", "kWh", "MWh"}) {
        const auto at = html.find("<tr><td>" + std::string(unit) + "</td>");
        ASSERT_NE(at, std::string::npos) << unit;
        // Strictly rising positions prove the order. The first row passes against 0 because the
        // table's opening tags stand before it.
        EXPECT_GT(at, last);
        last = at;
    }
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(html.rfind("<div class=\"tbl\"><table>", 0), 0u);
}

TEST_F(UnitsCalc, Temperature)
{
    struct Case {
        double v;
        int from;  // 0 °C, 1 K, 2 °F
        double c, k, f;
    };
    // Values go through Celsius: 98.6 °F is (98.6 − 32) · 5 / 9 = 37 °C, then 37 + 273.15 = 310.15
    // K. 300 K is 26.85 °C, and 26.85 · 9 / 5 + 32 = 80.33 °F. At −40 the Celsius and Fahrenheit
    // scales meet.
    const Case cases[] = {
        {100, 0, 100, 373.15, 212},  {0, 1, -273.15, 0, -459.67}, {32, 2, 0, 273.15, 32},
        {-40, 2, -40, 233.15, -40},  {98.6, 2, 37, 310.15, 98.6}, {20, 0, 20, 293.15, 68},
        {300, 1, 26.85, 300, 80.33}, {-40, 0, -40, 233.15, -40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << " in unit " << c.from);
        const std::string html = fl::unitsCalc("Temperatur", c.v, "", c.from, nan, nan);
        EXPECT_EQ(row(html, "°C"), app::formatNumber(c.c, 6));
        EXPECT_EQ(row(html, "K"), app::formatNumber(c.k, 6));
        EXPECT_EQ(row(html, "°F"), app::formatNumber(c.f, 6));
    }
    // The output has a true minus sign and a decimal comma, not the hyphen and point of the C++
    // number.
    EXPECT_EQ(row(fl::unitsCalc("Temperatur", 0, "", 1, nan, nan), "°C"), "−273,15");
    EXPECT_EQ(row(fl::unitsCalc("Temperatur", 100, "", 0, nan, nan), "°F"), "212");
    // Absolute zero reached by way of Fahrenheit: the converter snaps a result within 1e-9 of
    // −273.15 °C to it, so rounding can neither get the value refused nor leave a tiny remainder
    // in the kelvin row.
    EXPECT_EQ(row(fl::unitsCalc("Temperatur", -459.67, "", 2, nan, nan), "K"), "0");
}

// Below absolute zero, or a conductor of negative size: refused, not converted.
TEST_F(UnitsCalc, ImpossibleValuesAreRefused)
{
    struct Case {
        const char* category;
        double v;
        int from;
        double d, q;
        const char* said;
    };
    // The limit is checked in Celsius but the value is quoted in its own unit: −1 K is −274.15 °C,
    // and −500 °F is about −295.56 °C. A diameter of 0 is refused with other words than a negative
    // one.
    const Case cases[] = {
        {"Temperatur", -500, 0, nan, nan,
         "Temperaturen kan ikke være under det absolutte nulpunkt, −273,15 °C (du skrev −500 °C)."},
        {"Temperatur", -1, 1, nan, nan,
         "Temperaturen kan ikke være under det absolutte nulpunkt, −273,15 °C (du skrev −1 K)."},
        {"Temperatur", -500, 2, nan, nan,
         "Temperaturen kan ikke være under det absolutte nulpunkt, −273,15 °C (du skrev −500 °F)."},
        {"Tværsnit og diameter", nan, 0, -2, nan, "Diameteren d kan ikke være negativ (du skrev −2)."},
        {"Tværsnit og diameter", nan, 0, 0, nan, "Diameteren d skal være større end 0 (du skrev 0)."},
        {"Tværsnit og diameter", nan, 0, nan, -2.5, "Tværsnittet q kan ikke være negativt (du skrev −2,5)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // No typed texts are passed, so the refusal quotes the formatted number, with a true minus
        // sign and a decimal comma.
        const std::string html = fl::unitsCalc(c.category, c.v, "", c.from, c.d, c.q);
        // The output begins with the message box, so no table comes before the refusal.
        EXPECT_EQ(html.rfind("<div class=\"msg bad\">", 0), 0u) << html;
        EXPECT_EQ(app::readableText(html), c.said);
    }
    // With the typed texts at hand, a refusal quotes them as typed, not as reformatted numbers.
    struct Typed {
        const char* category;
        double v, d, q;
        fl::UnitsTyped typed;
        const char* said;
    };
    // The quotes keep the typed point, the trailing zero and the exponent, where formatting would
    // give −2,5 and −500. Blanks around the text do not show in the message. For a temperature the
    // unit is added after the typed text.
    const Typed typedCases[] = {
        {"Tværsnit og diameter",
         nan,
         -2.5,
         nan,
         {"", "-2.5", ""},
         "Diameteren d kan ikke være negativ (du skrev -2.5)."},
        {"Tværsnit og diameter",
         nan,
         nan,
         -2.5,
         {"", "", " -2,50 "},
         "Tværsnittet q kan ikke være negativt (du skrev -2,50)."},
        {"Temperatur",
         -500,
         nan,
         nan,
         {"-5e2", "", ""},
         "Temperaturen kan ikke være under det absolutte nulpunkt, −273,15 °C (du skrev -5e2 °C)."},
    };
    for (const auto& c : typedCases) {
        SCOPED_TRACE(c.said);
        // Unit index 0 makes the temperature case Celsius; the cross-section cases do not use it.
        const std::string html = fl::unitsCalc(c.category, c.v, "", 0, c.d, c.q, c.typed);
        EXPECT_EQ(app::readableText(html), c.said);
    }
}

TEST_F(UnitsCalc, CrossSectionAndDiameter)
{
    // q = π d² / 4 and d = √(4 q / π), with π written out here.
    const double pi = 3.14159265358979323846;
    // firstLabel tells which way the conversion goes: a given d yields the cross-section, and q
    // alone yields the diameter.
    struct Case {
        double d, q;
        const char* firstLabel;
        double first;
        const char* firstUnit;
        double radius;
    };
    // d = 1.38 gives π · 1.9044 / 4 ≈ 1.4957 mm², and q = 2.5 gives √(10 / π) ≈ 1.7841 mm. The
    // radius is half the diameter whether that was given or computed, here 0.69 and about 0.892
    // mm.
    const Case cases[] = {
        {1.38, nan, "Tværsnit q = π/4 · d²", pi * 1.38 * 1.38 / 4, "mm²", 0.69},
        {nan, 2.5, "Diameter d = √(4 · q / π)", std::sqrt(10 / pi), "mm", std::sqrt(10 / pi) / 2},
        {1.38, 2.5, "Tværsnit q = π/4 · d²", pi * 1.38 * 1.38 / 4, "mm²", 0.69},  // the diameter wins
        {nan, 1.5, "Diameter d = √(4 · q / π)", std::sqrt(6 / pi), "mm", std::sqrt(6 / pi) / 2},
        {2.26, nan, "Tværsnit q = π/4 · d²", pi * 2.26 * 2.26 / 4, "mm²", 1.13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d " << c.d << " q " << c.q);
        const std::string html = fl::unitsCalc("Tværsnit og diameter", nan, "", 0, c.d, c.q);
        EXPECT_EQ(row(html, c.firstLabel), app::formatQuantity(c.first, c.firstUnit));
        EXPECT_EQ(row(html, "Radius"), app::formatQuantity(c.radius, "mm"));
    }
    // Written out as literals, these two pin the digits shown and the unit after them, which the
    // loop leaves to formatQuantity on both sides.
    EXPECT_EQ(row(fl::unitsCalc("Tværsnit og diameter", nan, "", 0, 1.38, nan), "Tværsnit q = π/4 · d²"), "1,4957 mm²");
    EXPECT_EQ(row(fl::unitsCalc("Tværsnit og diameter", nan, "", 0, nan, 2.5), "Diameter d = √(4 · q / π)"),
              "1,7841 mm");
    EXPECT_EQ(fl::unitsCalc("Tværsnit og diameter", 5, "", 0, nan, nan), "");  // the value field is not used
}

TEST_F(UnitsCalc, PrefixesWithTheTypedUnit)
{
    // The blanks around the unit are trimmed away. Index 99 fits no unit but does no harm, since
    // the prefix table never looks at it.
    const std::string html = fl::unitsCalc("Præfikser", 4700, " Ω ", 99, nan, nan);
    EXPECT_EQ(row(html, "k (kilo, 10³)"), "4,7 kΩ");
    EXPECT_EQ(row(html, "(ingen)"), "4700 Ω");
    EXPECT_EQ(row(html, "M (mega, 10⁶)"), "0,0047 MΩ");
    // A smaller prefix needs a larger number: 4700 / 1e-3 = 4.7e6 milliohm.
    EXPECT_EQ(row(html, "m (milli, 10⁻³)"), app::formatNumber(4.7e6, 6) + " mΩ");
    EXPECT_EQ(row(html, "µ (mikro, 10⁻⁶)"), app::formatNumber(4.7e9, 6) + " µΩ");
    EXPECT_EQ(row(html, "G (giga, 10⁹)"), app::formatNumber(4.7e-6, 6) + " GΩ");
    // Without a unit the blank after the number stays, so the row without a prefix ends in a
    // space.
    const std::string bare = fl::unitsCalc("Præfikser", 4700, "", 0, nan, nan);
    EXPECT_EQ(row(bare, "k (kilo, 10³)"), "4,7 k");
    EXPECT_EQ(row(bare, "(ingen)"), "4700 ");
    EXPECT_EQ(row(fl::unitsCalc("Præfikser", 0.05, "A", 0, nan, nan), "m (milli, 10⁻³)"), "50 mA");
    // Typed text is escaped.
    EXPECT_EQ(row(fl::unitsCalc("Præfikser", 1, "<i>V", 0, nan, nan), "(ingen)"), "1 &lt;i>V");
}

// A prefix stands only before a unit without one of its own: 5 kg is 5000 g under "(ingen)", never
// "5 kg" beside "0,005 Mkg"; every value the table shows reads back as the value typed.
TEST_F(UnitsCalc, APrefixStandsOnlyBeforeAUnitWithoutItsOwn)
{
    // inBase is the typed value with the unit's own prefix multiplied out; the rows checked below
    // are this number divided by the factor of their prefix.
    struct Case {
        double v;
        const char* unit;
        const char* base;  // the unit without its own prefix
        double inBase;     // v in base, from the prefix's definition
    };
    // 5 kg is 5 · 1000 = 5000 g, so the kilo row shows 5 kg again and the mega row 0,005 Mg. A
    // lone g is a unit, not a prefix, and stays whole. In mm the first m is milli and the second
    // the metre, and kWh loses only its k, becoming Wh and not joules.
    const Case cases[] = {
        {5, "kg", "g", 5000},   {5, "mg", "g", 0.005},    {5, "kW", "W", 5000},   {2, "MW", "W", 2e6},
        {50, "mA", "A", 0.05},  {4, "mm", "m", 0.004},    {5, "kWh", "Wh", 5000}, {5, "g", "g", 5},
        {4700, "Ω", "Ω", 4700}, {3, "kVAr", "VAr", 3000}, {0.5, "µF", "F", 5e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string html = fl::unitsCalc("Præfikser", c.v, c.unit, 0, nan, nan);
        const std::string base = c.base;
        EXPECT_EQ(row(html, "(ingen)"), app::formatNumber(c.inBase, 6) + " " + base);
        EXPECT_EQ(row(html, "k (kilo, 10³)"), app::formatNumber(c.inBase / 1e3, 6) + " k" + base);
        EXPECT_EQ(row(html, "M (mega, 10⁶)"), app::formatNumber(c.inBase / 1e6, 6) + " M" + base);
        EXPECT_EQ(row(html, "m (milli, 10⁻³)"), app::formatNumber(c.inBase * 1e3, 6) + " m" + base);
        // Each doubled prefix is looked for in the whole table of every case, not just in the case
        // whose unit could produce it.
        for (const char* doubled : {"kkg", "mkg", "MkW", "kkW", "mmA", "µµF"}) EXPECT_FALSE(has(html, doubled)) << html;
    }
}

// One micro sign everywhere: the one the input reader takes as micro.
TEST_F(UnitsCalc, TheMicroSignIsTheOneTheReaderAccepts)
{
    const std::string html = fl::unitsCalc("Præfikser", 1, "F", 0, nan, nan);
    // The micro sign and the Greek letter mu look alike but have different bytes in UTF-8, so text
    // searches and map keys tell them apart. Spelling out the bytes makes clear which of them is
    // meant.
    const std::string micro = "\xC2\xB5";  // U+00B5
    EXPECT_NE(html.find("<tr><td>" + micro + " (mikro"), std::string::npos);
    EXPECT_EQ(html.find("\xCE\xBC"), std::string::npos);  // U+03BC
    // Must hold before the next line, as at() throws when the key is missing.
    ASSERT_EQ(app::prefixFactors.count(micro), 1u);
    EXPECT_EQ(app::prefixFactors.at(micro), 1e-6);
}

TEST_F(UnitsCalc, NothingToShow)
{
    EXPECT_EQ(fl::unitsCalc("Præfikser", nan, "A", 0, nan, nan), "");
    EXPECT_EQ(fl::unitsCalc("Temperatur", nan, "", 0, nan, nan), "");
    // A diameter and a cross-section are given here, but Effekt reads only the value, so they do
    // not produce a table.
    EXPECT_EQ(fl::unitsCalc("Effekt", nan, "", 0, 1, 1), "");
    // Effekt has four units, so 4 is the first index past the end; the negative index below is
    // turned away before it is converted to an unsigned type.
    EXPECT_EQ(fl::unitsCalc("Effekt", 1, "", 4, nan, nan), "");
    EXPECT_EQ(fl::unitsCalc("Effekt", 1, "", -1, nan, nan), "");
    EXPECT_EQ(fl::unitsCalc("Tværsnit og diameter", nan, "", 0, nan, nan), "");
    EXPECT_EQ(fl::unitsCalc("Ukendt", 1, "", 0, nan, nan), "");
    EXPECT_EQ(fl::unitsCalc("effekt", 1, "", 0, nan, nan), "");  // titles match exactly
    // Infinity is stopped by the same isfinite test as NaN, before any category table is built.
    EXPECT_EQ(fl::unitsCalc("Effekt", std::numeric_limits<double>::infinity(), "", 0, nan, nan), "");
}

}  // namespace
