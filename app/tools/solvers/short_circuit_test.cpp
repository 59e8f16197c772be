/*
 * Checks both short-circuit solvers from typed text to finished card. Each test copies a complete
 * set of inputs, changes the fields it is about and compares the result with the same physics
 * written out in plain floating-point arithmetic. Refusals are checked by their Danish message and
 * by the absence of sheet and values. The remaining tests cover the limits: zero length, cos φ of
 * 1, a trip current equal to the fault current, and lengths typed as calculations or in other
 * units.
 */
#include "tools/solvers/short_circuit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"

using namespace fl;

namespace {

// Text as a user types it, with decimal commas and 16k for 16 000 A, so reading the fields is
// tested along with the formulas.
const std::map<std::string, std::string> ikmaxBase{{"U_N", "400"}, {"Ik_fr", "16k"}, {"cosphi_k", "0,3"},
                                                   {"l", "20"},    {"R_l", "1,15"},  {"X_l", "0,08"}};

// Has no I_Ngrp, so a solve on this base alone carries no trip check; the tests that want one add
// the field.
const std::map<std::string, std::string> ikminBase{{"U_F", "230"},  {"I_Nks", "35"},   {"k_fr", "5"},
                                                   {"k_v", "1,5"},  {"l_stik", "20"},  {"R_lstik", "1,15"},
                                                   {"l_grp", "15"}, {"R_lgrp", "12,1"}};

// Independent recomputation of Ik max.
double ikmax(double u, double ik, double cosphi, double l, double r, double x)
{
    // Goes straight from the network impedance to the two sums without the solver's named steps,
    // so a mistake in a formula string there is not repeated here.
    const double z = u / (std::sqrt(3.0) * ik);
    const double rs = z * cosphi + l / 1000 * r;
    const double xs = z * std::sqrt(1 - cosphi * cosphi) + l / 1000 * x;
    return u / (std::sqrt(3.0) * std::hypot(rs, xs));
}

}  // namespace

// The solver is held to the recomputation within a millionth of an ampere, and the recomputation
// to the literal 7365.3, so the two cannot drift together unnoticed.
TEST(IkmaxSolve, WorkedExample)
{
    const ToolOut out = ikmaxSolve(ikmaxBase);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.kind, "Ik max");
    const double want = ikmax(400, 16000, 0.3, 20, 1.15, 0.08);
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.values[0].name, "Ik_max");
    EXPECT_EQ(out.values[0].unit, "A");
    EXPECT_NEAR(out.values[0].value, want, 1e-6);
    EXPECT_NEAR(want, 7365.3, 0.1);
    // The heading shows the current in kA with a decimal comma, while the value above is in A.
    EXPECT_TRUE(has(out.sheet.html(), "Ik max i gruppetavlen: 7,3653 kA")) << out.sheet.html();
    EXPECT_TRUE(has(out.sheet.html(), "ikmaxsheet"));
    EXPECT_TRUE(has(out.sheet.html(), "formelsamlingen s. 12"));
}

// Length 0 removes the cable's resistance and reactance together, so the impedance found from 16
// kA must give 16 kA back.
TEST(IkmaxSolve, ZeroLengthGivesTheCabinetCurrent)
{
    auto f = ikmaxBase;
    f["l"] = "0";
    const ToolOut out = ikmaxSolve(f);
    ASSERT_TRUE(out.ok);
    EXPECT_NEAR(out.values[0].value, 16000, 1e-6);
    EXPECT_TRUE(has(out.sheet.html(), "16 kA"));
}

// Each case starts from inputs that solve, so the refusal can come only from the fields it
// changes. The first case has an unreadable field and an empty one together and expects the
// message about the unreadable one.
TEST(IkmaxSolve, Refusals)
{
    struct Case {
        std::map<std::string, std::string> change;
        const char* text;
    };
    const Case cases[] = {
        {{{"U_N", "x"}, {"l", ""}}, "Jeg kan ikke læse "},
        {{{"cosphi_k", "0"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 0)."},
        {{{"cosphi_k", "1,0001"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,0001)."},
        {{{"Ik_fr", "0"}}, "Strømmen Ik,FR skal være større end 0 (du skrev 0)."},
        // With a negative length the cable lowered the impedance: a larger Ik max than at the cabinet.
        {{{"l", "-20"}}, "Længden l kan ikke være negativ (du skrev -20)."},
        {{{"R_l", "-1,15"}}, "Modstanden pr. km Rl kan ikke være negativ (du skrev -1,15)."},
        {{{"X_l", "-0,08"}}, "Reaktansen pr. km Xl kan ikke være negativ (du skrev -0,08)."},
        {{{"U_N", "-400"}}, "Spændingen UN kan ikke være negativ (du skrev -400)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = ikmaxBase;
        for (const auto& [k, v] : c.change) f[k] = v;
        const ToolOut out = ikmaxSolve(f);
        EXPECT_FALSE(out.ok);
        // A refused solve must not leave a half-built card or a number that a caller could show.
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        // The message carries markup for its symbols; it is compared as readable text so that the
        // cases can be written the way a user sees them.
        EXPECT_TRUE(has(app::readableText(out.message), c.text)) << out.message;
    }
    auto f = ikmaxBase;
    // The upper end of the range is included: cos φ of 1 makes sin φ 0 and the network purely
    // resistive. The case 1,0001 above lies just outside.
    f["cosphi_k"] = "1";
    EXPECT_TRUE(ikmaxSolve(f).ok);
    std::map<std::string, std::string> empty;
    // The map runs through its keys in sorted order, but the expected list below follows the order
    // of the solver's givens, so it is spelled out by hand.
    for (const auto& kv : ikmaxBase) empty[kv.first] = "";
    const std::string msg = ikmaxSolve(empty).message;
    std::string want = "Udfyld ";
    // The message must name all six fields at once, separated by commas and with a full stop after
    // the last.
    for (const char* id : {"U_N", "Ik_fr", "cosphi_k", "l", "R_l", "X_l"})
        want += app::htmlValueSpan(id) + (std::string(id) == "X_l" ? "." : ", ");
    EXPECT_TRUE(has(msg, want)) << msg;
}

TEST(IkminSolve, WorkedExampleAndTripCheck)
{
    // Independent recomputation.
    const double rnet = 230.0 / (5 * 35);
    // The 2 is the way out and back and the 1.5 the heating: 1.3143 + 0.069 = 1.3833 Ω at the
    // board, and 0.5445 Ω more at the appliance.
    const double rtavle = rnet + 20.0 / 1000 * 1.15 * 2 * 1.5;
    const double ikgt = 230 / rtavle;
    const double ikbg = 230 / (rtavle + 15.0 / 1000 * 12.1 * 2 * 1.5);
    EXPECT_NEAR(ikbg, 119.31, 0.01);

    // A factor of 5 is passed but no breaker rating is filled in, so the check must stay out of
    // the card.
    const ToolOut plain = ikminSolve(ikminBase, 5);
    ASSERT_TRUE(plain.ok) << plain.message;
    EXPECT_EQ(plain.kind, "Ik min");
    ASSERT_EQ(plain.values.size(), 2u);
    EXPECT_EQ(plain.values[0].name, "Ik_bg");
    EXPECT_NEAR(plain.values[0].value, ikbg, 1e-9);
    EXPECT_EQ(plain.values[1].name, "Ik_gt");
    EXPECT_NEAR(plain.values[1].value, ikgt, 1e-9);
    EXPECT_FALSE(has(plain.sheet.html(), "Kontrol"));
    // The heating factor in the step title comes from the input and is written with a decimal
    // comma.
    EXPECT_TRUE(has(plain.sheet.html(), "(· 1,5)"));

    struct Case {
        const char* in;
        double k;
        bool trips;
    };
    // Against 119.3 A the trip currents are 50, 100, 200, 80 and 160 A, so both ratings are tried
    // on either side of the limit.
    const Case cases[] = {{"10", 5, true}, {"10", 10, true}, {"10", 20, false}, {"16", 5, true}, {"16", 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in << " k " << c.k);
        auto f = ikminBase;
        f["I_Ngrp"] = c.in;
        const ToolOut out = ikminSolve(f, c.k);
        ASSERT_TRUE(out.ok);
        const double ia = c.k * std::stod(c.in);
        // Tests the table's own verdict against the recomputed current before the card is held to
        // it.
        EXPECT_EQ(ikbg >= ia, c.trips);
        EXPECT_TRUE(has(out.sheet.html(), "Kontrol"));
        // Both verdicts are looked for in each case, so a card showing both or neither fails.
        EXPECT_EQ(has(out.sheet.html(), "– afbryderen slår fra</p>"), c.trips);
        EXPECT_EQ(has(out.sheet.html(), "afbryderen slår ikke sikkert fra"), !c.trips);
    }
    auto f = ikminBase;
    f["I_Ngrp"] = "10";
    // A factor of 0 drops the check even with the rating filled in, and the rating then disappears
    // from the givens too.
    EXPECT_FALSE(has(ikminSolve(f, 0).sheet.html(), "Kontrol"));
    EXPECT_FALSE(has(ikminSolve(f, 0).sheet.html(), "gruppeafbryderens mærkestrøm"));
}

// Pins the boundary: a strict comparison in the check would fail here. The round inputs make the
// two currents meet without a cable's contribution, and the heating factor of 1 is the smallest
// one accepted.
TEST(IkminSolve, EqualCurrentTrips)
{
    // U_F 100 over a 1 Ω network and no cables: Ik_bg is 100 A, the trip current 5 · 20 A.
    const std::map<std::string, std::string> f{{"U_F", "100"}, {"I_Nks", "20"}, {"k_fr", "5"},
                                               {"k_v", "1"},   {"l_stik", "0"}, {"R_lstik", "1"},
                                               {"l_grp", "0"}, {"R_lgrp", "1"}, {"I_Ngrp", "20"}};
    const ToolOut out = ikminSolve(f, 5);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(has(out.sheet.html(), "er større end")) << out.sheet.html();
}

// I_Ngrp may be left empty, yet the unreadable and the negative rating here are refused like bad
// values in required fields. The two factors must be at least 1, so 0 and 0,5 both fall below the
// range.
TEST(IkminSolve, Refusals)
{
    struct Case {
        std::map<std::string, std::string> change;
        const char* text;
    };
    const Case cases[] = {
        {{{"I_Ngrp", "abc"}}, "Jeg kan ikke læse "},
        {{{"k_fr", "0"}}, "Faktoren k skal være mindst 1 (du skrev 0)."},
        {{{"k_v", "0,5"}}, "Faktoren kvarme skal være mindst 1 (du skrev 0,5)."},
        {{{"I_Nks", "0"}}, "Strømmen IN,kabelskab skal være større end 0 (du skrev 0)."},
        // With -15 m the group cable lowered the loop resistance and the check showed a ✓.
        {{{"l_grp", "-15"}, {"I_Ngrp", "16"}}, "Længden lgrp kan ikke være negativ (du skrev -15)."},
        {{{"l_stik", "-20"}}, "Længden lstik kan ikke være negativ (du skrev -20)."},
        {{{"R_lgrp", "-12,1"}}, "Modstanden pr. km Rl,grp kan ikke være negativ (du skrev -12,1)."},
        {{{"I_Ngrp", "-16"}}, "Strømmen IN,grp kan ikke være negativ (du skrev -16)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = ikminBase;
        for (const auto& [k, v] : c.change) f[k] = v;
        const ToolOut out = ikminSolve(f, 10);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.sheet.empty() && out.values.empty());
        EXPECT_TRUE(has(app::readableText(out.message), c.text)) << out.message;
    }
    std::map<std::string, std::string> empty;
    for (const auto& kv : ikminBase) empty[kv.first] = "";
    const std::string msg = ikminSolve(empty, 5).message;
    std::string want = "Udfyld ";
    // The breaker rating is missing from this list because an empty one is no reason to refuse;
    // the eight others are asked for in the order of the givens.
    const char* ids[] = {"U_F", "I_Nks", "k_fr", "k_v", "l_stik", "R_lstik", "l_grp", "R_lgrp"};
    for (std::size_t i = 0; i < 8; ++i) want += app::htmlValueSpan(ids[i]) + (i == 7 ? "." : ", ");
    EXPECT_TRUE(has(msg, want)) << msg;
}

// Each metre field reads a length typed as a calculation with its unit, or in another unit of
// length, as that length; a unit never becomes a prefix and blanks never join two words.
TEST(ShortCircuitSolve, EveryLengthReadsACalculationWithItsUnit)
{
    // The appliance current with both lengths free and the other base inputs fixed; 20 and 15 m
    // give the 119.3 A of the worked example.
    const auto ikmin = [](double stik, double grp) {
        const double rtavle = 230.0 / (5 * 35) + stik / 1000 * 1.15 * 2 * 1.5;
        return 230 / (rtavle + grp / 1000 * 12.1 * 2 * 1.5);
    };
    struct Case {
        const char* field;
        const char* typed;
        double metres;  // NaN: refused
        const char* refusal;
    };
    // Marks a refused case. It has to be tested with isnan, since NaN does not compare equal even
    // to itself.
    const double no = std::nan("");
    // The accepted texts for one field all mean the same length, such as 2 · 12,5 m, 50/2 m and
    // 0,025 km for 25 m, so a wrong factor or a lost unit shows up as a different current.
    const Case cases[] = {
        {"l", "2*12,5 m", 25, ""},
        {"l", "50/2 m", 25, ""},
        {"l", "2 · 12,5m", 25, ""},
        {"l", "0,025 km", 25, ""},
        {"l", "25 000 mm", 25, ""},
        {"l", "25 m m", no, "Jeg kan ikke læse"},
        {"l", "2*12,5 A", no, "skal skrives i m (du skrev 2*12,5 A)."},
        {"l_stik", "2*10 m", 20, ""},
        {"l_stik", "40/2 m", 20, ""},
        {"l_stik", "20 m m", no, "Jeg kan ikke læse"},
        {"l_grp", "2*7,5 m", 15, ""},
        {"l_grp", "15000 mm", 15, ""},
        {"l_grp", "7 1/2", no, "Jeg kan ikke læse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // The field name picks the solver: l belongs to the Ik max fields, the two others to the
        // Ik min fields.
        const bool max = std::string(c.field) == "l";
        auto f = max ? ikmaxBase : ikminBase;
        f[c.field] = c.typed;
        const ToolOut out = max ? ikmaxSolve(f) : ikminSolve(f, 5);
        if (std::isnan(c.metres)) {
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(has(app::readableText(out.message), c.refusal)) << out.message;
            // A refused result has no values, so the comparison below must not be reached.
            continue;
        }
        ASSERT_TRUE(out.ok) << out.message;
        // Just the typed length replaces its base value; the other cable keeps its 20 or 15 m.
        const double want = max ? ikmax(400, 16000, 0.3, c.metres, 1.15, 0.08)
                                : ikmin(std::string(c.field) == "l_stik" ? c.metres : 20,
                                        std::string(c.field) == "l_grp" ? c.metres : 15);
        // The tolerance is relative because the cases range from about 120 A at an appliance to
        // several thousand at a board. The first value is Ik_max or Ik_bg, depending on the
        // solver.
        EXPECT_NEAR(out.values[0].value, want, 1e-9 * want);
    }
}
