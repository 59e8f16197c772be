#include "circuit/sheets/mixed_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>

namespace {

using namespace fl::testing;

const Complex kI(0, 1);

double deg(double rad)
{
    return rad * 180 / fl::pi;
}
void expectTitles(const fl::MixedSteps& out, const std::vector<std::pair<std::string, std::string>>& titles)
{
    ASSERT_EQ(out.steps.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.steps[i].title, titles[i].first);
        EXPECT_EQ(out.steps[i].ref, titles[i].second);
    }
}

void expectAllFinite(const fl::VarMap& values)
{
    for (const auto& [name, value] : values) EXPECT_TRUE(std::isfinite(value)) << name;
}

const std::string kCoils = "Spolernes induktive reaktans";
const std::string kCapacitors = "Kondensatorernes kapacitive reaktans";
const std::string kPower = "Effekt – effekttrekanten";

class MixedStepsTest : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

// A = (L1 ∥ C1) in series with R1; C1 = 200 µF outweighs L1 = 0,1 H, so A is capacitive.
void useParallelThenResistor()
{
    useCircuit({parallel({part("L"), part("C")}), part("R")}, "ac");
}
fl::VarMap parallelThenResistorValues()
{
    return {{"f", 50}, {"L1", 0.1}, {"C1", 200e-6}, {"R1", 40}};
}

struct SeriesOfParallel {
    Complex zL, zC, zA, z;
};
SeriesOfParallel seriesOfParallel()
{
    SeriesOfParallel s;
    s.zL = kI * kW * 0.1;
    s.zC = -kI / (kW * 200e-6);
    s.zA = 1.0 / (1.0 / s.zL + 1.0 / s.zC);
    s.z = 40.0 + s.zA;
    return s;
}

TEST_F(MixedStepsTest, ParallelGroupInSeriesWithResistorFromVoltage)
{
    useParallelThenResistor();
    fl::VarMap values = parallelThenResistorValues();
    values["U"] = 230;
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, &angles);

    const std::string parallelTitle = "Parallel (parallelgruppe A): z = (1/z₁ + 1/z₂ + …)⁻¹ med komplekse tal";
    expectTitles(out, {{kCoils, "11"},
                       {kCapacitors, "15"},
                       {parallelTitle, "Parallel s. 10–11"},
                       {"Serie (hele kredsen): ohmske dele og reaktanser lægges sammen hver for sig – spoler tæller "
                        "plus, kondensatorer minus",
                        "3, 18, 20"},
                       {"Strømmen – Ohms lov med impedans", "12"},
                       {"Effektfaktor og faseforskydning – modstandstrekanten", "12"},
                       {"Serie (hele kredsen): samme strøm gennem alle dele, og U = I · Z for hver del", "12"},
                       {"Parallel (parallelgruppe A): samme spænding over alle grene, og I = U / Z i hver gren", "12"},
                       {kPower, "13"}});
    EXPECT_FALSE(out.branchesFromVoltage);
    EXPECT_FALSE(out.mainParallel);
    EXPECT_FALSE(out.stopped);

    const SeriesOfParallel s = seriesOfParallel();
    const double i = 230 / std::abs(s.z);
    const double cosphi = s.z.real() / std::abs(s.z);
    const double phi = std::acos(cosphi) * 180 / fl::pi;
    const std::pair<const char*, double> expected[] = {
        {"X_L1", s.zL.imag()},
        {"X_C1", -s.zC.imag()},
        {"Z_A", std::abs(s.zA)},
        {"R_A", s.zA.real()},
        {"X_A", s.zA.imag()},
        {"phi_A", deg(std::arg(s.zA))},
        {"R_tot", 40},
        {"X_tot", s.zA.imag()},
        {"Z", std::abs(s.z)},
        {"I", i},
        {"cosphi", cosphi},
        {"phi", phi},
        {"I_A", i},
        {"U_A", i * std::abs(s.zA)},
        {"I_R1", i},
        {"U_R1", 40 * i},
        {"U_L1", i * std::abs(s.zA)},
        {"I_L1", i * std::abs(s.zA / s.zL)},
        {"U_C1", i * std::abs(s.zA)},
        {"I_C1", i * std::abs(s.zA / s.zC)},
        {"P", 230 * i * cosphi},
        {"Q", 230 * i * std::sin(phi * fl::pi / 180)},
        {"S", 230 * i},
    };
    for (const auto& [name, value] : expected) expectNearValue(values, name, value);
    EXPECT_LT(values.at("X_A"), 0);                                  // capacitive group: negative reactance
    EXPECT_NEAR(values.at("P"), i * i * 40, 1e-9 * values.at("P"));  // all heat is in R1

    // The admittance table, rows as the student reads them.
    const std::string& table = out.steps[2].body;
    EXPECT_EQ(table.rfind("<p class=\"hint0\">Grenstrømmene er faseforskudt", 0), 0u);
    const Complex yL = 1.0 / s.zL, yC = 1.0 / s.zC, y = yL + yC;
    for (const std::string& text : {
             std::string("spole: vinkel 90°"),
             std::string("kondensator: vinkel −90°"),
             fl::complexText(0, s.zL.imag()),
             fl::polarText(std::abs(s.zL), 90),
             "1 / (" + fl::polarText(std::abs(s.zL), 90) + ")",
             fl::polarText(std::abs(yL), -90),
             fl::complexText(yL.real(), yL.imag()),
             fl::complexText(0, s.zC.imag()),
             fl::polarText(std::abs(s.zC), -90),
             fl::complexText(yC.real(), yC.imag()),
             fl::complexText(y.real(), y.imag()),
             fl::polarText(std::abs(y), deg(std::arg(y))),
             std::string("Læg reelle og imaginære dele sammen hver for sig"),
             std::string("φ er minus: gruppen virker kapacitivt"),
             "<b>" + fl::polarText(std::abs(s.zA), deg(std::arg(s.zA))) + "</b>",
             fl::complexText(s.zA.real(), s.zA.imag()),
             "1/" + app::symbolHtml("X_L1") + " + 1/" + app::symbolHtml("X_C1"),
         })
        EXPECT_TRUE(has(table, text)) << text;
    // The same in the program's own notation, read off once.
    EXPECT_TRUE(has(table, "0 − i0,031831")) << table;  // 1/(i·31,416 Ω)
    EXPECT_TRUE(has(table, "31,416∠90°"));
    EXPECT_TRUE(has(table, "0,031831∠−90°"));

    const std::string& whole = out.steps[3].body;
    EXPECT_TRUE(has(whole, "Som komplekst tal: z = R + iX = z∠φ"));
    EXPECT_TRUE(has(whole, fl::complexText(s.z.real(), s.z.imag())));
    EXPECT_TRUE(has(whole, fl::polarText(std::abs(s.z), deg(std::arg(s.z)))));
    EXPECT_FALSE(has(out.steps[4].body, "Passer"));  // I was not given
}

TEST_F(MixedStepsTest, InductiveParallelGroupNotesAPlusAngle)
{
    useParallelThenResistor();
    fl::VarMap values = parallelThenResistorValues();
    values["C1"] = 50e-6;
    values["I"] = 2;
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
    ASSERT_GE(out.steps.size(), 5u);
    EXPECT_TRUE(has(out.steps[2].body, "φ er plus: gruppen virker induktivt"));
    EXPECT_EQ(out.steps[4].title, "Spændingen – Ohms lov med impedans");
    const Complex zA = 1.0 / (1.0 / (kI * kW * 0.1) - 1.0 / (kI / (kW * 50e-6)));
    expectNearValue(values, "X_A", zA.imag());
    expectNearValue(values, "U", 2 * std::abs(40.0 + zA));
    EXPECT_EQ(values.at("I"), 2);
}

// U and I both given: I is worked out and checked against the typed value, which stays.
TEST_F(MixedStepsTest, GivenCurrentBesideVoltageIsCheckedNotOverwritten)
{
    const SeriesOfParallel s = seriesOfParallel();
    const double computed = 230 / std::abs(s.z);
    struct Case {
        double typed;
        const char* verdict;
    };
    const Case cases[] = {{computed, "✓ Passer"}, {computed * 1.5, "✗ Passer ikke"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        useParallelThenResistor();
        fl::VarMap values = parallelThenResistorValues();
        values["U"] = 230;
        values["I"] = c.typed;
        const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
        ASSERT_GE(out.steps.size(), 5u);
        EXPECT_EQ(out.steps[4].title, "Strømmen – Ohms lov med impedans");
        EXPECT_TRUE(has(fl::test::unjudged(out.steps[4]), c.verdict)) << out.steps[4].body;
        EXPECT_EQ(values.at("I"), c.typed);
        expectNearValue(values, "I_A", c.typed);  // the rows carry the given current on
    }
}

// A = (B = R1 + L1) ∥ C1 is the whole circuit.
void useBranchAndCapacitor()
{
    useCircuit({parallel({series({part("R"), part("L")}), part("C")})}, "ac");
}
fl::VarMap branchAndCapacitorValues()
{
    return {{"f", 50}, {"R1", 30}, {"L1", 0.127}, {"C1", 40e-6}};
}

struct BranchAndCapacitor {
    Complex zB, zC, y;
};
BranchAndCapacitor branchAndCapacitor()
{
    BranchAndCapacitor b;
    b.zB = 30.0 + kI * kW * 0.127;
    b.zC = -kI / (kW * 40e-6);
    b.y = 1.0 / b.zB + 1.0 / b.zC;
    return b;
}

TEST_F(MixedStepsTest, MainParallelGroupFromVoltageWorksBranchCurrents)
{
    useBranchAndCapacitor();
    const fl::CNodePtr a = fl::currentCircuit().root->children.at(0);
    ASSERT_EQ(a->name, "A");
    ASSERT_EQ(a->children.at(0)->name, "B");
    fl::VarMap values = branchAndCapacitorValues();
    values["U"] = 230;
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, &angles);

    expectTitles(out,
                 {{kCoils, "11"},
                  {kCapacitors, "15"},
                  {"Serie (seriegruppe B): ohmske dele og reaktanser lægges sammen hver for sig – spoler tæller plus, "
                   "kondensatorer minus",
                   "3, 18, 20"},
                  {"Parallel: spændingen er den samme over alle grene", "4"},
                  {"Strømmen i hver gren – Ohms lov med impedans", "12"},
                  {"Strømmene er faseforskudt – del dem i en aktiv del (i fase med U) og en reaktiv del (90° forskudt)",
                   "26 (komposanter)"},
                  {"Læg de aktive strømme og de reaktive strømme sammen hver for sig", "26"},
                  {"Den samlede strøm – strømtrekanten (Pythagoras)", "22"},
                  {"Effektfaktor og faseforskydning", "12"},
                  {"Samlet impedans – Ohms lov", "12"},
                  {"Serie (seriegruppe B): samme strøm gennem alle dele, og U = I · Z for hver del", "12"},
                  {kPower, "13"}});
    EXPECT_TRUE(out.branchesFromVoltage);
    EXPECT_EQ(out.mainParallel, a);
    EXPECT_FALSE(out.stopped);

    const BranchAndCapacitor b = branchAndCapacitor();
    const Complex iB = 230.0 / b.zB, iC = 230.0 / b.zC, i = 230.0 * b.y;
    // With U as reference the active part is the real part, the reactive part minus the imaginary.
    const double cosphi = i.real() / std::abs(i);
    const std::pair<const char*, double> expected[] = {
        {"R_B", 30},
        {"X_B", b.zB.imag()},
        {"Z_B", std::abs(b.zB)},
        {"phi_B", deg(std::arg(b.zB))},
        {"U_A", 230},
        {"U_B", 230},
        {"U_C1", 230},
        {"I_B", std::abs(iB)},
        {"I_C1", std::abs(iC)},
        {"Iw_B", iB.real()},
        {"Ib_B", -iB.imag()},
        {"Ib_C1", -iC.imag()},
        {"Iw", i.real()},
        {"Ib", -i.imag()},
        {"I", std::abs(i)},
        {"I_A", std::abs(i)},
        {"cosphi", cosphi},
        {"phi", std::acos(cosphi) * 180 / fl::pi},
        {"Z", 1 / std::abs(b.y)},
        {"R_tot", (1.0 / b.y).real()},
        {"X_tot", (1.0 / b.y).imag()},
        {"I_R1", std::abs(iB)},
        {"U_R1", 30 * std::abs(iB)},
        {"I_L1", std::abs(iB)},
        {"U_L1", std::abs(iB * kI * kW * 0.127)},
        {"P", 230 * 230 * b.y.real()},
        {"Q", 230 * 230 * std::fabs(b.y.imag())},
        {"S", 230 * std::abs(i)},
    };
    for (const auto& [name, value] : expected) expectNearValue(values, name, value);
    EXPECT_LT(values.at("Ib_C1"), 0);
    EXPECT_EQ(values.count("Iw_C1"), 0u);
    EXPECT_TRUE(has(out.steps[5].body, "Spolestrømme regnes plus og kondensatorstrømme minus."));
    // The capacitor's reactive part is its current with a minus, written once: no row repeats the value.
    const std::string minus = app::formatNumber(-std::abs(iC), 5);
    EXPECT_TRUE(has(out.steps[5].body, ">−" + app::htmlValueSpan("I_C1") + "<"));
    EXPECT_TRUE(has(out.steps[5].body, "<b>" + minus + " A</b>"));
    EXPECT_FALSE(has(out.steps[5].body, ">" + minus + "<"));
}

TEST_F(MixedStepsTest, MainParallelGroupChecksAGivenCurrent)
{
    const double computed = 230 * std::abs(branchAndCapacitor().y);
    useBranchAndCapacitor();
    fl::VarMap values = branchAndCapacitorValues();
    values["U"] = 230;
    values["I"] = 2 * computed;
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
    ASSERT_GE(out.steps.size(), 8u);
    EXPECT_EQ(out.steps[7].title, "Den samlede strøm – strømtrekanten (Pythagoras)");
    EXPECT_TRUE(has(fl::test::unjudged(out.steps[7]), "✗ Passer ikke"));
    EXPECT_EQ(values.at("I"), 2 * computed);
}

TEST_F(MixedStepsTest, MainParallelGroupFromCurrentUsesComplexNumbers)
{
    useBranchAndCapacitor();
    fl::VarMap values = branchAndCapacitorValues();
    values["I"] = 4;
    const fl::AngleNames angles = fl::testing::circuitAngleNames();
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, &angles);
    expectTitles(out,
                 {{kCoils, "11"},
                  {kCapacitors, "15"},
                  {"Serie (seriegruppe B): ohmske dele og reaktanser lægges sammen hver for sig – spoler tæller plus, "
                   "kondensatorer minus",
                   "3, 18, 20"},
                  {"Parallel (parallelgruppe A): z = (1/z₁ + 1/z₂ + …)⁻¹ med komplekse tal", "Parallel s. 10–11"},
                  {"Spændingen – Ohms lov med impedans", "12"},
                  {"Effektfaktor og faseforskydning – modstandstrekanten", "12"},
                  {"Parallel (parallelgruppe A): samme spænding over alle grene, og I = U / Z i hver gren", "12"},
                  {"Serie (seriegruppe B): samme strøm gennem alle dele, og U = I · Z for hver del", "12"},
                  {kPower, "13"}});
    EXPECT_FALSE(out.branchesFromVoltage);
    EXPECT_TRUE(has(out.steps[3].body, "fra udregningen ovenfor"));

    const BranchAndCapacitor b = branchAndCapacitor();
    const Complex z = 1.0 / b.y;
    const double u = 4 * std::abs(z);
    const std::pair<const char*, double> expected[] = {
        {"Z_A", std::abs(z)},
        {"R_A", z.real()},
        {"X_A", z.imag()},
        {"phi_A", deg(std::arg(z))},
        {"R_tot", z.real()},
        {"X_tot", z.imag()},
        {"Z", std::abs(z)},
        {"U", u},
        {"U_A", u},
        {"I_A", 4},
        {"I_B", u / std::abs(b.zB)},
        {"I_C1", u / std::abs(b.zC)},
        {"U_R1", 30 * u / std::abs(b.zB)},
    };
    for (const auto& [name, value] : expected) expectNearValue(values, name, value);
}

TEST_F(MixedStepsTest, SeriesGroupOfResistorsHasNoImaginaryPart)
{
    useCircuit({parallel({series({part("R"), part("R")}), part("L")})}, "ac");
    fl::VarMap values{{"f", 50}, {"R1", 10}, {"R2", 20}, {"L1", 0.1}, {"I", 1}};
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
    ASSERT_GE(out.steps.size(), 2u);
    EXPECT_TRUE(has(out.steps[1].body, "30 + i0"));
    EXPECT_EQ(values.at("X_B"), 0);
}

TEST_F(MixedStepsTest, NeitherVoltageNorCurrentFails)
{
    useParallelThenResistor();
    fl::VarMap values = parallelThenResistorValues();
    try {
        fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Angiv kildespændingen U eller den samlede strøm I.");
    }
    EXPECT_EQ(values.count("I"), 0u);
}

// A branch without impedance (no R and no X known, or R = 0 alone) stops the sheet with the
// stop box; nothing non-finite reaches the map, and missing names stay missing.
TEST_F(MixedStepsTest, BranchWithoutImpedanceStopsTheSheet)
{
    struct Case {
        const char* label;
        fl::VarMap values;
    };
    const Case cases[] = {
        {"R1 missing", {{"f", 50}, {"L1", 0.1}, {"R2", 10}, {"U", 230}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useCircuit({parallel({part("R"), part("L")}), part("R")}, "ac");
        fl::VarMap values = c.values;
        const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
        EXPECT_TRUE(out.stopped);
        ASSERT_EQ(out.steps.size(), 2u);
        EXPECT_EQ(out.steps[1].title, "Parallel (parallelgruppe A): z = (1/z₁ + 1/z₂ + …)⁻¹ med komplekse tal");
        EXPECT_TRUE(has(out.steps[1].body, fl::noRealAnswerBox()));
        EXPECT_TRUE(has(out.steps[1].body, "0 + i0"));
        expectAllFinite(values);
        EXPECT_EQ(values.count("R1"), c.values.count("R1"));
        for (const char* name : {"Z_A", "R_A", "X_A", "I", "P"}) EXPECT_EQ(values.count(name), 0u) << name;
    }
}

// A branch of 0 Ω shorts its group; the resistor in series still limits the current.
TEST_F(MixedStepsTest, ATypedShortInsideAGroupIsWorkedThrough)
{
    useCircuit({parallel({part("R"), part("L")}), part("R")}, "ac");
    fl::VarMap values = {{"f", 50}, {"L1", 0.1}, {"R1", 0}, {"R2", 10}, {"U", 230}};
    const fl::MixedSteps out = fl::acMixedSteps(fl::currentCircuit(), values, nullptr);
    EXPECT_FALSE(out.stopped);
    expectAllFinite(values);
    const std::pair<const char*, double> expected[] = {{"Z_A", 0},  {"Z", 10},  {"I", 23},     {"I_R1", 23},
                                                       {"I_L1", 0}, {"U_A", 0}, {"U_R2", 230}, {"P", 230 * 23}};
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(values.count(name)) << name;
        EXPECT_NEAR(values.at(name), value, 1e-9 * std::max(1.0, value)) << name;
    }
}

}  // namespace
