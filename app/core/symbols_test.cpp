#include "core/symbols.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"
#include "core/xml_wellformed_test_support.h"

namespace {

struct Display {
    const char* symbol;
    const char* html;
};

// Every entry of the display table, spelt out.
const Display kTable[] = {
    {"UR", "U<sub>R</sub>"},
    {"UL", "U<sub>L</sub>"},
    {"UC", "U<sub>C</sub>"},
    {"XL", "X<sub>L</sub>"},
    {"XC", "X<sub>C</sub>"},
    {"UB", "U<sub>B</sub>"},
    {"RI", "R<sub>I</sub>"},
    {"Ry", "R<sub>y</sub>"},
    {"Uy", "U<sub>y</sub>"},
    {"UI", "U<sub>I</sub>"},
    {"Ik", "I<sub>k</sub>"},
    {"Ueff", "U<sub>eff</sub>"},
    {"Umax", "U<sub>max</sub>"},
    {"RV", "R<sub>V</sub>"},
    {"UV", "U<sub>V</sub>"},
    {"RF", "R<sub>F</sub>"},
    {"UF", "U<sub>F</sub>"},
    {"IA", "I<sub>A</sub>"},
    {"UA", "U<sub>A</sub>"},
    {"RL", "R<sub>L</sub>"},
    {"QC", "Q<sub>C</sub>"},
    {"qmin", "q<sub>min</sub>"},
    {"Uss", "U<sub>ss</sub>"},
    {"Umid", "U<sub>mid</sub>"},
    {"R_l", "R<sub>l</sub>"},
    {"X_l", "X<sub>l</sub>"},
    {"l_stik", "l<sub>stik</sub>"},
    {"l_grp", "l<sub>grp</sub>"},
    {"R_tavle", "R<sub>tavle</sub>"},
    {"E_J", "E<sub>J</sub>"},
    {"k_el", "k<sub>el</sub>"},
    {"P_ud", "P<sub>ud</sub>"},
    {"P_ind", "P<sub>ind</sub>"},
    {"n_s", "n<sub>s</sub>"},
    {"P_1", "P<sub>1</sub>"},
    {"P_2", "P<sub>2</sub>"},
    {"P_tab", "P<sub>tab</sub>"},
    {"f_r", "f<sub>r</sub>"},
    {"R_e", "R<sub>e</sub>"},
    {"U_L", "U<sub>L</sub>"},
    {"I_a", "I<sub>a</sub>"},
    {"I_n", "I<sub>n</sub>"},
    {"Z_s", "Z<sub>s</sub>"},
    {"U_0", "U<sub>0</sub>"},
    {"hyp", "hyp"},
    {"Pris", "Pris"},
    {"B", "B"},
    {"h", "h"},
    {"M", "M"},
    {"T", "T"},
    {"phi", "φ"},
    {"cosphi", "cos φ"},
    {"rho", "ρ"},
    {"dU", "ΔU"},
    {"dUp", "ΔU%"},
    {"Rsh", "R<sub>shunt</sub>"},
    {"Ish", "I<sub>shunt</sub>"},
    {"mod", "mod.kat"},
    {"hos", "hos.kat"},
    {"Vs", "V<sub>sum</sub>"},
    {"Rt", "R<sub>total</sub>"},
    {"It", "I<sub>total</sub>"},
    {"Pt", "P<sub>total</sub>"},
    {"xs", "x<sub>sum</sub>"},
    {"ys", "y<sub>sum</sub>"},
    {"Iw", "I<sub>v</sub>"},
    {"Ib", "I<sub>r</sub>"},
    {"NV", "N/V"},
    {"QC1", "Q<sub>C</sub> pr. kondensator"},
    {"cosphi1", "cos φ<sub>1</sub>"},
    {"cosphi2", "cos φ<sub>2</sub>"},
    {"phi1", "φ<sub>1</sub>"},
    {"phi2", "φ<sub>2</sub>"},
    {"P_D", "P<sub>Δ</sub>"},
    {"I_ND", "I<sub>NΔ</sub>"},
    {"P_fejlF", "P<sub>fejl, fase</sub>"},
    {"P_fejlK", "P<sub>fejl, komponent</sub>"},
    {"Lk", "L<sub>kabel</sub>"},
    {"dUmax", "ΔU<sub>max</sub>"},
    {"I_Bdim", "I<sub>B,dim</sub>"},
    {"sinphi", "sin φ"},
    {"sinphi_k", "sin φ"},
    {"cosphi_k", "cos φ"},
    {"dU_f", "ΔU<sub>fase</sub>"},
    {"dU_ft", "ΔU<sub>fase,tot</sub>"},
    {"dU_n", "ΔU<sub>net</sub>"},
    {"Ik_fr", "I<sub>k,FR</sub>"},
    {"Ik_max", "I<sub>k,max</sub>"},
    {"R_sum", "ΣR"},
    {"X_sum", "ΣX"},
    {"R_kab", "R<sub>kabel</sub>"},
    {"X_kab", "X<sub>kabel</sub>"},
    {"Ik_net", "I<sub>k,min,net</sub>"},
    {"R_netmin", "R<sub>net</sub>"},
    {"I_Nks", "I<sub>N,kabelskab</sub>"},
    {"k_fr", "k"},
    {"k_v", "k<sub>varme</sub>"},
    {"R_lstik", "R<sub>l,stik</sub>"},
    {"R_lgrp", "R<sub>l,grp</sub>"},
    {"Ik_gt", "I<sub>k,min,tavle</sub>"},
    {"Ik_bg", "I<sub>k,min,brugsg.</sub>"},
    {"I_Ngrp", "I<sub>N,grp</sub>"},
    {"k_a", "k"},
    {"dUpmax", "ΔU%<sub>max</sub>"},
    {"RLmax", "R<sub>L,max</sub>"},
    {"T_tb", "T<sub>tilbage</sub>"},
    {"Inv", "Investering"},
    {"eta", "η"},
    {"d_dage", "d"},
    {"E_kWh", "E"},
    {"P_kW", "P"},
    {"t_s", "t"},
    {"B_aar", "B"},
    {"P1w", "P<sub>før</sub>"},
    {"P2w", "P<sub>efter</sub>"},
    {"tt", "t"},
    {"Rv", "R"},
    {"ev", "Værdi"},
    {"ed", "d"},
    {"eq", "q"},
    {"nr", "n"},
    {"k_st", "k"},
    {"I_st", "I<sub>start</sub>"},
    {"I_stY", "I<sub>start,Y</sub>"},
    {"I_stD", "I<sub>start,Δ</sub>"},
    {"omega", "ω"},
    {"u_t", "u"},
    {"alpha", "α"},
    {"I_dn", "I<sub>Δn</sub>"},
    {"U0", "U<sub>0</sub>"},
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

TEST(SymbolHtml, TableHoldsEveryEntryOnce)
{
    EXPECT_EQ(app::symbolDisplayNames.size(), 130u);
    for (const auto& c : kTable) {
        SCOPED_TRACE(c.symbol);
        const auto it = app::symbolDisplayNames.find(c.symbol);
        ASSERT_NE(it, app::symbolDisplayNames.end());
        EXPECT_EQ(it->second, c.html);
        EXPECT_EQ(app::symbolHtml(c.symbol), c.html);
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
        {"<sub> </sub>", "<tspan dy=\"4\" font-size=\"11\"> </tspan><tspan dy=\"-4\"></tspan>"},
        {"a<tspan dy=\"-4\"> </tspan>b<tspan dy=\"6\"> </tspan>",
         "a<tspan dy=\"-4\"></tspan>b<tspan dy=\"6\"></tspan>"},
        {"<b>U</b> &amp; I", "<b>U</b> &amp; I"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(app::htmlToSvgText(c.symbol), c.html);
    }
}

TEST(SvgQuantityLabel, SymbolWithValueOrAlone)
{
    DisplaySettingsScope display(true, "p5");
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
    DisplaySettingsScope display(true, "p5");
    struct Case {
        double value;
        const char* unit;
        const char* shown;
    };
    const Case cases[] = {
        {47e-6, "F", "47 µF"},     {100e-9, "F", "100 nF"}, {2.2e-12, "F", "2,2 pF"}, {4.7e-6, "F", "4,7 µF"},
        {-47e-6, "F", "−47 µF"},   {0.5, "F", "0,5 F"},     {5e-4, "A", "500 µA"},    {0.0123, "A", "0,0123 A"},
        {1.2e7, "W", "12 MW"},     {2.5e-4, "H", "250 µH"}, {230, "V", "230 V"},      {0, "F", "0 F"},
        {47e-6, "m", "47·10⁻⁶ m"}, {47e-6, "", "47·10⁻⁶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(app::figureQuantity(c.value, c.unit), c.shown);
        // No power of ten is left where the unit takes a prefix.
        const std::string text = app::figureQuantity(c.value, c.unit);
        EXPECT_EQ(text.find("·10") == std::string::npos, std::string(c.unit) != "m" && std::string(c.unit) != "");
    }
    EXPECT_EQ(app::htmlCrumbEquals(47e-6, "F"),
              " <span class=\"crumb\">(= " + app::figureQuantity(47e-6, "F") + ")</span>");
    DisplaySettingsScope dot(false, "p5");
    EXPECT_EQ(app::figureQuantity(4.7e-6, "F"), "4.7 µF");
}

TEST(SvgSymbol, EveryLabelIsWellFormedXml)
{
    DisplaySettingsScope display(true, "p5");
    std::vector<std::string> symbols;
    for (const auto& c : kTable) symbols.push_back(c.symbol);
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
    DisplaySettingsScope display(true, "p5");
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
    DisplaySettingsScope display(false, "p5");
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
