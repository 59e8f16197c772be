#include "tools/solvers/cable_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"
#include "tools/solvers/tool_inputs.h"

using namespace fl;

namespace {

using Fields = std::map<std::string, std::string>;

const std::vector<double> sections{1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300};

class CableSolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

// The sizing worked out here: the current, the conductor length and the smallest section.
struct Sized {
    double current, l, qmin, q, dUp;
    std::size_t index;
};

Sized size(bool three, double u, double current, double lk, double limit, double rho, std::size_t firstMade = 0)
{
    Sized s{};
    s.current = current;
    s.l = three ? lk : 2 * lk;
    const double f = three ? std::sqrt(3.0) : 1.0;
    s.qmin = rho * s.l * f * current / (u * limit / 100);
    s.index = firstMade;
    while (s.index < sections.size() && sections[s.index] < s.qmin - 1e-9) ++s.index;
    s.q = s.index < sections.size() ? sections[s.index] : NAN;
    s.dUp = f * current * rho * s.l / s.q * 100 / u;
    return s;
}

ToolOut solve(const Fields& fields, bool three, double rho = 0.0175)
{
    ToolOut out;
    cableSolve(out, fields, three, rho);
    return out;
}

// The rows of the comparison table, its head first.
std::vector<std::string> rowsOf(const std::string& html)
{
    std::vector<std::string> rows;
    const auto table = html.rfind("<tr", html.find("<th>Tværsnit</th>"));
    const auto end = html.find("</table>", table);
    for (auto at = html.find("<tr", table); at != std::string::npos && at < end; at = html.find("<tr", at + 1))
        rows.push_back(html.substr(at, html.find("</tr>", at) - at));
    return rows;
}

}  // namespace

TEST_F(CableSolve, ChoosesTheSmallestSectionWithinTheLimit)
{
    struct Case {
        const char* what;
        bool three;
        double rho;
        Fields f;
        double u, current, lk, limit;
        double q;  // from the worked examples
    };
    const double iFromP = 20000 / (400 * std::sqrt(3.0) * 0.85);
    const Case cases[] = {
        {"1-faset 16 A",
         false,
         0.0175,
         {{"U", "230"}, {"I", "16"}, {"Lk", "20"}, {"dUpmax", "4"}},
         230,
         16,
         20,
         4,
         1.5},
        {"3-faset ud fra P",
         true,
         0.0175,
         {{"U", "400"}, {"P", "20000"}, {"cosphi", "0,85"}, {"Lk", "50"}, {"dUpmax", "3"}},
         400,
         iFromP,
         50,
         3,
         6},
        {"1-faset langt kabel",
         false,
         0.0175,
         {{"U", "230"}, {"I", "32"}, {"Lk", "120"}, {"dUpmax", "3"}},
         230,
         32,
         120,
         3,
         25},
        {"3-faset aluminium",
         true,
         0.0287,
         {{"U", "400"}, {"I", "200"}, {"Lk", "150"}, {"dUpmax", "2"}},
         400,
         200,
         150,
         2,
         240},
        {"1-faset med P og I: I vinder",
         false,
         0.0175,
         {{"U", "230"}, {"I", "10"}, {"P", "99999"}, {"cosphi", "0,5"}, {"Lk", "30"}, {"dUpmax", "3"}},
         230,
         10,
         30,
         3,
         2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolOut out = solve(c.f, c.three, c.rho);
        ASSERT_TRUE(out.ok) << out.message;
        const Sized s = size(c.three, c.u, c.current, c.lk, c.limit, c.rho, c.rho == 0.0175 ? 0 : 5);
        EXPECT_EQ(s.q, c.q);
        ASSERT_EQ(out.values.size(), 1u);
        EXPECT_EQ(out.values[0].name, "q");
        EXPECT_EQ(out.values[0].value, c.q);
        EXPECT_EQ(out.values[0].unit, "mm²");
        EXPECT_EQ(out.kind, "Kabeldimensionering");
        EXPECT_NE(out.sheet.html().find("<p class=\"ok\">✓ " + app::formatQuantity(s.dUp, "%") +
                                        " er under grænsen på " + app::formatQuantity(c.limit, "%") + "</p>"),
                  std::string::npos);
        EXPECT_NE(out.sheet.html().find("Kabel ud fra spændingsfaldet: " + app::formatNumber(c.q, 5) + " mm² " +
                                        (c.rho == 0.0175 ? "kobber" : "aluminium")),
                  std::string::npos);
        EXPECT_NE(out.sheet.html().find(std::string("Kabeldimensionering · ") + (c.three ? "3-faset" : "1-faset")),
                  std::string::npos);
        EXPECT_EQ(count(out.sheet.html(), "<div class=\"step\">"), c.f.count("I") ? 6 : 7);
        EXPECT_EQ(out.sheet.html().find("id=\"kbsheet\"") != std::string::npos, true);
    }
}

TEST_F(CableSolve, WorkedSingleAndThreePhaseExamples)
{
    const ToolOut one = solve({{"U", "230"}, {"I", "16"}, {"Lk", "20"}, {"dUpmax", "4"}}, false);
    ASSERT_TRUE(one.ok);
    for (const char* shown : {"9,2 V", "40 m", "0,575 Ω", "1,2174 mm²", "0,46667 Ω", "7,4667 V", "3,2464 %"})
        EXPECT_NE(one.sheet.html().find(shown), std::string::npos) << shown;
    const auto rows = rowsOf(one.sheet.html());
    ASSERT_EQ(rows.size(), 8u);  // head and seven sections
    EXPECT_NE(rows[1].find("<tr class=\"calc\"><td>1,5 mm²</td>"), std::string::npos);
    EXPECT_NE(rows[7].find("<td>25 mm²</td>"), std::string::npos);
    EXPECT_NE(rows[0].find(" (frem + tilbage)"), std::string::npos);

    const ToolOut three =
        solve({{"U", "400"}, {"P", "20000"}, {"cosphi", "0,85"}, {"Lk", "50"}, {"dUpmax", "3"}}, true);
    ASSERT_TRUE(three.ok);
    for (const char* shown : {"33,962 A", "12 V", "0,204 Ω", "4,2892 mm²", "0,14583 Ω", "8,5784 V", "2,1446 %"})
        EXPECT_NE(three.sheet.html().find(shown), std::string::npos) << shown;
    const auto rows3 = rowsOf(three.sheet.html());
    ASSERT_EQ(rows3.size(), 8u);
    EXPECT_EQ(rows3[0].find("frem + tilbage"), std::string::npos);
    const char* expected[] = {"2,5", "4", "6", "10", "16", "25", "35"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_NE(rows3[i + 1].find(std::string("<td>") + expected[i] + " mm²</td>"), std::string::npos);
        EXPECT_EQ(rows3[i + 1].find("✗ for stort fald") != std::string::npos, i < 2);
    }
    // Step a names the three-phase sheet; steps c and d carry no page.
    EXPECT_NE(three.sheet.html().find("Strømmen ud fra effekten <span class=\"crumb\">(YΔ-arket)</span>"),
              std::string::npos);
    EXPECT_NE(three.sheet.html().find("regnes med én leder</p>"), std::string::npos);
}

TEST_F(CableSolve, ComparisonWindowAtTheTopOfTheTable)
{
    struct Case {
        double current;
        double q;
        std::size_t rows;
        const char* first;
    };
    // Three-phase 400 V, 100 m, 1 %: qmin = 0.0175 · 100 · √3 · I / 4.
    const Case cases[] = {{300, 240, 4, "150"}, {350, 300, 3, "185"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        const Fields f{{"U", "400"}, {"I", app::formatNumber(c.current, 5)}, {"Lk", "100"}, {"dUpmax", "1"}};
        const Sized s = size(true, 400, c.current, 100, 1, 0.0175);
        ASSERT_EQ(s.q, c.q);
        const ToolOut out = solve(f, true);
        ASSERT_TRUE(out.ok) << out.message;
        const auto rows = rowsOf(out.sheet.html());
        ASSERT_EQ(rows.size(), c.rows + 1);
        EXPECT_NE(rows[1].find(std::string("<td>") + c.first + " mm²</td>"), std::string::npos);
    }
}

TEST_F(CableSolve, SectionEqualToTheNeedIsTaken)
{
    // qmin = 0.0175 · 2 · 100 · I / (230 · 0.04) = 2.5 exactly for I = 6.5714…
    const double current = 2.5 * 230 * 0.04 / (0.0175 * 200);
    const ToolOut out =
        solve({{"U", "230"}, {"I", "2,5*230*0,04/(0,0175*200)"}, {"Lk", "100"}, {"dUpmax", "4"}}, false);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_NEAR(current, 6.5714, 1e-4);
    EXPECT_EQ(out.values[0].value, 2.5);
}

// Aluminium is not made below 16 mm²: a small load still gets 16 mm², and the lists leave the
// smaller sections out.
TEST_F(CableSolve, AluminiumStartsAtSixteen)
{
    const ToolOut out = solve({{"U", "230"}, {"I", "2"}, {"Lk", "5"}, {"dUpmax", "4"}}, false, 0.0287);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.values[0].value, 16);
    const auto rows = rowsOf(out.sheet.html());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_NE(rows[1].find("<tr class=\"calc\"><td>16 mm²</td>"), std::string::npos);
    EXPECT_NE(out.sheet.html().find("Standardtværsnit: <b class=\"ok\">16</b> · 25"), std::string::npos);
    EXPECT_EQ(out.sheet.html().find("<td>10 mm²</td>"), std::string::npos);
    // Copper with the same load takes the smallest section.
    EXPECT_EQ(solve({{"U", "230"}, {"I", "2"}, {"Lk", "5"}, {"dUpmax", "4"}}, false).values[0].value, 1.5);
}

TEST_F(CableSolve, Refusals)
{
    const std::string fill = "Udfyld spændingen, kabellængden, det største spændingsfald og enten I eller P.";
    struct Case {
        const char* what;
        Fields f;
        std::string message;
    };
    const Fields base{{"U", "230"}, {"I", "16"}, {"Lk", "20"}, {"dUpmax", "4"}};
    auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> change) {
        Fields f = base;
        for (const auto& [k, v] : change) f[k] = v;
        return f;
    };
    const Case cases[] = {
        {"unreadable P while I is given", with({{"P", "abc"}}), "Jeg kan ikke læse " + joinVarNames({"P"})},
        {"no voltage", with({{"U", ""}}), fill},
        {"no length", with({{"Lk", ""}}), fill},
        {"neither I nor P", with({{"I", ""}, {"P", ""}}), fill},
        {"negative length", with({{"Lk", "-20"}}), "Længden Lkabel kan ikke være negativ (du skrev -20)."},
        {"zero length", with({{"Lk", "0"}}), "Længden Lkabel skal være større end 0 (du skrev 0)."},
        {"negative current", with({{"I", "-16"}}), "Strømmen I kan ikke være negativ (du skrev -16)."},
        {"zero current", with({{"I", "0"}}), "Strømmen I skal være større end 0 (du skrev 0)."},
        {"negative power", with({{"I", ""}, {"P", "-3000"}}), "Effekten P kan ikke være negativ (du skrev -3000)."},
        {"negative voltage", with({{"U", "-230"}}), "Spændingen U kan ikke være negativ (du skrev -230)."},
        {"negative limit", with({{"dUpmax", "-4"}}),
         "Grænsen for spændingsfaldet ΔU%max skal være større end 0 og mindre end 100 % (du skrev -4)."},
        {"limit of 150 %", with({{"dUpmax", "150"}}),
         "Grænsen for spændingsfaldet ΔU%max skal være større end 0 og mindre end 100 % (du skrev 150)."},
        {"cos φ above 1", with({{"I", ""}, {"P", "3000"}, {"cosphi", "1,2"}}),
         "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,2)."},
        {"more than 300 mm²", with({{"I", "2000"}, {"Lk", "500"}}), "Der skal bruges mindst "},
        {"zero voltage", with({{"U", "0"}}), "Spændingen U skal være større end 0 (du skrev 0)."},
        {"zero limit", with({{"dUpmax", "0"}}),
         "Grænsen for spændingsfaldet ΔU%max skal være større end 0 og mindre end 100 % (du skrev 0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolOut out = solve(c.f, false);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.values.empty());
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_EQ(out.kind, "Kabeldimensionering");
        EXPECT_EQ(out.message.rfind("<div class=\"msg bad\">", 0), 0u) << out.message;
        EXPECT_EQ(app::readableText(out.message).rfind(app::readableText(c.message), 0), 0u) << out.message;
        EXPECT_EQ(describe("qmin"), "");  // the describer is gone on every way out
    }
}

TEST_F(CableSolve, PowerFactorDefaultsToOne)
{
    const ToolOut out = solve({{"U", "230"}, {"P", "3680"}, {"cosphi", ""}, {"Lk", "20"}, {"dUpmax", "4"}}, false);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_NE(out.sheet.html().find(app::htmlCrumbBlock("cosphi", {}, 1, "", "effektfaktor")), std::string::npos);
    EXPECT_NE(out.sheet.html().find("16 A"), std::string::npos);  // I = 3680 / 230
    EXPECT_EQ(out.values[0].value, 1.5);
    // With I given, neither P nor cos φ is among the givens.
    const ToolOut withI =
        solve({{"U", "230"}, {"I", "16"}, {"P", "3680"}, {"cosphi", "0,5"}, {"Lk", "20"}, {"dUpmax", "4"}}, false);
    EXPECT_EQ(withI.sheet.html().find("effektfaktor"), std::string::npos);
    EXPECT_EQ(withI.sheet.html().find("Strømmen ud fra effekten"), std::string::npos);
}

// A length typed as a calculation with its unit is that length: "2*17,5 m" is 35 m, never 35 mm,
// and the cable is sized for it.
TEST_F(CableSolve, ALengthTypedAsACalculationWithItsUnit)
{
    // 230 V, 13 A, 35 m one way, at most 4 %: qmin = 0,0175·70·13/(230·0,04) = 1,73 mm², so 2,5 mm²
    // with 13·0,0175·70/2,5·100/230 = 2,7696 %.
    const Sized s = size(false, 230, 13, 35, 4, 0.0175);
    ASSERT_EQ(s.q, 2.5);
    ASSERT_NEAR(s.dUp, 2.7696, 5e-5);
    struct Case {
        const char* typed;
        const char* refusal;  // "" when read as 35 m
    };
    const Case cases[] = {
        {"35", ""},
        {"35 m", ""},
        {"2*17,5 m", ""},
        {"70/2 m", ""},
        {"2 · 17,5m", ""},
        {"0,035 km", ""},
        {"35 000 mm", ""},
        {"35 m m", "Jeg kan ikke læse"},
        {"5 1/2", "Jeg kan ikke læse"},
        {"2*17,5 A", "Lkabel skal skrives i m (du skrev 2*17,5 A)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ToolOut out =
            solve({{"U", "230"}, {"I", "13"}, {"cosphi", "1"}, {"Lk", c.typed}, {"dUpmax", "4"}}, false, 0.0175);
        if (*c.refusal) {
            EXPECT_TRUE(has(app::readableText(out.message), c.refusal)) << out.message;
            continue;
        }
        ASSERT_TRUE(out.ok) << out.message;
        EXPECT_EQ(out.values[0].value, 2.5);
        EXPECT_TRUE(has(out.sheet.html(), app::formatQuantity(s.dUp, "%"))) << out.sheet.html();
        EXPECT_TRUE(has(out.sheet.html(), "2,7696 %"));
    }
}
