// Every kind, many draws: the story read back as numbers, each part recomputed by hand.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/math_constants.h"
#include "formulas/examples.h"
#include "practice/engine/check_answer.h"
#include "practice/engine/tekst_task.h"

namespace {

using fl::pi;

// The story template with "#" for each number; everything else is literal.
std::regex storyPattern(const std::string& tmpl)
{
    std::string re;
    for (char c : tmpl) {
        if (c == '#')
            re += "([0-9]+(?:,[0-9]+)?)";
        else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += std::string("\\") + c;
        else
            re += c;
    }
    return std::regex(re);
}

double readNumber(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    double x = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    EXPECT_EQ(r.ec, std::errc());
    return x;
}

struct KindCase {
    const char* id;
    const char* story;
    std::vector<const char*> units;
    // The expected part values from the story's numbers, in letter order.
    std::function<std::vector<double>(const std::vector<double>&)> expected;
};

double tanOfAcos(double c)
{
    return std::sqrt(1 - c * c) / c;
}

const std::vector<KindCase>& kindCases()
{
    static const std::vector<KindCase> cases = {
        {"kedel",
         "En elkedel er mærket # W, 230 V. Den er tændt i alt # minutter om dagen hele året (365 dage), og "
         "elprisen er # kr/kWh.",
         {"A", "Ω", "kWh", "kr"},
         [](const std::vector<double>& n) {
             const double I = n[0] / 230, E = n[0] / 1000 * n[1] / 60 * 365;
             return std::vector<double>{I, 230 / I, E, E * n[2]};
         }},
        {"kabel",
         "Der trækkes et # m langt kabel fra tavlen ud til en carport. Lederne er af kobber (ρ = 0,0175 Ω·mm²/m) "
         "med tværsnittet # mm². Belastningen i carporten trækker # A ved 230 V (enfaset).",
         {"Ω", "V", "%", "V", "W"},
         [](const std::vector<double>& n) {
             const double RL = 0.0175 * 2 * n[0] / n[1], dU = n[2] * RL;
             // A carport voltage that 230 V would pass for is not asked (NaN: no such part).
             const double UB = std::abs(dU) > 0.02 * (230 - dU) ? 230 - dU : std::nan("");
             return std::vector<double>{RL, dU, dU / 230 * 100, UB, n[2] * n[2] * RL};
         }},
        {"spole",
         "En spole mærket # mH tilsluttes 230 V, 50 Hz. Den optager # A.",
         {"Ω", "Ω", "Ω", "", "W"},
         [](const std::vector<double>& n) {
             const double I = n[1], Z = 230 / I, XL = 2 * pi * 50 * n[0] / 1000, R = std::sqrt(Z * Z - XL * XL);
             return std::vector<double>{Z, XL, R, R / Z, I * I * R};
         }},
        {"komp",
         "En enfaset motor optager # W ved 230 V, 50 Hz. Effektfaktoren er cos φ = #. Den skal forbedres til "
         "cos φ = # med en kondensator parallelt med motoren.",
         {"A", "VAr", "F", "A"},
         [](const std::vector<double>& n) {
             const double QC = n[0] * (tanOfAcos(n[1]) - tanOfAcos(n[2]));
             return std::vector<double>{n[0] / (230 * n[1]), QC, QC / (2 * pi * 50 * 230 * 230), n[0] / (230 * n[2])};
         }},
        {"varme3",
         "Et trefaset varmelegeme består af tre ens modstande på # Ω. De er forbundet i stjerne til nettet med "
         "netspændingen 400 V (symmetrisk belastning).",
         {"V", "A", "W", "W"},
         [](const std::vector<double>& n) {
             const double UF = 400 / std::sqrt(3.0), IF = UF / n[0];
             return std::vector<double>{UF, IF, 3 * UF * IF, 3 * 400 * 400 / n[0]};
         }},
        {"motor",
         "På mærkepladen af en trefaset asynkronmotor står: # kW · 400 V · cos φ # · η # · # o/min · 50 Hz.",
         {"W", "A", "o/min", "%", "Nm"},
         [](const std::vector<double>& n) {
             const double P2 = n[0] * 1000, P1 = P2 / n[2], nr = n[3];
             const double ns = nr > 2000 ? 3000 : nr > 1000 ? 1500 : 1000;  // nearest synchronous speed above
             return std::vector<double>{P1, P1 / (std::sqrt(3.0) * 400 * n[1]), ns, (ns - nr) / ns * 100,
                                        60 * P2 / (2 * pi * nr)};
         }},
        {"rc",
         "En modstand på # Ω og en kondensator på # µF er forbundet i serie og tilsluttet 230 V, 50 Hz.",
         {"Ω", "Ω", "A", "V", "V"},
         [](const std::vector<double>& n) {
             const double XC = 1 / (2 * pi * 50 * n[1] * 1e-6), Z = std::sqrt(n[0] * n[0] + XC * XC), I = 230 / Z;
             return std::vector<double>{XC, Z, I, I * n[0], I * XC};
         }},
        {"trafo",
         "En transformer (regn den som ideel) omsætter 230 V til # V. Primærviklingen har # vindinger. På "
         "sekundærsiden er der tilsluttet lamper på i alt # W.",
         {"", "vindinger", "A", "A"},
         [](const std::vector<double>& n) {
             const double ratio = 230 / n[0], IS = n[2] / n[0];
             return std::vector<double>{ratio, n[1] / ratio, IS, IS / ratio};
         }},
    };
    return cases;
}

TEST(TekstKinds, EveryPartFollowsFromTheStory)
{
    fl::reseedRng(38);
    for (const auto& c : kindCases()) {
        SCOPED_TRACE(c.id);
        const std::regex pattern = storyPattern(c.story);
        for (int round = 0; round < 200; ++round) {
            const fl::TekstTask task = fl::makeTextTask(c.id);
            ASSERT_TRUE(task.ok);
            ASSERT_EQ(task.id, c.id);
            SCOPED_TRACE(task.story);
            std::smatch m;
            ASSERT_TRUE(std::regex_match(task.story, m, pattern));
            std::vector<double> numbers;
            for (std::size_t i = 1; i < m.size(); ++i) numbers.push_back(readNumber(m[i].str()));
            std::vector<double> want;
            std::vector<std::string> units;
            const std::vector<double> all = c.expected(numbers);
            for (std::size_t i = 0; i < all.size(); ++i)
                if (!std::isnan(all[i])) {
                    want.push_back(all[i]);
                    units.push_back(c.units[i]);
                }
            ASSERT_EQ(task.parts.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(task.parts[i].value, want[i], 1e-9 * std::abs(want[i]));
                EXPECT_EQ(task.parts[i].unit, units[i]);
                EXPECT_EQ(task.parts[i].letter, std::string(1, char('a' + i)));
            }
        }
    }
}

TEST(TekstKinds, SpoleStatesTheRoundedCurrentAndHidesTheResistance)
{
    fl::reseedRng(5);
    for (int round = 0; round < 100; ++round) {
        const fl::TekstGen g = fl::makeSpole();
        const double I = g.values.at("I");
        EXPECT_EQ(I, fl::round3(I));
        EXPECT_EQ(g.values.count("R"), 0u);
        ASSERT_EQ(g.givens.size(), 4u);
        EXPECT_EQ(g.givens[3].name, "I");
        EXPECT_EQ(g.givens[3].value, I);
    }
}

TEST(TekstKinds, MotorPolePairsAndExtraHint)
{
    struct Case {
        double nr;
        double p;
        const char* hint;
    };
    const Case cases[] = {
        {2850, 1, "Antal polpar: 60 · f / n = 60 · 50 / 2850 = 1,0526, rundet ned: p = <b>1</b>."},
        {1445, 2, "Antal polpar: 60 · f / n = 60 · 50 / 1445 = 2,0761, rundet ned: p = <b>2</b>."},
        {960, 3, "Antal polpar: 60 · f / n = 60 · 50 / 960 = 3,125, rundet ned: p = <b>3</b>."},
    };
    const fl::TekstGen g = fl::makeMotor();
    ASSERT_EQ(g.parts.size(), 5u);
    for (std::size_t i = 0; i < g.parts.size(); ++i) EXPECT_EQ(bool(g.parts[i].extraHint), i == 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(g.parts[2].extraHint({{"nr", c.nr}, {"p", c.p}}), c.hint);
        EXPECT_EQ(std::floor(3000 / c.nr), c.p);
    }
    EXPECT_THROW(g.parts[2].extraHint({{"nr", 1445}}), std::exception);
}

TEST(TekstKinds, MotorSolutionLeadsWithThePolePairs)
{
    fl::reseedRng(9);
    const fl::TekstTask task = fl::makeTextTask("motor");
    ASSERT_TRUE(task.ok);
    EXPECT_EQ(task.parts[2].solutionHtml.rfind("<p class=\"hint0\">Antal polpar: 60 · f / n = 60 · 50 / ", 0), 0u);
    EXPECT_EQ(task.parts[1].solutionHtml.find("hint0"), std::string::npos);
}

TEST(TekstKinds, KabelHintNamesTheLength)
{
    fl::reseedRng(2);
    for (int round = 0; round < 30; ++round) {
        const fl::TekstGen g = fl::makeKabel();
        const double l = g.values.at("l");
        const std::string tail = "2 · " + std::to_string(int(l)) + " m.";
        const std::string& hint = g.parts[0].hint;
        ASSERT_GE(hint.size(), tail.size());
        EXPECT_EQ(hint.substr(hint.size() - tail.size()), tail);
    }
}

TEST(TekstKinds, RcHoldsFaradAndTellsMicrofarad)
{
    fl::reseedRng(4);
    for (int round = 0; round < 50; ++round) {
        const fl::TekstGen g = fl::makeRc();
        const double C = g.values.at("C");
        const double R = g.values.at("R");
        EXPECT_GE(R, 47);
        EXPECT_LE(R, 470);
        ASSERT_EQ(g.givens[1].unit, "F");
        EXPECT_EQ(g.givens[1].value, C);
        EXPECT_LT(C, 1e-4);
    }
}

TEST(TekstKinds, TrafoWholeTurnsAndKnownCase)
{
    fl::reseedRng(6);
    for (int round = 0; round < 100; ++round) {
        const fl::TekstTask task = fl::makeTextTask("trafo");
        ASSERT_TRUE(task.ok);
        const double turns = task.parts[1].value;
        EXPECT_EQ(turns, std::round(turns));
        EXPECT_GE(turns, 1);
        // The story's values give it: N_S = N_P · U_S / U_P, and typed whole it is right.
        std::map<std::string, double> story;
        for (const auto& g : task.givens) story[g.name] = g.value;
        EXPECT_NEAR(story.at("N_P") * story.at("U_S") / story.at("U_P"), turns, 1e-9 * turns);
        const fl::CheckResult typed =
            fl::checkAnswer(app::formatNumber(turns), turns, task.parts[1].scale, task.parts[1].shownUnit);
        EXPECT_TRUE(typed.correct && !typed.roundedOff) << turns;
        EXPECT_EQ(task.parts[1].shownUnit, "vindinger");
        EXPECT_EQ(task.parts[0].shownUnit, "");
    }
    fl::TekstGen g = fl::makeTrafo();
    g.values["U_S"] = 12;
    g.values["N_P"] = 920;
    const auto parts = fl::solveTextParts(g);
    EXPECT_NEAR(parts[0].value, 230.0 / 12, 1e-12);
    EXPECT_NEAR(parts[1].value, 48, 1e-9);
}

TEST(TekstKinds, KedelKnownCase)
{
    fl::TekstGen g = fl::makeKedel();
    g.values["P"] = 2000;
    const auto parts = fl::solveTextParts(g);
    EXPECT_NEAR(parts[0].value, 8.695652173913, 1e-9);
    EXPECT_NEAR(parts[1].value, 26.45, 1e-9);
}

}  // namespace
