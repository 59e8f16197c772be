#include "tools/solvers/tool_inputs.h"

#include "core/config.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/strings.h"
#include "core/value_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Strings = std::vector<std::string>;

TEST(ToolInputsTest, EachFieldEndsInExactlyOnePlace)
{
    app::appConfig().decimalComma = true;
    struct Case {
        const char* text;
        const char* kind;  // "value", "empty" or "unreadable"
        double value;
        const char* kept;  // the text stored beside a value
    };
    const Case cases[] = {
        {" 12 ", "value", 12, "12"},    {"\t4,7k\n", "value", 4700, "4,7k"},
        {"50µ", "value", 50e-6, "50µ"}, {"230/√3", "value", 230 / std::sqrt(3.0), "230/√3"},
        {"0", "value", 0, "0"},         {"1e-310", "value", 1e-310, "1e-310"},  // subnormal still counts as a number
        {"", "empty", 0, ""},           {"   ", "empty", 0, ""},
        {"abc", "unreadable", 0, ""},   {"1/0", "unreadable", 0, ""},  // infinity is not blank
        {"√(-1)", "unreadable", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fl::ToolInputs in = fl::parseToolInputs({{"x", c.text}});
        const std::string kind = c.kind;
        EXPECT_EQ(in.values.count("x"), kind == "value" ? 1u : 0u);
        EXPECT_EQ(in.texts.count("x"), kind == "value" ? 1u : 0u);
        EXPECT_EQ(in.empty, kind == "empty" ? Strings{"x"} : Strings{});
        EXPECT_EQ(in.unreadable, kind == "unreadable" ? Strings{"x"} : Strings{});
        if (kind == "value") {
            EXPECT_DOUBLE_EQ(in.values.at("x"), c.value);
            EXPECT_EQ(in.texts.at("x"), c.kept);
        }
    }
}

TEST(ToolInputsTest, ListsFollowTheByteOrderOfTheIds)
{
    const fl::ToolInputs in = fl::parseToolInputs({
        {"R", "x"},
        {"L", "?"},
        {"U_N", ""},
        {"I", " "},
        {"f", "50"},
        {"P_2", "1k"},
    });
    EXPECT_EQ(in.unreadable, (Strings{"L", "R"}));
    EXPECT_EQ(in.empty, (Strings{"I", "U_N"}));
    EXPECT_EQ(in.values, (std::map<std::string, double>{{"P_2", 1000}, {"f", 50}}));
}

TEST(ToolInputsTest, AnEmptyMapGivesNothing)
{
    const fl::ToolInputs in = fl::parseToolInputs({});
    EXPECT_TRUE(in.values.empty());
    EXPECT_TRUE(in.texts.empty());
    EXPECT_TRUE(in.empty.empty());
    EXPECT_TRUE(in.unreadable.empty());
}

}  // namespace

namespace {

TEST(CleanDescriptionTest, CutsAClosingBracketAndLowersAnAsciiFirstLetter)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Startstrøm (direkte start)", "startstrøm"},
        {"Startstrøm (stjerne-trekant)", "startstrøm"},
        {"Modstand pr. fase (ved cos φ under 1: impedansen Z pr. fase)", "modstand pr. fase"},
        {"Ohmsk modstand (tom = 0)", "ohmsk modstand"},
        {"Spænding", "spænding"},
        {"Strøm (a) (b)", "strøm"},  // cut at the first " ("
        {"Spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole",
         "spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole"},  // no ")" at the end
        {"(Ord)", "(Ord)"},                                                         // no " (" in it
        {"S", "s"},
        {"Ødelagt (x)", "Ødelagt"},  // a two-byte capital stays
        {"Åben", "Åben"},
        {")", ")"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(fl::cleanDescription(c.in), c.out);
    }
}

TEST(ToolInputsTest, InputOrIsTheValueOrNaN)
{
    const fl::ToolInputs none = fl::parseToolInputs({});
    EXPECT_TRUE(none.values.empty() && none.texts.empty() && none.empty.empty() && none.unreadable.empty());
    EXPECT_TRUE(std::isnan(fl::inputOr(none, "U")));

    const fl::ToolInputs in = fl::parseToolInputs({{"U", "230"}, {"f", ""}, {"R", "x"}, {"Z", "0"}});
    EXPECT_EQ(fl::inputOr(in, "U"), 230);
    EXPECT_EQ(fl::inputOr(in, "Z"), 0);  // zero is a value
    for (const char* id : {"f", "R", "L"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::isnan(fl::inputOr(in, id)));
    }
}

TEST(ToolInputsTest, JoinVarNamesMakesValueSpansInTheOrderGiven)
{
    EXPECT_EQ(fl::joinVarNames({}), "");
    EXPECT_EQ(fl::joinVarNames({"I_N"}), "<span class=\"v\">I<sub>N</sub></span>");
    // The order of the unreadable list of parseToolInputs: "L" before "R".
    const fl::ToolInputs in = fl::parseToolInputs({{"R", "?"}, {"L", "a"}});
    EXPECT_EQ(fl::joinVarNames(in.unreadable), "<span class=\"v\">L</span>, <span class=\"v\">R</span>");
}

TEST(ToolInputsTest, PairTableTakesItsCellsAsHtml)
{
    EXPECT_EQ(fl::pairTable({}), "<div class=\"tbl\"><table></table></div>");
    EXPECT_EQ(fl::pairTable({{"1 kW", "1000 W"}, {"a<sub>1</sub>", "2"}}),
              "<div class=\"tbl\"><table>"
              "<tr><td>1 kW</td><td class=\"right\"><b>1000 W</b></td></tr>"
              "<tr><td>a<sub>1</sub></td><td class=\"right\"><b>2</b></td></tr>"
              "</table></div>");
    // Outside text is the caller's to escape: escaped, a link stays text.
    const std::string table = fl::pairTable({{app::htmlEscape("<a href=\"go:x\">"), "1"}});
    EXPECT_EQ(table.find("<a "), std::string::npos);
    EXPECT_NE(table.find("&lt;a href="), std::string::npos);
}

}  // namespace

namespace {

// A value typed with its field's unit is read as the field's number; another unit, or a prefix
// on a unit that has one already, is refused naming the field and its unit and quoting the text.
// Each refused field is named with what was typed in it and the part the reader could not read; a
// text too long to read is named alone, a value in another unit with the field's unit.
TEST(ToolInputsTest, RefusalsQuoteTheReadings)
{
    const fl::ToolInputs in =
        fl::parseToolInputs({{"I", "2 X 8"}, {"L", std::string(1001, '7')}, {"P", "5,5 kW"}, {"U", "230 V"}},
                            {{"I", "A"}, {"P", "W"}, {"U", "mA"}});
    EXPECT_EQ(in.unreadable, (Strings{"I", "L", "U"}));
    EXPECT_EQ(
        app::readableText(fl::unreadableText(in)),
        "Jeg kan ikke læse I (du skrev 2 X 8 – skriv * for gange, ikke X), L. U skal skrives i mA (du skrev 230 V).");
}

TEST(ToolInputsTest, ValuesTypedWithAUnitAreReadOrRefusedNamingTheFieldsUnit)
{
    struct Case {
        const char* id;
        const char* unit;
        const char* text;
        double value;         // NaN: refused
        const char* refusal;  // the sentence, read as plain text
    };
    const double refused = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"P", "W", "5,5 kW", 5500, ""},
        {"P", "W", "5500 W", 5500, ""},
        {"P", "kW", "5,5 kW", 5.5, ""},
        {"P", "kW", "5500 W", 5.5, ""},  // the same quantity under another prefix
        {"P", "kW", "5,5 k", refused, "P skal skrives i kW (du skrev 5,5 k)."},
        {"S", "kVA", "100 kVA", 100, ""},
        {"S", "kVA", "0,1 MVA", 100, ""},
        {"S", "kVA", "0,1 MW", refused, "S skal skrives i kVA (du skrev 0,1 MW)."},
        {"q", "mm²", "2,5 mm²", 2.5, ""},
        {"q", "mm²", "2,5 mm", refused, "q skal skrives i mm² (du skrev 2,5 mm)."},
        {"l", "m", "25 m", 25, ""},
        {"l", "m", "250 mm", 0.25, ""},
        {"l", "m", "25 s", refused, "l skal skrives i m (du skrev 25 s)."},
        {"dUpmax", "%", "4 %", 4, ""},
        {"A", "°", "30°", 30, ""},
        {"R_l", "Ω/km", "0,8 Ω/km", 0.8, ""},
        {"R_l", "Ω/km", "800 mΩ/km", 0.8, ""},
        {"R_l", "Ω/km", "0,8 m", refused, "Rl skal skrives i Ω/km (du skrev 0,8 m)."},
        {"R_l", "Ω/km", "0,8 Ω", refused, "Rl skal skrives i Ω/km (du skrev 0,8 Ω)."},
        {"I", "A", "16 kA", 16000, ""},
        {"I", "A", "16 VA", refused, "I skal skrives i A (du skrev 16 VA)."},
        {"U", "V", "<b>5 W", refused, ""},  // not a value with a unit: plainly unreadable
        // The part the reader names, quoted from its reading.
        {"I", "A", "3x16 A", refused, "Jeg kan ikke læse I (du skrev 3x16 A – skriv * for gange, ikke x)."},
        {"l", "m", "17,5 m + 17,5 m", refused,
         "Jeg kan ikke læse l (du skrev 17,5 m + 17,5 m – enheden m kan kun stå til sidst, efter hele "
         "regnestykket)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.unit);
        const fl::ToolInputs in = fl::parseToolInputs({{c.id, c.text}}, {{c.id, c.unit}});
        if (!std::isnan(c.value)) {
            ASSERT_EQ(in.values.count(c.id), 1u);
            EXPECT_NEAR(in.values.at(c.id), c.value, 1e-12 * c.value);
            EXPECT_EQ(in.texts.at(c.id), c.text);
            continue;
        }
        EXPECT_EQ(in.unreadable, Strings{c.id});
        const std::string said = app::readableText(fl::unreadableText(in));
        if (*c.refusal)
            EXPECT_EQ(said, c.refusal);
        else
            EXPECT_EQ(said, "Jeg kan ikke læse " + app::readableText(app::htmlValueSpan(c.id)) + " (du skrev " +
                                c.text + ").");
    }
}

}  // namespace

// η or cos φ typed as a per cent of 1 % or less is asked about in place of a value, as a text that
// reads two ways is: the field is unreadable, with its question, and nothing is computed with it.
TEST(ToolInputsTest, AFractionTypedAsAPerCentOfOneOrLessIsAskedAbout)
{
    app::appConfig().decimalComma = true;
    const std::vector<fl::FieldQuantity> ranges{
        {"U", fl::Quantity::Voltage}, {"cosphi", fl::Quantity::PowerFactor}, {"eta", fl::Quantity::Efficiency}};
    struct Case {
        const char* eta;
        const char* cosphi;
        Strings asked;
        const char* said;
    };
    const Case cases[] = {
        {"0,87 %", "0,85", {"eta"}, "η = 0,87 % – mener du 87 %?"},
        {"87 %", "0,85 %", {"cosphi"}, "cos φ = 0,85 % – mener du 85 %?"},
        {"0,9%", "0,8 %", {"cosphi", "eta"}, "cos φ = 0,8 % – mener du 80 %? η = 0,9% – mener du 90 %?"},
        {"87 %", "85 %", {}, ""},
        {"0,87", "0,85", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        fl::ToolInputs in = fl::parseToolInputs({{"U", "400"}, {"cosphi", c.cosphi}, {"eta", c.eta}});
        fl::askFractionPerCents(in, ranges);
        EXPECT_EQ(in.unreadable, c.asked);
        for (const std::string& id : c.asked) {
            EXPECT_EQ(in.values.count(id), 0u);
            EXPECT_EQ(in.readings.count(id), 0u);
        }
        EXPECT_EQ(in.values.size() + in.unreadable.size(), 3u);
        EXPECT_EQ(app::readableText(fl::unreadableText(in)), c.said);
    }
}
