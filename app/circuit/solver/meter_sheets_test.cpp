// Sheets of circuits with meters: the totals, the rows, each part's current and every Kontrol row
// are the circuit that was solved (an ideal ammeter a wire, an ideal voltmeter open, a meter with
// an inner resistance a resistor), worked out here in exact complex arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/symbols.h"
#include "core/math_constants.h"

using namespace fl;
using fl::test::has;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

const double kW = fl::twoPi * 50;

class MeterSheets : public fl::test::SheetFixture {};

cd par(cd a, cd b)
{
    return a * b / (a + b);
}

std::string figure(double value, const char* unit)
{
    return app::figureQuantity(value, unit);
}

// The row of the results table that starts with heading, "" when there is none.
std::string tableRow(const std::string& html, const std::string& heading)
{
    const std::string start = "<tr><td>" + heading + "</td>";
    const std::size_t at = html.find(start);
    if (at == std::string::npos) return "";
    return html.substr(at, html.find("</tr>", at) - at);
}

// The "Givet" list of a sheet.
std::string givenList(const std::string& html)
{
    const std::size_t at = html.find("<h3 class=\"sh\">Givet</h3>");
    if (at == std::string::npos) return "";
    return html.substr(at, html.find("<h3", at + 1) - at);
}

// The Kontrol section of a sheet.
std::string controlText(const std::string& html)
{
    const std::size_t at = html.find("<h3 class=\"sh\">Kontrol</h3>");
    if (at == std::string::npos) return "";
    const std::size_t end = html.find("<h3", at + 1);
    return html.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct Repro {
    const char* what;
    const char* tree;
    const char* mode;
    fl::test::Typed typed;
    std::map<std::string, std::string> ownR;  // inner resistance of a meter
    // Worked out here: the values the solve must hold, and texts each row must show.
    std::function<std::map<std::string, double>()> exact;
    std::map<std::string, std::vector<std::string>> rows{};  // table row heading -> figures
    std::vector<std::string> given{};                        // lines of "Givet" must hold
    std::vector<std::string> control{};                      // the Kontrol section must hold
    std::vector<std::string> hides{};                        // the sheet must not hold
};

const char* const kR1 = "R1 <span class=\"crumb\">modstand</span>";
const char* const kL1 = "L1 <span class=\"crumb\">spole</span>";

TEST_F(MeterSheets, EveryTotalRowAndCheckIsTheSolvedCircuits)
{
    // A voltmeter across the source, as a student measures U: the group it made disappears.
    const double xA = kW * 0.01, zA = std::abs(cd(560, xA)), iA = 110 / zA;
    // An ammeter in the line and a voltmeter across the coil: R1 and L1 found.
    const double xB = 14 / 0.46, rB = std::sqrt(48.0 * 48 - 14.0 * 14) / 0.46;
    // A voltmeter of 1 kΩ across a branch: it takes its share of P.
    const cd zBranch = cd(10000, -1 / (kW * 22e-6)), zPar = par(zBranch, 1000);
    const double iC = 57.834 / std::abs(zPar);
    const double rC = std::sqrt(std::pow(110 / iC, 2) - std::pow(zPar.imag(), 2)) - zPar.real();
    const double pC = iC * iC * rC + 57.834 * 57.834 / 1000 + std::pow(57.834 / std::abs(zBranch), 2) * 10000;
    // An ammeter of 0,5 Ω in the line.
    const double xD = kW * 0.1, rD = std::sqrt(115.0 * 115 - xD * xD);
    // Direct current, a voltmeter across the source.
    const double iE = 24.0 / 150;

    const Repro repros[] = {
        {"voltmeter across the source (AC)",
         "S{P{S{R,L},V}}",
         "ac",
         {{{"R1", "560"}, {"L1", "0,01"}}, {{"U", "110"}}},
         {},
         [&] {
             return std::map<std::string, double>{{"R_tot", 560}, {"X_tot", xA}, {"Z", zA},
                                                  {"I", iA},      {"I_R1", iA},  {"I_L1", iA}};
         },
         {{"Hele kredsen", {figure(560, "Ω"), figure(xA, "Ω"), figure(zA, "Ω"), figure(iA, "A")}},
          {kR1, {figure(iA, "A")}},
          {kL1, {figure(iA, "A")}}},
         {},
         {"Spændingstrekanten", "<b>" + figure(110, "V") + "</b>", "✓ Passer</p>"},
         {"Parallelgruppe A", "Seriegruppe B", "✗", "afrunding"}},
        {"ammeter in the line, voltmeter across the coil",
         "S{A,R,P{L,V}}",
         "ac",
         {{{"A1", "0,46"}, {"V1", "14"}}, {{"U", "48"}}},
         {},
         [&] {
             return std::map<std::string, double>{{"R1", rB},     {"L1", xB / kW},
                                                  {"X_tot", xB},  {"R_tot", rB},
                                                  {"I_L1", 0.46}, {"phi", std::atan2(xB, rB) / fl::radiansPerDegree}};
         },
         {{"Hele kredsen", {figure(rB, "Ω"), figure(xB, "Ω")}}, {kL1, {figure(0.46, "A")}}},
         {"amperemeter A1 viser den samlede strøm", "voltmeter V1 viser spændingen over spole L1"},
         {"✓ Passer</p>"},
         {"<td>Hele kredsen</td><td>ohmsk</td>", "✗", "(= ", "U_L1"}},
        {"voltmeter of 1 kΩ across a branch",
         "S{R,P{S{R,C},V}}",
         "ac",
         {{{"R2", "10k"}, {"C1", "22µ"}, {"V1", "57,834"}}, {{"U", "110"}}},
         {{"V1", "1k"}},
         [&] {
             return std::map<std::string, double>{{"R1", rC}, {"P", pC}, {"I", iC}};
         },
         {{"Hele kredsen", {figure(iC, "A")}}},
         {figure(1000, "Ω") + " <span class=\"crumb\">– indre modstand i voltmeter V1</span>"},
         {"Summen af I² · R skal give P", "<b>" + figure(pC, "W") + "</b>", "✓ Passer</p>"},
         {"✗", "afrunding", "V1 <span class=\"crumb\">modstand"}},
        {"ammeter of 0,5 Ω in the line",
         "S{A,R,L}",
         "ac",
         {{{"A1", "2"}, {"L1", "0,1"}}, {{"U", "230"}}},
         {{"A1", "0,5"}},
         [&] {
             return std::map<std::string, double>{{"R1", rD - 0.5}, {"R_tot", rD}, {"P", 4 * rD}, {"X_tot", xD}};
         },
         {{"Hele kredsen", {figure(rD, "Ω"), figure(xD, "Ω")}}},
         {figure(0.5, "Ω") + " <span class=\"crumb\">– indre modstand i amperemeter A1</span>"},
         {"<b>" + figure(4 * rD, "W") + "</b>", "<span class=\"v\">A<sub>1</sub></span>", "✓ Passer</p>"},
         {"✗", "afrunding"}},
        {"voltmeter across the source (DC)",
         "S{P{S{R,R},V}}",
         "dc",
         {{{"R1", "100"}, {"R2", "50"}, {"V1", "24"}}, {}},
         {},
         [&] {
             return std::map<std::string, double>{{"U", 24}, {"I", iE}, {"I_R1", iE}, {"U_R2", 50 * iE}};
         },
         {{"Hele kredsen", {figure(150, "Ω"), figure(iE, "A")}}, {kR1, {figure(iE, "A")}}},
         {"voltmeter V1 viser kildespændingen"},
         {"Kirchhoffs 2. lov", "✓ Passer</p>"},
         {"Parallelgruppe A", "✗"}},
        // A reading typed to more digits than the sheet prints, the worked current 0,99999999995 mA: the
        // same number to every digit either shows, so no line of rounding and no "≈".
        {"a reading typed to six digits, worked to its last digit (DC)",
         "S{A,R}",
         "dc",
         {{{"A1", "0,00100000"}, {"R1", "1000,00000005"}}, {{"U", "1"}}},
         {},
         [&] {
             return std::map<std::string, double>{{"I", 1 / 1000.00000005}};
         },
         {{kR1, {figure(1 / 1000.00000005, "A")}}},
         {"0,00100000 A <span class=\"crumb\">– amperemeter A1 viser den samlede strøm"},
         {"Kirchhoffs 2. lov", "✓ Passer</p>"},
         {"passer ikke helt præcist", "≈", "afrunding"}},
        {"a reading typed to six digits, worked to its last digit (AC)",
         "S{A,R}",
         "ac",
         {{{"A1", "0,00100000"}, {"R1", "1000,00000005"}}, {{"U", "1"}}},
         {},
         [&] {
             return std::map<std::string, double>{{"I", 1 / 1000.00000005}, {"P", 1 / 1000.00000005}};
         },
         {{kR1, {figure(1 / 1000.00000005, "A")}}},
         {"0,00100000 A <span class=\"crumb\">– amperemeter A1 viser den samlede strøm"},
         {"Spændingstrekanten", "✓ Passer</p>"},
         {"passer ikke helt præcist", "≈", "afrunding"}},
    };
    for (const Repro& r : repros) {
        SCOPED_TRACE(r.what);
        typedCircuit(r.tree, r.mode, r.typed);
        for (const auto& [name, ownR] : r.ownR) node(name)->ownR = ownR;
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        for (const auto& [name, value] : r.exact()) {
            SCOPED_TRACE(name);
            const auto it = out.values.find(name);
            ASSERT_NE(it, out.values.end());
            EXPECT_NEAR(it->second, value, 1e-6 * std::fabs(value));
        }
        for (const auto& [heading, figures] : r.rows) {
            SCOPED_TRACE(heading);
            const std::string row = tableRow(out.sheet.html(), heading);
            ASSERT_NE(row, "");
            for (const std::string& f : figures) EXPECT_TRUE(has(row, f)) << f << "\n" << row;
        }
        const std::string given = givenList(out.sheet.html());
        for (const std::string& line : r.given) EXPECT_TRUE(has(given, line)) << line << "\n" << given;
        const std::string control = controlText(out.sheet.html());
        for (const std::string& text : r.control) EXPECT_TRUE(has(control, text)) << text << "\n" << control;
        for (const std::string& text : r.hides) EXPECT_FALSE(has(out.sheet.html(), text)) << text;
    }
}

// L and C in parallel at resonance: what is left of the group's admittance is the arithmetic's
// rounding, so the sheet says the group blocks the current instead of printing its digits; a
// few per cent off resonance the current is the exact circuit's.
TEST_F(MeterSheets, AGroupAtParallelResonanceBlocksTheCurrent)
{
    struct Case {
        const char* c1;
        double farad;
        bool blocks;
    };
    const Case cases[] = {{"460,5508347379µ", 460.5508347379e-6, true}, {"440µ", 440e-6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c1);
        const double bL = 1 / (kW * 0.022), bC = kW * c.farad;
        // The admittance left is below what double arithmetic carries of its terms, or clearly not.
        EXPECT_EQ(std::fabs(bL - bC) < 1e-12 * (bL + bC), c.blocks);
        typedCircuit("S{R,P{L,C}}", "ac", {{{"R1", "47"}, {"L1", "0,022"}, {"C1", c.c1}}, {{"U", "400"}}});
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        const std::string blocked = "Parallelgruppe A spærrer for strømmen (parallelresonans), så I ≈ 0 A.";
        EXPECT_EQ(has(out.sheet.html(), blocked), c.blocks);
        if (c.blocks) {
            for (const char* noise : {"GΩ", "pA", "pW", "10¹⁵", "reelt svar"})
                EXPECT_FALSE(has(out.sheet.html(), noise));
            continue;
        }
        const double i = 400 / std::abs(47.0 + 1.0 / cd(0, bC - bL));
        EXPECT_NEAR(out.values.at("I"), i, 1e-9 * i);
        EXPECT_TRUE(has(tableRow(out.sheet.html(), "Hele kredsen"), figure(i, "A")));
    }
}

}  // namespace
