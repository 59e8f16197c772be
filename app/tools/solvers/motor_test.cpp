/*
 * Holds the motor solver to name plates worked out by hand, and checks its refusals, its notes,
 * the drawing and the form. The solver tests go the same way: typed texts go in as a map from
 * field id to string, motorSolve() returns a ToolOut, and valueOf() or a search in the sheet or
 * the message reads the answer. A solved plate has ok set, with values and a sheet; a refused one
 * has its reason in the message. typed() and shownAfter() cross the decimal comma, from a number
 * to a field's text and from a sentence back to a number. The Danish sentences are matched
 * literally, so new wording in the solver must be followed here.
 */
#include "tools/solvers/motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "core/html_text_test_support.h"
#include "core/math_constants.h"
#include "core/text_test_support.h"
#include "tools/solvers/solver_helpers.h"

namespace {

using fl::pi;

// A name the solver did not give comes back as NaN. EXPECT_NEAR fails on NaN, so a missing result
// cannot pass for a right one, and the random test uses isnan to ask whether a slip was found at
// all.
double valueOf(const fl::ToolOut& out, const std::string& name)
{
    for (const auto& v : out.values)
        if (v.name == name) return v.value;
    return NAN;
}

TEST(MotorSolve, ThreePhaseNamePlateAgainstAnIndependentWorking)
{
    // η and p are left out, so both must be found: P₁ = √3 · 400 · 11 · 0,83 ≈ 6325 W gives η ≈
    // 0,87, and 3000 / 1445 ≈ 2,08 leads to two pole pairs and a field of 1500 o/min.
    const auto out = fl::motorSolve({{"U_N", "400"},
                                     {"f", "50"},
                                     {"P_2", "5,5k"},
                                     {"I_N", "11"},
                                     {"cosphi", "0,83"},
                                     {"nr", "1445"},
                                     {"k_st", "7"}},
                                    true, true);
    ASSERT_TRUE(out.ok) << out.message;
    const double p1 = std::sqrt(3.0) * 400 * 11 * 0.83;
    const double s = std::sqrt(3.0) * 400 * 11;
    EXPECT_NEAR(valueOf(out, "P_1"), p1, 1e-9);
    EXPECT_NEAR(valueOf(out, "eta"), 5500 / p1, 1e-12);
    EXPECT_NEAR(valueOf(out, "P_tab"), p1 - 5500, 1e-9);
    EXPECT_NEAR(valueOf(out, "Q"), std::sqrt(s * s - p1 * p1), 1e-6);
    EXPECT_NEAR(valueOf(out, "n_s"), 1500, 1e-9);
    // The slip is held in per cent, not as a fraction: 55 of 1500 is about 3,67.
    EXPECT_NEAR(valueOf(out, "s"), 55.0 / 1500 * 100, 1e-9);
    EXPECT_NEAR(valueOf(out, "M"), 5500 * 60 / (2 * pi * 1445), 1e-9);
    // Direct start draws 7 · 11 A = 77 A; started in star, the motor takes a third of that from
    // the supply, about 25,7 A.
    EXPECT_NEAR(valueOf(out, "I_stY"), 77.0 / 3, 1e-9);
    EXPECT_TRUE(has(out.sheet.html(), "Antal polpar ud fra omdrejningstallet"));
    // The sheet shows its steps in an order that is part of the contract: the pole pairs are found
    // before the power taken in, although neither needs the other.
    EXPECT_LT(out.sheet.html().find("Antal polpar ud fra"), out.sheet.html().find("Optaget effekt fra nettet"));
    EXPECT_TRUE(has(out.sheet.html(), "Huskereglen M"));
    EXPECT_TRUE(has(out.sheet.html(), "width=\"660\" height=\"276\"") || has(out.sheet.html(), "height=\"276\""));
}

TEST(MotorSolve, SinglePhaseHasNoRootThree)
{
    // P₁ is 230 · 5,2 · 0,85 = 1016,6 W, where a stray √3 would give about 1761 W. Speed and start
    // factor are left out, which does not stop the solving: the sheet asks for them instead.
    const auto out = fl::motorSolve({{"U_N", "230"}, {"I_N", "5,2"}, {"cosphi", "0,85"}, {"P_2", "800"}}, false, false);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_NEAR(valueOf(out, "P_1"), 230 * 5.2 * 0.85, 1e-9);
    EXPECT_TRUE(has(out.sheet.html(), "Skriv omdrejningstallet n for at få slip og moment."));
    EXPECT_TRUE(has(out.sheet.html(), "Skriv startstrømsfaktoren k"));
}

TEST(MotorSolve, NotesForPercentAndNearAndFarMismatches)
{
    const std::map<std::string, std::string> base{{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"P_2", "5,5k"}};
    auto fields = base;
    // 87 is read as 0,87, while the plate itself gives 5500 / 6325 ≈ 0,8695. The two differ by
    // less than 0,1 %, which earns the mild note and not the sharp one.
    fields["eta"] = "87";
    auto out = fl::motorSolve(fields, true, false);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), "η er skrevet i procent – der regnes med η = 0,87."));
    EXPECT_TRUE(has(out.sheet.html(), "Nogle tal passer næsten, men ikke helt"));
    // 0,5 is far from 0,8695 and brings the sharp note, yet ok stays true: given numbers that
    // disagree are reported on the sheet, not refused.
    fields["eta"] = "0,5";
    out = fl::motorSolve(fields, true, false);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_TRUE(has(out.sheet.html(), "Nogle af de givne tal passer ikke sammen – tjek dem:"));
}

TEST(MotorSolve, RefusalsAndFailuresNeverThrow)
{
    struct Case {
        std::map<std::string, std::string> fields;
        const char* text;
    };
    // Many cases hold a single field, so a range must be judged even when there is far too little
    // to solve. Among the last three, P₁ = 5500 / 0,5 = 11000 W stands against S = √3 · 400 · 11 ≈
    // 7621 VA, which makes Q² negative.
    const Case cases[] = {
        {{{"eta", "0"}}, "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 0)."},
        {{{"eta", "101"}}, "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 101)."},
        {{{"eta", "150"}}, "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 150)."},
        // A value in another unit than its field's is refused with the field's unit.
        {{{"P_2", "5,5 kV"}}, "P2 skal skrives i W (du skrev 5,5 kV)."},
        {{{"nr", "1445 Hz"}, {"P_2", "abc"}},
         "Jeg kan ikke læse P2 (du skrev abc). n skal skrives i o/min (du skrev 1445 Hz)."},
        // P₂ above P₁ = √3 · 400 V · 11 A · 0,83 ≈ 6325 W: a found η above 1.
        {{{"U_N", "400"}, {"f", "50"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"P_2", "7k"}},
         "Den afgivne effekt P2 = 7000 W er større end den optagne effekt P1 = 6325,4 W, så virkningsgraden η = "
         "1,1066 bliver over 1. Tjek P2, og tjek de tal, P1 er fundet af."},
        {{{"cosphi", "1,2"}}, "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,2)."},
        {{{"U_N", "-400"}}, "Spændingen UN kan ikke være negativ (du skrev -400)."},
        {{{"P_2", "-5,5k"}}, "Effekten P2 kan ikke være negativ (du skrev -5,5k)."},
        {{{"nr", "-1445"}}, "Omdrejningstallet n kan ikke være negativt (du skrev -1445)."},
        {{{"I_N", "0"}}, "Strømmen IN skal være større end 0 (du skrev 0)."},
        {{{"p", "2,5"}}, "Antal polpar p skal være et helt tal"},
        {{{"U_N", "400"}, {"f", "50"}}, "Med de tal kan programmet ikke finde mere."},
        {{{"U_N", "x"}}, "Jeg kan ikke læse "},
        // No real value: Q from S below P₁, a zero speed, a zero frequency.
        {{{"U_N", "400"}, {"I_N", "11"}, {"P_2", "5,5k"}, {"eta", "0,5"}}, "bad"},
        {{{"P_2", "5,5k"}, {"nr", "0"}, {"U_N", "400"}}, "bad"},
        {{{"f", "0"}, {"p", "2"}, {"nr", "1445"}, {"P_2", "1k"}}, "bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fl::ToolOut out;
        // The result is declared outside the macro so that it can be read afterwards. ASSERT ends
        // the test on a throw, since the checks below would otherwise judge an untouched ToolOut.
        ASSERT_NO_THROW(out = fl::motorSolve(c.fields, true, false));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.kind, "Motor");
        // The text may match the message as it stands or its readable form, in which a symbol such
        // as P₂ is plain P2.
        EXPECT_TRUE(has(out.message, c.text) || has(app::readableText(out.message), c.text)) << out.message;
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_TRUE(out.values.empty());
    }
}

// Each field of the form refuses a value no motor has, on either supply, quoting what was typed;
// several at once are refused together, in the order of the form.
TEST(MotorSolve, EachFieldRefusesAValueNoMotorHas)
{
    struct Case {
        const char* id;
        const char* text;
        const char* refusal;
    };
    // For U_N a negative number and a zero have different sentences, while cos φ has one sentence
    // for both ends of its range. The typed text is quoted with its unit, except by the sentence
    // for p, which quotes nothing.
    const Case cases[] = {
        {"U_N", "-400", "Spændingen UN kan ikke være negativ (du skrev -400)."},
        {"U_N", "0", "Spændingen UN skal være større end 0 (du skrev 0)."},
        {"f", "-50", "Frekvensen f kan ikke være negativ (du skrev -50)."},
        {"P_2", "-5,5 kW", "Effekten P2 kan ikke være negativ (du skrev -5,5 kW)."},
        {"I_N", "-11 A", "Strømmen IN kan ikke være negativ (du skrev -11 A)."},
        {"cosphi", "-0,83", "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev -0,83)."},
        {"cosphi", "1,01", "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 1,01)."},
        {"eta", "-0,87", "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev -0,87)."},
        {"eta", "-87 %", "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev -87 %)."},
        {"nr", "-1445 o/min", "Omdrejningstallet n kan ikke være negativt (du skrev -1445 o/min)."},
        {"k_st", "-7", "Faktoren k skal være mindst 1 (du skrev -7)."},
        {"k_st", "0,5", "Faktoren k skal være mindst 1 (du skrev 0,5)."},
        {"p", "-2", "Antal polpar p skal være et helt tal (1, 2, 3 …). En 4-polet motor har 2 polpar."},
    };
    for (const bool threePhase : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + " = " + c.text + (threePhase ? ", 3-faset" : ", 1-faset"));
            // A name plate that solves, with the one field made impossible.
            std::map<std::string, std::string> fields{{"U_N", threePhase ? "400" : "230"},
                                                      {"f", "50"},
                                                      {"P_2", "5,5k"},
                                                      {"I_N", threePhase ? "11" : "35"},
                                                      {"cosphi", "0,83"},
                                                      {"nr", "1445"},
                                                      {"k_st", "7"}};
            // The plate must solve before one field is spoiled, or the refusal below could have
            // another cause. One phase needs the 35 A: 230 · 35 · 0,83 ≈ 6682 W covers the 5500 W
            // on the shaft, where 11 A would give only 2100 W.
            ASSERT_TRUE(fl::motorSolve(fields, threePhase, false).ok);
            // Replaces a field of the plate or, for η and p, adds one that was not there.
            fields[c.id] = c.text;
            const fl::ToolOut out = fl::motorSolve(fields, threePhase, false);
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(out.sheet.empty());
            EXPECT_EQ(app::readableText(out.message), c.refusal);
        }
    }
    // The map sorts its ids as I_N, P_2, U_N, cosphi and so on. A message that starts with U_N and
    // f therefore shows that the solver follows its own order and not the map's.
    const fl::ToolOut all = fl::motorSolve({{"k_st", "0"},
                                            {"nr", "-1"},
                                            {"eta", "-1"},
                                            {"cosphi", "2"},
                                            {"I_N", "-1"},
                                            {"P_2", "-1"},
                                            {"f", "-1"},
                                            {"U_N", "-1"}},
                                           true, false);
    EXPECT_EQ(app::readableText(all.message),
              "Spændingen UN kan ikke være negativ (du skrev -1). Frekvensen f kan ikke være negativ (du skrev -1). "
              "Effekten P2 kan ikke være negativ (du skrev -1). Strømmen IN kan ikke være negativ (du skrev -1). "
              "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 2). Virkningsgraden η skal være "
              "større end 0 og højst 1 (eller 100 %) (du skrev -1). Omdrejningstallet n kan ikke være negativt (du "
              "skrev -1). Faktoren k "
              "skal være mindst 1 (du skrev 0).");
    // P₁ has no field, but given by a caller it is held to its range, after P₂.
    const fl::ToolOut p1 =
        fl::motorSolve({{"U_N", "400"}, {"P_1", "-5000"}, {"I_N", "-11"}, {"P_2", "-1"}}, true, false);
    EXPECT_EQ(app::readableText(p1.message),
              "Effekten P2 kan ikke være negativ (du skrev -1). Effekten P1 kan ikke være negativ (du skrev -5000). "
              "Strømmen IN kan ikke være negativ (du skrev -11).");
}

// A text for a field: the value with a decimal comma, as typed.
std::string typed(double value)
{
    // to_chars writes the shortest text that reads back as the same double, so the solver starts
    // from exactly the number used here. It adds no terminator, hence the end pointer. From 100000
    // up it may choose the form 1e+05; the random plates stay below that, with P₂ at most about
    // 36000.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A motor whose shaft power exceeds what it takes in, or that turns faster than its field, is
// refused on every path: η typed or found, p typed or found, one or three phases. The expectation
// is worked here from the name plate alone.
TEST(MotorSolve, ImpossibleLossOrSlipIsRefusedOnEveryPath)
{
    // A constant seed brings a failing case back on the next run. The distributions may draw other
    // numbers under another standard library, so the counts at the end are lower bounds and not
    // exact figures.
    std::mt19937 gen(8406);
    const auto pick = [&gen](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    const auto coin = [&gen] { return std::bernoulli_distribution(0.5)(gen); };
    int negativeLoss = 0, fasterThanField = 0, accepted = 0;
    for (int i = 0; i < 400; ++i) {
        const bool threePhase = coin(), etaTyped = coin(), pTyped = coin();
        // Rounded before use, so that the plate looks like a typed one and the expectation is
        // worked from the same numbers as the solver gets. cos φ may round up to 1, the highest
        // value its field accepts.
        const double u = threePhase ? 400 : 230, in = std::round(pick(2, 40) * 10) / 10;
        const double cosphi = std::round(pick(0.7, 1) * 100) / 100, eta = std::round(pick(0.6, 0.95) * 100) / 100;
        const double p1 = (threePhase ? std::sqrt(3.0) : 1.0) * u * in * cosphi;
        // Between 0,7 and 1,3 times P₁, so about half of the plates ask for more on the shaft than
        // they take in.
        const double p2 = std::round(p1 * pick(0.7, 1.3));
        const int p = 1 + static_cast<int>(pick(0, 4));
        // At 50 Hz the field turns 60 · 50 / p times a minute: 3000, 1500, 1000 or 750. The rotor
        // is drawn within 10 % on either side of it.
        const double ns = 3000.0 / p, nr = std::round(ns * pick(0.9, 1.1));
        std::map<std::string, std::string> fields{{"U_N", typed(u)},         {"f", "50"},        {"I_N", typed(in)},
                                                  {"cosphi", typed(cosphi)}, {"P_2", typed(p2)}, {"nr", typed(nr)}};
        if (etaTyped) fields["eta"] = typed(eta);
        if (pTyped) fields["p"] = typed(p);
        SCOPED_TRACE(::testing::Message() << "case " << i << (threePhase ? " 3f" : " 1f") << (etaTyped ? " η" : "")
                                          << (pTyped ? " p" : "") << " P1 " << p1 << " P2 " << p2 << " n " << nr);
        const fl::ToolOut out = fl::motorSolve(fields, threePhase, false);
        const std::string message = app::readableText(out.message);
        // Power comes before speed: a plate wrong in both must be refused for its power, so this
        // branch has to stand first. With η typed the sentence speaks of the negative loss;
        // without it, of the η found above 1.
        if (p2 > p1) {
            ++negativeLoss;
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(has(message, "er større end den optagne effekt")) << message;
            EXPECT_TRUE(has(message, etaTyped ? "bliver negativt" : "bliver over 1")) << message;
            continue;
        }
        // Without p the speed finds it, and the field is the nearest one above the rotor.
        if (pTyped && nr > ns) {
            // With p = 2 typed, 1600 o/min is over the field of 1500 and refused. Without p the
            // same speed must be accepted, since the next field above it is 3000.
            ++fasterThanField;
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(has(message, "er større end det synkrone omdrejningstal")) << message;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(out.ok) << message;
        // The loss is P₁ − P₂ even when a typed η disagrees with them. The tolerance follows P₁
        // and not the loss, which may be close to zero while the rounding error grows with the two
        // powers.
        EXPECT_NEAR(valueOf(out, "P_tab"), p1 - p2, 1e-9 * p1);
        // A slip may be missing when p was not typed; if there is one, it must not be negative.
        if (!std::isnan(valueOf(out, "s"))) {
            EXPECT_GE(valueOf(out, "s"), 0);
        }
        if (pTyped) {
            EXPECT_NEAR(valueOf(out, "s"), (ns - nr) / ns * 100, 1e-9);
        }
    }
    // Guards against a test that passes without reaching its branches. By the ranges drawn, about
    // 200, 50 and 150 of the 400 plates are to be expected in the three groups.
    EXPECT_GT(negativeLoss, 50);
    EXPECT_GT(fasterThanField, 30);
    EXPECT_GT(accepted, 50);
}

TEST(MotorSolve, TheReportedSheetsAreRefused)
{
    // P₁ = √3 · 400 · 8 · 0,85 ≈ 4711 W is less than the 5500 W on the shaft. With η typed the
    // loss of −789 W is named, without it η = 1,1674. The third case lowers P₂ to 4000 W, so that
    // only the speed is left to refuse.
    const std::map<std::string, std::string> plate{{"U_N", "400"},     {"f", "50"},    {"P_2", "5500"}, {"I_N", "8"},
                                                   {"cosphi", "0,85"}, {"nr", "1445"}, {"p", "2"}};
    auto withEta = plate;
    withEta["eta"] = "0,87";
    const struct {
        std::map<std::string, std::string> fields;
        const char* text;
    } cases[] = {
        {withEta,
         "Den afgivne effekt P2 = 5500 W er større end den optagne effekt P1 = 4711,2 W, så tabet Ptab = −788,82 W "
         "bliver negativt. Tjek P2, og tjek de tal, P1 er fundet af."},
        {plate,
         "Den afgivne effekt P2 = 5500 W er større end den optagne effekt P1 = 4711,2 W, så virkningsgraden η = "
         "1,1674 bliver over 1."},
        {{{"U_N", "400"}, {"f", "50"}, {"P_2", "4000"}, {"I_N", "8"}, {"cosphi", "0,85"}, {"nr", "1600"}, {"p", "2"}},
         "Omdrejningstallet n = 1600 o/min er større end det synkrone omdrejningstal ns = 1500 o/min, så slippet s "
         "bliver negativt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fl::ToolOut out = fl::motorSolve(c.fields, true, false);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.values.empty());
        EXPECT_TRUE(has(app::readableText(out.message), c.text)) << app::readableText(out.message);
    }
}

// The number written after label in a sentence ("η = 1,00002 bliver"), read back.
double shownAfter(const std::string& text, const std::string& label)
{
    // The first match counts. The labels end in " = ", so "n = " is not found inside "ns = ". A
    // missing label gives NaN, which fails each comparison made with it.
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return NAN;
    std::string number = text.substr(at + label.size());
    number = number.substr(0, number.find(' '));
    // The sentence uses the typographic minus, three bytes in UTF-8, while from_chars knows only
    // the ASCII hyphen and the decimal point.
    if (number.rfind("\u2212", 0) == 0) number.replace(0, 3, "-");
    std::replace(number.begin(), number.end(), ',', '.');
    // from_chars leaves its target untouched when it finds no number, so text that cannot be read
    // also ends as NaN.
    double value = NAN;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

// A number in a refusal is written with the digits it takes to say what its sentence says: η over 1
// is never "η = 1", P₂ above P₁ never the same number. Each is recomputed here from the name plate
// and read back from the sentence.
TEST(MotorSolve, NumbersAreWrittenAsTheirSentenceSaysTheyAre)
{
    struct Case {
        std::map<std::string, std::string> fields;
        double larger, smaller;  // as typed or worked out here
        const char* largerLabel;
        const char* smallerLabel;
        const char* consequence;  // the label of the third number, "" for none
    };
    // The pairs lie so close that ordinary rounding would merge them: 64779,4 and 64779,3 agree in
    // their first five digits, and so do 1500,04 and 1500. A typed η changes the third number from
    // η to the loss, and the case about speed has none.
    const Case cases[] = {
        {{{"U_N", "400"}, {"P_1", "6477,9"}, {"P_2", "6478"}}, 6478, 6477.9, "P2 = ", "P1 = ", "η = "},
        // P₁ = √3 · 400 V · 11 A · 0,85 = 6477,87 W, written 6477,9 W beside P₂ = 6478 W.
        {{{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,85"}, {"P_2", "6478"}},
         6478,
         std::sqrt(3.0) * 400 * 11 * 0.85,
         "P2 = ",
         "P1 = ",
         "η = "},
        {{{"U_N", "400"}, {"P_1", "64779,3"}, {"P_2", "64779,4"}}, 64779.4, 64779.3, "P2 = ", "P1 = ", "η = "},
        {{{"U_N", "400"}, {"P_1", "64779,3"}, {"P_2", "64779,4"}, {"eta", "0,9"}},
         64779.4,
         64779.3,
         "P2 = ",
         "P1 = ",
         "Ptab = "},
        {{{"U_N", "400"}, {"f", "50"}, {"p", "2"}, {"nr", "1500,04"}, {"P_2", "4000"}},
         1500.04,
         1500,
         "n = ",
         "ns = ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largerLabel + std::to_string(c.larger));
        const fl::ToolOut out = fl::motorSolve(c.fields, true, false);
        ASSERT_FALSE(out.ok);
        const std::string text = app::readableText(out.message);
        const double larger = shownAfter(text, c.largerLabel), smaller = shownAfter(text, c.smallerLabel);
        // Each as it is worked out here, to the five digits or more it is written with.
        EXPECT_GT(larger, smaller) << text;
        // The tolerance is about 0,32 W at 6478 W, wider than the gap of 0,13 W to P₁ in the
        // second case. Closeness alone would let both be written as one number; the strict
        // comparison above rules that out.
        EXPECT_NEAR(larger, c.larger, 5e-5 * c.larger) << text;
        EXPECT_NEAR(smaller, c.smaller, 5e-5 * c.smaller) << text;
        if (std::string(c.consequence) == "η = ") {
            const double eta = shownAfter(text, c.consequence);
            EXPECT_GT(eta, 1) << text;
            // Half a unit in the fifth decimal: 6478 / 6477,9 = 1,0000154 may be written 1,00002.
            // The check for more than 1 is still needed, as 1 itself would lie within the
            // tolerance for 64779,4 / 64779,3.
            EXPECT_NEAR(eta, c.larger / c.smaller, 5e-6) << text;
        } else if (*c.consequence) {
            const double loss = shownAfter(text, c.consequence);
            EXPECT_LT(loss, 0) << text;
            // Measured against the gap and not the powers: for a loss of −0,1 W the written number
            // may be off by 0,000005 W, so a loss taken from already rounded powers would not
            // pass.
            EXPECT_NEAR(loss, c.smaller - c.larger, 5e-5 * (c.larger - c.smaller)) << text;
        }
    }
    EXPECT_TRUE(has(app::readableText(fl::motorSolve(cases[0].fields, true, false).message),
                    "så virkningsgraden η = 1,00002 bliver over 1."));
}

// η is a fraction (0,87) or a per cent (87 or 87 %); a number between 1 and 2 is neither, and is
// refused by name rather than read as 1,05 %. A per cent with its sign is read once, never twice.
TEST(MotorSolve, AnEfficiencyBetweenOneAndTwoIsRefusedByName)
{
    const std::map<std::string, std::string> plate{{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"P_2", "5,5k"}};
    struct Case {
        const char* eta;
        double read;       // NaN: refused
        const char* said;  // the refusal, or the note on the sheet
    };
    // The sign decides how a number is read: 1,05 alone is neither form and has its own sentence,
    // while 105 % is a per cent out of range. A bare 87 is converted with a note on the sheet; 87
    // % needs no such note.
    const Case cases[] = {
        {"1,05", NAN, "η skal være under 1 – fx 0,87 eller 87 % (du skrev 1,05)."},
        {"1,999", NAN, "η skal være under 1 – fx 0,87 eller 87 % (du skrev 1,999)."},
        {"105 %", NAN, "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 105 %)."},
        {"250 %", NAN, "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 250 %)."},
        {"87", 0.87, "η er skrevet i procent – der regnes med η = 0,87."},
        {"87 %", 0.87, ""},
        {"87 procent", 0.87, ""},
        {"0,87", 0.87, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eta);
        auto fields = plate;
        fields["eta"] = c.eta;
        const fl::ToolOut out = fl::motorSolve(fields, true, false);
        if (std::isnan(c.read)) {
            ASSERT_FALSE(out.ok);
            EXPECT_EQ(app::readableText(out.message), c.said);
            // A refused η must not also be reported as disagreeing with the plate, which would
            // happen if it had been read as 0,0105 and compared.
            EXPECT_FALSE(has(out.message, "passer ikke sammen"));
            continue;
        }
        ASSERT_TRUE(out.ok) << out.message;
        // η = P₂ / P₁ = 5500 / (√3 · 400 · 11 · 0,83) = 0,8695: 0,87 fits, 0,0087 would not.
        const double eta = 5500 / (std::sqrt(3.0) * 400 * 11 * 0.83);
        // Checks the test's own numbers first: the expected reading has to lie within 1 % of the
        // plate's η, or the missing mismatch note below would prove nothing.
        ASSERT_LT(std::fabs(c.read - eta), 0.01 * eta);
        EXPECT_FALSE(has(out.sheet.html(), "passer ikke sammen")) << out.sheet.html();
        EXPECT_TRUE(has(app::readableText(out.sheet.html()), c.said));
    }
}

// Each field reads a value followed by its own unit, with or without a prefix, as the bare number.
TEST(MotorSolve, ValuesTypedWithTheFieldsUnitAreRead)
{
    const std::map<std::string, std::string> bare{{"U_N", "400"}, {"f", "50"},        {"P_2", "5,5k"},
                                                  {"I_N", "11"},  {"cosphi", "0,83"}, {"nr", "1445"}};
    const std::map<std::string, std::string> withUnits{{"U_N", "400 V"}, {"f", "50Hz"},      {"P_2", "5,5 kW"},
                                                       {"I_N", "11 A"},  {"cosphi", "0,83"}, {"nr", "1445 o/min"}};
    // The same plate is solved twice, first from bare numbers and then with units, with and
    // without a space before the unit.
    const auto a = fl::motorSolve(bare, true, false);
    const auto b = fl::motorSolve(withUnits, true, false);
    ASSERT_TRUE(b.ok) << b.message;
    const double p1 = std::sqrt(3.0) * 400 * 11 * 0.83;
    EXPECT_NEAR(valueOf(b, "eta"), 5500 / p1, 1e-12);
    EXPECT_NEAR(valueOf(b, "M"), 5500 * 60 / (2 * pi * 1445), 1e-9);
    // Equal length is asserted first, because the loop indexes both lists. Values are compared
    // place by place, so their order must not depend on how the fields were typed.
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) EXPECT_DOUBLE_EQ(a.values[i].value, b.values[i].value);
    // The given lines quote what was typed.
    EXPECT_TRUE(has(b.sheet.html(), "5,5 kW"));
    // Without a prefix, 5500 W must give the same η as 5,5 kW, so the k is counted exactly once.
    const auto watts =
        fl::motorSolve({{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"P_2", "5500 W"}}, true, false);
    ASSERT_TRUE(watts.ok) << watts.message;
    EXPECT_NEAR(valueOf(watts, "eta"), 5500 / p1, 1e-12);
}

TEST(MotorSvg, SizeAndSupplyLinesFollowTheFlags)
{
    // An empty map leaves each quantity without a value, and the drawing must still come out
    // whole, at the same size for either supply.
    const std::string one = fl::motorSvg({}, fl::noK(), false, false);
    EXPECT_TRUE(has(one, "viewBox=\"0 0 660 276\""));
    EXPECT_TRUE(has(one, "1~"));
    EXPECT_FALSE(has(one, "L₁"));
    const std::string three = fl::motorSvg({}, fl::noK(), true, true);
    EXPECT_TRUE(has(three, "3~"));
    EXPECT_TRUE(has(three, "L₃"));
    EXPECT_TRUE(has(three, "viewBox=\"0 0 660 276\""));
    // The supply changes the start text of U_N, which has to stay the first field of the first
    // group to be found here.
    const auto a = fl::motorForm(true);
    const auto b = fl::motorForm(false);
    EXPECT_EQ(a[0].fields[0].initial, "400");
    EXPECT_EQ(b[0].fields[0].initial, "230");
    EXPECT_EQ(a[1].fields.size(), 5u);
}

}  // namespace
