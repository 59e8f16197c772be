#include "circuit/sheets/ac_parallel_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace fl::testing;
using Lines = std::vector<std::string>;

std::string span(const std::string& name)
{
    return fl::testing::spanOf(name);
}

fl::CNodePtr theGroup()
{
    return fl::currentCircuit().root->children.at(0);
}

const std::string kSame = " – samme spænding <span class=\"v\">U</span> over alle grene, I = U / ";

TEST(AcParallelStepsTest, RlcInParallelRulesInOrder)
{
    useCircuit({parallel({part("R"), part("L"), part("C")})}, "ac");
    fl::ReactanceSigns signs{{"stale", -1}};
    expectRules(fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {}, &signs),
                {
                    {"X_L1", "2*PI*f*L1", "Spolens induktive reaktans (" + span("L1") + ")", "11"},
                    {"X_C1", "1/(2*PI*f*C1)", "Kondensatorens kapacitive reaktans (" + span("C1") + ")", "15"},
                    {"I_R1", "U/R1", "Strømmen i " + span("R1") + kSame + "R", "Parallel s. 5–9"},
                    {"I_L1", "U/X_L1", "Strømmen i " + span("L1") + kSame + "X<sub>L</sub>", "Parallel s. 5–9"},
                    {"I_C1", "U/X_C1", "Strømmen i " + span("C1") + kSame + "X<sub>C</sub>", "Parallel s. 5–9"},
                    {"I", "sqrt(I_R1**2+(I_L1-I_C1)**2)",
                     "Den samlede strøm – strømtrekanten: I² = I<sub>R</sub>² + (I<sub>L</sub> − I<sub>C</sub>)²",
                     "Parallel s. 5, 7, 8"},
                    {"cosphi", "I_R1/I", "Effektfaktor: cos φ = I<sub>R</sub> / I", "Parallel s. 5, 7, 8"},
                    {"phi", "acos(cosphi)", "Faseforskydningsvinkel", "Parallel s. 8"},
                    {"U", "I*Z", "Samlet impedans: I = U / z", "Parallel s. 8"},
                    {"P", "U*I*cosphi", "Aktiv effekt", "13"},
                    {"Q", "U*I*sin(phi)", "Reaktiv effekt", "13"},
                    {"S", "U*I", "Tilsyneladende effekt", "13"},
                    {"P", "U*I_R1", "Aktiv effekt – kun modstandene bruger aktiv effekt (P = U · I<sub>R</sub>)", "13"},
                });
    EXPECT_TRUE(signs.empty());  // replaced, not merged
}

TEST(AcParallelStepsTest, RlcInParallelSolvedAgreesWithComplexArithmetic)
{
    useCircuit({parallel({part("R"), part("L"), part("C")})}, "ac");
    fl::VarMap values{{"U", 230}, {"f", 50}, {"R1", 100}, {"L1", 0.5}, {"C1", 20e-6}};
    const fl::StepOut out = fl::evalStep(fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), values), values);
    ASSERT_FALSE(out.stopped);
    Lines found;
    for (const fl::SheetStep& s : out.steps) found.push_back(s.found);
    EXPECT_EQ(found, (Lines{"X_L1", "X_C1", "I_R1", "I_L1", "I_C1", "I", "cosphi", "phi", "Z", "P", "Q", "S"}));

    const double w = fl::twoPi * 50;
    const Complex y = 1.0 / 100 + 1.0 / Complex(0, w * 0.5) + Complex(0, w * 20e-6);
    expectValue(values, "I", 230 * std::abs(y));
    expectValue(values, "cosphi", y.real() / std::abs(y));
    expectValue(values, "Z", 1 / std::abs(y));
    expectValue(values, "P", 230 * 230 * y.real());
    expectValue(values, "Q", 230 * 230 * std::fabs(y.imag()));
    expectValue(values, "S", 230 * 230 * std::abs(y));
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

TEST(AcParallelStepsTest, PlainTrianglesOfOtherMixes)
{
    struct Case {
        const char* name;
        std::vector<fl::CNodePtr> (*members)();
        Lines tail;  // the rules after the branch currents
    };
    const Case cases[] = {
        {"two resistors and a capacitor",
         [] {
             return std::vector<fl::CNodePtr>{part("R"), part("R"), part("C")};
         },
         {"I_R=I_R1+I_R2", "I=sqrt(I_R**2+I_C1**2)", "cosphi=I_R/I", "phi=acos(cosphi)", "U=I*Z", "P=U*I*cosphi",
          "Q=U*I*sin(phi)", "S=U*I", "P=U*I_R"}},
        {"capacitors only",
         [] {
             return std::vector<fl::CNodePtr>{part("C"), part("C")};
         },
         {"I_C=I_C1+I_C2", "I=sqrt(I_C**2)", "phi=acos(cosphi)", "U=I*Z", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I"}},
        {"one resistor",
         [] { return std::vector<fl::CNodePtr>{part("R")}; },
         {"I=I_R1", "cosphi=I_R1/I", "phi=acos(cosphi)", "U=I*Z", "P=U*I*cosphi", "Q=U*I*sin(phi)", "S=U*I",
          "P=U*I_R1"}},
        {"coils",
         [] {
             return std::vector<fl::CNodePtr>{part("L"), part("L"), part("C")};
         },
         {"I_L=I_L1+I_L2", "I=sqrt((I_L-I_C1)**2)", "phi=acos(cosphi)", "U=I*Z", "P=U*I*cosphi", "Q=U*I*sin(phi)",
          "S=U*I"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useCircuit({parallel(c.members())}, "ac");
        const Lines all = equations(fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {}));
        const std::size_t branches = theGroup()->children.size();
        std::size_t reactances = 0;
        for (const fl::CNodePtr& n : theGroup()->children) reactances += n->kind != "R";
        ASSERT_EQ(all.size(), reactances + branches + c.tail.size());
        EXPECT_EQ(Lines(all.end() - c.tail.size(), all.end()), c.tail);
    }
}

// A = B ∥ C ∥ R3 with B = R1 + L1 (inductive) and C = R2 + C1 (capacitive).
void useBranchCircuit()
{
    useCircuit({parallel({series({part("R"), part("L")}), series({part("R"), part("C")}), part("R")})}, "ac");
}

TEST(AcParallelStepsTest, SeriesBranchesRulesInOrder)
{
    useBranchCircuit();
    fl::ReactanceSigns signs;
    const std::vector<fl::CalcStep> rules = fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {}, &signs);
    EXPECT_EQ(signs, (fl::ReactanceSigns{{"C", -1}}));
    const std::string B = "seriegruppe B", C = "seriegruppe C";
    const std::string w = "26 (komposanter)";
    expectRules(
        rules,
        {
            {"X_L1", "2*PI*f*L1", "Spolens induktive reaktans (" + span("L1") + ")", "11"},
            {"X_C1", "1/(2*PI*f*C1)", "Kondensatorens kapacitive reaktans (" + span("C1") + ")", "15"},
            {"R_B", "R1", "Grenen B er en seriekreds: de ohmske modstande lægges sammen", "3"},
            {"X_B", "X_L1", "Grenen B: reaktanserne lægges sammen (spole plus, kondensator minus)", "20"},
            {"Z_B", "sqrt(R_B**2+X_B**2)", "Grenens impedans: z = R + iX", "Parallel s. 11"},
            {"R_C", "R2", "Grenen C er en seriekreds: de ohmske modstande lægges sammen", "3"},
            {"X_C", "X_C1", "Grenen C er kapacitiv: X regnes som et positivt tal", "20"},
            {"Z_C", "sqrt(R_C**2+X_C**2)", "Grenens impedans: z = R − iX", "Parallel s. 11"},
            {"I_B", "U/Z_B", "Strømmen i " + B + kSame + "z", "Parallel s. 5–9"},
            {"I_C", "U/Z_C", "Strømmen i " + C + kSame + "z", "Parallel s. 5–9"},
            {"I_R3", "U/R3", "Strømmen i " + span("R3") + kSame + "R", "Parallel s. 5–9"},
            {"phi_B", "atan(X_B/R_B)", "Vinklen i " + B + ": z = R + iX = z∠φ, så tan φ = X / R", "Parallel s. 6, 10"},
            {"Iw_B", "I_B*cos(phi_B)", "Strømmen i " + B + " er forskudt φ – den aktive del (i fase med U)", w},
            {"Ib_B", "I_B*sin(phi_B)", "Strømmen i " + B + " – den reaktive del (90° efter U, plus = induktiv)", w},
            {"phi_C", "atan(X_C/R_C)",
             "Vinklen i " + C + ": z = R − iX = z∠−φ, så tan φ = X / R – grenen er kapacitiv, så strømmen er φ før U",
             "Parallel s. 6, 10"},
            {"Iw_C", "I_C*cos(phi_C)", "Strømmen i " + C + " er forskudt φ – den aktive del (i fase med U)", w},
            {"Ib_C", "I_C*sin(phi_C)",
             "Strømmen i " + C + " – den reaktive del (90° før U – kapacitiv, så den trækkes fra de induktive)", w},
            {"Iw", "Iw_B+Iw_C+I_R3", "Læg de aktive strømme sammen (dem i fase med U)", "Parallel s. 9"},
            {"Ib", "Ib_B-Ib_C",
             "Læg de reaktive strømme sammen – de kapacitive trækkes fra de induktive (spole plus, kondensator minus)",
             "Parallel s. 9"},
            {"I", "sqrt(Iw**2+Ib**2)",
             "Den samlede strøm – strømtrekanten: I = I<sub>R</sub>∠0° + I<sub>L</sub>∠−φ<sub>L</sub> + "
             "I<sub>C</sub>∠90°",
             "Parallel s. 9"},
            {"cosphi", "Iw/I", "Effektfaktor: cos φ = den aktive strøm / I", "Parallel s. 9"},
            {"phi", "acos(cosphi)", "Faseforskydningsvinkel", "Parallel s. 9"},
            {"U", "I*Z", "Samlet impedans: I = U / z", "Parallel s. 9"},
            {"P", "U*I*cosphi", "Aktiv effekt", "13"},
            {"Q", "U*I*sin(phi)", "Reaktiv effekt", "13"},
            {"S", "U*I", "Tilsyneladende effekt", "13"},
            {"P", "U*Iw", "Aktiv effekt ud fra den aktive strøm (P = U · I<sub>v</sub>)", "13"},
            {"I_R1", "I_B", "Seriekreds i grenen B: samme strøm gennem " + span("R1"), "3"},
            {"U_R1", "I_R1*R1", "Spændingen over " + span("R1") + " (Ohms lov)", "Parallel s. 11"},
            {"I_L1", "I_B", "Seriekreds i grenen B: samme strøm gennem " + span("L1"), "3"},
            {"U_L1", "I_L1*X_L1", "Spændingen over " + span("L1") + " (Ohms lov)", "Parallel s. 11"},
            {"I_R2", "I_C", "Seriekreds i grenen C: samme strøm gennem " + span("R2"), "3"},
            {"U_R2", "I_R2*R2", "Spændingen over " + span("R2") + " (Ohms lov)", "Parallel s. 11"},
            {"I_C1", "I_C", "Seriekreds i grenen C: samme strøm gennem " + span("C1"), "3"},
            {"U_C1", "I_C1*X_C1", "Spændingen over " + span("C1") + " (Ohms lov)", "Parallel s. 11"},
            {"I_B", "sqrt(Iw_B**2+Ib_B**2)",
             "Strømmen i " + B + " ud fra den aktive og den reaktive del – strømtrekanten for grenen", "Parallel s. 9"},
            {"phi_B", "atan(Ib_B/Iw_B)", "Vinklen i " + B + " ud fra strømmene: tan φ = I<sub>r</sub> / I<sub>v</sub>",
             w},
            {"R_B", "Z_B*cos(phi_B)", "Den ohmske del af impedansen i " + B + ": z∠φ = R + iX, så R = z · cos φ",
             "Parallel s. 6, 10"},
            {"X_B", "Z_B*sin(phi_B)", "Den reaktive del af impedansen i " + B + ": X = z · sin φ", "Parallel s. 6, 10"},
            {"I_B", "sqrt(U*Iw_B/R_B)",
             "Strømmen i " + B +
                 " ud fra den aktive strøm: grenens aktive effekt P = U · I<sub>v</sub> bruges kun i R, og "
                 "P = I² · R, så I = √(U · I<sub>v</sub> / R)",
             "13"},
            {"I_C", "sqrt(Iw_C**2+Ib_C**2)",
             "Strømmen i " + C + " ud fra den aktive og den reaktive del – strømtrekanten for grenen", "Parallel s. 9"},
            {"phi_C", "atan(Ib_C/Iw_C)", "Vinklen i " + C + " ud fra strømmene: tan φ = I<sub>r</sub> / I<sub>v</sub>",
             w},
            {"R_C", "Z_C*cos(phi_C)", "Den ohmske del af impedansen i " + C + ": z∠φ = R + iX, så R = z · cos φ",
             "Parallel s. 6, 10"},
            {"X_C", "Z_C*sin(phi_C)", "Den reaktive del af impedansen i " + C + ": X = z · sin φ", "Parallel s. 6, 10"},
            {"I_C", "sqrt(U*Iw_C/R_C)",
             "Strømmen i " + C +
                 " ud fra den aktive strøm: grenens aktive effekt P = U · I<sub>v</sub> bruges kun i R, og "
                 "P = I² · R, så I = √(U · I<sub>v</sub> / R)",
             "13"},
        });
}

TEST(AcParallelStepsTest, SeriesBranchesSolvedAgreeWithComplexArithmetic)
{
    useBranchCircuit();
    fl::VarMap values{{"U", 230}, {"f", 50}, {"R1", 30}, {"L1", 0.1}, {"R2", 20}, {"C1", 100e-6}, {"R3", 50}};
    fl::ReactanceSigns signs;
    const fl::StepOut out =
        fl::evalStep(fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), values, &signs), values);
    ASSERT_FALSE(out.stopped);

    const double w = fl::twoPi * 50;
    const Complex zb(30, w * 0.1), zc(20, -1 / (w * 100e-6));
    const Complex y = 1.0 / zb + 1.0 / zc + 1.0 / 50;
    expectValue(values, "X_C", 1 / (w * 100e-6));  // a positive number for the capacitive branch
    expectValue(values, "I_B", 230 / std::abs(zb));
    expectValue(values, "I_C", 230 / std::abs(zc));
    expectValue(values, "Iw", 230 * y.real());
    expectValue(values, "Ib", -230 * y.imag());
    expectValue(values, "I", 230 * std::abs(y));
    expectValue(values, "cosphi", y.real() / std::abs(y));
    expectValue(values, "Z", 1 / std::abs(y));
    expectValue(values, "P", 230 * 230 * y.real());
    expectValue(values, "Q", 230 * 230 * std::fabs(y.imag()));
    expectValue(values, "U_C1", 230 / std::abs(zc) / (w * 100e-6));
    expectValue(values, "U_R1", 230 / std::abs(zb) * 30);
    EXPECT_TRUE(fl::stepValues(out.rules, values).empty());
}

TEST(AcParallelStepsTest, BranchSignsNeedKnownValuesWhenCoilsAndCapacitorsMeet)
{
    useCircuit({parallel({series({part("L"), part("C"), part("R")}), part("R")})}, "ac");
    fl::ReactanceSigns signs;
    // Unknown frequency: counted inductive.
    std::vector<fl::CalcStep> rules = fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {}, &signs);
    EXPECT_TRUE(signs.empty());
    EXPECT_EQ(rules[3].expr, "X_L1-X_C1");
    // X_C 31,8 Ω > X_L 31,4 Ω: capacitive, terms turned round, the coil named in the title.
    rules = fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {{"f", 50}, {"L1", 0.1}, {"C1", 100e-6}}, &signs);
    EXPECT_EQ(signs, (fl::ReactanceSigns{{"B", -1}}));
    EXPECT_EQ(rules[3].var, "X_B");
    EXPECT_EQ(rules[3].expr, "X_C1-X_L1");
    EXPECT_EQ(rules[3].title, "Grenen B er kapacitiv: X regnes som et positivt tal (kondensator plus, spole minus)");
    EXPECT_EQ(rules[2].expr, "R1");
}

TEST(AcParallelStepsTest, ALossyCoilBranchTakesTheComponentPath)
{
    useCircuit({parallel({part("L", "?"), part("R")})}, "ac");
    const Lines lines = equations(fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {}));
    EXPECT_EQ(lines, (Lines{"X_L1=2*PI*f*L1",
                            "Z_L1=sqrt(R_L1**2+X_L1**2)",
                            "I_L1=U/Z_L1",
                            "I_R1=U/R1",
                            "phi_L1=atan(X_L1/R_L1)",
                            "Iw_L1=I_L1*cos(phi_L1)",
                            "Ib_L1=I_L1*sin(phi_L1)",
                            "Iw=Iw_L1+I_R1",
                            "Ib=Ib_L1",
                            "I=sqrt(Iw**2+Ib**2)",
                            "cosphi=Iw/I",
                            "phi=acos(cosphi)",
                            "U=I*Z",
                            "P=U*I*cosphi",
                            "Q=U*I*sin(phi)",
                            "S=U*I",
                            "P=U*Iw",
                            "I_L1=sqrt(Iw_L1**2+Ib_L1**2)",
                            "phi_L1=atan(Ib_L1/Iw_L1)",
                            "R_L1=Z_L1*cos(phi_L1)",
                            "X_L1=Z_L1*sin(phi_L1)",
                            "I_L1=sqrt(U*Iw_L1/R_L1)"}));
    const std::vector<fl::CalcStep> rules = fl::acParallelSteps(theGroup(), fl::wholeCircuitNames(), {});
    EXPECT_EQ(rules[1].title, "Spolens impedans: z<sub>L</sub> = R<sub>L</sub> + iX<sub>L</sub> (" + span("L1") + ")");
    EXPECT_EQ(rules[1].ref, "Parallel s. 6");
}

TEST(AcParallelStepsTest, OneOfSeveralGroupsUsesItsOwnNamesAndNoPowers)
{
    useCircuit({parallel({part("R"), part("R"), part("C")}), parallel({part("R"), part("C")})}, "ac");
    const fl::CNodePtr a = theGroup();
    const Lines lines = equations(fl::acParallelSteps(a, fl::branchPowerSteps(a), {}));
    EXPECT_EQ(lines, (Lines{"X_C1=1/(2*PI*f*C1)", "I_R1=U_A/R1", "I_R2=U_A/R2", "I_C1=U_A/X_C1", "I_RA=I_R1+I_R2",
                            "I_A=sqrt(I_RA**2+I_C1**2)", "cosphi_A=I_RA/I_A", "phi_A=acos(cosphi_A)", "U_A=I_A*Z_A"}));
}

}  // namespace
