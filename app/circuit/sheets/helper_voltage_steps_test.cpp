#include "circuit/sheets/helper_voltage_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace fl::testing;
using Lines = std::vector<std::string>;

const std::string kReactances = "Reaktanserne: X<sub>L</sub> = 2 · π · f · L og X<sub>C</sub> = 1 / (2 · π · f · C)";
const std::string kHelper = "Find U – først kredsens impedans Z med en hjælpespænding";
const std::string kTotals =
    "Grenene lagt sammen: de aktive strømme for sig og de reaktive for sig (de kapacitive trækkes fra)";
const std::string kPowers = "Effekten for hele kredsen: P lægges sammen, Q = Q<sub>L</sub> − Q<sub>C</sub>, S = U · I";
const std::string kBranchRef = "Parallel s. 5–10, s. 13";

std::string span(const std::string& letter, const std::string& sub)
{
    return fl::testing::spanOf(letter + sub);
}
std::string branchTitle(int n, const std::string& label)
{
    return "Gren " + std::to_string(n) + ": " + label + " – strøm og effekt";
}

void expectTitles(const fl::ParallelOut& out, const std::vector<std::pair<std::string, std::string>>& titles)
{
    // The assertion leaves this helper on a wrong count, so the loop never indexes past the
    // shorter list.
    ASSERT_EQ(out.steps.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.steps[i].title, titles[i].first);
        EXPECT_EQ(out.steps[i].ref, titles[i].second);
        EXPECT_EQ(out.steps[i].found, "");
        EXPECT_EQ(out.steps[i].inputs, "");
    }
}

fl::CNodePtr theGroup()
{
    // Reads the global current circuit, so useCircuit has to run first; at() throws if the root
    // has no child.
    return fl::currentCircuit().root->children.at(0);
}

class HelperVoltageTest : public ::testing::Test {
protected:
    // A fixture member, because GoogleTest builds a new fixture for each test and the literal
    // texts below contain formatted numbers such as 0,72257.
    DisplaySettingsScope display_;
};

// R1 = 100 Ω ∥ C1 = 10 µF at 50 Hz.
void useRc()
{
    useCircuit({parallel({part("R"), part("C")})}, "ac");
}
fl::VarMap rcValues()
{
    return {{"f", 50}, {"R1", 100}, {"C1", 10e-6}};
}
Complex rcAdmittance()
{
    // Admittances of parallel branches add. The capacitor's is +jωC, so y = 0.01 + j0.0031416 S,
    // and a positive imaginary part means a capacitive circuit.
    return Complex(1.0 / 100, kW * 10e-6);
}

// The totals of a circuit of admittance y at voltage u, as the sheet must find them.
void expectTotals(const fl::VarMap& values, Complex y, double u)
{
    // For the RC circuit at 230 V, |y| = 0.010482 S gives I = 2.411 A, Z = 95.40 Ω, cos φ = 0.954
    // and φ = 17.44°.
    expectValue(values, "U", u);
    expectValue(values, "I", u * std::abs(y));
    expectValue(values, "Iw", u * y.real());
    expectValue(values, "Ib", -u * y.imag());  // the map keeps the sign: minus is capacitive
    expectValue(values, "cosphi", y.real() / std::abs(y));
    // acos drops the sign, so the map's φ is a positive angle for a coil and a capacitor alike;
    // only Ib tells them apart.
    expectValue(values, "phi", std::acos(y.real() / std::abs(y)) * 180 / fl::pi);
    expectValue(values, "Z", 1 / std::abs(y));
    expectValue(values, "P", u * u * y.real());
    // Q is stored as a magnitude although its working may show a minus: 230² · 0.0031416 = 166.2
    // VAr here.
    expectValue(values, "Q", u * u * std::fabs(y.imag()));
    expectValue(values, "S", u * u * std::abs(y));
}

TEST_F(HelperVoltageTest, GivenVoltageWorksBranchByBranch)
{
    useRc();
    fl::VarMap values = rcValues();
    values["U"] = 230;
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    expectTitles(out, {{kReactances, "11, 15"},
                       {branchTitle(1, span("R", "1") + " (modstand)"), kBranchRef},
                       {branchTitle(2, span("C", "1") + " (kondensator)"), kBranchRef},
                       {kTotals, "Parallel s. 9"},
                       {kPowers, "13"}});
    // C1 is a plain capacitor and not a series branch, so it gets no entry in signs.
    EXPECT_TRUE(out.signs.empty());
    // The resistor hint comes before the current, the capacitor hint too.
    EXPECT_EQ(out.steps[1].body.rfind("<p class=\"hint0\">En modstand: strømmen er i fase med U", 0), 0u);
    // rfind with position 0 can only match at the very start, so this tests that the body begins
    // with the hint.
    EXPECT_EQ(out.steps[2].body.rfind("<p class=\"hint0\">En kondensator: strømmen er 90° før U", 0), 0u);
    // Ib = −I_C1 is negative: the hint, and I from the magnitude; Q likewise.
    EXPECT_TRUE(has(out.steps[3].body, "er minus, fordi den kapacitive strøm er størst"));
    // 230 V · 0.0031416 S = 0.72257 A, the capacitor's current with its minus taken off.
    EXPECT_TRUE(has(out.steps[3].body, "Videre regnes med talværdien 0,72257 A."));
    EXPECT_FALSE(has(out.steps[3].body, "Passer"));  // I was not given
    EXPECT_TRUE(has(out.steps[4].body, "Q er minus, fordi den kapacitive effekt er størst"));
    EXPECT_TRUE(has(fl::test::unjudged(out.steps[4]), "✓ Passer"));  // the power triangle
    EXPECT_FALSE(has(out.steps[4].body, "✗"));

    expectTotals(values, rcAdmittance(), 230);
    expectValue(values, "X_C1", 1 / (kW * 10e-6));
    expectValue(values, "I_C1", 230 * kW * 10e-6);
    expectValue(values, "Q_C1", 230 * 230 * kW * 10e-6);
    // These compare exactly, without a tolerance: an ideal part must get a true 0, 1 or 90. A
    // cosine of 90° worked in doubles would leave a small remainder in P_C1.
    EXPECT_EQ(values.at("P_C1"), 0);
    EXPECT_EQ(values.at("phi_C1"), 90);
    EXPECT_EQ(values.at("cosphi_R1"), 1);
    EXPECT_EQ(values.at("Q_R1"), 0);
    EXPECT_EQ(values.at("U_R1"), 230);
    EXPECT_EQ(values.at("U_C1"), 230);
    EXPECT_EQ(values.count("U_h"), 0u);
}

TEST_F(HelperVoltageTest, GivenCurrentFindsUThroughTheHelperVoltage)
{
    // At 100 V, R1 draws 1 A and C1 0.31416 A, together 1.0482 A, so Z = 95.40 Ω. The given 3 A
    // then makes U = 286.2 V, and the branches are worked at that voltage.
    useRc();
    fl::VarMap values = rcValues();
    values["I"] = 3;
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    expectTitles(out, {{kReactances, "11, 15"},
                       {kHelper, "Parallel s. 9, s. 12"},
                       {branchTitle(1, span("R", "1") + " (modstand)"), kBranchRef},
                       {branchTitle(2, span("C", "1") + " (kondensator)"), kBranchRef},
                       {kTotals, "Parallel s. 9"},
                       {kPowers, "13"}});
    const std::string& helper = out.steps[1].body;
    EXPECT_EQ(helper.rfind("<p class=\"hint0\">U er ikke opgivet.", 0), 0u);
    EXPECT_TRUE(has(helper, "Regn derfor først med en hjælpespænding <span class=\"v\">U<sub>h</sub></span> = 100 V:"));
    EXPECT_TRUE(has(helper, "Minus betyder, at kredsen er kapacitiv. Videre regnes med talværdien."));
    EXPECT_TRUE(has(helper, "Kredsens impedans er den samme ved alle spændinger:"));
    EXPECT_TRUE(has(helper, "Nu kendes Z, og den opgivne strøm giver spændingen:"));
    EXPECT_TRUE(has(fl::test::unjudged(out.steps[4]), "✓ Passer"));  // computed I against the given 3 A

    const Complex y = rcAdmittance();
    expectTotals(values, y, 3 / std::abs(y));
    // Only Z comes back from the helper-voltage work.
    for (const char* name : {"U_h", "Ih_R1", "Ih_C1", "Iw_h", "Ib_h", "I_h"}) EXPECT_EQ(values.count(name), 0u) << name;
}

TEST_F(HelperVoltageTest, GivenImpedanceGivesUDirectly)
{
    useRc();
    fl::VarMap values = rcValues();
    const Complex y = rcAdmittance();
    values["I"] = 3;
    values["Z"] = 1 / std::abs(y);
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    ASSERT_EQ(out.steps.size(), 6u);
    EXPECT_EQ(out.steps[1].title, "Spændingen: U = I · Z");
    EXPECT_EQ(out.steps[1].ref, "12");
    expectTotals(values, y, 3 / std::abs(y));
}

TEST_F(HelperVoltageTest, EveryReactanceKnownLeavesOutTheReactanceStep)
{
    useRc();
    fl::VarMap values = rcValues();
    values["U"] = 230;
    // C1 has the circuit's only reactance. Once it is known nothing is left for the first step,
    // and the sheet opens with branch 1.
    values["X_C1"] = 1 / (kW * 10e-6);
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    ASSERT_EQ(out.steps.size(), 4u);
    EXPECT_EQ(out.steps[0].title, branchTitle(1, span("R", "1") + " (modstand)"));
}

// A = R1 ∥ B ∥ C1 with B = R2 + L1.
void useSeriesBranch()
{
    // The numbers run through the whole circuit by kind, so the resistor inside the series branch
    // is R2 and the direct one R1.
    useCircuit({parallel({part("R"), series({part("R"), part("L")}), part("C")})}, "ac");
}
fl::VarMap seriesBranchValues()
{
    return {{"f", 50}, {"R1", 100}, {"R2", 30}, {"L1", 0.2}, {"C1", 20e-6}};
}
Complex seriesBranchImpedance()
{
    // 30 + j62.83 Ω, so |z| = 69.63 Ω; the positive imaginary part makes the branch inductive.
    return Complex(30, kW * 0.2);
}

TEST_F(HelperVoltageTest, SeriesBranchWithGivenVoltage)
{
    // U is known, so the impedance of B needs no step of its own: six steps cover the reactances,
    // three branches, totals and powers.
    useSeriesBranch();
    fl::VarMap values = seriesBranchValues();
    values["U"] = 230;
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    const std::string label = "seriegren B (" + span("R", "2") + " + " + span("L", "1") + ")";
    expectTitles(out, {{kReactances, "11, 15"},
                       {branchTitle(1, span("R", "1") + " (modstand)"), kBranchRef},
                       {branchTitle(2, label), kBranchRef},
                       {branchTitle(3, span("C", "1") + " (kondensator)"), kBranchRef},
                       {kTotals, "Parallel s. 9"},
                       {kPowers, "13"}});
    const std::string& b = out.steps[2].body;
    EXPECT_TRUE(has(b, "Grenen har både R og X, så strømmen er forskudt φ efter U (induktiv)."));
    EXPECT_TRUE(has(b, "Effekten: P bliver til varme i grenens modstand, Q hører til reaktansen:"));
    EXPECT_TRUE(has(b, "Spændingerne i seriegrenen (samme strøm gennem alle dele):"));

    const Complex zb = seriesBranchImpedance();
    const Complex y = 1.0 / 100 + 1.0 / zb + Complex(0, kW * 20e-6);
    expectTotals(values, y, 230);
    // 230 / 69.63 = 3.303 A. The same current runs through R2 and L1, so their voltages below are
    // this current times 30 Ω and 62.83 Ω.
    const double ib = 230 / std::abs(zb);
    expectValue(values, "Z_B", std::abs(zb));
    expectValue(values, "I_B", ib);
    expectValue(values, "Iw_B", ib * zb.real() / std::abs(zb));
    expectValue(values, "Ib_B", ib * zb.imag() / std::abs(zb));
    expectValue(values, "P_B", ib * ib * 30);
    expectValue(values, "Q_B", ib * ib * kW * 0.2);
    expectValue(values, "S_B", 230 * ib);
    expectValue(values, "I_R2", ib);
    expectValue(values, "U_R2", ib * 30);
    expectValue(values, "U_L1", ib * kW * 0.2);
    EXPECT_EQ(values.at("U_B"), 230);
}

TEST_F(HelperVoltageTest, SeriesBranchWithGivenCurrent)
{
    useSeriesBranch();
    fl::VarMap values = seriesBranchValues();
    values["I"] = 4;
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    // Two more than three branches need with U given: the impedance and angle of B must be known
    // before its current at the helper voltage can be split, and then comes the helper step
    // itself.
    ASSERT_EQ(out.steps.size(), 8u);
    EXPECT_EQ(out.steps[1].title, "Impedans og vinkel i grenen med både R og X: z = √(R² + X²) og cos φ = R / z");
    EXPECT_EQ(out.steps[1].ref, "12, 18");
    EXPECT_EQ(out.steps[2].title, kHelper);
    // Here Ib_h is positive (the coil branch outweighs C1): no minus hint.
    EXPECT_FALSE(has(out.steps[2].body, "Minus betyder"));

    const Complex y = 1.0 / 100 + 1.0 / seriesBranchImpedance() + Complex(0, kW * 20e-6);
    // Guards the premise of the missing minus hint: B contributes −0.01296 S and C1 +0.00628 S, so
    // the sum stays inductive. Other part values could turn it round.
    ASSERT_LT(y.imag(), 0);
    expectTotals(values, y, 4 / std::abs(y));
}

TEST_F(HelperVoltageTest, CapacitiveSeriesBranchIsSubtracted)
{
    // A = L1 ∥ B with B = R1 + C1, capacitive.
    useCircuit({parallel({part("L"), series({part("R"), part("C")})})}, "ac");
    fl::VarMap values{{"f", 50}, {"L1", 0.5}, {"R1", 40}, {"C1", 30e-6}, {"I", 2}};
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    // The map must hold B and nothing else; L1 is a plain part and gets no entry.
    EXPECT_EQ(out.signs, (fl::ReactanceSigns{{"B", -1}}));
    ASSERT_EQ(out.steps.size(), 7u);  // reactances, angles, helper voltage, two branches, totals, powers
    EXPECT_EQ(out.steps[4].title,
              branchTitle(2, "seriegren B (" + span("R", "1") + " + " + span("C", "1") + ", kapacitiv)"));
    EXPECT_TRUE(has(out.steps[4].body, "strømmen er forskudt φ før U (kapacitiv)"));

    // X_B is 106.1 Ω and is stored without its sign, so the −1 in signs is what marks B as
    // capacitive. L1 gives −0.00637 S and B +0.00825 S, so the whole circuit comes out capacitive.
    const Complex zb(40, -1 / (kW * 30e-6));
    const Complex y = 1.0 / Complex(0, kW * 0.5) + 1.0 / zb;
    expectValue(values, "X_B", 1 / (kW * 30e-6));  // a positive number
    expectTotals(values, y, 2 / std::abs(y));
}

TEST_F(HelperVoltageTest, ALossyCoilInsideASeriesBranchGetsItsImpedanceFirst)
{
    // A = C1 ∥ B with B = R1 + L1, L1 with 5 Ω of its own.
    useCircuit({parallel({part("C"), series({part("R"), part("L", "5")})})}, "ac");
    fl::VarMap values{{"f", 50}, {"C1", 40e-6}, {"R1", 20}, {"L1", 0.15}, {"R_L1", 5}, {"U", 230}};
    const fl::ParallelOut out = fl::helperVoltageSteps(values, theGroup());
    ASSERT_EQ(out.steps.size(), 5u);
    const Complex zl(5, kW * 0.15);
    const Complex zb = 20.0 + zl;
    const double ib = 230 / std::abs(zb);
    // R1 and the coil's own resistance are in series: 20 + 5 = 25 Ω.
    expectValue(values, "R_B", 25);
    expectValue(values, "Z_L1", std::abs(zl));
    // The coil's voltage takes its whole impedance, √(5² + 47.12²) = 47.39 Ω, and not its
    // reactance alone.
    expectValue(values, "U_L1", ib * std::abs(zl));
    expectValue(values, "U_R1", ib * 20);
    expectTotals(values, 1.0 / zb + Complex(0, kW * 40e-6), 230);
    const std::string& b = out.steps[2].body;
    // Z_L1 belongs under the heading for the voltages of the series branch, where U_L1 needs it.
    EXPECT_LT(b.find("Spændingerne i seriegrenen"), b.find("<span class=\"v\">Z<sub>L1</sub></span>"));
}

}  // namespace
