/*
 * Checks the voltage drop solver from typed text to finished sheet. Worked examples compare its
 * numbers with a separate C++ version of the formula, and count marks and phrases in the sheet's
 * HTML. Other tests pin the refusal texts, the edges of the limit table and the lengths typed as
 * calculations with units. The inputs are maps from field id to text with Danish decimal commas,
 * so reading the text is tested along with the arithmetic.
 */
#include "tools/solvers/drop_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"

using namespace fl;

namespace {

// Independent recomputation of the drop in per cent.
double expectedPercent(bool three, double u, double ib, double sf, double uf, double l, double r, double x,
                       double cosphi)
{
    // The positive root, as in the solver's own sin φ step, so the reactance adds to the drop.
    const double s = std::sqrt(1 - cosphi * cosphi);
    const double perLeg = ib * sf * uf * (l / 1000) * (r * cosphi + x * s);
    // perLeg is the drop in one conductor. Three-phase scales it by √3, single-phase by 2 for the
    // way out and back.
    return (three ? std::sqrt(3.0) * perLeg : 2 * perLeg) * 100 / u;
}

}  // namespace

TEST(DropSolve, WorkedExamples)
{
    // f holds what the user types, while the numbers repeat the same inputs for expectedPercent,
    // with 1 for a factor that is blank or left out. The two must be changed together.
    struct Case {
        bool three;
        std::map<std::string, std::string> f;
        double u, ib, sf, uf, l, r, x, cosphi;
        double dUp;
        int ticks;  // ✓ marks in the limit table
    };
    // The first case gives 10 · 0.02 · 7.41 = 1.482 V one way, 2.964 V in total and 1.2887 % of
    // 230 V. It leaves sf blank and omits uf and cosphi, so both ways of not giving a factor are
    // covered. The third case passes one of the four limits, hence 3 ticks.
    const Case cases[] = {
        {false,
         {{"U_F", "230"}, {"I_B", "10"}, {"l", "20"}, {"R_l", "7,41"}, {"X_l", "0,099"}, {"sf", ""}},
         230,
         10,
         1,
         1,
         20,
         7.41,
         0.099,
         1,
         1.2887,
         4},
        {true,
         {{"U_N", "400"}, {"I_B", "16"}, {"l", "50"}, {"R_l", "4,61"}, {"X_l", "0,117"}, {"cosphi", "0,9"}},
         400,
         16,
         1,
         1,
         50,
         4.61,
         0.117,
         0.9,
         1.4549,
         4},
        {false,
         {{"U_F", "230"},
          {"I_B", "20"},
          {"sf", "0,8"},
          {"uf", "1,25"},
          {"l", "120"},
          {"R_l", "1,83"},
          {"X_l", "0,091"},
          {"cosphi", "0,95"}},
         230,
         20,
         0.8,
         1.25,
         120,
         1.83,
         0.091,
         0.95,
         3.6875,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dUp);
        const ToolOut out = dropSolve(c.f, c.three);
        ASSERT_TRUE(out.ok) << out.message;
        const double want = expectedPercent(c.three, c.u, c.ib, c.sf, c.uf, c.l, c.r, c.x, c.cosphi);
        // Checks the hand-entered percentage against the formula, so a slip in a case's numbers
        // shows up here and not as a solver error.
        EXPECT_NEAR(want, c.dUp, 1e-4);
        // Stops the test before the indexing below could run past the end of the vector.
        ASSERT_EQ(out.values.size(), 2u);
        EXPECT_EQ(out.values[0].name, "dUp");
        EXPECT_NEAR(out.values[0].value, want, 1e-9);
        EXPECT_EQ(out.values[1].name, c.three ? "dU_n" : "dU_ft");
        // Turns the percentage back into volts: 1.2887 % of 230 V is 2.964 V.
        EXPECT_NEAR(out.values[1].value, want * c.u / 100, 1e-9);
        EXPECT_EQ(out.kind, c.three ? "Spaendingsfald 3-faset" : "Spaendingsfald 1-faset");
        EXPECT_EQ(count(out.sheet.html(), "<span class=\"ok\">✓</span>"), c.ticks);
        // The table has two rows with two limits each, so the cells without a tick must hold a
        // cross.
        EXPECT_EQ(count(out.sheet.html(), "<span class=\"bad\">✗</span>"), 4 - c.ticks);
        EXPECT_NE(out.sheet.html().find(c.three ? "sf3sheet" : "sf1sheet"), std::string::npos);
        EXPECT_NE(out.sheet.html().find("formelsamlingen s. 6"), std::string::npos);
        // Compares two truth values, so the hint about the neutral must be there in three-phase
        // and absent in single-phase.
        EXPECT_EQ(c.three, out.sheet.html().find("ingen strøm i nul") != std::string::npos);
    }
}

TEST(DropSolve, Refusals)
{
    // A valid single-phase input, with U_F and no U_N. Each case overwrites or adds fields on top
    // of it.
    const std::map<std::string, std::string> base{
        {"U_F", "230"}, {"I_B", "10"}, {"l", "20"}, {"R_l", "7,41"}, {"X_l", "0,099"}};
    struct Case {
        std::map<std::string, std::string> change;
        bool three;
        const char* text;
    };
    // Some three-phase cases give no U_N, so their range refusal has to appear even though the
    // voltage is missing too. The last case expects two refusals in one message, in the sheet's
    // order.
    const Case cases[] = {
        {{{"I_B", "abc"}, {"l", ""}}, false, "Jeg kan ikke læse "},
        {{{"U_F", ""}, {"l", ""}}, false, "Udfyld "},
        {{{"U_N", ""}}, true, "Udfyld "},
        {{{"cosphi", "0"}}, false, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 0)."},
        {{{"cosphi", "-0,5"}}, false, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev -0,5)."},
        {{{"cosphi", "1,2"}}, false, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,2)."},
        // A typed factor out of its range is refused rather than quietly taken as 1.
        {{{"sf", "0"}}, false, "Samtidighedsfaktoren sf skal være større end 0 og højst 1 (du skrev 0)."},
        {{{"sf", "5"}}, false, "Samtidighedsfaktoren sf skal være større end 0 og højst 1 (du skrev 5)."},
        {{{"uf", "-2"}}, false, "Udvidelsesfaktoren uf skal være mindst 1 (du skrev -2)."},
        {{{"uf", "0,5"}}, true, "Udvidelsesfaktoren uf skal være mindst 1 (du skrev 0,5)."},
        {{{"U_F", "0"}}, false, "Spændingen UF skal være større end 0 (du skrev 0)."},
        // A minus sign slipped in: the drop came out negative and passed every limit.
        {{{"I_B", "-10"}}, false, "Strømmen IB kan ikke være negativ (du skrev -10)."},
        {{{"l", "-20"}}, false, "Længden l kan ikke være negativ (du skrev -20)."},
        {{{"R_l", "-7,41"}}, false, "Modstanden pr. km Rl kan ikke være negativ (du skrev -7,41)."},
        {{{"X_l", "-0,099"}}, true, "Reaktansen pr. km Xl kan ikke være negativ (du skrev -0,099)."},
        {{{"U_N", "-400"}, {"l", "-5"}},
         true,
         "Spændingen UN kan ikke være negativ (du skrev -400). Længden l kan ikke være negativ (du skrev -5)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = base;
        for (const auto& [k, v] : c.change) f[k] = v;
        const ToolOut out = dropSolve(f, c.three);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_TRUE(out.values.empty());
        // Looks for the text anywhere in the message, because other refusals may stand before or
        // after it.
        EXPECT_NE(app::readableText(out.message).find(c.text), std::string::npos) << out.message;
        EXPECT_NE(out.message.find("bad"), std::string::npos);
    }
    // The missing voltage comes first and is the one the mode reads.
    auto f = base;
    f["U_F"] = "";
    f["l"] = "";
    const std::string msg = dropSolve(f, false).message;
    // Equal positions mean that the first "Udfyld " opens the exact list U_F, l, with the voltage
    // ahead of the length.
    EXPECT_EQ(msg.find("Udfyld " + app::htmlValueSpan("U_F") + ", " + app::htmlValueSpan("l") + "."),
              msg.find("Udfyld "))
        << msg;
    // The base holds only U_F, so the three-phase solver has to ask for U_N.
    EXPECT_NE(dropSolve(base, true).message.find(app::htmlValueSpan("U_N")), std::string::npos);
    // cos φ = 1 and blank factors are accepted.
    f = base;
    f["cosphi"] = "1";
    f["sf"] = " ";
    EXPECT_TRUE(dropSolve(f, false).ok);
    // The bounds themselves are factors a group can have.
    f["sf"] = "1";
    // 1 is the top of the range for sf and the bottom for uf, so this pins both bounds as
    // inclusive.
    f["uf"] = "1";
    EXPECT_TRUE(dropSolve(f, false).ok);
}

TEST(DropSolve, LimitTableEdge)
{
    // An excess of 5e-10 must still count as within 3 %, so that rounding noise does not turn a
    // tick into a cross.
    const std::string at3 = dropLimitTable(3.0 + 5e-10);
    EXPECT_EQ(count(at3, "✓</span>"), 4);
    // At 5.5 % two of the four limits are exceeded, which leaves two ticks.
    const std::string over = dropLimitTable(5.5);
    EXPECT_EQ(count(over, "✓</span>"), 2);
}

// The cable length reads a calculation with its unit as that many metres, in both systems.
TEST(DropSolve, ALengthTypedAsACalculationWithItsUnit)
{
    struct Case {
        const char* typed;
        double metres;  // NaN: refused
    };
    // The unit applies to the whole calculation: 2*10 mm is 20 mm, or 0.02 m. A doubled unit, a
    // mixed number such as 5 1/2 and a unit that is no length are refused.
    const Case cases[] = {{"20", 20},        {"2*10 m", 20},  {"40/2 m", 20},   {"0,02 km", 20},
                          {"2*10 mm", 0.02}, {"20 m m", NAN}, {"5 1/2 m", NAN}, {"2*10 V", NAN}};
    for (bool three : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (three ? " 3-faset" : " 1-faset"));
            std::map<std::string, std::string> f{{three ? "U_N" : "U_F", three ? "400" : "230"},
                                                 {"I_B", "10"},
                                                 {"l", c.typed},
                                                 {"R_l", "7,41"},
                                                 {"X_l", "0,099"},
                                                 {"cosphi", "0,9"}};
            const ToolOut out = dropSolve(f, three);
            // NaN compares unequal even to itself, so the refused cases have to be picked out with
            // isnan.
            if (std::isnan(c.metres)) {
                EXPECT_FALSE(out.ok) << out.sheet.html().substr(0, 200);
                continue;
            }
            ASSERT_TRUE(out.ok) << out.message;
            const double want = expectedPercent(three, three ? 400 : 230, 10, 1, 1, c.metres, 7.41, 0.099, 0.9);
            ASSERT_FALSE(out.values.empty());
            // Without this flag the loop would pass silently if no value carried the unit %.
            bool found = false;
            for (const ToolValue& v : out.values)
                if (v.unit == "%") {
                    // The tolerance is relative because the 0.02 m case gives a percentage a
                    // thousand times smaller than the 20 m ones.
                    EXPECT_NEAR(v.value, want, 1e-9 * want) << v.name;
                    found = true;
                }
            EXPECT_TRUE(found);
        }
}
