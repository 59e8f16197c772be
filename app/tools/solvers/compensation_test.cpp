/*
 * Runs the compensation solver on typed fields and holds its values and sheet text against figures
 * worked out here by another route. The helpers find the reactive power and the capacitance
 * without the solver's angle and reactance steps, so an error in those steps is not repeated in
 * the expected value. The tests go through the networks, power given by a current, the control of
 * a typed current, the refusals and full compensation. The wording is compared in Danish with a
 * decimal comma, which the fixture sets before each test.
 */
#include "tools/solvers/compensation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/math_constants.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"
#include "engine/eval_input.h"
#include "tools/solvers/tool_inputs.h"

using namespace fl;

namespace {

using Fields = std::map<std::string, std::string>;
using fl::pi;

class CompSolve : public ::testing::Test {
protected:
    // The palette and the configuration are shared by the whole program, so they are set afresh
    // before each test instead of relying on what ran earlier.
    void SetUp() override
    {
        app::currentPalette() = app::lightPalette();
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

ToolOut solve(const Fields& fields, const std::string& net)
{
    ToolOut out;
    compSolve(out, fields, net);
    return out;
}

// Finds tan φ from cos φ by Pythagoras, without an angle: 0,7 gives √0,51/0,7 = 1,0202, and 1
// gives 0. The argument must not be 0.
double tanOf(double cosphi)
{
    return std::sqrt(1 - cosphi * cosphi) / cosphi;
}

// Q_C and the capacitance of one capacitor, worked out here from the capacitor's own voltage.
struct Expected {
    // qc is for the whole load, c for one capacitor.
    double qc, c;
};
Expected expected(double p, double c1, double c2, double u, double f, const std::string& net)
{
    const double qc = p * (tanOf(c1) - tanOf(c2));
    // Q = U²/X with X = 1/(2·π·f·C) gives C = Q/(2·π·f·U²) in one step; the single capacitor takes
    // all of qc.
    if (net == "1") return {qc, qc / (2 * pi * f * u * u)};
    // Every net but "1" and "D" counts as star, the empty one included, as in the solver.
    const double uc = net == "D" ? u : u / std::sqrt(3.0);
    return {qc, qc / 3 / (2 * pi * f * uc * uc)};
}

// The result-grid cell of one row, as the grid writes it.
std::string gridCell(const ResultRow& row)
{
    // Renders a grid with just this row and cuts away the table opening and everything from the
    // filler cell on. The remaining cell still shows whether the value is given or found, so a
    // search for it checks the marking as well as the number.
    const std::string grid = app::htmlKvGrid({row});
    const std::string open = "<table class=\"kvgrid\"><tr>";
    return grid.substr(open.size(), grid.find("<td class=\"kvempty\">") - open.size());
}

// The three-phase current after compensation to cos φ 0,95.
double valueOfI2(double p, double u)
{
    // S2 = P/0,95 divided by U·√3; it fits only cases that ask for 0,95.
    return p / 0.95 / (u * std::sqrt(3.0));
}

}  // namespace

TEST_F(CompSolve, CapacitorsForEachNetwork)
{
    struct Case {
        const char* net;
        Fields f;
        double p, c1, c2, u, f_;
        const char* kind;
    };
    // The typed text and the numbers beside it must agree, since the expected values come from the
    // numbers: "15k" goes with 15000. The last row uses an empty net, another frequency and a
    // wanted cos φ of 1.
    const Case cases[] = {
        {"1",
         {{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}},
         2000,
         0.7,
         0.95,
         230,
         50,
         "Kompensering · 1-faset"},
        {"D",
         {{"P", "15k"}, {"cosphi1", "0,75"}, {"cosphi2", "0,95"}, {"U", "400"}, {"f", "50"}},
         15000,
         0.75,
         0.95,
         400,
         50,
         "Kompensering · 3-faset, kondensatorer i trekant"},
        {"Y",
         {{"P", "15k"}, {"cosphi1", "0,75"}, {"cosphi2", "0,95"}, {"U", "400"}, {"f", "50"}},
         15000,
         0.75,
         0.95,
         400,
         50,
         "Kompensering · 3-faset, kondensatorer i stjerne"},
        {"",
         {{"P", "5000"}, {"cosphi1", "0,6"}, {"cosphi2", "1"}, {"U", "400"}, {"f", "60"}},
         5000,
         0.6,
         1,
         400,
         60,
         "Kompensering · 3-faset, kondensatorer i stjerne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const ToolOut out = solve(c.f, c.net);
        // Stops the test here, because the lines below index into values, which is empty after a
        // refusal.
        ASSERT_TRUE(out.ok) << out.message;
        const Expected e = expected(c.p, c.c1, c.c2, c.u, c.f_, c.net);
        ASSERT_EQ(out.values.size(), 2u);
        EXPECT_EQ(out.values[0].name, "C");
        EXPECT_EQ(out.values[0].unit, "F");
        // A relative margin, since capacitances in farads are far smaller than 1.
        EXPECT_NEAR(out.values[0].value, e.c, 1e-9 * e.c);
        EXPECT_EQ(out.values[1].name, "QC");
        EXPECT_EQ(out.values[1].unit, "VAr");
        EXPECT_NEAR(out.values[1].value, e.qc, 1e-9 * e.qc);
        EXPECT_EQ(out.kind, "Kompensering");
        EXPECT_TRUE(has(out.sheet.html(), std::string(c.kind) + " · "));
        EXPECT_TRUE(has(out.sheet.html(), "id=\"ksheet\""));
        EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Passer</p>"));
        EXPECT_TRUE(has(out.sheet.html(), "Kompensering til cos φ = " + app::formatNumber(c.c2, 5)));
        // Compares two truth values, so the text must be there for three-phase and must be absent
        // for single-phase.
        EXPECT_EQ(has(out.sheet.html(), "pr. kondensator (3 stk. i "), std::string(c.net) != "1");
        // The phase voltage belongs to star alone; in delta the capacitors lie on the full net
        // voltage.
        EXPECT_EQ(has(out.sheet.html(), "U<sub>F</sub> = U<sub>N</sub> / √3"),
                  std::string(c.net) != "1" && std::string(c.net) != "D");
    }
}

TEST_F(CompSolve, TheWorkedExample)
{
    const ToolOut out = solve({{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}}, "1");
    ASSERT_TRUE(out.ok);
    // 2000·(1,0202 − 0,3287), about 1383 VAr.
    EXPECT_NEAR(out.values[1].value, 1383.0, 0.5);
    // The value is in farads, so it is scaled to µF: 1383/(2·π·50·230²) is about 83,22 µF.
    EXPECT_NEAR(out.values[0].value * 1e6, 83.22, 0.005);
    EXPECT_TRUE(has(out.sheet.html(), "83,22")) << out.sheet.html();
    EXPECT_TRUE(has(out.sheet.html(), app::formatQuantity(out.values[1].value, "VAr")));
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"fig\"><img src=\"f:"));  // the power triangles
}

TEST_F(CompSolve, StarNeedsThreeTimesTheDeltaCapacitance)
{
    const Fields f{{"P", "22k"}, {"cosphi1", "0,8"}, {"cosphi2", "0,98"}, {"U", "400"}, {"f", "50"}};
    const double delta = solve(f, "D").values[0].value, star = solve(f, "Y").values[0].value;
    // The star voltage is lower by √3 and enters squared, so the same reactive power needs three
    // times the capacitance.
    EXPECT_NEAR(star, 3 * delta, 1e-12 * star);
    // The star sheet also has to show the phase voltage itself, about 230,9 V.
    EXPECT_TRUE(has(solve(f, "Y").sheet.html(), app::formatQuantity(400 / std::sqrt(3.0), "V")));
}

TEST_F(CompSolve, CurrentInsteadOfPower)
{
    const Fields onlyI{{"I", "20"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "400"}, {"f", "50"}};
    const ToolOut out = solve(onlyI, "D");
    ASSERT_TRUE(out.ok) << out.message;
    // The power the solver should find from the current, about 9699 W.
    const double p = 400 * 20 * std::sqrt(3.0) * 0.7;
    EXPECT_NEAR(out.values[1].value, expected(p, 0.7, 0.95, 400, 50, "D").qc, 1e-6);
    EXPECT_TRUE(has(out.sheet.html(), "Den aktive effekt ud fra strømmen <span class=\"crumb\">(YΔ-arket)</span>"));
    EXPECT_TRUE(has(out.sheet.html(), "strøm før kompensering"));
    // Among the givens the current takes the place of the power, ahead of the voltage.
    EXPECT_LT(out.sheet.html().find("strøm før kompensering"), out.sheet.html().find("netspænding"));
    // The typed current is a given in the grid, not a found value.
    EXPECT_TRUE(has(out.sheet.html(), gridCell({"I1", 20, "A", false})));
    EXPECT_TRUE(has(out.sheet.html(), gridCell({"I2", valueOfI2(p, 400), "A", true})));

    // With P as well, P is used and I1 is worked out from S1: the cell is a found value, and
    // the typed current is set against it.
    const double i1 = 10000 / 0.7 / (400 * std::sqrt(3.0));
    // Guards the "20,62" written out in the rows and texts below against a change of the numbers
    // above.
    EXPECT_NEAR(i1, 20.62, 0.005);
    struct Case {
        const char* typedI;
        bool passes;
    };
    // "20" is within the rounding "0,7" allows (0,65–0,75 gives 19,2–22,2 A); "18" is not.
    for (const Case& c : {Case{"18", false}, Case{"20", true}, Case{"20,62", true}}) {
        SCOPED_TRACE(c.typedI);
        // Starts from the fields with just a current, then adds P and replaces the current.
        Fields both = onlyI;
        both["P"] = "10000";
        both["I"] = c.typedI;
        const ToolOut withP = solve(both, "D");
        ASSERT_TRUE(withP.ok);
        // The same reactive power for all three typed currents, since they do not enter the result
        // when P is typed.
        EXPECT_NEAR(withP.values[1].value, expected(10000, 0.7, 0.95, 400, 50, "D").qc, 1e-6);
        EXPECT_FALSE(has(withP.sheet.html(), "Den aktive effekt ud fra strømmen"));
        EXPECT_TRUE(has(withP.sheet.html(), gridCell({"I1", i1, "A", true})));
        // The computed I1 must not also appear with the marking of a given.
        EXPECT_FALSE(has(withP.sheet.html(), gridCell({"I1", i1, "A", false})));
        EXPECT_TRUE(has(withP.sheet.html(), "regnes efter til kontrol"));
        const std::string said = app::readableText(withP.sheet.html());
        // Beside P the typed current is listed as I, because I1 is the computed one.
        EXPECT_TRUE(has(said, "I = " + std::string(c.typedI) + " A – strøm før kompensering")) << said;
        EXPECT_TRUE(has(said, "I1=20,62 A (skrevet: " + std::string(c.typedI) + " A)")) << said;
        // Both verdicts are checked for each row, so the sheet cannot show the two together or
        // leave both out.
        EXPECT_EQ(has(said, "✗ passer ikke – tallene hænger måske ikke sammen"), !c.passes);
        EXPECT_EQ(has(said, "(skrevet: " + std::string(c.typedI) + " A) ✓ passer"), c.passes);
    }
}

// The typed current is set against the worked one by the one rule for typed values: its own last
// digit, the rounding of P, U and cos φ₁ carried through, and 1 % for a student's steps. The
// allowance is worked here to first order, the verdicts chosen well clear of its edge.
TEST_F(CompSolve, TypedCurrentAgreesByTheOneRule)
{
    struct Case {
        const char* net;
        const char *p, *u, *cos1, *typedI;
    };
    // The same numbers are typed with more or fewer decimals, since the decimals set the
    // allowance. For I1 = 12,5 A the rounding of "0,8" allows 12,5·0,05/0,8, about 0,78 A, but
    // that of "0,800" just about 0,008 A.
    const Case cases[] = {
        {"1", "2300", "230", "0,8", "12"},      {"1", "2300", "230", "0,8", "12,5"},
        {"1", "2300", "230", "0,8", "15"},      {"1", "2300", "230", "0,800", "12"},
        {"1", "2300", "230", "0,800", "12,1"},  {"D", "10000", "400", "0,70", "20"},
        {"D", "10000", "400", "0,70", "20,6"},  {"Y", "10000", "400", "0,7", "25"},
        {"D", "10000", "400", "0,700", "21,2"},
    };
    const auto number = [](const char* text) { return app::readQuantity(text, "").value; };
    const auto half = [](const char* text) { return app::readQuantity(text, "").halfUnit; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " P " + c.p + " U " + c.u + " cos " + c.cos1 + " I " + c.typedI);
        const double p = number(c.p), u = number(c.u), cos1 = number(c.cos1), typed = number(c.typedI);
        const double i1 = p / (u * cos1 * (std::string(c.net) == "1" ? 1 : std::sqrt(3.0)));
        // In a quotient of typed values the relative errors add up to first order. Their sum times
        // i1 is the carried rounding; the half unit of the typed current and 1 % of i1 come on
        // top.
        const double allowed = half(c.typedI) + i1 * (half(c.p) / p + half(c.u) / u + half(c.cos1) / cos1) + 0.01 * i1;
        // The sum above is an approximation, so a row near the limit could be judged differently
        // by the solver. A new row must miss the edge by more than 2 % of the allowance.
        ASSERT_GT(std::fabs(std::fabs(typed - i1) - allowed), 0.02 * allowed) << "too close to the edge";
        const bool passes = std::fabs(typed - i1) <= allowed;
        const ToolOut out = solve(
            {{"P", c.p}, {"I", c.typedI}, {"cosphi1", c.cos1}, {"cosphi2", "0,95"}, {"U", c.u}, {"f", "50"}}, c.net);
        ASSERT_TRUE(out.ok) << out.message;
        const std::string said = app::readableText(out.sheet.html());
        EXPECT_TRUE(has(said, "I1=" + app::formatQuantity(i1, "A") + " (skrevet: " + c.typedI + " A)")) << said;
        EXPECT_EQ(has(said, "(skrevet: " + std::string(c.typedI) + " A) ✓ passer"), passes) << said;
        EXPECT_EQ(has(said, "✗ passer ikke – tallene hænger måske ikke sammen"), !passes) << said;
    }
}

TEST_F(CompSolve, Refusals)
{
    // Accepted as it stands, so a refusal comes from the change made to it and not from the base.
    const Fields base{{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}};
    // Works on a copy of base, so the cases do not affect one another; an empty text stands for a
    // field left blank.
    auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> change) {
        Fields f = base;
        for (const auto& [k, v] : change) f[k] = v;
        return f;
    };
    const std::string wanted =
        "Den ønskede cos φ skal være større end den nuværende – ellers er der intet at kompensere.";
    struct Case {
        const char* what;
        Fields f;
        std::string message;
    };
    // Two rows have to blank P: without that the solver would not miss the power, and the negative
    // current would stand beside a valid P.
    const Case cases[] = {
        {"unreadable", with({{"f", "x"}}), "Jeg kan ikke læse " + joinVarNames({"f"})},
        {"no wanted cos φ", with({{"cosphi2", ""}}), "Udfyld " + joinVarNames({"cosphi2"}) + " og P eller I."},
        {"no power", with({{"P", ""}}), "Udfyld P eller I."},
        {"equal cos φ", with({{"cosphi2", "0,7"}}), wanted},
        {"lower wanted cos φ", with({{"cosphi2", "0,6"}}), wanted},
        {"cos φ above 1", with({{"cosphi2", "1,05"}}),
         "Effektfaktoren cos φ2 skal være større end 0 og højst 1 (du skrev 1,05)."},
        {"cos φ 0", with({{"cosphi1", "0"}}), "Effektfaktoren cos φ1 skal være større end 0 og højst 1 (du skrev 0)."},
        {"negative P", with({{"P", "-2000"}}), "Effekten P kan ikke være negativ (du skrev -2000)."},
        {"zero P", with({{"P", "0"}}), "Effekten P skal være større end 0 (du skrev 0)."},
        {"negative I", with({{"P", ""}, {"I", "-5"}}), "Strømmen I kan ikke være negativ (du skrev -5)."},
        {"negative frequency", with({{"f", "-50"}}), "Frekvensen f kan ikke være negativ (du skrev -50)."},
        {"zero frequency", with({{"f", "0"}}), "Frekvensen f skal være større end 0 (du skrev 0)."},
        {"zero voltage", with({{"U", "0"}}), "Spændingen U skal være større end 0 (du skrev 0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolOut out = solve(c.f, "1");
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.values.empty());
        // A refusal must leave nothing half made: no values and no sheet, but the kind is still
        // set.
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_EQ(out.kind, "Kompensering");
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the box.
        EXPECT_EQ(out.message.rfind("<div class=\"msg bad\">", 0), 0u) << out.message;
        // Both sides are reduced to readable text first, because the variable names carry markup;
        // the expected text need only be the beginning.
        EXPECT_EQ(app::readableText(out.message).rfind(app::readableText(c.message), 0), 0u) << out.message;
        // The names are described just while the solver runs, so the description must be gone
        // again even after an early return.
        EXPECT_EQ(describe("QC"), "");
    }
}

TEST_F(CompSolve, FullCompensation)
{
    const ToolOut out = solve({{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "1"}, {"U", "230"}, {"f", "50"}}, "1");
    ASSERT_TRUE(out.ok) << out.message;
    // At cos φ 1 no reactive power remains, so the capacitors supply all of Q1: 2000·1,0202, about
    // 2040 VAr.
    EXPECT_NEAR(out.values[1].value, 2000 * tanOf(0.7), 1e-6);
    EXPECT_TRUE(has(out.sheet.html(), "<p class=\"ok\">✓ Passer</p>"));
    const std::string svg = openSheetImages().figures().back();
    // The angle after compensation is zero, so the figure must not label it.
    EXPECT_FALSE(has(svg, "φ₂"));
}
