// The verdict of a whole solve: a task whose numbers fit is never called wrong or stopped,
// and a task whose numbers do not fit always gets the box above the sheet and its Kontrol
// row. Expected values are worked out here with complex arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/math_constants.h"
#include "core/html.h"
#include "core/symbols.h"

using namespace fl;
using fl::test::has;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

// Angular frequency at 50 Hz, about 314.16 rad/s. The cases that do not type a frequency are
// worked out with it.
const double kW = fl::twoPi * 50;

// Text of the box above the sheet. It is searched for as a fragment, so the tests do not depend on
// the markup around it.
const char* const kConflictNote = "De opgivne tal passer ikke sammen";
// Text that goes with the failed Kontrol rows; a conflict must show both this and the box.
const char* const kConflictRows = "Nogle af de givne værdier passer ikke sammen";
const char* const kStop = "Udregningen stoppede";

// Puts the display settings and the current circuit back after each test.
class Verdicts : public fl::test::SheetFixture {
protected:
    void SetUp() override
    {
        // Both copies are taken before the base class sets up, so a change made there is undone
        // too.
        savedConfig_ = app::appConfig();
        savedCircuit_ = currentCircuit();
        SheetFixture::SetUp();
    }
    void TearDown() override
    {
        setCurrentCircuit(savedCircuit_);
        app::appConfig() = savedConfig_;
    }

private:
    app::AppConfig savedConfig_;
    Circuit savedCircuit_;
};

// Fits and Conflict both need a worked sheet and an empty message; a conflict adds the box and at
// least one failed check. ConflictMessage means that the solve answers with a message saying the
// numbers disagree. Undetermined means that the givens say nothing about some part, which may be
// told in the message or on the sheet.
enum class Verdict { Fits, Conflict, Undetermined, ConflictMessage };

// One row of the tables below. The last three fields have defaults, so a row can end after
// conflictVar. A row is typed in two steps: typed fills the cells and source fields, then extra
// sets what belongs to single nodes, such as a known voltage or a coil's own resistance.
struct Repro {
    const char* what;
    const char* tree;
    const char* mode;
    fl::test::Typed typed;
    std::function<void()> extra;  // typed fields a table cannot hold
    Verdict verdict;
    std::map<std::string, double> expected;  // values the sheet must find
    // May be null in a conflict row; then some failed check is enough, whichever variable it is
    // about.
    const char* conflictVar;                 // the variable of the Kontrol row of a conflict
    // Searched in message and sheet together. Listing the sentence about another solution here
    // also lifts the ban on it that otherwise holds for a task that fits.
    std::vector<std::string> shows{};        // texts the sheet (or the message) must hold
    std::vector<std::string> hides{};        // texts it must not hold
    // Checks of the sheet's numbers against the exact circuit at the values it found.
    std::function<void(const CircuitOut&)> exact{};
};

// A typed value lies within its allowance: half a unit of its last digit and 1 % of the value.
void expectWithinAllowance(const char* what, double typed, double halfUnit, double exact)
{
    // The 1 % is taken of the exact value, not of the typed one. For a power of 53.267 W typed to
    // three decimals, the allowance is 0.0005 W plus about 0.53 W.
    EXPECT_LE(std::fabs(typed - exact), halfUnit + 0.01 * std::fabs(exact)) << what << " typed " << typed;
}

// A quantity the sheet did not find becomes NaN. Comparisons with NaN are false, so a later
// EXPECT_NEAR or EXPECT_LE on it fails instead of passing unnoticed.
double valueOf(const CircuitOut& out, const char* name)
{
    const auto it = out.values.find(name);
    return it == out.values.end() ? std::nan("") : it->second;
}

// The exact circuit: impedance of a part at angular frequency w.
cd zR(double r)
{
    return r;
}
cd zL(double l, double w)
{
    return cd(0, w * l);
}
// Equals −j/(ωC), so a capacitor has a negative reactance: 100 µF at 50 Hz is about −j31.83 Ω.
// Zero capacitance is not allowed for.
cd zC(double c, double w)
{
    return 1.0 / cd(0, w * c);
}
// Product over sum, which stays right when one side is zero: a short across a part gives 0. The
// two may not add up to zero, since that would divide by zero.
cd par(cd a, cd b)
{
    return a * b / (a + b);
}
// Writes a number the way the sheet does, so an expected text follows the program's own rounding
// and prefixes.
std::string figure(double value, const char* unit)
{
    return app::figureQuantity(value, unit);
}

// 1/(jωC) and jωL at 50 Hz.
cd xc(double c)
{
    return 1.0 / cd(0, kW * c);
}
cd xl(double l)
{
    return cd(0, kW * l);
}

}  // namespace

TEST_F(Verdicts, ReproducedTasksGetTheVerdictTheirNumbersDeserve)
{
    // Series R = 100, L = 0,1, cos φ = 0,8: |Z| = 125, X = ±75; only X_C = X_L + 75 is a capacitor.
    const double cSeries = 1 / (kW * (kW * 0.1 + 75));
    // R1 = 10 in series with (R2 = 10 ∥ C1 = 100 µ) at 230 V.
    const cd zMixed = 10.0 + 1.0 / (1.0 / 10.0 + 1.0 / xc(100e-6));
    // The group is about 9.10 − j2.86 Ω, so the whole circuit has |Z| of about 19.31 Ω and takes
    // 11.908 A. A typed 11,91 therefore fits and a typed 5 does not.
    const double iMixed = std::abs(230.0 / zMixed);
    // Many rows come in pairs that differ in one typed value, one that fits and one that does not.
    // For 330 Ω and 100 Ω in parallel on 230 V the current is 0.69697 + 2.3 = 2.99697 A. Both
    // 2,997 and the cut-off 2,996 must pass, the latter because of the 1 % allowance, while 3,5
    // must fail. In the last row the power is 230²/100 = 529 W whatever the coil is, so the task
    // leaves L1 open.
    const Repro repros[] = {
        {"capacitor from cos φ, the negative root refused",
         "S{R,L,C}",
         "ac",
         {{{"R1", "100"}, {"L1", "0,1"}}, {{"U", "230"}, {"cos", "0,8"}}},
         nullptr,
         Verdict::Fits,
         {{"C1", cSeries}, {"I", 230.0 / 125}},
         nullptr},
        {"parallel, I rounded up",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}, {"I", "2,997"}}},
         nullptr,
         Verdict::Fits,
         {{"I_R2", 2.3}},
         nullptr},
        {"parallel, I rounded down",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}, {"I", "2,996"}}},
         nullptr,
         Verdict::Fits,
         {{"I_R2", 2.3}},
         nullptr},
        {"parallel, I to six digits",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}, {"I", "2,99697"}}},
         nullptr,
         Verdict::Fits,
         {{"I_R1", 230.0 / 330}},
         nullptr},
        {"parallel, I far off",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "330"}, {"R2", "100"}}, {{"U", "230"}, {"I", "3,5"}}},
         nullptr,
         Verdict::Conflict,
         {},
         nullptr},
        {"mixed, wrong I",
         "S{R,P{R,C}}",
         "ac",
         {{{"R1", "10"}, {"R2", "10"}, {"C1", "100u"}}, {{"U", "230"}, {"I", "5"}}},
         nullptr,
         Verdict::Conflict,
         {{"I", iMixed}},
         "I"},
        {"mixed, right I",
         "S{R,P{R,C}}",
         "ac",
         {{{"R1", "10"}, {"R2", "10"}, {"C1", "100u"}}, {{"U", "230"}, {"I", "11,91"}}},
         nullptr,
         Verdict::Fits,
         {{"I", iMixed}},
         nullptr},
        {"AC parallel, branch voltage off U",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "100"}, {"R2", "200"}}, {{"U", "230"}}},
         [] { node("R1")->knownU = "100"; },
         Verdict::Conflict,
         {{"I", 230.0 / 100 + 230.0 / 200}},
         "U_R1"},
        {"AC parallel, branch voltage equal to U",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "100"}, {"R2", "200"}}, {{"U", "230"}}},
         [] { node("R1")->knownU = "230"; },
         Verdict::Fits,
         {{"I", 230.0 / 100 + 230.0 / 200}},
         nullptr},
        {"AC series, a second typed current off I",
         "S{R,R}",
         "ac",
         {{{"R1", "100"}, {"R2", "100"}}, {{"U", "230"}}},
         [] {
             // On 230 V the two resistors of 100 Ω carry 1.15 A, so the first typed current agrees
             // with the source. The second does not, and the failed row has to name I_R2 and not
             // I.
             node("R1")->knownI = "1,15";
             node("R2")->knownI = "2";
         },
         Verdict::Conflict,
         {{"I", 1.15}},
         "I_R2"},
        {"AC series, a second typed current equal to I",
         "S{R,R}",
         "ac",
         {{{"R1", "100"}, {"R2", "100"}}, {{"U", "230"}}},
         [] {
             // The same circuit with both currents right, to show that a second typed current is
             // not a conflict in itself.
             node("R1")->knownI = "1,15";
             node("R2")->knownI = "1,15";
         },
         Verdict::Fits,
         {{"I", 1.15}},
         nullptr},
        {"DC short inside a parallel group",
         "S{P{R,R},R}",
         "dc",
         {{{"R1", "0"}, {"R2", "10"}, {"R3", "5"}}, {{"U", "10"}}},
         nullptr,
         Verdict::Fits,
         {{"I", 2}, {"R_A", 0}, {"I_R2", 0}, {"I_R1", 2}, {"U_R3", 10}},
         nullptr},
        {"AC short inside a parallel group",
         "S{R,P{R,L}}",
         "ac",
         {{{"R1", "5"}, {"R2", "0"}, {"L1", "0,1"}}, {{"U", "10"}}},
         nullptr,
         Verdict::Fits,
         {{"I", 2}, {"I_R2", 2}, {"I_L1", 0}, {"U_R1", 10}},
         nullptr},
        {"AC parallel of resistors, I alone",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "100"}, {"R2", "22"}}, {{"I", "5,55"}}},
         nullptr,
         Verdict::Fits,
         {{"U", 5.55 / (1.0 / 100 + 1.0 / 22)}},
         nullptr},
        {"power that does not depend on the coil",
         "S{P{R,L}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"P", "529"}}},
         nullptr,
         Verdict::Undetermined,
         {},
         nullptr},
    };
    // The picofarad case runs at 1 MHz, where such a small capacitor has a reactance comparable to
    // its 100 kΩ resistor.
    const double w1M = fl::twoPi * 1e6;
    // Parallel R1 = 22, L1 = 0,01 and C1 at cos φ = 0,07: B = ωC − 1/(ωL) = ±G·tan φ, only + is a capacitor.
    const double bPar = (1.0 / 22) * std::sqrt(1 / (0.07 * 0.07) - 1);
    // G·tan φ is about 0.648 S and 1/(ωL) about 0.318 S. The plus sign gives C of about 3.08 mF;
    // the minus sign would give −0.330 S and so a negative capacitor.
    const double cPar = (bPar + 1 / (kW * 0.01)) / kW;
    // Parallel R1 = 100, L1 = 0,1 and C1 at cos φ = 0,5: both signs of B are capacitors.
    const double bHalf = 0.01 * std::sqrt(3.0);
    // Here 1/(ωL) is about 0.0318 S and G·tan φ about 0.0173 S, so both signs leave a positive
    // sum: about 46.2 µF and 156.5 µF. The sheet has to name the two.
    const double cLow = (1 / (kW * 0.1) - bHalf) / kW, cHigh = (1 / (kW * 0.1) + bHalf) / kW;
    // Series R1 and C1 = 2,2 µ at 110 V with P = 3,2193: P·R² − U²·R + P·X² = 0.
    const double xC22 = 1 / (kW * 2.2e-6), pGiven = 3.2193;
    // Square root of the discriminant U⁴ − 4P²X² of the equation above. It is real as long as P
    // stays at or below U²/(2X), the highest power a resistor can take beside this capacitor.
    const double disc = std::sqrt(110.0 * 110 * 110 * 110 - 4 * pGiven * pGiven * xC22 * xC22);
    // Gives about 680 Ω and 3079 Ω. Their product is X², so one root lies below the reactance of
    // 1447 Ω and the other above it.
    const double rLow = (110.0 * 110 - disc) / (2 * pGiven), rHigh = (110.0 * 110 + disc) / (2 * pGiven);
    // Series R1 = 100k and C1 at 1 MHz, cos φ = 0,532.
    const double cTiny = 1 / (w1M * 100e3 * std::tan(std::acos(0.532)));
    // S{R1 = 1k, P{L1 = 1, S{R2 = 10M, C1 = 1p}}} at 1 mV, 50 Hz.
    const cd zBranch = zR(10e6) + zC(1e-12, kW);
    // The capacitor's reactance is about 3.18 GΩ, so the branch with R2 hardly loads the coil; the
    // coil's 314 Ω decides the group.
    const cd zDeep = zR(1000) + par(zL(1, kW), zBranch);
    // Voltage divider between R1 and the group, kept complex so that the phase carries over to the
    // next division.
    const cd uGroup = 1e-3 * par(zL(1, kW), zBranch) / zDeep;
    // Second divider, inside the branch. C1 takes nearly the whole group voltage, about 299.72 µV,
    // which the sheet must show and not round to zero.
    const double uC1 = std::abs(uGroup * zC(1e-12, kW) / zBranch);
    // std::norm is the squared magnitude, so this is I²·R with no further square. It comes to
    // 21.353 W, and the typed 30 W is about 40 % above it.
    const double pSeries = std::norm(230.0 / (zR(10) + zL(0.5, kW))) * 10;
    // About 0.0635, so a typed 0,07 is some 10 % too high although the two differ by less than
    // 0.01.
    const double cosSeries = std::cos(std::arg(zR(10) + zL(0.5, kW)));
    // About 2.194 A. From this the voltage over R1 is 219.4 V, while the typed 3 A would give the
    // 300 V that the sheet must not show.
    const double iRl = std::abs(230.0 / (zR(100) + zL(0.1, kW)));
    // S{R1 = 18,74k, L1 = 126,9, C1} at 3,602 Hz and 69,08 V: I = 3,69 mA is above U/R1 = 3,6862 mA,
    // so only resonance comes within its rounding.
    const double w3602 = fl::twoPi * 3.602;
    // At resonance ωL = 1/(ωC), hence C = 1/(ω²L), about 15.4 µF.
    const double cResonance = 1 / (w3602 * w3602 * 126.9);
    // S{R1 = 35,06, L1 = 7,302 m, C1} at 4257 Hz, U = 1,454, I = 0,04147: two capacitors 0,3 % apart.
    const double w4257 = fl::twoPi * 4257, zClose = 1.454 / 0.04147;
    // What is left of Z once R is taken out, about 0.32 Ω, beside a coil reactance of about 195 Ω.
    // The two capacitors follow from adding and subtracting it.
    const double restClose = std::sqrt(zClose * zClose - 35.06 * 35.06);
    // Reactance above the coil's, so this is the smaller capacitor.
    const double cClose1 = 1 / (w4257 * (w4257 * 0.007302 + restClose));
    // Reactance below the coil's, so this is the larger one. They are close in value but still two
    // answers, unlike a double root.
    const double cClose2 = 1 / (w4257 * (w4257 * 0.007302 - restClose));
    const std::vector<Repro> more = {
        {"mostly reactive series, P 40 % off: only a lossy coil explains it",
         "S{R,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,5"}}, {{"U", "230"}, {"P", "30"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {"kan ikke være en ideel spole", "der findes også en anden løsning"},
         {"under 1 %"}},
        {"mostly reactive series with a lossy coil, P 40 % off",
         "S{R,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,5"}}, {{"U", "230"}, {"P", "30"}}},
         [] { node("L1")->ownR = "0"; },
         Verdict::Conflict,
         {{"P", pSeries}},
         "P",
         {"<span class=\"v\">P</span> = 30 W, men udregningen giver 21,353 W"},
         {"under 1 %"}},
        {"mostly reactive series with a second coil, P 40 % off",
         "S{R,L,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,5"}, {"L2", "0,01"}}, {{"U", "230"}, {"P", "30"}}},
         nullptr,
         Verdict::Conflict,
         {},
         "P"},
        {"mostly reactive series, cos φ 10 % off",
         "S{R,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,5"}}, {{"U", "230"}, {"cos", "0,07"}}},
         [] { node("L1")->ownR = "0"; },
         Verdict::Conflict,
         {{"cosphi", cosSeries}},
         "cosphi"},
        {"parallel R and C, cos φ 19 % off",
         "S{P{R,C}}",
         "ac",
         {{{"R1", "2200"}, {"C1", "47u"}}, {{"U", "24"}, {"cos", "0,025"}}},
         nullptr,
         Verdict::Conflict,
         {},
         "cosphi",
         {},
         {"under 1 %"}},
        {"parallel C from cos φ, only the positive root",
         "S{P{R,L,C}}",
         "ac",
         {{{"R1", "22"}, {"L1", "0,01"}}, {{"U", "24"}, {"cos", "0,07"}}},
         nullptr,
         Verdict::Fits,
         {{"C1", cPar}},
         nullptr},
        {"parallel C from cos φ, both roots",
         "S{P{R,L,C}}",
         "ac",
         {{{"R1", "100"}, {"L1", "0,1"}}, {{"U", "230"}, {"cos", "0,5"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {"der findes også en anden løsning", figure(cLow, "F"), figure(cHigh, "F")}},
        {"series R from P, both roots",
         "S{R,C}",
         "ac",
         {{{"C1", "2,2u"}}, {{"U", "110"}, {"P", "3,2193"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {"der findes også en anden løsning", figure(rLow, "Ω"), figure(rHigh, "Ω")}},
        {"series resonance: a double root is one value",
         "S{R,L,C}",
         "ac",
         {{{"R1", "2200"}, {"L1", "0,01"}}, {{"U", "230"}, {"cos", "1"}}},
         nullptr,
         Verdict::Fits,
         {{"C1", 1 / (kW * kW * 0.01)}},
         nullptr,
         {},
         {"der findes også en anden løsning"}},
        {"a picofarad is not zero",
         "S{R,C}",
         "ac",
         {{{"R1", "100k"}}, {{"U", "230"}, {"f", "1M"}, {"cos", "0,532"}}},
         nullptr,
         Verdict::Fits,
         {{"C1", cTiny}},
         nullptr,
         {},
         {"C1</span> = 0"}},
        {"microvolts are not zero",
         "S{R,P{L,S{R,C}}}",
         "ac",
         {{{"R1", "1k"}, {"L1", "1"}, {"R2", "10M"}, {"C1", "1p"}}, {{"U", "1m"}}},
         nullptr,
         Verdict::Fits,
         {{"U_C1", uC1}},
         nullptr,
         {"299,72 µV"},
         {"0 · 1000"}},
        {"series worked from U, not from a wrong I",
         "S{R,L}",
         "ac",
         {{{"R1", "100"}, {"L1", "0,1"}}, {{"U", "230"}, {"I", "3"}}},
         nullptr,
         Verdict::Conflict,
         {{"U_R1", 100 * iRl}, {"I", iRl}},
         "I",
         {},
         {"300 V"}},
        {"DC, measured currents within rounding",
         "S{R,P{R,R}}",
         "dc",
         {{{"R1", "100"}, {"R2", "100"}, {"R3", "100"}}, {{"U", "150"}, {"I", "1,009"}}},
         [] { node("R2")->knownI = "0,4955"; },
         Verdict::Fits,
         {{"I", 1}, {"U_R1", 100}},
         nullptr},
        {"AC parallel with a short branch, I alone: U = 0, the short carries all",
         "S{P{R,R}}",
         "ac",
         {{{"R1", "0"}, {"R2", "100"}}, {{"I", "2"}}},
         nullptr,
         Verdict::Fits,
         {{"U", 0}, {"I_R1", 2}, {"I_R2", 0}, {"I", 2}},
         nullptr},
        {"DC parallel with a short branch, I alone",
         "S{P{R,R}}",
         "dc",
         {{{"R1", "0"}, {"R2", "100"}}, {{"I", "2"}}},
         nullptr,
         Verdict::Fits,
         {{"U", 0}, {"I_R1", 2}, {"I_R2", 0}, {"I", 2}},
         nullptr},
        {"two unknown parts from I and P, a typed U_L1 as well",
         "S{L,P{R,C}}",
         "ac",
         {{{"R1", "10,27k"}}, {{"U", "4,39"}, {"f", "3992"}, {"I", "0,0003693"}, {"P", "0,001313"}}},
         [] { node("L1")->knownU = "3,494"; },
         Verdict::Fits,
         {},
         nullptr},
        {"two unknown parts from I and P, a typed U_L1 far off every solution",
         "S{L,P{R,C}}",
         "ac",
         {{{"R1", "910,2"}}, {{"U", "415,8"}, {"f", "35,06"}, {"I", "1,072"}, {"P", "28,89"}}},
         [] {
             // A voltage no solution comes near. The own resistance is typed as 0 so that a lossy
             // coil cannot be used to explain it.
             node("L1")->knownU = "632,836";
             node("L1")->ownR = "0";
         },
         Verdict::Conflict,
         {},
         nullptr},
        {"resonance: a current rounded above U/R still fits",
         "S{R,L,C}",
         "ac",
         {{{"R1", "18,74k"}, {"L1", "126,9"}}, {{"U", "69,08"}, {"f", "3,602"}, {"I", "0,00369"}}},
         nullptr,
         Verdict::Fits,
         {{"C1", cResonance}},
         nullptr,
         {"ohmsk"},
         {"der findes også en anden løsning"}},
        {"two capacitors 0,3 % apart are both named",
         "S{R,L,C}",
         "ac",
         {{{"R1", "35,06"}, {"L1", "7,302m"}}, {{"U", "1,454"}, {"f", "4257"}, {"I", "0,04147"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {"der findes også en anden løsning", figure(cClose1, "F"), figure(cClose2, "F")}},
        {"resonance from cos φ = 1 with a P 24 % off: a typed 1 is not anything from 0,5",
         "S{R,L,C}",
         "ac",
         {{{"R1", "100"}, {"L1", "0,1"}}, {{"U", "230"}, {"cos", "1"}, {"P", "400"}}},
         [] { node("L1")->ownR = "0"; },
         Verdict::Conflict,
         {{"C1", 1 / (kW * kW * 0.1)}, {"I", 2.3}},
         "P",
         {},
         {"der findes også en anden løsning"}},
        {"a coil and a capacitor in parallel, I and cos φ fix only their sum",
         "S{P{R,L,C}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"I", "3"}, {"cos", "0,7667"}}},
         nullptr,
         Verdict::Undetermined,
         {},
         nullptr,
         {"hver for sig"}},
        {"a coil and a capacitor in series, I and cos φ fix only their sum",
         "S{R,L,C}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"I", "1,84"}, {"cos", "0,8"}}},
         nullptr,
         Verdict::Undetermined,
         {},
         nullptr,
         {"hver for sig"}},
        {"a coil and a capacitor in parallel fixed only together, and I and cos φ disagree",
         "S{P{R,L,C}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"I", "3"}, {"cos", "0,9"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {app::htmlValueSpan("cosphi") + " er opgivet til 0,9", "0,76667"},
         {"hver for sig"}},
        {"a coil and a capacitor in series fixed only together, and I and cos φ disagree",
         "S{R,L,C}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"I", "1,84"}, {"cos", "0,9"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {app::htmlValueSpan("cosphi") + " er opgivet til 0,9", app::htmlValueSpan("cosphi") + " = 0,8"},
         {"hver for sig"}},
        {"a P the coil cannot mend",
         "S{P{R,L}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "230"}, {"P", "600"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {"529 W", "600 W"},
         {"siger intet om"}},
    };
    // S{R1, L1} at 230 V from I and P, both a little off: the sheet's circuit is the one at the L1 found.
    const auto seriesRl = [](double r, double typedI, double halfI, double typedP, double halfP) {
        return [=](const CircuitOut& out) {
            const double l = valueOf(out, "L1");
            const double i = 230 / std::abs(zR(r) + zL(l, kW));
            // The tight tolerance compares two calculations of the same circuit, not a typed
            // figure; it shows that the sheet used the found L1 and did not carry over the typed
            // I.
            EXPECT_NEAR(valueOf(out, "I"), i, 1e-9 * i);
            EXPECT_NEAR(valueOf(out, "P"), i * i * r, 1e-9 * i * i * r);
            // The typed figures need just their allowance, which is what makes a value between the
            // two readings a solution.
            expectWithinAllowance("I", typedI, halfI, i);
            expectWithinAllowance("P", typedP, halfP, i * i * r);
        };
    };
    const std::vector<Repro> round4 = {
        {"L1 fixed from I would put P 2 % off; at L1 = 22 mH both are 0,7 % off",
         "S{R,L}",
         "ac",
         {{{"R1", "1000"}}, {{"U", "230"}, {"I", "0,22839"}, {"P", "53,267"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {},
         {},
         seriesRl(1000, 0.22839, 5e-6, 53.267, 5e-4)},
        {"L1 fixed from P would put I off; a value between fits both",
         "S{R,L}",
         "ac",
         {{{"R1", "82"}}, {{"U", "230"}, {"I", "2,8224"}, {"P", "639,67"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {},
         {},
         seriesRl(82, 2.8224, 5e-5, 639.67, 5e-3)},
        {"DC series: a typed I_R1 beside I is checked, never used",
         "S{R,R,R}",
         "dc",
         {{{"R1", "22"}, {"R3", "220"}}, {{"U", "400"}, {"I", "1,234567901"}}},
         [] { node("R1")->knownI = "1,241"; },
         Verdict::Fits,
         {},
         nullptr,
         {},
         {"1,241 · 22"},
         [](const CircuitOut& out) {
             const double i = 400 / (242 + valueOf(out, "R2"));
             EXPECT_NEAR(valueOf(out, "I"), i, 1e-9 * i);
             // In a series circuit I_R1 is the same current as I, so the typed 1,241 may not
             // appear as its result even though it lies within the allowance.
             EXPECT_NEAR(valueOf(out, "I_R1"), i, 1e-9 * i);
             EXPECT_NEAR(valueOf(out, "U_R1"), 22 * i, 1e-9 * 22 * i);
             expectWithinAllowance("I", 1.234567901, 5e-10, i);
             // 1.241 is about 0.0064 above the current, within 0.0005 plus 1 %, which is about
             // 0.0128.
             expectWithinAllowance("I_R1", 1.241, 5e-4, i);
         }},
        {"AC parallel: P from U_R1, not U times the typed I_R1; Z from the found C1",
         "S{P{R,C}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "48"}, {"I", "0,48357"}}},
         [] { node("R1")->knownI = "0,47667"; },
         Verdict::Fits,
         {{"P", 48.0 * 48 / 100}, {"I_R1", 0.48}},
         nullptr,
         {},
         {"der findes også en anden løsning"},
         [](const CircuitOut& out) {
             const cd z = par(zR(100), zC(valueOf(out, "C1"), kW));
             EXPECT_NEAR(valueOf(out, "Z"), std::abs(z), 1e-9 * std::abs(z));
             EXPECT_NEAR(valueOf(out, "I"), 48 / std::abs(z), 1e-9 * 48 / std::abs(z));
             expectWithinAllowance("I", 0.48357, 5e-6, 48 / std::abs(z));
             // The branch current is exactly 48/100 = 0.48 A. The typed 0,47667 is about 0.7 %
             // lower and may be accepted but not used: with it P would be 22.88 W instead of 23.04
             // W.
             expectWithinAllowance("I_R1", 0.47667, 5e-6, 0.48);
         }},
        {"series: P from the circuit's cos φ, not the typed one",
         "S{R,R,C}",
         "ac",
         {{{"R1", "470"}, {"C1", "1µ"}}, {{"U", "400"}, {"I", "0,12391"}, {"cos", "0,1658"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {},
         {},
         [](const CircuitOut& out) {
             // The unknown R2 is added to R1, and the reactance of 1 µF is about 3183 Ω, so cos φ
             // is small and its last digit matters.
             const cd z = zR(470 + valueOf(out, "R2")) + zC(1e-6, kW);
             const double i = 400 / std::abs(z);
             // Active power is I² times the real part of Z. This holds whatever cos φ was typed,
             // so a sheet that multiplied by the typed 0,1658 would miss the tight tolerance.
             EXPECT_NEAR(valueOf(out, "P"), i * i * z.real(), 1e-9 * i * i * z.real());
             EXPECT_NEAR(valueOf(out, "cosphi"), std::cos(std::arg(z)), 1e-9);
             expectWithinAllowance("I", 0.12391, 5e-6, i);
             expectWithinAllowance("cos φ", 0.1658, 5e-5, std::cos(std::arg(z)));
         }},
        {"a coil and a capacitor that cancel in a branch: X written 0, the circuit ohmic",
         "S{R,P{R,S{L,C}}}",
         "ac",
         {{{"R1", "2,2"}, {"R2", "56"}, {"L1", "0,22"}, {"C1", "0,00004605508347"}}, {{"U", "12"}}},
         nullptr,
         Verdict::Fits,
         {{"X_tot", 0}, {"X_B", 0}, {"cosphi", 1}, {"I", 12 / 2.2}, {"Q", 0}},
         nullptr,
         {"ohmsk"},
         {"nΩ", "Ω kap.", "·10⁻⁹"}},
        {"AC: I above U/R1 would need a negative coil",
         "S{R,L}",
         "ac",
         {{{"R1", "47"}}, {{"U", "48"}, {"I", "1,441"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {app::htmlValueSpan("I") + " er opgivet til 1,441 A, men kredsen giver højst " + app::htmlValueSpan("I") +
              " = " + figure(48.0 / 47, "A"),
          "En komponent kan ikke have en negativ værdi – mindst 0"},
         {"kunne ikke finde"}},
        {"AC: I below U/R1 in parallel with a capacitor",
         "S{P{R,C}}",
         "ac",
         {{{"R1", "100"}}, {{"U", "48"}, {"I", "0,45"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {app::htmlValueSpan("I") + " er opgivet til 0,45 A, men kredsen giver mindst " + app::htmlValueSpan("I") +
          " = 0,48 A"},
         {"kunne ikke finde"}},
        {"AC: P above what any R1 gives beside the coil, U²/(2·X_L)",
         "S{R,L}",
         "ac",
         {{{"L1", "0,1"}}, {{"U", "230"}, {"P", "900"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr,
         {app::htmlValueSpan("P") + " er opgivet til 900 W, men kredsen giver højst " + app::htmlValueSpan("P") +
          " = " + figure(230.0 * 230 / (2 * kW * 0.1), "W")},
         {"kunne ikke finde"}},
        {"DC: I above U/R1 would need a negative resistor",
         "S{R,R}",
         "dc",
         {{{"R1", "47"}}, {{"U", "48"}, {"I", "1,441"}}},
         nullptr,
         Verdict::Conflict,
         {},
         "I",
         {"En komponent kan ikke have en negativ værdi – mindst", figure(48.0 / 47, "A")}},
        {"a part I hardly fixes is said so, with no second value",
         "S{R,P{L,L}}",
         "ac",
         {{{"R1", "10000"}, {"L1", "0,047"}}, {{"U", "48"}, {"I", "0,004799995227"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr,
         {app::htmlValueSpan("I") + " bestemmer næsten ikke " + app::htmlValueSpan("L2")},
         {"der findes også en anden løsning"}},
    };
    // A meter's reading beside a typed value of the quantity it shows: both are judged.
    const std::vector<Repro> meters = {
        {"an ammeter in the line beside a typed I: no L1 gives both",
         "S{A,R,L}",
         "ac",
         {{{"A1", "10,49"}, {"R1", "10"}, {"L1", ""}}, {{"U", "110"}, {"I", "9,926"}}},
         nullptr,
         Verdict::Conflict,
         {},
         nullptr},
        {"an ammeter in the line beside a typed I, within rounding",
         "S{A,R,L}",
         "ac",
         {{{"A1", "9,93"}, {"R1", "10"}, {"L1", ""}}, {{"U", "110"}, {"I", "9,926"}}},
         nullptr,
         Verdict::Fits,
         {{"L1", std::sqrt(std::pow(110 / 9.926, 2) - 100) / kW}},
         nullptr},
        {"direct current, an ammeter beside a typed I",
         "S{A,R,R}",
         "dc",
         {{{"A1", "0,1"}, {"R1", "100"}, {"R2", ""}}, {{"I", "0,12"}}},
         nullptr,
         Verdict::ConflictMessage,
         {},
         nullptr},
        {"direct current, an ammeter beside a typed I and U",
         "S{A,R,R}",
         "dc",
         {{{"A1", "0,1"}, {"R1", "100"}, {"R2", ""}}, {{"U", "30"}, {"I", "0,12"}}},
         nullptr,
         Verdict::Conflict,
         {},
         nullptr},
        {"direct current, an ammeter beside a typed I and U, within rounding",
         "S{A,R,R}",
         "dc",
         {{{"A1", "0,1"}, {"R1", "100"}, {"R2", ""}}, {{"U", "30"}, {"I", "0,1003"}}},
         nullptr,
         Verdict::Fits,
         {{"R2", 30 / 0.1003 - 100}},
         nullptr},
        {"a voltmeter across the whole circuit beside a typed U",
         "S{P{S{R,R},V}}",
         "dc",
         {{{"R1", "100"}, {"R2", "50"}, {"V1", "25"}}, {{"U", "24"}}},
         nullptr,
         Verdict::Conflict,
         {{"I", 24.0 / 150}},
         "U_V1"},
        {"a voltmeter across the whole circuit beside a typed U, within rounding",
         "S{P{S{R,R},V}}",
         "dc",
         {{{"R1", "100"}, {"R2", "50"}, {"V1", "24,2"}}, {{"U", "24"}}},
         nullptr,
         Verdict::Fits,
         {{"I", 24.0 / 150}},
         nullptr},
        {"two ammeters in one series path",
         "S{A,R,R,A}",
         "dc",
         {{{"A1", "0,1"}, {"R1", "100"}, {"R2", ""}, {"A2", "0,12"}}, {{"U", "30"}}},
         nullptr,
         Verdict::Conflict,
         {},
         nullptr},
        {"two ammeters in one series path, within rounding",
         "S{A,R,R,A}",
         "dc",
         {{{"A1", "0,1"}, {"R1", "100"}, {"R2", ""}, {"A2", "0,1005"}}, {{"U", "30"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr},
        {"a typed branch current beside an ammeter in that branch",
         "S{P{S{A,R},R}}",
         "dc",
         {{{"A1", "0,2"}, {"R1", ""}, {"R2", "100"}}, {{"U", "30"}}},
         [] { node("R1")->knownI = "0,25"; },
         Verdict::Conflict,
         {},
         nullptr},
        {"a typed branch current beside an ammeter in that branch, within rounding",
         "S{P{S{A,R},R}}",
         "dc",
         {{{"A1", "0,2"}, {"R1", ""}, {"R2", "100"}}, {{"U", "30"}}},
         [] { node("R1")->knownI = "0,201"; },
         Verdict::Fits,
         {},
         nullptr},
        {"two voltmeters across one part",
         "S{P{R,V,V},R}",
         "ac",
         {{{"R1", ""}, {"V1", "10"}, {"V2", "12"}, {"R2", "100"}}, {{"U", "30"}}},
         nullptr,
         Verdict::Conflict,
         {},
         nullptr},
        {"two voltmeters across one part, within rounding",
         "S{P{R,V,V},R}",
         "ac",
         {{{"R1", ""}, {"V1", "10"}, {"V2", "10,05"}, {"R2", "100"}}, {{"U", "30"}}},
         nullptr,
         Verdict::Fits,
         {},
         nullptr},
    };
    // The four tables are joined so that the same checks run for each row. The rows are
    // independent, since the loop types a new circuit every time.
    std::vector<Repro> all(std::begin(repros), std::end(repros));
    all.insert(all.end(), meters.begin(), meters.end());
    all.insert(all.end(), round4.begin(), round4.end());
    all.insert(all.end(), more.begin(), more.end());
    for (const Repro& r : all) {
        SCOPED_TRACE(r.what);
        typedCircuit(r.tree, r.mode, r.typed);
        // Must follow typedCircuit, because extra looks up nodes by name in the circuit that call
        // has just made current.
        if (r.extra) r.extra();
        const CircuitOut out = solveCircuit(currentCircuit());
        switch (r.verdict) {
        case Verdict::Fits:
            ASSERT_EQ(out.message, "");
            EXPECT_FALSE(out.stopped);
            // The text after << is evaluated only when the check fails, so front() is not reached
            // with an empty list.
            EXPECT_TRUE(out.failedChecks.empty()) << out.failedChecks.front().title;
            EXPECT_FALSE(has(out.sheet.html(), kConflictNote));
            EXPECT_FALSE(has(out.sheet.html(), kStop));
            // A task that fits may have a second answer only where the row announces it in shows.
            // This guards rows such as the double root at resonance, where the solver could name
            // one value twice.
            if (std::find(r.shows.begin(), r.shows.end(), "der findes også en anden løsning") == r.shows.end()) {
                EXPECT_FALSE(has(out.sheet.html(), "der findes også en anden løsning"));  // no second possible answer
            }
            // Part of the text about a value that a component cannot have; a task that fits must
            // not be told so.
            EXPECT_FALSE(has(out.sheet.html(), "kan en komponent ikke have. De opgivne tal"));
            break;
        case Verdict::Conflict: {
            // A conflict is shown on a worked sheet, so a message in place of the sheet ends the
            // test here.
            ASSERT_EQ(out.message, "");
            EXPECT_TRUE(has(out.sheet.html(), kConflictNote));
            EXPECT_TRUE(has(out.sheet.html(), kConflictRows));
            EXPECT_FALSE(out.failedChecks.empty());
            bool named = false;
            // Several checks may fail at once; it is enough that one of them is about the expected
            // variable. The null test comes first so that no null pointer is compared with a
            // string.
            for (const CalcStepEx& c : out.failedChecks) named = named || (r.conflictVar && c.var == r.conflictVar);
            EXPECT_TRUE(named || !r.conflictVar) << r.conflictVar;
            break;
        }
        case Verdict::ConflictMessage:
            EXPECT_TRUE(has(out.message, "passer ikke sammen")) << out.message;
            // Although the message tells of the disagreement, a Kontrol row that says the numbers
            // fit must not stand beside it.
            EXPECT_FALSE(has(out.sheet.html(), "✓ Passer"));
            break;
        case Verdict::Undetermined:
            // Missing information is neither a conflict nor a choice between two answers, so both
            // of those texts are banned as well.
            EXPECT_FALSE(has(out.sheet.html(), kConflictNote));
            EXPECT_FALSE(has(out.message, "passer med alle de opgivne tal"));
            EXPECT_TRUE(has(out.message + out.sheet.html(), "siger intet om"));
            EXPECT_FALSE(has(out.sheet.html(), "der findes også en anden løsning"));
            break;
        }
        // Runs for every verdict, so a conflict row can also fix the numbers the sheet must work
        // with.
        for (const auto& [name, value] : r.expected) {
            // A missing value ends the whole test and not just this row, because at() below would
            // throw.
            ASSERT_TRUE(out.values.count(name)) << name;
            // The small absolute part is for expected zeros, such as the current in a part beside
            // a short, where a relative tolerance would be zero.
            EXPECT_NEAR(out.values.at(name), value, 1e-6 * std::fabs(value) + 1e-12) << name;
        }
        for (const std::string& text : r.shows) EXPECT_TRUE(has(out.message + out.sheet.html(), text)) << text;
        for (const std::string& text : r.hides) EXPECT_FALSE(has(out.message + out.sheet.html(), text)) << text;
        if (r.exact) r.exact(out);
    }
}

// A short circuit that nothing limits stops the sheet, and no value the user could type mends it.
// A measured value rounded so far that, worked as typed, it makes the unknown part impossible:
// when a possible part value lies within the rounding the task is consistent and the sheet says
// the value was rounded too far; when none does, it is a conflict.
TEST_F(Verdicts, AMeasuredValueRoundedTooFarIsSaidNotCalledAConflict)
{
    struct Case {
        const char* what;
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        // Each expectation in the loop is tied to this flag, so one row checks that its own text
        // is there and that the opposite one is not.
        bool consistent;
    };
    // R1 = 10 Ω ∥ R2 = R3 = 2,2 kΩ on 12 V: I = 12 · (0,1 + 2/2200) = 1,2109 A, so "1,2" (1,15–1,25)
    // holds it, while 1,2/12 alone is 0,1 and leaves R3 negative; "1,1" holds no R3.
    // C1 = 1 mF in series with C2 = 4,7 µF at 0,1 Hz on 230 V: I = 230 / (1591,5 + 338 628) Ω = 676,0 µA,
    // inside "0,00068" (675–685 µA), while 230 / 680 µA is under X_C2 alone.
    const Case cases[] = {
        {"I to two digits",
         "S{P{R,R,R}}",
         "dc",
         {{{"R1", "10"}, {"R2", "2,2k"}, {"R3", ""}}, {{"U", "12"}, {"I", "1,2"}}},
         true},
        {"I no rounding explains",
         "S{P{R,R,R}}",
         "dc",
         {{{"R1", "10"}, {"R2", "2,2k"}, {"R3", ""}}, {{"U", "12"}, {"I", "1,1"}}},
         false},
        {"a series capacitor's current to two digits",
         "S{C,C}",
         "ac",
         {{{"C1", ""}, {"C2", "4,7µ"}}, {{"U", "230"}, {"f", "0,1"}, {"I", "0,00068"}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typedCircuit(c.tree, c.mode, c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        // No check may fail when the rounding explains the difference, although the figures worked
        // as typed lead to an impossible part.
        EXPECT_EQ(out.failedChecks.empty(), c.consistent);
        EXPECT_EQ(has(out.sheet.html(), "afrundet for meget til at bestemme"), c.consistent);
        // Exactly one of the two explanations may appear: rounded too far, or numbers that do not
        // fit.
        EXPECT_EQ(has(out.sheet.html(), "passer ikke sammen"), !c.consistent);
        // The note at the negative intermediate result goes with the rounding explanation; in a
        // real conflict it would put the blame on the rounding.
        EXPECT_EQ(has(out.sheet.html(), "Negativ modstand – det skyldes, at de opgivne tal er afrundet for meget."),
                  c.consistent);
    }
}

// With no impedance left between the poles the current has no finite value. The solve still
// delivers a sheet, marks it as stopped and calls the result infinite.
TEST_F(Verdicts, AnUnlimitedShortStopsWithoutAskingForMoreValues)
{
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
    };
    // Four ways to reach zero: two zeros in series, a zero beside a resistor, a shorted group
    // followed by a zero, and a zero beside a branch of a resistor and a coil.
    const Case cases[] = {
        {"S{R,R}", "dc", {{{"R1", "0"}, {"R2", "0"}}, {{"U", "10"}}}},
        {"S{P{R,R}}", "dc", {{{"R1", "0"}, {"R2", "10"}}, {{"U", "10"}}}},
        {"S{P{R,L},R}", "ac", {{{"R1", "0"}, {"L1", "0,1"}, {"R2", "0"}}, {{"U", "10"}}}},
        {"S{P{R,S{R,L}}}", "ac", {{{"R1", "0"}, {"R2", "10"}, {"L1", "0,1"}}, {{"U", "10"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        typedCircuit(c.tree, c.mode, c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        EXPECT_TRUE(out.stopped);
        EXPECT_TRUE(has(out.sheet.html(), "uendelig"));
        EXPECT_FALSE(has(out.sheet.html(), "Udfyld flere kendte værdier"));
    }
}

namespace {

// A random circuit: its tree, the value of every component and what the task tells.
struct GenNode {
    // The kind also tells how to read the other fields: groups use kids, components use text and
    // value. Text and value must stand for the same number, since the program reads the text while
    // the expected results are worked out from the value.
    char kind = 'S';  // 'S', 'P', or a component 'R', 'L', 'C'
    std::vector<GenNode> kids;
    std::string text;            // the typed value
    double value = 0;            // the same in SI units
    double ownR = std::nan("");  // a coil's typed own resistance, NaN for an ideal coil
    // The true value stays in value even then. It is what the measured figures are made from and
    // what impedance falls back on.
    bool unknown = false;        // typed empty
    std::string knownU;          // a typed voltage over the part
    std::string name;
};

// A value as typed, with its prefix or decimal comma, beside the number it stands for, for example
// 1k and 1000.
struct Pick {
    const char* text;
    double value;
};
const Pick kResistors[] = {{"10", 10}, {"22", 22}, {"47", 47}, {"100", 100}, {"150", 150}, {"330", 330}, {"1k", 1000}};
const Pick kCoils[] = {{"0,05", 0.05}, {"0,1", 0.1}, {"0,2", 0.2}, {"0,5", 0.5}};
const Pick kCapacitors[] = {{"10u", 10e-6}, {"22u", 22e-6}, {"47u", 47e-6}, {"100u", 100e-6}};
const Pick kVoltages[] = {{"12", 12}, {"100", 100}, {"230", 230}, {"400", 400}};

// Draws from a single random stream, so a task depends on the draws before it; one more draw
// anywhere changes the tasks that follow. The sequence of mt19937 is laid down by the C++
// standard, and the lists in braces below are evaluated from left to right, so the same seed gives
// the same circuits everywhere.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}
    // The result lies in 0 to n − 1, and n must not be zero. The remainder is taken directly
    // because the standard's distributions may give different numbers in different libraries.
    unsigned below(unsigned n) { return static_cast<unsigned>(rng_() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

    GenNode leaf(bool ac)
    {
        GenNode n;
        // For alternating current 0 and 1 give a resistor, 2 a coil and 3 a capacitor, so about
        // half of the parts are resistors. Direct current takes a resistor without a draw.
        const unsigned k = ac ? below(4) : 0;
        n.kind = k == 2 ? 'L' : k == 3 ? 'C' : 'R';
        const Pick& p = n.kind == 'R'   ? kResistors[below(std::size(kResistors))]
                        : n.kind == 'L' ? kCoils[below(std::size(kCoils))]
                                        : kCapacitors[below(std::size(kCapacitors))];
        n.text = p.text;
        n.value = p.value;
        // About four in ten coils get an own resistance, a whole number from 5 to 24 Ω; the rest
        // keep NaN and count as ideal.
        if (n.kind == 'L' && chance(40)) n.ownR = 5 + below(20);
        return n;
    }
    GenNode group(char kind, std::vector<GenNode> kids)
    {
        GenNode g;
        g.kind = kind;
        g.kids = std::move(kids);
        return g;
    }
    // A branch of a parallel group: a component or two in series.
    GenNode branch(bool ac) { return chance(30) ? group('S', {leaf(ac), leaf(ac)}) : leaf(ac); }
    GenNode parallel(bool ac)
    {
        // A group has two branches and in about three of ten cases a third, so it holds two to six
        // components.
        std::vector<GenNode> kids = {branch(ac), branch(ac)};
        if (chance(30)) kids.push_back(branch(ac));
        return group('P', std::move(kids));
    }

    // shape 0 series, 1 parallel, 2 and 3 mixed.
    GenNode circuit(bool ac, unsigned shape)
    {
        if (shape == 0) return group('S', {leaf(ac), leaf(ac), leaf(ac)});
        // The root is a series group with the parallel group as its single child. Code that wants
        // a branch must therefore go two levels down.
        if (shape == 1) return group('S', {parallel(ac)});
        if (shape == 2) return group('S', {leaf(ac), parallel(ac)});
        return group('S', {parallel(ac), leaf(ac)});
    }

private:
    std::mt19937 rng_;
};

// Names in pre-order, counted per kind; groups A, B, ….
void nameParts(GenNode& root)
{
    // The names have to match those the program gives the same tree, since typeTask finds its
    // nodes by them. In S{R,P{R,S{L,C}}} the order is R1, A, R2, B, L1, C1.
    std::map<char, int> counts;
    int groups = 0;
    std::function<void(GenNode&, bool)> visit = [&](GenNode& n, bool isRoot) {
        if (n.kind == 'S' || n.kind == 'P') {
            // The root gets no name and uses no letter. The generator makes at most four named
            // groups, one parallel group with up to three series branches, so A to D are enough.
            if (!isRoot) n.name = std::string(1, static_cast<char>('A' + groups++));
        } else {
            n.name = std::string(1, n.kind) + std::to_string(++counts[n.kind]);
        }
        for (GenNode& k : n.kids) visit(k, false);
    };
    visit(root, true);
}

// Writes the notation that typedCircuit reads, such as S{R,P{R,C}}. It carries the kinds alone;
// typeTask fills in values afterwards.
std::string treeText(const GenNode& n)
{
    if (n.kind != 'S' && n.kind != 'P') return std::string(1, n.kind);
    std::string out(1, n.kind);
    out += "{";
    for (std::size_t i = 0; i < n.kids.size(); ++i) out += (i ? "," : "") + treeText(n.kids[i]);
    return out + "}";
}

// Visits a node before its children and hands it over by reference, so a visitor can both collect
// pointers and change values.
void forEachPart(GenNode& n, const std::function<void(GenNode&)>& visit)
{
    visit(n);
    for (GenNode& k : n.kids) forEachPart(k, visit);
}

// The exact impedance at 50 Hz (a direct-current circuit holds resistors only), with the
// values of found, when given, in place of the typed ones.
cd impedance(const GenNode& n, const std::map<std::string, double>& found)
{
    // A found value counts only for a part marked as unknown. Without one the true value is used,
    // so an empty map gives the circuit the task was made from, even after a part has been marked.
    const auto valueOf = [&](const GenNode& p) {
        const auto it = found.find(p.name);
        return p.unknown && it != found.end() ? it->second : p.value;
    };
    switch (n.kind) {
    case 'R':
        return valueOf(n);
    case 'L':
        return (std::isnan(n.ownR) ? 0.0 : n.ownR) + xl(valueOf(n));
    case 'C':
        return xc(valueOf(n));
    case 'S': {
        cd z = 0;
        for (const GenNode& k : n.kids) z += impedance(k, found);
        return z;
    }
    default: {
        cd y = 0;
        for (const GenNode& k : n.kids) {
            const cd z = impedance(k, found);
            // Returning early avoids dividing by zero: one branch without impedance shorts the
            // group, whatever the others are.
            if (z == 0.0) return 0;  // a short across the group
            y += 1.0 / z;
        }
        return 1.0 / y;
    }
    }
}

// The part's voltage and current for a source voltage u across the root.
void partQuantities(const GenNode& n, cd u, const std::map<std::string, double>& found,
                    std::map<std::string, cd>& voltages)
{
    // The voltage is stored under the part's name, so nameParts must have run. The root has no
    // name and lands under the empty key.
    voltages[n.name] = u;
    if (n.kind == 'S') {
        const cd z = impedance(n, found);
        // A part without impedance drops no voltage for its children to share, and the zero
        // current avoids 0/0.
        const cd i = z == 0.0 ? cd(0) : u / z;
        for (const GenNode& k : n.kids) partQuantities(k, i * impedance(k, found), found, voltages);
    } else if (n.kind == 'P') {
        // Branches in parallel see the group's full voltage; in the series case above the children
        // split it in proportion to their impedance.
        for (const GenNode& k : n.kids) partQuantities(k, u, found, voltages);
    }
}

// value to 3 or 4 significant digits, written with a decimal comma as a student types it (a
// point before three digits may be a thousands point, and is asked about).
std::string measured(double value, int digits)
{
    // The general format counts significant digits and drops trailing zeros: 11.908 to three
    // digits becomes 11,9, and 2.3 to four stays 2,3. The conversion does not depend on the
    // locale, so the decimal mark to replace is a point.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string text(buf, res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

struct Task {
    GenNode root;
    bool ac = false;
    bool consistent = true;
    std::map<std::string, std::string> src;
    // Empty when the task gives no rounded source quantity. The tolerance of the final comparison
    // depends on it.
    std::string measuredName;  // the source quantity the task gives rounded ("I" or "cos"), if any
    std::string label;
};

void typeTask(const Task& t)
{
    fl::test::Typed typed;
    typed.src = t.src;
    // Builds the tree with the source fields filled in. The nodes must exist before the loop below
    // can look them up by name.
    typedCircuit(treeText(t.root), t.ac ? "ac" : "dc", typed);
    // A copy, because forEachPart needs nodes it may change and the task is const.
    GenNode root = t.root;
    forEachPart(root, [&](GenNode& p) {
        if (p.kind == 'S' || p.kind == 'P') return;
        const CNodePtr n = node(p.name);
        // Inside the lambda this leaves just the visit of the one part, which is enough to keep
        // the null node from being used.
        ASSERT_TRUE(n) << p.name;
        n->value = p.unknown ? "" : p.text;
        n->knownU = p.knownU;
        // An ideal coil's field is left alone, so that the program is not told of a resistance of
        // zero; a typed 0 and an empty field mean different things.
        if (p.kind == 'L' && !std::isnan(p.ownR)) n->ownR = measured(p.ownR, 6);
    });
}

}  // namespace

// Random circuits, seeded: every task whose numbers fit (some measured values rounded to
// three or four digits) is solved without a conflict or a stop, and the sheet's current and
// power are those of the exact circuit with the values the sheet found; every task with a
// wrong value gets the box above the sheet and its Kontrol rows.
TEST_F(Verdicts, RandomCircuitsGetTheRightVerdict)
{
    // A fixed seed, so a failure comes back with the same circuits in the next run.
    Generator gen(66);
    std::vector<Task> tasks;
    for (int k = 0; k < 400; ++k) {
        Task t;
        // One task in five is direct current, 80 of the 400 rounds.
        t.ac = k % 5 != 0;
        const unsigned shape = gen.below(4);
        t.root = gen.circuit(t.ac, shape);
        // Needed before anything that goes by name: the map handed to impedance, the voltages and
        // the labels.
        nameParts(t.root);
        const Pick u = kVoltages[gen.below(std::size(kVoltages))];
        // The pointers lead into the task's own tree. They hold because no list of children
        // changes its size from here on, and they are no longer used once the task has been moved
        // away.
        std::vector<GenNode*> parts, resistorsInGroups;
        forEachPart(t.root, [&](GenNode& p) {
            if (p.kind == 'P')
                for (GenNode& b : p.kids)
                    if (b.kind == 'R') resistorsInGroups.push_back(&b);
            if (p.kind != 'S' && p.kind != 'P') parts.push_back(&p);
        });
        // A short across a parallel group, with a resistor in series to limit the current.
        const bool limited = shape >= 2 && t.root.kids.size() == 2;
        // Shapes 2 and 3 have a component in series with the group, so the current stays finite. A
        // short in shape 1 would lie straight across the source.
        if (limited && !resistorsInGroups.empty() && gen.chance(40)) {
            resistorsInGroups.front()->text = "0";
            resistorsInGroups.front()->value = 0;
        }
        // Worked out after the short is placed, so the measured figures belong to the circuit that
        // is typed.
        const cd z = impedance(t.root, {});
        // The same as the source voltage divided by |z|, as the two 230s cancel. For 100 V and 50
        // Ω it gives 4.6 · 100 / 230 = 2 A.
        const double iExact = std::abs(230.0 / z) * u.value / 230.0;
        const unsigned task = gen.below(k % 2 ? 3 : 4);
        std::string label = treeText(t.root) + (t.ac ? " ac" : " dc");
        t.src["U"] = u.text;
        // Every third round gets a wrong figure; there the task number just selects which one and
        // in what direction.
        if (k % 3 == 2) {
            // Inconsistent: the current is off by far more than rounding, or so is a branch voltage.
            t.consistent = false;
            for (GenNode* p : parts)
                if (p->kind == 'L' && std::isnan(p->ownR)) p->ownR = 10;  // no ideal coil to retry
            // The impedance is worked out again because the coils may just have been given a
            // resistance, which makes iExact out of date.
            const double i = impedance(t.root, {}) == 0.0 ? 1.0 : std::abs(u.value / impedance(t.root, {}));
            // A pure series circuit takes the wrong current whatever the draw. The factor is 1.4
            // for task 0 and 0.65 otherwise, both far beyond the 1 % allowance.
            if (task % 2 == 0 || shape == 0) {
                t.src["I"] = measured(i * (task == 0 ? 1.4 : 0.65), 4);
                label += " wrong I";
            } else {
                // Selects one component to carry the wrong voltage. In shape 3 that is the series
                // part, the last child of the root.
                GenNode* member = &t.root.kids.back();
                if (shape == 1) member = &t.root.kids.front().kids.front();
                // The child reached may itself be a group, as in shape 2, where the parallel group
                // comes last. The first component of the circuit is used instead, since the typed
                // voltage belongs to a component.
                if (member->kind == 'S' || member->kind == 'P') member = parts.front();
                std::map<std::string, cd> voltages;
                partQuantities(t.root, u.value, {}, voltages);
                // Half the true voltage plus one volt: 230 V becomes 116. The added volt keeps the
                // typed figure above zero.
                member->knownU = measured(std::abs(voltages[member->name]) * 0.5 + 1, 4);
                label += " wrong U over " + member->name;
            }
        } else if (task == 0) {
            // Half of the known circuits get a redundant current, which has to pass as rounding;
            // the others have nothing to disagree with and are held to the tight tolerance.
            if (gen.chance(50)) {
                t.src["I"] = measured(iExact, 3 + static_cast<int>(gen.below(2)));
                t.measuredName = "I";
            }
        } else if (task == 1) {
            // Without U the sheet must find the voltage from the rounded current, so the later
            // check reads U from the sheet.
            t.src.erase("U");
            t.src["I"] = measured(iExact, 3 + static_cast<int>(gen.below(2)));
            t.measuredName = "I";
            label += " I only";
        } else {
            // One unknown part: a resistor or coil from a measured I, a capacitor from cos φ.
            std::vector<GenNode*> candidates;
            // A shorted resistor has the value 0 and is left out: scaling it below would change
            // nothing, and the current says little about it.
            for (GenNode* p : parts)
                if (p->value != 0 && (task == 3 ? p->kind == 'C' : p->kind != 'C')) candidates.push_back(p);
            // Drops the round, for instance when the circuit has no capacitor for cos φ to fix, so
            // there can be fewer than 400 tasks.
            if (candidates.empty()) continue;
            GenNode* unknown = candidates[gen.below(static_cast<unsigned>(candidates.size()))];
            // Must be set before measure is used, since impedance takes a value from the map only
            // for a part marked as unknown. Otherwise each factor would give the same result.
            unknown->unknown = true;
            // A task fixes its unknown only where the measured value moves with it, and its
            // rounding cannot carry the value past what any value of the part reaches.
            const auto measure = [&](double factor) {
                // Works out what would be measured if the part were factor times its true value:
                // cos φ for a capacitor, else the current per volt. The source voltage can be left
                // out because the tests below are relative.
                const cd zAt = impedance(t.root, {{unknown->name, unknown->value * factor}});
                return task == 3 ? std::cos(std::arg(zAt)) : std::abs(1.0 / zAt);
            };
            const double at = measure(1);
            // Going from 1/1.1 to 1.1 times the value must move the reading by at least 1 %. Below
            // that, the allowance would let many part values through.
            bool fixes = std::fabs(measure(1.1) - measure(1 / 1.1)) >= 0.01 * std::fabs(at);
            // Values 10 000 times smaller and larger stand for the ends of the part's range. A
            // reading within 1 % of one of them could be rounded to a figure that no value of the
            // part gives.
            for (double far : {1e-4, 1e4}) fixes = fixes && std::fabs(measure(far) - at) >= 0.01 * std::fabs(at);
            if (!fixes) continue;
            if (task == 3) {
                // Four digits, from the true circuit: z was computed with the part's true value,
                // before it was marked as unknown.
                t.src["cos"] = measured(std::cos(std::arg(z)), 4);
                t.measuredName = "cos";
            } else {
                t.src["I"] = measured(iExact, 4);
                t.measuredName = "I";
            }
            label += " unknown " + unknown->name;
        }
        t.label = label;
        // The last use of the pointers into the tree lies above; after the move t is not read
        // again.
        tasks.push_back(std::move(t));
    }

    // Count the tasks that were really checked on either side, so a change in the generator cannot
    // leave one of them empty unnoticed.
    int consistent = 0, inconsistent = 0;
    for (const Task& t : tasks) {
        std::string givens;
        for (const auto& [key, text] : t.src) givens += " " + key + "=" + text;
        // A copy for the trace text, as the visitor wants nodes that can be changed. The text
        // lists givens, parts, own resistances and typed voltages, so a failed task can be typed
        // in by hand.
        GenNode shown = t.root;
        forEachPart(shown, [&](GenNode& p) {
            if (p.kind == 'S' || p.kind == 'P') return;
            givens += " " + p.name + "=" + (p.unknown ? "?" : p.text);
            if (!std::isnan(p.ownR)) givens += "(+" + measured(p.ownR, 4) + " Ω)";
            if (!p.knownU.empty()) givens += "[U " + p.knownU + "]";
        });
        SCOPED_TRACE(t.label + givens);
        typeTask(t);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!t.consistent) {
            ++inconsistent;
            // Even a contradictory task must lead to a worked sheet and not to a message in its
            // place.
            ASSERT_EQ(out.message, "");
            EXPECT_FALSE(out.failedChecks.empty());
            EXPECT_TRUE(has(out.sheet.html(), kConflictNote));
            EXPECT_TRUE(has(out.sheet.html(), kConflictRows));
            continue;
        }
        ++consistent;
        // A coil or capacitor whose value the givens cannot fix is said so; nothing else may stop.
        if (has(out.message, "siger intet om")) continue;
        ASSERT_EQ(out.message, "");
        EXPECT_FALSE(out.stopped) << (out.steps.empty() ? "" : out.steps.back().title + " → " + out.steps.back().found);
        for (const CalcStepEx& c : out.failedChecks)
            ADD_FAILURE() << c.title << ": " << c.var << " = " << c.given << ", computed " << c.computed;
        EXPECT_FALSE(has(out.sheet.html(), kConflictNote));
        EXPECT_FALSE(has(out.sheet.html(), kStop));
        // The exact circuit with the values the sheet found gives the sheet's I and P.
        std::map<std::string, double> found;
        GenNode root = t.root;
        forEachPart(root, [&](GenNode& p) {
            // Only the unknown parts are taken over, with the sheet's value and not the true one.
            // A rounded reading leads to a slightly different part, and the sheet has to agree
            // with itself.
            if (p.unknown && out.values.count(p.name)) found[p.name] = out.values.at(p.name);
        });
        const cd zFound = impedance(t.root, found);
        const double uUsed = out.values.count("U") ? out.values.at("U") : std::nan("");
        // The voltage is real, so it is the phase reference, and the angle of i is the phase shift
        // that the power below depends on.
        const cd i = uUsed / zFound;
        const double tol = t.measuredName.empty() ? 1e-6 : 1e-2;
        ASSERT_TRUE(out.values.count("I"));
        EXPECT_NEAR(out.values.at("I"), std::abs(i), tol * std::abs(i));
        // The total power has another name in a direct-current circuit. It is compared only where
        // the sheet has worked it out.
        const std::string p = t.ac ? "P" : "P_tot";
        if (out.values.count(p)) {
            EXPECT_NEAR(out.values.at(p), std::real(uUsed * std::conj(i)), tol * std::abs(uUsed * i) + 1e-9);
        }
        if (t.measuredName == "cos") {
            // The found capacitor must lead back to the cos φ that was typed, which tests it
            // without comparing it with the true value.
            const double cosFound = std::cos(std::arg(zFound));
            std::string typed = t.src.at("cos");
            // from_chars accepts a point as decimal mark and not the comma that measured has put
            // in.
            std::replace(typed.begin(), typed.end(), ',', '.');
            double given = 0;
            std::from_chars(typed.data(), typed.data() + typed.size(), given);
            // Four significant digits round cos φ by at most 0.00005, so 0.001 leaves room for the
            // solver's allowance as well.
            EXPECT_NEAR(cosFound, given, 1e-3);
        }
    }
    EXPECT_GT(consistent, 0);
    EXPECT_GT(inconsistent, 0);
}
