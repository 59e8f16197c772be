#include "formulas/examples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formulas/formula.h"
#include "formulas/formula_test_support.h"

namespace {

TEST(Examples, Round3)
{
    const std::pair<double, double> cases[] = {
        {123.45, 123}, {0.0012345, 0.00123}, {-987.65, -988}, {2.0 / 3, 0.667}, {999.6, 1000}, {0, 0}, {1e-300, 1e-300},
    };
    for (const auto& [x, want] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(fl::round3(x), want);
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(fl::round3(std::nan(""))));
    EXPECT_EQ(fl::round3(inf), inf);
    EXPECT_EQ(fl::round3(-inf), -inf);
}

TEST(Examples, RoundTo)
{
    struct Case {
        double x;
        int decimals;
        double want;
    };
    const Case cases[] = {
        {0.8567, 2, 0.86},      {0.845, 2, 0.84},  // the double nearest 0.845 lies just below it
        {0.7, 2, 0.7},          {-2.5, 0, -2},     // an exact tie goes to even, as printed output does
        {1234.5678, 1, 1234.6}, {1e300, 2, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(fl::roundTo(c.x, c.decimals), c.want);
    }
}

TEST(Examples, RandomStdValue)
{
    fl::reseedRng(7);
    const std::set<double> decade{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820, 1000};
    std::map<double, int> seen;
    for (int i = 0; i < 13000; ++i) {
        const double v = fl::randomStdValue(100, 1000);
        ASSERT_TRUE(decade.count(v)) << v;
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 13u);
    for (const auto& [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;

    // Rounded products, so the small end hits exact E12 values.
    EXPECT_EQ(fl::randomStdValue(8.2, 8.2), 8.2);
    EXPECT_EQ(fl::randomStdValue(4700, 4700), 4700);
    EXPECT_EQ(fl::randomStdValue(9000, 10000), 9000);  // nothing between: lo
    EXPECT_EQ(fl::randomStdValue(5, 1), 5);
}

TEST(Examples, RandomSlipSpeedLiesBelowASynchronousSpeed)
{
    fl::reseedRng(11);
    const std::map<double, std::pair<double, double>> bands{
        {3000, {2790, 2940}}, {1500, {1395, 1470}}, {1000, {930, 980}}, {750, {700, 735}}};
    std::set<double> hitBands;
    for (int i = 0; i < 2000; ++i) {
        const double n = fl::randomSlipSpeed();
        SCOPED_TRACE(n);
        EXPECT_EQ(std::fmod(n, 5), 0);
        bool inBand = false;
        for (const auto& [ns, band] : bands)
            if (n >= band.first && n <= band.second) inBand = true, hitBands.insert(ns);
        EXPECT_TRUE(inBand);
        EXPECT_FALSE(bands.count(n));
    }
    EXPECT_EQ(hitBands.size(), 4u);
}

TEST(Examples, PickIsUniformOverTheListIncludingRepeats)
{
    fl::reseedRng(3);
    std::map<double, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[fl::pick(fl::exampleFrequencies)];
    EXPECT_NEAR(counts[50], draws / 3, 600);
    for (double f : {60.0, 100.0, 400.0, 1000.0}) EXPECT_NEAR(counts[f], draws / 6, 500) << f;

    const std::vector<double> one{42};
    EXPECT_EQ(&fl::pick(one), &one[0]);
}

TEST(Examples, ReseedRepeatsTheSequence)
{
    fl::reseedRng(99);
    const double a = fl::uniform(0, 1), b = fl::uniform(-5, 5);
    const auto gen = fl::findFormula("motI3")->example();
    fl::reseedRng(99);
    EXPECT_EQ(fl::uniform(0, 1), a);
    EXPECT_EQ(fl::uniform(-5, 5), b);
    EXPECT_EQ(fl::findFormula("motI3")->example(), gen);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1);
}

TEST(Examples, UnitOf)
{
    const std::pair<const char*, const char*> cases[] = {
        {"M", "Nm"},     {"n_s", "o/min"}, {"nr", "o/min"},    {"s", "%"},   {"omega", "rad/s"}, {"k_st", ""},
        {"U1", "V"},     {"Umax", "V"},    {"UR", "V"},        {"dU", "V"},  {"dUp", "%"},       {"cosphi", ""},
        {"cosphi1", ""}, {"phi", "°"},     {"phi_2", "°"},     {"phi2", ""}, {"alpha", ""},      {"S", "VA"},
        {"S2", "VA"},    {"S_N", ""},      {"L", "H"},         {"Lk", "m"},  {"l", "m"},         {"q", "mm²"},
        {"qmin", "mm²"}, {"q1", ""},       {"rho", "Ω·mm²/m"}, {"E", ""},    {"", ""},           {"f", "Hz"},
        {"f_r", "Hz"},   {"NV", ""},       {"n", ""},          {"u", ""},    {"I_N", "A"},       {"C", "F"},
        {"Q", "VAr"},    {"X", "Ω"},       {"Z_s", "Ω"},       {"B", "S"},   {"P_2", "W"},       {"T", ""},
    };
    for (const auto& [symbol, unit] : cases) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(fl::unitOf(symbol), unit);
    }
}

// Each generator gives exactly the formula's quantities but the main one, and the values
// solve: the main form gives a positive answer and every stored form gets them back.
TEST(Examples, GeneratorsFitTheirFormulas)
{
    fl::reseedRng(2024);
    int withGenerator = 0;
    for (const fl::Formula& f : fl::formulas()) {
        if (!f.example) continue;
        ++withGenerator;
        SCOPED_TRACE(f.id);
        std::set<std::string> want;
        for (std::size_t i = 1; i < f.vars.size(); ++i) want.insert(f.vars[i].symbol);
        for (int trial = 0; trial < 50; ++trial) {
            fl::VarMap values = f.example();
            std::set<std::string> got;
            for (const auto& kv : values) got.insert(kv.first);
            ASSERT_EQ(got, want);
            const double main = fl::testing::evalMain(f, values);
            ASSERT_TRUE(std::isfinite(main) && main > 0) << main;
            values[f.vars[0].symbol] = main;
            if (!fl::testing::expectStoredFormsRecover(f, values)) break;
        }
    }
    EXPECT_EQ(withGenerator, 22);
    EXPECT_FALSE(fl::findFormula("acSS")->example);
}

// The values must also be realistic: what a student meets on a name plate or in a task.
TEST(Examples, GeneratorValuesAreRealistic)
{
    fl::reseedRng(5);
    auto gen = [](const char* id) { return fl::findFormula(id)->example(); };
    const std::set<double> syncSpeeds{3000, 1500, 1000, 750};
    for (int i = 0; i < 200; ++i) {
        const auto slip = gen("motSlip");
        EXPECT_TRUE(syncSpeeds.count(slip.at("n_s")));
        const double s = (slip.at("n_s") - slip.at("nr")) / slip.at("n_s");
        EXPECT_GE(s, 0.015);
        EXPECT_LE(s, 0.075);

        for (const char* id : {"motEta", "motTab"}) {
            const auto p = gen(id);
            EXPECT_GT(p.at("P_1"), p.at("P_2")) << id;
            EXPECT_LT(p.at("P_2") / p.at("P_1"), 0.94) << id;
        }
        const auto eta = gen("enEta");
        EXPECT_GT(eta.at("P_ind"), eta.at("P_ud"));

        const auto m = gen("motM");
        EXPECT_EQ(std::fmod(m.at("nr"), 5), 0);
        EXPECT_LT(m.at("nr"), 3000);

        const auto i3 = gen("motI3");
        EXPECT_EQ(i3.at("U_N"), 400);
        EXPECT_EQ(fl::roundTo(i3.at("cosphi"), 2), i3.at("cosphi"));
        EXPECT_GE(i3.at("eta"), 0.78);
        EXPECT_LE(i3.at("eta"), 0.93);

        const auto fr = gen("motFr");
        EXPECT_EQ(fr.at("f"), 50);
        EXPECT_EQ(fl::round3(fr.at("s")), fr.at("s"));

        const auto inst = gen("acInst");
        EXPECT_EQ(std::round(inst.at("alpha")), inst.at("alpha"));
        EXPECT_GE(inst.at("alpha"), 5);
        EXPECT_LE(inst.at("alpha"), 85);

        const auto v = gen("acVinkel");
        EXPECT_GE(v.at("t_s"), 0.001);
        EXPECT_LE(v.at("t_s"), 0.015);

        // A battery: a cell's EMK by its chemistry, a few cells in series, ohms below 2 inside.
        const auto cells = gen("cells");
        EXPECT_GE(cells.at("E"), 1.2);
        EXPECT_LE(cells.at("E"), 3.7);
        EXPECT_LE(cells.at("n") * cells.at("E"), 48);
        EXPECT_LE(cells.at("RI"), 0.2);
        for (const char* id : {"batt", "ik"}) {
            const auto b = gen(id);
            EXPECT_LE(b.at("E"), 48) << id;
            EXPECT_LE(b.at("RI"), 1.5) << id;
        }
        const auto terminal = gen("battE");
        EXPECT_LT(terminal.at("UI"), 0.1 * (terminal.at("Uy") + terminal.at("UI")));
        EXPECT_LE(terminal.at("Uy") + terminal.at("UI"), 48.01);
    }
}

}  // namespace
