#include "core/symbols.h"

#include <cmath>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"
#include "core/xml_wellformed_test_support.h"

namespace {

struct Display {
    const char* symbol;
    const char* html;
};

// Entries of the display table, one of each kind: a subscript from the letters after the first,
// a Greek letter, a name of its own, a symbol shown as it is.
const Display kTable[] = {
    {"UR", "U<sub>R</sub>"},
    {"U1", "U<sub>1</sub>"},      // the transformer's primary voltage, like U2
    {"phi3", "phi<sub>3</sub>"},  // letters then digits, not a Greek letter
    {"l_stik", "l<sub>stik</sub>"},
    {"cosphi1", "cos φ<sub>1</sub>"},
    {"dUpmax", "ΔU%<sub>max</sub>"},
    {"Rt", "R<sub>total</sub>"},
    {"Iw", "I<sub>v</sub>"},
    {"QC1", "Q<sub>C</sub> pr. kondensator"},
    {"Inv", "Investering"},
    {"eta", "η"},
    {"R1a", "R1a"},
    {"12", "12"},
    {"U", "U"},
    {"", ""},
};

// Symbols outside the table, one or more per rule and its limits.
const Display kRules[] = {
    {"phi_2", "φ<sub>2</sub>"},
    {"phi_", "φ<sub></sub>"},
    {"cosphi_x", "cos φ<sub>x</sub>"},
    {"cosphi_", "cos φ<sub></sub>"},
    {"I_N", "I<sub>N</sub>"},
    {"Iw_a", "I<sub>v,a</sub>"},
    {"Iw_1", "I<sub>v,1</sub>"},
    {"Ib_L2", "I<sub>r,L2</sub>"},
    {"Ih_3", "I<sub>h,3</sub>"},
    {"Ix_3", "Ix<sub>3</sub>"},  // only w, b and h get the letter
    {"Iw_", "Iw_"},              // three bytes, and its "_" is the last
    {"_x", "_x"},
    {"R_", "R_"},
    {"I_k_max", "I<sub>k_max</sub>"},  // further underscores stay
    {"sinphi_x", "sinphi<sub>x</sub>"},
    {"R12", "R<sub>12</sub>"},
    {"U1", "U<sub>1</sub>"},      // the transformer's primary voltage, like U2
    {"phi3", "phi<sub>3</sub>"},  // letters then digits, not a Greek letter
    {"R1a", "R1a"},
    {"12", "12"},
    {"U", "U"},
    {"", ""},
};

TEST(SymbolHtml, TableEntriesAreWhatTheSymbolShows)
{
    for (const auto& c : kTable) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(app::symbolHtml(c.symbol), c.html);
    }
}

// What the table is for: a symbol is shown as a reader writes it. No entry leaves the "_" of a
// typed name, a Greek letter spelt out or markup a figure label cannot hold, and every entry is
// what symbolHtml gives.
TEST(SymbolHtml, EveryEntryReadsAsWritten)
{
    for (const auto& [symbol, html] : app::symbolDisplayNames) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(app::symbolHtml(symbol), html);
        EXPECT_EQ(html.find('_'), std::string::npos);
        for (const char* spelt : {"phi", "omega", "alpha", "rho", "eta"})
            if (html.find(spelt) != std::string::npos) {
                EXPECT_EQ(symbol, "phi3") << spelt;  // letters then digits, the rule's own case
            }
        EXPECT_EQ(testxml::xmlFragmentFault(html), "");
    }
}

TEST(SymbolHtml, RulesForSymbolsOutsideTheTable)
{
    for (const auto& c : kRules) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(app::symbolDisplayNames.count(c.symbol), 0u);
        EXPECT_EQ(app::symbolHtml(c.symbol), c.html);
    }
}

TEST(HtmlToSvgText, TurnsSubAndSupIntoRuns)
{
    const Display cases[] = {
        {"U<sub>R</sub> = 5", "U<tspan dy=\"4\" font-size=\"11\">R</tspan><tspan dy=\"-4\"></tspan> = 5"},
        {"<sub>a</sub>x<sub>b</sub>",
         "<tspan dy=\"4\" font-size=\"11\">a</tspan><tspan dy=\"-4\"></tspan>x"
         "<tspan dy=\"4\" font-size=\"11\">b</tspan><tspan dy=\"-4\"></tspan>"},
        {"m<sup>2</sup>", "m<tspan dy=\"-6\" font-size=\"11\">2</tspan><tspan dy=\"6\"></tspan>"},
        {"m<sub>2</sub>", "m<tspan dy=\"4\" font-size=\"11\">2</tspan><tspan dy=\"-4\"></tspan>"},
        {"m<sub>3</sub>", "m<tspan dy=\"4\" font-size=\"11\">3</tspan><tspan dy=\"-4\"></tspan>"},
        {"<sub> </sub>", "<tspan dy=\"4\" font-size=\"11\"> </tspan><tspan dy=\"-4\"></tspan>"},
        {"a<tspan dy=\"-4\"> </tspan>b<tspan dy=\"6\"> </tspan>",
         "a<tspan dy=\"-4\"></tspan>b<tspan dy=\"6\"></tspan>"},
        {"<b>U</b> &amp; I", "<b>U</b> &amp; I"},
        {"plain", "plain"},
    };
    // Twice, the second time backwards: a text met before still gives its own runs.
    for (const bool backwards : {false, true})
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[backwards ? std::size(cases) - 1 - k : k];
            SCOPED_TRACE(c.symbol);
            EXPECT_EQ(app::htmlToSvgText(c.symbol), c.html);
        }
}

TEST(SvgQuantityLabel, SymbolWithValueOrAlone)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* symbol;
        double value;
        const char* unit;
        const char* label;
    };
    const Case cases[] = {
        {"I_N", 2.5, "A", "I<tspan dy=\"4\" font-size=\"11\">N</tspan><tspan dy=\"-4\"></tspan> = 2,5 A"},
        {"I_N", nan, "A", "I<tspan dy=\"4\" font-size=\"11\">N</tspan><tspan dy=\"-4\"></tspan>"},
        {"U", -inf, "V", "U"},
        {"phi", 36.8699, "°", "φ = 36,87°"},
        {"n", 12, "", "n = 12"},
        {"C", 47e-6, "F", "C = 47 µF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(app::svgQuantityLabel(c.symbol, c.value, c.unit), c.label);
    }
}

// Drawings write a value that would need a power of ten with its SI prefix, as students do;
// units without prefixes and values without a power of ten are written as everywhere else.
TEST(FigureQuantity, PowersOfTenBecomePrefixes)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    struct Case {
        double value;
        const char* unit;
        const char* shown;
    };
    const Case cases[] = {
        {47e-6, "F", "47 µF"},
        {100e-9, "F", "100 nF"},
        {2.2e-12, "F", "2,2 pF"},
        {4.7e-6, "F", "4,7 µF"},
        {-47e-6, "F", "−47 µF"},
        {0.5, "F", "0,5 F"},
        {5e-4, "A", "500 µA"},
        {0.0123, "A", "0,0123 A"},
        {1.2e7, "W", "12 MW"},
        {2.5e-4, "H", "250 µH"},
        {230, "V", "230 V"},
        {0, "F", "0 F"},
        {47e-6, "m", "47·10⁻⁶ m"},
        {47e-6, "", "47·10⁻⁶"},
        // The prefix of the value as written, and none where the number would need a power of ten.
        {0.00099999999995, "A", "1 mA"},
        {999.9999999e-12, "F", "1 nF"},
        {4.9117e-16, "W", "491,17·10⁻¹⁸ W"},
        {2.5e16, "Hz", "25·10¹⁵ Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(app::figureQuantity(c.value, c.unit), c.shown);
        // No power of ten is left where the unit takes a prefix.
        const std::string text = app::figureQuantity(c.value, c.unit);
        const bool prefixable = std::string(c.unit) != "m" && std::string(c.unit) != "";
        const bool prefixFits = std::fabs(c.value) >= 1e-15 && std::fabs(c.value) < 1e16;
        EXPECT_EQ(text.find("·10") == std::string::npos, c.value == 0 || (prefixable && prefixFits));
    }
    EXPECT_EQ(app::htmlCrumbEquals(47e-6, "F"),
              " <span class=\"crumb\">(= " + app::figureQuantity(47e-6, "F") + ")</span>");
    DisplaySettingsScope dot(false, app::RoundingMode::precise);
    EXPECT_EQ(app::figureQuantity(4.7e-6, "F"), "4.7 µF");
}

TEST(SvgSymbol, EveryLabelIsWellFormedXml)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    std::vector<std::string> symbols;
    for (const auto& entry : app::symbolDisplayNames) symbols.push_back(entry.first);
    for (const auto& c : kRules) symbols.push_back(c.symbol);
    const char* units[] = {"", "V", "A", "Ω", "W", "F", "H", "VA", "VAr", "Hz", "°", "mm²", "%", "Ω·m"};
    for (const auto& s : symbols) {
        SCOPED_TRACE(s);
        EXPECT_EQ(testxml::xmlFragmentFault(app::svgSymbol(s)), "");
        for (const char* unit : units)
            EXPECT_EQ(testxml::xmlFragmentFault(app::svgQuantityLabel(s, -4.7e-9, unit)), "");
    }
}

TEST(XmlCheck, CatchesTheFaultsItIsThereFor)
{
    const char* bad[] = {"<a><b></a></b>", "<a>x < y</a>", "<a>&nbsp;</a>", "<a x=1/>",     "<a x=\"1\" x=\"2\"/>",
                         "<a/><b/>",       "<a>",          "text",          "<a x=\"<\"/>", "<a>&amp</a>"};
    for (const char* xml : bad) {
        SCOPED_TRACE(xml);
        EXPECT_NE(testxml::xmlFault(xml), "");
    }
    EXPECT_EQ(
        testxml::xmlFault("<?xml version=\"1.0\"?><svg a=\"1\" b='&lt;'><!-- c --><t>&#8722;&#x2212; ></t></svg>"), "");
}

TEST(HtmlCrumbEquals, RestatesWithAnSiPrefix)
{
    DisplaySettingsScope display(true, app::RoundingMode::precise);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const char* unit;
        const char* inner;
    };  // inner "" means no crumb
    const Case cases[] = {
        {0.0047, "A", "4,7 mA"},
        {0.05, "A", "50 mA"},
        {0.09999, "A", "99,99 mA"},
        {12000, "W", "12 kW"},
        {10000, "W", "10 kW"},
        {47000, "Ω", "47 kΩ"},
        {2.2e6, "VAr", "2,2 MVAr"},
        {4.7e-9, "F", "4,7 nF"},
        {2.2e-11, "F", "22 pF"},
        {2.5e13, "Hz", "25000 GHz"},  // exponent held at 9
        {1e-15, "F", "0,001 pF"},     // exponent held at -12
        {0.00099999999995, "A", "1 mA"},
        {-0.00099999999995, "A", "−1 mA"},
        {4.9117e-16, "W", ""},  // no prefix writes it without a power of ten
        {2.5e16, "Hz", ""},
        {-0.0047, "A", "−4,7 mA"},
        {0.2, "A", ""},
        {0.1, "A", ""},
        {5000, "W", ""},
        {9999.9, "W", ""},
        {0, "V", ""},
        {0.0047, "m", ""},
        {0.0047, "Ω·m", ""},
        {0.0047, "a", ""},
        {nan, "A", ""},
        {std::numeric_limits<double>::infinity(), "A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.unit);
        const std::string expected = *c.inner ? std::string(" <span class=\"crumb\">(= ") + c.inner + ")</span>" : "";
        EXPECT_EQ(app::htmlCrumbEquals(c.value, c.unit), expected);
    }
}

TEST(HtmlCrumbEquals, FollowsTheDecimalSetting)
{
    DisplaySettingsScope display(false, app::RoundingMode::precise);
    EXPECT_EQ(app::htmlCrumbEquals(0.0047, "A"), " <span class=\"crumb\">(= 4.7 mA)</span>");
}

TEST(SubscriptMarkup, LettersDigitsAndGreekAfterUnderscore)
{
    const Display cases[] = {
        {"R_total + R_2", "R<sub>total</sub> + R<sub>2</sub>"},
        {"I_Ngrp2", "I<sub>Ngrp2</sub>"},
        {"Z_s = U_0 / I_a", "Z<sub>s</sub> = U<sub>0</sub> / I<sub>a</sub>"},
        {"P_Δ = 3·P_Y", "P<sub>Δ</sub> = 3·P<sub>Y</sub>"},
        {"I_NΔ = 3·I_NY", "I<sub>NΔ</sub> = 3·I<sub>NY</sub>"},
        {"φ_φ", "φ<sub>φ</sub>"},
        {"I_start,Y = I_start,Δ / 3", "I<sub>start,Y</sub> = I<sub>start,Δ</sub> / 3"},
        {"U_N, I_N", "U<sub>N</sub>, I<sub>N</sub>"},
        {"P_før", "P<sub>før</sub>"},
        {"a_b_c", "a<sub>b</sub><sub>c</sub>"},
        {"Strøm I_N i kabel", "Strøm I<sub>N</sub> i kabel"},
        {"Svar: ______ Ω", "Svar: ______ Ω"},
        {"x_ y", "x_ y"},
        {"x_", "x_"},
        {"_", "_"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(app::subscriptMarkup(c.symbol), c.html);
    }
}

}  // namespace
