#include "core/html.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(HtmlMessageBox, PlainAndBad)
{
    EXPECT_EQ(app::htmlMessageBox("Lad det felt, du vil finde, stå <b>tomt</b>.", false),
              "<div class=\"msg\">Lad det felt, du vil finde, stå <b>tomt</b>.</div>");
    EXPECT_EQ(app::htmlMessageBox("Fejl", true), "<div class=\"msg bad\">Fejl</div>");
}

TEST(HtmlFailureBox, LeadThenTheEscapedTextInACrumb)
{
    struct Case {
        const char* what;
        const char* html;
    };
    const Case cases[] = {
        {"intet reelt svar",
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">intet reelt "
         "svar</span></div>"},
        {"mangler <R> & \"U\"",
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">mangler &lt;R> &amp; "
         "\"U\"</span></div>"},
        {"", "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\"></span></div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::htmlFailureBox(c.what), c.html);
    }
}

TEST(WithoutTags, RemovesEveryTag)
{
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"U<sub>R</sub> = I·R", "UR = I·R"},
        {"<b class=\"x\">fed</b> tekst", "fed tekst"},
        {"a <> b", "a <> b"},
        {"<><b>x</b>", "<>x"},
        {"<<b>x", "x"},
        {"a < b", "a < b"},
        {"ingen mærker", "ingen mærker"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(app::withoutTags(c.html), c.text);
    }
}

TEST(HtmlEquationTable, RowsAndContinuationLines)
{
    EXPECT_EQ(app::htmlEquationTable({}), "<table class=\"eqs\"></table>");

    std::vector<fl::EqStep> rows = fl::copySteps({{"P", "U · I", "", false}, {"", "230 · 2", "indsæt", false}});
    fl::pushStep(rows, {"", "460 W", "", true});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(
        app::htmlEquationTable(rows),
        "<table class=\"eqs\">"
        "<tr><td class=\"l\">P</td><td class=\"m\">=</td><td class=\"r\">U · I</td><td class=\"n\"></td></tr>"
        "<tr><td class=\"l\"></td><td class=\"m\">=</td><td class=\"r\">230 · 2</td><td class=\"n\">indsæt</td></tr>"
        "<tr><td class=\"l\"></td><td class=\"m\"></td><td class=\"r\">460 W</td><td class=\"n\"></td></tr>"
        "</table>");
    EXPECT_TRUE(fl::copySteps({}).empty());
}

// What the reader made of a text, as readQuantity hands it on: the text split as read, "|" marking
// where the unit typed starts ("78 |MΩ": the value "78", the unit "MΩ"), and a number with a prefix.
app::QuantityReading reading(const std::string& split, double number = kNaN, const char* prefix = "",
                             const char* unit = "")
{
    app::QuantityReading r;
    const std::size_t bar = split.find('|');
    r.typed = bar == std::string::npos ? split : split.substr(0, bar) + split.substr(bar + 1);
    const std::size_t unitStart = bar == std::string::npos ? r.typed.size() : bar;
    const std::size_t valueEnd = split.find_last_not_of(' ', unitStart - 1) + 1;
    r.asRead = {{0, valueEnd}, {unitStart, r.typed.size() - unitStart}};
    r.unit = unit;
    r.number = number;
    r.prefix = prefix;
    return r;
}

// A reading whose unit the reader found a prefix alone on the field's unit.
app::QuantityReading barePrefix(app::QuantityReading r)
{
    r.asRead.barePrefix = true;
    return r;
}

// A reading the reader found a plain number: alone, or before the unit it was read in.
app::QuantityReading plainReading(const char* typed, const char* unit = "", bool beforeUnit = false)
{
    app::QuantityReading r = reading(typed, kNaN, "", unit);
    r.plain = !beforeUnit;
    r.plainBeforeUnit = beforeUnit;
    return r;
}

// The restating of every form of typed text, read by the reader itself, is checked with the reader
// (engine/eval_input_test.cpp); here the line is written from a reading as given.
TEST(HtmlEquationLine, RestatesTheReadingWhenItSaysMore)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    struct Case {
        app::QuantityReading typed;
        double value;
        const char* unit;
        const char* line;
    };
    const Case cases[] = {
        {reading(""), 230, "V", "<span class=\"v\">U</span> = 230 V"},
        {plainReading("230"), 230, "V", "<span class=\"v\">U</span> = 230 V"},
        // Whether the text is a plain number is the reader's word, not found again from the text.
        {reading("230"), 230, "V", "<span class=\"v\">U</span> = 230 V = 230 V"},
        {plainReading("25 |m", "m", true), 25, "m", "<span class=\"v\">U</span> = 25 m"},
        // A plain number before the unit it was read in, on a line of another unit: restated.
        {plainReading("41,24 |vind./V", "vind./V", true), 41.24, "",
         "<span class=\"v\">U</span> = 41,24 vind./V = 41,24"},
        // The number and prefix as read, whatever the text: not read again from it.
        {reading("4,7|k", 4.7, "k", "Ω"), 4700, "Ω", "<span class=\"v\">U</span> = 4,7 kΩ = 4700 Ω"},
        {reading("47e-1 |k", 4.7, "k", "Ω"), 4700, "Ω", "<span class=\"v\">U</span> = 4,7 kΩ = 4700 Ω"},
        {reading("50|u", 50, "u", "F"), 5e-5, "F", "<span class=\"v\">U</span> = 50 µF = 50·10⁻⁶ F"},
        // Read in another unit than the line's: restated as typed.
        {reading("78 |MΩ", 78, "M", "Ω"), 78e6, "", "<span class=\"v\">U</span> = 78 MΩ = 78·10⁶"},
        // The value and the unit as the reader split them, not found again from the text: a unit
        // that ends in the line's is no unit of the line, and a value ending in a letter takes it.
        {reading("2*17,5 |mm"), 0.035, "m", "<span class=\"v\">U</span> = 2*17,5 mm = 0,035 m"},
        {reading("(2+3) |kW"), 5000, "W", "<span class=\"v\">U</span> = (2+3) kW = 5000 W"},
        {reading("2*pi"), 6.2832, "V", "<span class=\"v\">U</span> = 2*pi V = 6,2832 V"},
        {reading("2 * 3 |V"), 6, "V", "<span class=\"v\">U</span> = 2 * 3 V = 6 V"},
        {reading("9 |KΩ"), 9000, "Ω", "<span class=\"v\">U</span> = 9 KΩ = 9000 Ω"},
        // A calculation with a prefix alone after it: as typed, whatever the prefix's letter.
        {barePrefix(reading("2*7|µ")), 14e-6, "V", "<span class=\"v\">U</span> = 2*7µ = 14·10⁻⁶ V"},
        {barePrefix(reading("2*17|n")), 34e-9, "V", "<span class=\"v\">U</span> = 2*17n = 34·10⁻⁹ V"},
        // The program's own power of ten is no unit: the line's unit follows it.
        {reading("5,07·10¹²"), 5.07e12, "A", "<span class=\"v\">U</span> = 5,07·10¹² A = 5,07·10¹² A"},
        // Outside text is escaped.
        {reading("2<3"), 2, "A", "<span class=\"v\">U</span> = 2&lt;3 A = 2 A"},
        {reading("a&b"), 2, "A", "<span class=\"v\">U</span> = a&amp;b A = 2 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.typed);
        EXPECT_EQ(app::htmlEquationLine("U", c.typed, c.value, c.unit), c.line);
    }
}

TEST(HtmlCrumbBlock, CommentOnlyWhenGiven)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    EXPECT_EQ(app::htmlCrumbBlock("U", {}, 230, "V", ""), "<div><span class=\"v\">U</span> = 230 V</div>");
    EXPECT_EQ(app::htmlCrumbBlock("U", {}, 230, "V", "fasespænding"),
              "<div><span class=\"v\">U</span> = 230 V <span class=\"crumb\">– fasespænding</span></div>");
}

TEST(HtmlKvGrid, FourCellsToARow)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    EXPECT_EQ(app::htmlKvGrid({}), "<table class=\"kvgrid\"></table>");

    const std::vector<fl::ResultRow> rows = {
        {"Ueff", 230, "V", false}, {"P<sub>tab</sub>", 12.5, "W", true}, {"n", 3, "", false}, {"phi", 36.87, "°", true},
        {"I_N", kNaN, "A", false},
    };
    const std::string cellUeff =
        "<td class=\"kv\"><span class=\"k\"><span class=\"v\">U<sub>eff</sub></span></span><br>"
        "<span class=\"val\">230 V</span></td>";
    const std::string cellPtab =
        "<td class=\"kv hl\"><span class=\"k\">P<sub>tab</sub></span><br><span class=\"val hl\">12,5 W</span></td>";
    const std::string cellN =
        "<td class=\"kv\"><span class=\"k\"><span class=\"v\">n</span></span><br><span class=\"val\">3</span></td>";
    const std::string cellPhi =
        "<td class=\"kv hl\"><span class=\"k\"><span class=\"v\">φ</span></span><br>"
        "<span class=\"val hl\">36,87°</span></td>";
    const std::string cellIN =
        "<td class=\"kv\"><span class=\"k\"><span class=\"v\">I<sub>N</sub></span></span><br>"
        "<span class=\"val\">? A</span></td>";
    const std::string empty = "<td class=\"kvempty\"></td>";
    EXPECT_EQ(app::htmlKvGrid(rows), "<table class=\"kvgrid\"><tr>" + cellUeff + cellPtab + cellN + cellPhi +
                                         "</tr><tr>" + cellIN + empty + empty + empty + "</tr></table>");

    const std::vector<fl::ResultRow> four(rows.begin(), rows.begin() + 4);
    EXPECT_EQ(app::htmlKvGrid(four),
              "<table class=\"kvgrid\"><tr>" + cellUeff + cellPtab + cellN + cellPhi + "</tr></table>");
}

TEST(RelativeDifference, ScaledByTheLargerMagnitude)
{
    EXPECT_DOUBLE_EQ(app::relativeDifference(100, 102), 2.0 / 102);
    EXPECT_DOUBLE_EQ(app::relativeDifference(-100, 100), 2.0);
    EXPECT_DOUBLE_EQ(app::relativeDifference(0, 1e-13), 1.0);  // a small value is a value
    EXPECT_EQ(app::relativeDifference(0, 0), 0.0);
}

TEST(HtmlAgreementVerdict, TheVerdictDecidesAndTheDifferenceOnlyTheWording)
{
    const std::string pass = "<p class=\"ok\">✓ Passer</p>";
    const std::string rounding = "<p class=\"ok\">✓ Passer – den lille forskel skyldes afrunding af de opgivne tal</p>";
    const std::string large = "<p class=\"ok\">✓ Passer – forskellen skyldes afrundingen af de opgivne tal</p>";
    const std::string fail = "<p class=\"bad\">✗ Passer ikke</p>";
    struct Case {
        bool agrees;
        double a, b;
        const std::string& verdict;
    };
    const Case cases[] = {
        {true, 100, 100.00005, pass}, {true, 1000000, 999999, pass},  // d = 1e-6 exactly
        {true, 100, 100.5, rounding}, {true, 100, 99, rounding},      // d = 0.01 exactly
        {true, 100, 130, large},  // the verdict was reached elsewhere; "small" only under 1 %
        {false, 100, 100, fail},      {false, 100, 102, fail},       {true, 0, 0, pass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(app::htmlAgreementVerdict(c.agrees, c.a, c.b), c.verdict);
    }
}

TEST(HtmlAgreementMark, TightOrRoundingOrCross)
{
    const std::string tick = " <span class=\"ok\">✓</span>";
    const std::string rounding = " <span class=\"ok\">≈ ✓ (afrunding)</span>";
    const std::string cross = " <span class=\"bad\">✗</span>";
    struct Case {
        bool agrees;
        double a, b;
        const std::string& mark;
    };
    const Case cases[] = {
        // Equal to the five digits the sheet prints: no difference to the reader.
        {true, 1, 1.000004, tick},
        {true, 10000, 10000.4, tick},
        // A difference in the last printed digit is a rounding.
        {true, 1, 1.0001, rounding},
        {true, 10000, 9999, rounding},
        {true, 1, 1.005, rounding},
        {true, 100, 90, rounding},
        {false, 1, 1, cross},
        {true, 0, 0, tick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(app::htmlAgreementMark(c.agrees, c.a, c.b), c.mark);
    }
}

TEST(SourceRef, PageNumbersGetTheBook)
{
    struct Case {
        const char* source;
        const char* book;
        const char* text;
    };
    const Case cases[] = {
        {"12", "Formelsamling", "Formelsamling s. 12"},
        {"3 (afledt)", "formelsamlingen", "formelsamlingen s. 3 (afledt)"},
        {"", "Formelsamling", ""},
        {"Parallel s. 5", "formelsamlingen", "Parallel s. 5"},
        {"– standardformel", "formelsamlingen", "standardformel"},
        {"– standardformel", "Formelsamling", "standardformel"},
        {"YΔ-arket, stjerne", "formelsamlingen", "YΔ-arket, stjerne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(app::sourceRef(c.source, c.book), c.text);
    }
}

TEST(WordBreaks, LongWordsGetASoftHyphenAtTheirBreakOutsideTags)
{
    struct Case {
        const char* html;
        const char* broken;
    };
    const Case cases[] = {
        {"Isolationsmodstand", "Isolations\u00ADmodstand"},
        {"isolationsmodstand og fejlstrømsafbryder", "isolations\u00ADmodstand og fejl\u00ADstrøms\u00ADafbryder"},
        {"udligningens", "ud\u00ADlignin\u00ADgens"},
        {"<a href=\"go:Spændingsfald\">Spændingsfald</a>",
         "<a href=\"go:Spændingsfald\">Spæn\u00ADdings\u00ADfald</a>"},
        {"lavspændingsforsyning", "lavspændings\u00ADforsyning"},
        {"Spændingsløs jordleder", "Spændings\u00ADløs jordleder"},
        {"Modstand", "Modstand"},
        {"<b", "<b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(app::withWordBreaks(c.html), c.broken);
    }
}

// A value keeps its unit on its line: the blank between them is a no-break space, outside tags
// and only before a unit.
TEST(UnitsKept, ANumberAndItsUnitGetANoBreakSpace)
{
    struct Case {
        const char* html;
        const char* kept;
    };
    const Case cases[] = {
        {"0,81667 Ω", "0,81667\u00A0Ω"},
        {"<b>6,9519 V</b>", "<b>6,9519\u00A0V</b>"},
        {"3,0226 % af 230 V.", "3,0226\u00A0% af 230\u00A0V."},
        {"q = 4 mm², 35 m", "q = 4\u00A0mm², 35\u00A0m"},
        {"18 °C og 2 µF", "18\u00A0°C og 2\u00A0µF"},
        {"12,346·10⁻⁶ Ω og 2·10³ W", "12,346·10⁻⁶\u00A0Ω og 2·10³\u00A0W"},
        {"4 mm² kobber", "4\u00A0mm² kobber"},  // a unit's square is no power of ten
        {"1,5 kW<br>", "1,5\u00A0kW<br>"},
        {"<td width=\"50 px\">", "<td width=\"50 px\">"},  // inside a tag
        {"1 2 3", "1 2 3"},                                // a number is no unit
        {"i 2 faser", "i 2\u00A0faser"},
        {"2 omdrejninger", "2 omdrejninger"},  // a long word is no unit
        {"5 V2", "5 V2"},
        {"x = 5 ", "x = 5 "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(app::withUnitsKept(c.html), c.kept);
    }
}

}  // namespace
