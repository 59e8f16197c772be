// The judge over a seeded space of tasks, checked against complex arithmetic written here:
// tasks whose typed values are rounded from the exact circuit are never called wrong or
// stopped, tasks with a value 5–50 % off are never passed, and where a part has two possible
// values both are named.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

constexpr double kPi = 3.14159265358979323846;

// value to digits significant digits, as a student types it.
std::string typed(double value, int digits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
}

double readBack(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

class JudgeGenerator : public fl::test::SheetFixture {
protected:
    void SetUp() override
    {
        saved_ = currentCircuit();
        SheetFixture::SetUp();
    }
    void TearDown() override { setCurrentCircuit(saved_); }

    double logUniform(double lo, double hi)
    {
        std::uniform_real_distribution<double> d(std::log(lo), std::log(hi));
        return std::exp(d(rng_));
    }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int digits() { return 2 + static_cast<int>(rng_() % 3); }

    std::mt19937 rng_{76};

private:
    Circuit saved_;
};

}  // namespace

TEST_F(JudgeGenerator, RoundedTasksPassWrongOnesAreNamedAndEveryRootIsFound)
{
    int consistent = 0, inconsistent = 0, twoRoots = 0;
    for (int k = 0; k < 160; ++k) {
        const int kind = k % 5;
        const std::string fText = typed(logUniform(0.1, 1e6), 6);
        const double w = 2 * kPi * readBack(fText);
        const double r = logUniform(1e-3, 1e7);
        const bool coil = rng_() % 2 == 0;
        // A reactance within three decades of R, from a part in its kind's range.
        const double x = r * logUniform(1e-3, 1e3);
        const double part = coil ? x / w : 1 / (w * x);
        if (coil ? (part < 1e-6 || part > 100) : (part < 1e-12 || part > 1)) continue;
        const std::string partText = typed(part, 6), rText = typed(r, 6);
        const double partValue = readBack(partText), rValue = readBack(rText);
        const cd zx = coil ? cd(0, w * partValue) : 1.0 / cd(0, w * partValue);
        const double u = logUniform(1e-3, 1e3);
        const std::string uText = typed(u, 4);
        const double uValue = readBack(uText);
        const char* reactive = coil ? "L1" : "C1";
        fl::test::Typed t;
        t.src = {{"U", uText}, {"f", fText}};
        std::string label = "kind " + std::to_string(kind) + " R=" + rText + " " + reactive + "=" + partText +
                            " f=" + t.src["f"] + " U=" + uText;
        bool expectConsistent = true;
        int expectedRoots = 1;
        std::string tree = coil ? "S{R,L}" : "S{R,C}";
        const cd z = rValue + zx;
        if (kind == 0) {
            // All parts known, a measured current rounded to 2–4 digits.
            t.values = {{"R1", rText}, {reactive, partText}};
            t.src["I"] = typed(std::abs(uValue / z), digits());
        } else if (kind == 1) {
            // Mostly reactive, P or cos φ 5–50 % off, typed precisely; the coil is lossless by its typed own R.
            t.values = {{"R1", rText}, {reactive, partText}};
            const double off = (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5);
            const double p = std::norm(uValue / z) * rValue, cosphi = std::cos(std::arg(z));
            if (rng_() % 2)
                t.src["P"] = typed(p * (1 + off), 6);
            else
                t.src["cos"] = typed(std::min(1.0, cosphi * (1 + off)), 6);
            if (t.src.count("cos") && readBack(t.src["cos"]) >= 1) continue;
            expectConsistent = false;
        } else if (kind == 2) {
            // R unknown from P: P·R² − U²·R + P·X² = 0, both roots may be possible.
            t.values = {{reactive, partText}};
            const std::string pText = typed(std::norm(uValue / z) * rValue, 6);
            t.src["P"] = pText;
            const double p = readBack(pText), xa = std::abs(zx.imag());
            const double disc = std::pow(uValue, 4) - 4 * p * p * xa * xa;
            if (!(disc > 0)) continue;
            const double r1 = (uValue * uValue - std::sqrt(disc)) / (2 * p),
                         r2 = (uValue * uValue + std::sqrt(disc)) / (2 * p);
            expectedRoots = r1 > 0 && std::fabs(r2 - r1) > 1e-3 * r2 ? 2 : 1;
            if (r1 < 1e-4 || r2 > 1e8) continue;
        } else if (kind == 3) {
            // The reactive part unknown from cos φ typed to 4 digits (in series one root).
            t.values = {{"R1", rText}};
            t.src["cos"] = typed(std::cos(std::arg(z)), 4);
            if (readBack(t.src["cos"]) >= 1 || readBack(t.src["cos"]) <= 0) continue;
            const double xFound = rValue * std::tan(std::acos(readBack(t.src["cos"])));
            const double found = coil ? xFound / w : 1 / (w * xFound);
            if (coil ? (found < 1e-8 || found > 1e4) : (found < 1e-15 || found > 100)) continue;
        } else {
            // DC: S{R1, P{R2, R3}}, I rounded to 2–4 digits, or 5–50 % off.
            tree = "S{R,P{R,R}}";
            const double r2 = logUniform(1e-3, 1e7), r3 = logUniform(1e-3, 1e7);
            t.values = {{"R1", rText}, {"R2", typed(r2, 6)}, {"R3", typed(r3, 6)}};
            t.src.erase("f");
            const double rt = rValue + 1 / (1 / readBack(t.values["R2"]) + 1 / readBack(t.values["R3"]));
            const bool wrong = rng_() % 3 == 0;
            const double off = wrong ? (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5) : 0;
            t.src["I"] = typed(uValue / rt * (1 + off), wrong ? 6 : digits());
            expectConsistent = !wrong;
        }
        for (const auto& [key, text] : t.src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        typedCircuit(tree, kind == 4 ? "dc" : "ac", t);
        if (kind == 1 && coil) node("L1")->ownR = "0";
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!expectConsistent) {
            ++inconsistent;
            EXPECT_FALSE(out.failedChecks.empty());
            EXPECT_TRUE(fl::test::has(out.sheetHtml, "De opgivne tal passer ikke sammen"));
            continue;
        }
        ++consistent;
        EXPECT_EQ(out.message, "");
        EXPECT_FALSE(out.stopped);
        for (const CalcStepEx& c : out.failedChecks)
            ADD_FAILURE() << c.title << ": " << c.var << " = " << c.given << ", computed " << c.computed;
        if (kind == 2) {
            twoRoots += expectedRoots == 2;
            EXPECT_EQ(out.severalSolutions, expectedRoots == 2);
        }
        // The sheet's current is the exact circuit's with the values it found.
        if (out.values.count("I") && kind != 4) {
            const double rFound = out.values.count("R1") ? out.values.at("R1") : rValue;
            const double pf = out.values.count(reactive) ? out.values.at(reactive) : partValue;
            const cd zf = rFound + (coil ? cd(0, w * pf) : 1.0 / cd(0, w * pf));
            EXPECT_NEAR(out.values.at("I"), std::abs(uValue / zf), 1e-6 * std::abs(uValue / zf));
        }
    }
    EXPECT_GT(consistent, 50);
    EXPECT_GT(inconsistent, 20);
    EXPECT_GT(twoRoots, 3);
}

// Typed part currents and voltages in a mixed circuit, rounded to 2–4 digits or 5–50 % off: the
// mark beside each on the sheet is the judge's verdict, so an accepted value never shows ✗ and a
// refused one is never shown with ✓.
TEST_F(JudgeGenerator, TypedPartValuesGetTheJudgesMark)
{
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 60; ++k) {
        const std::string fText = typed(logUniform(1, 1e5), 4);
        const double w = 2 * kPi * readBack(fText);
        const std::string r1Text = typed(logUniform(1, 1e4), 4), r2Text = typed(logUniform(1, 1e4), 4);
        const double r1 = readBack(r1Text), r2 = readBack(r2Text);
        const double c = 1 / (w * r2 * logUniform(0.1, 10));
        if (c < 1e-12 || c > 1) continue;
        const std::string cText = typed(c, 4), uText = typed(logUniform(1, 1e3), 4);
        const double cValue = readBack(cText), u = readBack(uText);
        // Exact: S{R1, P{R2, C1}}.
        const cd zp = 1.0 / (1.0 / r2 + cd(0, w * cValue));
        const cd up = u / (r1 + zp) * zp;
        const double iR2 = std::abs(up) / r2, uC1 = std::abs(up);
        const bool wrong = rng_() % 3 == 0;
        const double off = wrong ? (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5) : 0;
        const bool wrongCurrent = rng_() % 2 == 0;
        const std::string iText = typed(iR2 * (wrong && wrongCurrent ? 1 + off : 1), wrong ? 6 : digits());
        const std::string uCText = typed(uC1 * (wrong && !wrongCurrent ? 1 + off : 1), wrong ? 6 : digits());
        fl::test::Typed t;
        t.values = {{"R1", r1Text}, {"R2", r2Text}, {"C1", cText}};
        t.src = {{"U", uText}, {"f", fText}};
        SCOPED_TRACE("R1=" + r1Text + " R2=" + r2Text + " C1=" + cText + " f=" + fText + " U=" + uText +
                     " I_R2=" + iText + " U_C1=" + uCText);
        typedCircuit("S{R,P{R,C}}", "ac", t);
        node("R2")->knownI = iText;
        node("C1")->knownU = uCText;
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        if (wrong) {
            ++inconsistent;
            const std::string var = wrongCurrent ? "I_R2" : "U_C1";
            bool named = false;
            for (const CalcStepEx& check : out.failedChecks) named = named || check.var == var;
            EXPECT_TRUE(named) << var;
            EXPECT_FALSE(fl::test::has(out.sheetHtml, "Sammenligning med de værdier, opgaven gav"));
            continue;
        }
        ++consistent;
        for (const CalcStepEx& check : out.failedChecks)
            ADD_FAILURE() << check.title << ": " << check.var << " = " << check.given << ", computed "
                          << check.computed;
        EXPECT_TRUE(fl::test::has(out.sheetHtml, "Sammenligning med de værdier, opgaven gav"));
        EXPECT_FALSE(fl::test::has(out.sheetHtml, "<span class=\"bad\">✗</span>"));
    }
    EXPECT_GT(consistent, 20);
    EXPECT_GT(inconsistent, 8);
}
