// The judge over a seeded space of tasks, checked against complex arithmetic written here:
// tasks whose typed values are rounded from the exact circuit are never called wrong or
// stopped, tasks with a value 5–50 % off are never passed, and where a part has two possible
// values both are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit_json.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "circuit/solver/meter_circuit_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/math_constants.h"
#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "core/value_ranges.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

// value to digits significant digits, as a student types it: with a decimal comma (a point
// before three digits may be a thousands point, and is asked about).
std::string typed(double value, int digits)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string text(buf, res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

double readBack(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A task with a value no rounding explains: a failed check, and the conflict said.
void expectConflictNamed(const CircuitOut& out)
{
    EXPECT_FALSE(out.failedChecks.empty());
    EXPECT_TRUE(fl::test::has(out.message + out.sheet.html(), "passer ikke sammen"));
}

// A task rounded from the exact circuit: worked through with no message and no failed check.
// False when a message stopped it.
bool expectWorkedThrough(const CircuitOut& out)
{
    EXPECT_EQ(out.message, "");
    if (!out.message.empty()) return false;
    EXPECT_FALSE(out.stopped);
    for (const CalcStepEx& c : out.failedChecks)
        ADD_FAILURE() << c.title << ": " << c.var << " = " << c.given << ", computed " << c.computed;
    return true;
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
        const double w = fl::twoPi * readBack(fText);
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
            expectConflictNamed(out);
            continue;
        }
        ++consistent;
        if (!expectWorkedThrough(out)) continue;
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
        const double w = fl::twoPi * readBack(fText);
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
            EXPECT_FALSE(fl::test::has(out.sheet.html(), "Sammenligning med de værdier, opgaven gav"));
            continue;
        }
        ++consistent;
        for (const CalcStepEx& check : out.failedChecks)
            ADD_FAILURE() << check.title << ": " << check.var << " = " << check.given << ", computed "
                          << check.computed;
        EXPECT_TRUE(fl::test::has(out.sheet.html(), "Sammenligning med de værdier, opgaven gav"));
        EXPECT_FALSE(fl::test::has(out.sheet.html(), "<span class=\"bad\">✗</span>"));
    }
    EXPECT_GT(consistent, 20);
    EXPECT_GT(inconsistent, 8);
}

namespace {

// The exact circuit of a task, written as the tree typed into the editor: a part's typed text
// (empty when unknown) and its value, the name the circuit gave it.
struct Ref {
    char kind = 'S';  // 'S', 'P', 'R', 'L', 'C'
    std::string text;
    double value = 0;
    std::string knownU, knownI, ownR;
    std::vector<Ref> kids;
    std::string name;
};

Ref leafOf(char kind, double value, int digits)
{
    Ref r;
    r.kind = kind;
    r.text = typed(value, digits);
    r.value = readBack(r.text);
    return r;
}

Ref groupOf(char kind, std::vector<Ref> kids)
{
    Ref g;
    g.kind = kind;
    g.kids = std::move(kids);
    return g;
}

std::string treeOf(const Ref& r)
{
    if (r.kind != 'S' && r.kind != 'P') return std::string(1, r.kind);
    std::string out(1, r.kind);
    out += "{";
    for (std::size_t i = 0; i < r.kids.size(); ++i) out += (i ? "," : "") + treeOf(r.kids[i]);
    return out + "}";
}

// Types the texts into the current circuit's nodes and takes their names; for the tasks with
// meters too.
template <class Node>
void typeInto(Node& r, const CNodePtr& n)
{
    r.name = n->name;
    if (!n->isGroup) {
        n->value = r.text;
        n->knownU = r.knownU;
        n->knownI = r.knownI;
        n->ownR = r.ownR;
        return;
    }
    ASSERT_EQ(r.kids.size(), n->children.size());
    for (std::size_t i = 0; i < r.kids.size(); ++i) typeInto(r.kids[i], n->children[i]);
}

std::string describe(const Ref& r)
{
    if (r.kind == 'S' || r.kind == 'P') {
        std::string out(1, r.kind);
        out += "{";
        for (std::size_t i = 0; i < r.kids.size(); ++i) out += (i ? "," : "") + describe(r.kids[i]);
        return out + "}";
    }
    std::string out = std::string(1, r.kind) + "=" + (r.text.empty() ? "?" : r.text);
    if (!r.knownU.empty()) out += "[U " + r.knownU + "]";
    if (!r.knownI.empty()) out += "[I " + r.knownI + "]";
    return out;
}

// A part's value: the one found for an unknown part, else its own.
double valueOf(const Ref& r, const std::map<std::string, double>& found)
{
    const auto it = found.find(r.name);
    return r.text.empty() && it != found.end() ? it->second : r.value;
}

// The exact impedance at angular frequency w (0 for direct current, which has resistors only), in
// the arithmetic of T, each part's value given by part.
template <class T>
std::complex<T> zAs(const Ref& r, T w, const std::function<T(const Ref&)>& part)
{
    using c = std::complex<T>;
    switch (r.kind) {
    case 'R':
        return part(r);
    case 'L':
        return c(0, w * part(r));
    case 'C':
        return T(1) / c(0, w * part(r));
    case 'S': {
        c z = 0;
        for (const Ref& k : r.kids) z += zAs(k, w, part);
        return z;
    }
    default: {
        c y = 0;
        for (const Ref& k : r.kids) y += T(1) / zAs(k, w, part);
        return T(1) / y;
    }
    }
}

// Every part's and group's voltage and current for a voltage u across r, in the arithmetic of T.
template <class T>
void spreadAs(const Ref& r, std::complex<T> u, T w, const std::function<T(const Ref&)>& part,
              std::map<std::string, std::complex<T>>& us, std::map<std::string, std::complex<T>>& is)
{
    const std::complex<T> z = zAs(r, w, part);
    us[r.name] = u;
    is[r.name] = u / z;
    if (r.kind == 'S')
        for (const Ref& k : r.kids) spreadAs(k, u / z * zAs(k, w, part), w, part, us, is);
    else if (r.kind == 'P')
        for (const Ref& k : r.kids) spreadAs(k, u, w, part, us, is);
}

// In doubles, with a part's value the one found for it when unknown.
cd zOf(const Ref& r, double w, const std::map<std::string, double>& found)
{
    return zAs<double>(r, w, [&](const Ref& k) { return valueOf(k, found); });
}

void spread(const Ref& r, cd u, double w, const std::map<std::string, double>& found, std::map<std::string, cd>& us,
            std::map<std::string, cd>& is)
{
    spreadAs<double>(
        r, u, w, [&](const Ref& k) { return valueOf(k, found); }, us, is);
}

void forEachRef(Ref& r, const std::function<void(Ref&)>& visit)
{
    visit(r);
    for (Ref& k : r.kids) forEachRef(k, visit);
}

// The sheet's values are those of the exact circuit with the part values the sheet found: every
// part's voltage and current, I, P and cos φ.
void expectSheetValuesExact(Ref root, double w, double u, const CircuitOut& out)
{
    std::map<std::string, double> found;
    forEachRef(root, [&](Ref& r) {
        if (r.kind != 'S' && r.kind != 'P' && r.text.empty() && out.values.count(r.name))
            found[r.name] = out.values.at(r.name);
    });
    std::map<std::string, cd> us, is;
    root.name = "";
    spread(root, u, w, found, us, is);
    const auto near = [&](const std::string& var, double exact, double scale) {
        const auto it = out.values.find(var);
        if (it == out.values.end() || !std::isfinite(it->second)) return;
        EXPECT_NEAR(it->second, exact, 1e-6 * std::fabs(exact) + 1e-9 * scale) << var;
    };
    const cd i = us[""] / zOf(root, w, found);
    near("I", std::abs(i), std::abs(i));
    if (w > 0) {
        near("P", std::real(u * std::conj(i)), std::abs(u * i));
        near("cosphi", std::cos(std::arg(zOf(root, w, found))), 1);
    }
    forEachRef(root, [&](Ref& r) {
        if (r.name.empty() || r.kind == 'S' || r.kind == 'P') return;
        near("U_" + r.name, std::abs(us[r.name]), std::abs(u));
        near("I_" + r.name, std::abs(is[r.name]), std::abs(i));
    });
}

std::string figureOf(double value, const char* unit)
{
    return app::figureQuantity(value, unit);
}

}  // namespace

// Two unknown parts fixed from two measured values (I and P, I and cos φ, a typed part current),
// rounded as a person types them; where the equations leave two values of a part both are named,
// and a third typed value decides between them: a second value is offered only when it also
// agrees with it, and a third value 5–50 % off from every solution is a conflict.
TEST_F(JudgeGenerator, TwoUnknownPartsAreFoundWithEveryPossibleSecondValue)
{
    int consistent = 0, inconsistent = 0, twoRoots = 0;
    for (int k = 0; k < 480; ++k) {
        const int kind = k % 8;
        const std::string fText = typed(logUniform(0.1, 1e6), 4);
        const double w = fl::twoPi * readBack(fText);
        const std::string uText = typed(logUniform(1e-3, 1e3), 4);
        const double u = readBack(uText);
        const double r = logUniform(1e-3, 1e7);
        const double x = r * logUniform(0.05, 20);
        Ref root;
        std::map<std::string, std::string> src = {{"U", uText}, {"f", fText}};
        bool ac = true, expectConsistent = true;
        std::vector<std::map<std::string, double>> roots;  // the possible values of the unknowns, exact
        if (kind <= 2) {
            // S{R,C} from I and P, S{R,L} from I and cos φ, P{R,C} from I and P: one solution.
            const bool parallel = kind == 2, coil = kind == 1;
            Ref a = leafOf('R', r, 6), b = coil ? leafOf('L', x / w, 6) : leafOf('C', 1 / (w * x), 6);
            a.text = b.text = "";
            root = parallel ? groupOf('S', {groupOf('P', {a, b})}) : groupOf('S', {a, b});
            const cd z = parallel ? 1.0 / (1.0 / r + 1.0 / cd(0, -x)) : cd(r, coil ? x : -x);
            const std::string iText = typed(std::abs(u / z), digits());
            src["I"] = iText;
            const double i = readBack(iText);
            if (coil)
                src["cos"] = typed(std::cos(std::arg(z)), digits());
            else
                src["P"] = typed(std::real(u * std::conj(u / z)), digits());
            // The exact solution of the typed values.
            const double zAbs = u / i;
            if (coil) {
                const double c = readBack(src["cos"]);
                if (!(c > 0 && c < 1)) continue;
                roots.push_back({{"R", zAbs * c}, {"X", zAbs * std::sqrt(1 - c * c)}});
            } else if (!parallel) {
                const double rr = readBack(src["P"]) / (i * i);
                if (!(rr < zAbs)) continue;
                roots.push_back({{"R", rr}, {"X", std::sqrt(zAbs * zAbs - rr * rr)}});
            } else {
                const double rr = u * u / readBack(src["P"]);
                const double g = 1 / rr, y = 1 / zAbs;
                if (!(g < y)) continue;
                roots.push_back({{"R", rr}, {"X", 1 / std::sqrt(y * y - g * g)}});
            }
            const double xr = roots[0]["X"];
            roots[0][coil ? "L1" : "C1"] = coil ? xr / w : 1 / (w * xr);
            roots[0]["R1"] = roots[0]["R"];
        } else if (kind <= 5) {
            // S{L1, P{R1, C1}}, L1 and C1 from I and P: P fixes the group's ohmic part, I the rest, and
            // X_L = X_group ± √(Z² − R_group²) may give two coils. A typed U_L1 picks one (kind 4),
            // or is 5–50 % off both (kind 5).
            const Ref rp = leafOf('R', r, 4);
            const double cv = 1 / (w * x), lv = logUniform(0.2, 5) * x / w;
            Ref l = leafOf('L', lv, 6), c = leafOf('C', cv, 6);
            const cd zp = 1.0 / (1.0 / rp.value + cd(0, w * cv));
            const cd z = cd(0, w * lv) + zp;
            const std::string iText = typed(std::abs(u / z), kind == 3 ? digits() : 4);
            const std::string pText = typed(std::real(u * std::conj(u / z)), kind == 3 ? digits() : 4);
            src["I"] = iText;
            src["P"] = pText;
            const double i = readBack(iText), p = readBack(pText);
            const double rg = p / (i * i), zAbs = u / i;
            if (!(rg < rp.value) || !(rg < zAbs)) continue;
            const double bc = std::sqrt(rp.value / rg - 1) / rp.value;  // ωC
            const double cFound = bc / w;
            const cd zpFound = 1.0 / (1.0 / rp.value + cd(0, bc));
            const double xg = -zpFound.imag(), rest = std::sqrt(zAbs * zAbs - rg * rg);
            for (double xl : {xg - rest, xg + rest})
                if (xl > 0) roots.push_back({{"L1", xl / w}, {"C1", cFound}});
            if (roots.size() == 2 && roots[1]["L1"] - roots[0]["L1"] < 1e-3 * roots[1]["L1"]) roots.pop_back();
            if (kind >= 4) {
                // U_L1 = I·X_L: typed from the circuit (kind 4) or far from every solution (kind 5).
                const double uL = i * w * lv;
                if (kind == 4) {
                    l.knownU = typed(uL, 4);
                    // The solutions whose U_L1 agrees with the typed one within its rounding and 1 %.
                    std::vector<std::map<std::string, double>> kept;
                    for (auto& s : roots)
                        if (std::fabs(i * w * s["L1"] - readBack(l.knownU)) <= 0.02 * readBack(l.knownU))
                            kept.push_back(s);
                    // A solution in between (neither clearly in nor out) is not checked.
                    bool clear = true;
                    for (auto& s : roots) {
                        const double d = std::fabs(i * w * s["L1"] / readBack(l.knownU) - 1);
                        clear = clear && (d < 0.005 || d > 0.05);
                    }
                    if (!clear || kept.empty()) continue;
                    roots = kept;
                } else {
                    const double off = (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5);
                    l.knownU = typed(uL * (1 + off), 6);
                    bool farFromAll = true;
                    for (auto& s : roots)
                        farFromAll = farFromAll && std::fabs(i * w * s["L1"] / readBack(l.knownU) - 1) > 0.05;
                    // Nor does the circuit fixed from I and U_L1 give P within 3 %: a scan over ωC for
                    // |jX_L + Z_group| = U/I, each crossing bracketed.
                    const double xl = readBack(l.knownU) / i, rv = rp.value;
                    const auto miss = [&](double b) {
                        const cd zg = 1.0 / (1.0 / rv + cd(0, b));
                        return std::abs(cd(0, xl) + zg) - zAbs;
                    };
                    double prev = 0;
                    for (int step = 0; step <= 2400; ++step) {
                        const double b = std::pow(10.0, -12 + step * 0.01), m = miss(b);
                        if (step > 0 && (m < 0) != (prev < 0)) {
                            double lo = std::pow(10.0, -12 + (step - 1) * 0.01), hi = b;
                            for (int pass = 0; pass < 100; ++pass)
                                ((miss(0.5 * (lo + hi)) < 0) == (prev < 0) ? lo : hi) = 0.5 * (lo + hi);
                            const double pAt = i * i * std::real(1.0 / (1.0 / rv + cd(0, lo)));
                            farFromAll = farFromAll && std::fabs(pAt / p - 1) > 0.03;
                        }
                        prev = m;
                    }
                    if (!farFromAll) continue;
                    expectConsistent = false;
                    l.ownR = "0";  // no ideal coil to give an own resistance
                }
            }
            if (roots.empty()) continue;
            l.text = c.text = "";
            root = groupOf('S', {l, groupOf('P', {rp, c})});
        } else if (kind == 7) {
            // S{R,C} with U not typed either: R, C and U from I, P and cos φ.
            Ref a = leafOf('R', r, 6), b = leafOf('C', 1 / (w * x), 6);
            a.text = b.text = "";
            root = groupOf('S', {a, b});
            const cd z(r, -x);
            const double i = std::abs(u / z);
            src.erase("U");
            src["I"] = typed(i, 3 + static_cast<int>(rng_() % 2));
            src["P"] = typed(i * i * r, 3 + static_cast<int>(rng_() % 2));
            src["cos"] = typed(std::cos(std::arg(z)), 3 + static_cast<int>(rng_() % 2));
            const double it = readBack(src["I"]), c = readBack(src["cos"]);
            if (!(c > 0 && c < 1)) continue;
            const double uFound = readBack(src["P"]) / (it * c), zAbs = uFound / it;
            roots.push_back({{"R1", zAbs * c}, {"C1", 1 / (w * zAbs * std::sqrt(1 - c * c))}, {"U", uFound}});
        } else {
            // Direct current: S{R1, P{R2, R3}}, R1 and R2 from I and a typed current through R3.
            ac = false;
            src.erase("f");
            Ref r1 = leafOf('R', r, 4), r2 = leafOf('R', logUniform(1, 1e5), 4),
                r3 = leafOf('R', logUniform(1, 1e5), 4);
            const double rp = 1 / (1 / r2.value + 1 / r3.value);
            const double i = u / (r1.value + rp);
            src["I"] = typed(i, digits());
            r3.knownI = typed(i * rp / r3.value, digits());
            const double it = readBack(src["I"]), i3 = readBack(r3.knownI);
            const double up = i3 * r3.value;
            if (!(up < u) || !(i3 < it)) continue;
            roots.push_back({{"R1", (u - up) / it}, {"R2", up / (it - i3)}});
            r1.text = r2.text = "";
            root = groupOf('S', {r1, groupOf('P', {r2, r3})});
        }
        bool inRange = true;
        for (auto& s : roots)
            for (const auto& [name, v] : s)
                if (name[0] == 'L')
                    inRange = inRange && v > 1e-6 && v < 100;
                else if (name[0] == 'C')
                    inRange = inRange && v > 1e-12 && v < 1;
                else if (name[0] == 'R')
                    inRange = inRange && v > 1e-3 && v < 1e7;
        if (!inRange) continue;

        fl::test::Typed t;
        t.src = src;
        typedCircuit(treeOf(root), ac ? "ac" : "dc", t);
        typeInto(root, currentCircuit().root);
        std::string label = "kind " + std::to_string(kind) + " " + describe(root);
        for (const auto& [key, text] : src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!expectConsistent) {
            ++inconsistent;
            expectConflictNamed(out);
            continue;
        }
        ++consistent;
        if (!expectWorkedThrough(out)) continue;
        // The found values are one of the solutions; the other, if any, is named.
        bool matched = false;
        for (auto& s : roots) {
            bool same = true;
            for (const auto& [name, v] : s)
                if (out.values.count(name) && name.size() > 1)
                    same = same && std::fabs(out.values.at(name) - v) <= 1e-5 * v;
            matched = matched || same;
        }
        EXPECT_TRUE(matched || kind == 4);  // a third typed value may fix them from another pair
        // A second solution is named exactly when the third typed value agrees with it too, close to a
        // double root as well.
        EXPECT_EQ(out.severalSolutions, roots.size() == 2);
        if (roots.size() == 2) {
            ++twoRoots;
            for (auto& s : roots) EXPECT_TRUE(fl::test::has(out.sheet.html(), figureOf(s["L1"], "H"))) << s["L1"];
        }
        if (kind == 7) {
            ASSERT_TRUE(out.values.count("U"));
            EXPECT_NEAR(out.values.at("U"), roots[0]["U"], 1e-5 * roots[0]["U"]);
        }
        expectSheetValuesExact(root, ac ? w : 0, kind == 7 ? out.values.at("U") : u, out);
    }
    EXPECT_GT(consistent, 80);
    EXPECT_GT(inconsistent, 10);
    EXPECT_GT(twoRoots, 5);
}
// One unknown part with two possible values (a capacitor in parallel from cos φ, a capacitor or coil
// in series from I), and resonance: reactances that cancel give φ = 0 and "ohmsk", cos φ = 1 and a
// double root named once; a measured current rounded above what resonance gives still fits.
TEST_F(JudgeGenerator, BothRootsAreNamedAndResonanceIsOhmic)
{
    int twoRoots = 0, resonant = 0;
    for (int k = 0; k < 180; ++k) {
        const int kind = k % 6;
        const std::string fText = typed(logUniform(1, 1e5), 4);
        const double w = fl::twoPi * readBack(fText);
        const std::string uText = typed(logUniform(1, 1e3), 4);
        const double u = readBack(uText);
        Ref r = leafOf('R', logUniform(1, 1e5), 4);
        const double xl = r.value * logUniform(0.1, 10);
        Ref l = leafOf('L', xl / w, 4);
        const double xlTyped = w * l.value;
        std::map<std::string, std::string> src = {{"U", uText}, {"f", fText}};
        std::vector<double> roots;  // the possible values of the unknown part, exact
        const char* unknown = "C1";
        Ref root;
        const bool parallel = kind == 0 || kind == 4;
        if (kind == 0) {
            // Parallel C from cos φ: B = ωC − 1/(ωL) = ±G·tan φ.
            const double c = (1 / xlTyped + (rng_() % 2 ? 1 : -1) * logUniform(0.1, 1) / xlTyped) / w;
            const cd y = 1 / r.value + cd(0, w * c - 1 / xlTyped);
            src["cos"] = typed(std::cos(std::arg(y)), digits());
            const double cs = readBack(src["cos"]);
            if (!(cs > 0 && cs < 1)) continue;
            const double b = std::tan(std::acos(cs)) / r.value;
            for (double sign : {-1.0, 1.0})
                if (1 / xlTyped + sign * b > 0) roots.push_back((1 / xlTyped + sign * b) / w);
        } else if (kind == 1 || kind == 2 || kind == 5) {
            // Series C (or L) from I: X_L − X_C = ±√(Z² − R²); at resonance (kind 5) a current rounded
            // up past U/R leaves resonance the one value within its rounding.
            const double c = kind == 5 ? 1 / (w * xlTyped) : 1 / (w * xlTyped * logUniform(0.3, 3));
            const std::string cText = typed(c, 4);
            const double xc = 1 / (w * readBack(cText));
            const cd z = cd(r.value, xlTyped - xc);
            src["I"] = typed(std::abs(u / z), kind == 5 ? digits() : 4);
            const double zAbs = u / readBack(src["I"]);
            if (kind == 2) {
                unknown = "L1";
                l.text = "";
                Ref cap;
                cap.kind = 'C';
                cap.text = cText;
                cap.value = readBack(cText);
                root = groupOf('S', {r, l, cap});
                if (zAbs > r.value)
                    for (double sign : {-1.0, 1.0}) {
                        const double x = xc + sign * std::sqrt(zAbs * zAbs - r.value * r.value);
                        if (x > 0) roots.push_back(x / w);
                    }
            } else {
                if (zAbs > r.value)
                    for (double sign : {-1.0, 1.0}) {
                        const double x = xlTyped + sign * std::sqrt(zAbs * zAbs - r.value * r.value);
                        if (x > 0) roots.push_back(1 / (w * x));
                    }
                else if (kind == 5)
                    roots.push_back(1 / (w * xlTyped));
                else
                    continue;
            }
        } else {
            // Resonance from cos φ = 1, in series (kind 3) or in parallel (kind 4): C = 1/(ω²L).
            src["cos"] = "1";
            roots.push_back(1 / (w * xlTyped));
        }
        if (roots.empty()) continue;
        if (roots.size() == 2 && std::fabs(roots[1] - roots[0]) < 1e-4 * std::fabs(roots[1])) roots.pop_back();
        bool inRange = true;
        for (double v : roots) inRange = inRange && (unknown[0] == 'L' ? v > 1e-6 && v < 100 : v > 1e-12 && v < 1);
        if (!inRange) continue;
        if (kind != 2) {
            Ref cap;
            cap.kind = 'C';
            root = parallel ? groupOf('S', {groupOf('P', {r, l, cap})}) : groupOf('S', {r, l, cap});
        }
        fl::test::Typed t;
        t.src = src;
        typedCircuit(treeOf(root), "ac", t);
        typeInto(root, currentCircuit().root);
        std::string label = "kind " + std::to_string(kind) + " " + describe(root);
        for (const auto& [key, text] : src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!expectWorkedThrough(out)) continue;
        ASSERT_TRUE(out.values.count(unknown));
        const double found = out.values.at(unknown);
        bool matched = false;
        for (double v : roots) matched = matched || std::fabs(found - v) <= 1e-5 * v;
        EXPECT_TRUE(matched) << found;
        EXPECT_EQ(out.severalSolutions, roots.size() == 2);
        if (roots.size() == 2) {
            ++twoRoots;
            for (double v : roots)
                EXPECT_TRUE(fl::test::has(out.sheet.html(), figureOf(v, unknown[0] == 'L' ? "H" : "F")));
        }
        if (kind >= 3 && roots.size() == 1) {
            ++resonant;
            EXPECT_NEAR(out.values.at("cosphi"), 1, 1e-9);
            if (out.values.count("phi")) {
                EXPECT_EQ(out.values.at("phi"), 0);
            }
            EXPECT_TRUE(fl::test::has(out.sheet.html(), "ohmsk"));
        }
        expectSheetValuesExact(root, w, u, out);
    }
    EXPECT_GT(twoRoots, 30);
    EXPECT_GT(resonant, 30);
}

// Parts over their kinds' whole ranges (L 1 µH–100 H, C 1 pF–1 F, R 1 mΩ–10 MΩ, f 0,1 Hz–1 MHz):
// a rounded measured current fits, a P 5–50 % off is named, and an unknown part from cos φ or R
// from I is found as the exact circuit has it.
TEST_F(JudgeGenerator, PartsOverTheirWholeRanges)
{
    double lowest[2] = {1, 1}, highest[2] = {0, 0};
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 400; ++k) {
        const int kind = k % 4;
        const bool coil = k % 8 < 4;
        const double part = coil ? logUniform(1e-6, 100) : logUniform(1e-12, 1);
        const std::string fText = typed(logUniform(0.1, 1e6), 4);
        const double w = fl::twoPi * readBack(fText);
        Ref x = leafOf(coil ? 'L' : 'C', part, 4);
        const double xv = coil ? w * x.value : 1 / (w * x.value);
        const double rv = xv * logUniform(0.1, 10);
        if (rv < 1e-3 || rv > 1e7) continue;
        Ref r = leafOf('R', rv, 4);
        const std::string uText = typed(logUniform(1e-3, 1e3), 4);
        const double u = readBack(uText);
        const cd z = cd(r.value, coil ? xv : -xv);
        std::map<std::string, std::string> src = {{"U", uText}, {"f", fText}};
        bool expectConsistent = true;
        double expected = std::nan("");
        const std::string unknown = kind == 2 ? x.name : "R1";
        if (kind == 0) {
            src["I"] = typed(std::abs(u / z), digits());
        } else if (kind == 1) {
            src["P"] = typed(std::norm(u / z) * r.value * (1 + (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5)), 6);
            x.ownR = coil ? "0" : "";
            expectConsistent = false;
        } else if (kind == 2) {
            src["cos"] = typed(std::cos(std::arg(z)), 4);
            const double cs = readBack(src["cos"]);
            if (!(cs > 0 && cs < 1)) continue;
            const double xf = r.value * std::tan(std::acos(cs));
            expected = coil ? xf / w : 1 / (w * xf);
            if (coil ? expected < 1e-6 || expected > 100 : expected < 1e-12 || expected > 1) continue;
            x.text = "";
        } else {
            src["I"] = typed(std::abs(u / z), 4);
            const double zAbs = u / readBack(src["I"]);
            if (!(zAbs > xv)) continue;
            expected = std::sqrt(zAbs * zAbs - xv * xv);
            if (expected < 1e-3 || expected > 1e7 || expected < 1e-3 * xv) continue;
            r.text = "";
        }
        const int at = coil ? 0 : 1;
        lowest[at] = std::min(lowest[at], x.value);
        highest[at] = std::max(highest[at], x.value);
        Ref root = groupOf('S', {r, x});
        fl::test::Typed t;
        t.src = src;
        typedCircuit(treeOf(root), "ac", t);
        typeInto(root, currentCircuit().root);
        std::string label = "kind " + std::to_string(kind) + " " + describe(root);
        for (const auto& [key, text] : src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!expectConsistent) {
            ++inconsistent;
            expectConflictNamed(out);
            continue;
        }
        ++consistent;
        if (!expectWorkedThrough(out)) continue;
        const std::string name = kind == 2 ? root.kids[1].name : root.kids[0].name;
        if (std::isfinite(expected)) {
            ASSERT_TRUE(out.values.count(name));
            EXPECT_NEAR(out.values.at(name), expected, 1e-5 * expected) << name;
        }
        EXPECT_FALSE(out.severalSolutions);
        expectSheetValuesExact(root, w, u, out);
    }
    EXPECT_GT(consistent, 100);
    EXPECT_GT(inconsistent, 30);
    EXPECT_LT(lowest[0], 1e-5);
    EXPECT_GT(highest[0], 10);
    EXPECT_LT(lowest[1], 1e-11);
    EXPECT_GT(highest[1], 0.1);
}

// Circuits nested as deep as the editor allows, with as many parts as it allows: a measured current
// rounded to 2–4 digits fits, one 5–50 % off is named, a current typed at the deepest part fits, and
// the outermost resistor is found from I; every part's voltage and current on the sheet is the
// exact circuit's.
TEST_F(JudgeGenerator, CircuitsNestedAsDeepAsTheEditorAllows)
{
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 24; ++k) {
        const int kind = k % 4;
        const bool ac = k % 8 < 4 || kind == 3;
        const double w = fl::twoPi * 50;
        // Groups nested maxCircuitDepth − 2 deep below the root, alternating parallel and series, the
        // deepest holding a part; parts beside the groups of the upper levels up to the node limit.
        const int levels = maxCircuitDepth - 2;
        const int besides = maxCircuitNodes - 1 - levels - 1;
        auto part = [&]() {
            const unsigned pick = ac ? rng_() % 3 : 0;
            const double x = logUniform(10, 1e4);
            return pick == 0 ? leafOf('R', x, 4) : pick == 1 ? leafOf('L', x / w, 4) : leafOf('C', 1 / (w * x), 4);
        };
        Ref inner = leafOf('R', logUniform(10, 1e4), 4);
        for (int level = levels; level >= 1; --level) {
            std::vector<Ref> kids = {inner};
            if (level <= besides) kids.insert(kids.begin(), level == 1 ? leafOf('R', logUniform(10, 1e4), 4) : part());
            inner = groupOf(level % 2 ? 'S' : 'P', std::move(kids));
        }
        Ref root = groupOf('S', {inner});
        const std::string uText = typed(logUniform(1, 1e3), 4);
        const double u = readBack(uText);
        std::map<std::string, std::string> src = {{"U", uText}};
        if (ac) src["f"] = "50";
        fl::test::Typed t;
        t.src = src;
        typedCircuit(treeOf(root), ac ? "ac" : "dc", t);
        ASSERT_EQ(circuitLimitMessage(currentCircuit().root), "");
        typeInto(root, currentCircuit().root);
        std::map<std::string, cd> us, is;
        const double wUsed = ac ? w : 0;
        root.name = "";
        spread(root, u, wUsed, {}, us, is);
        const double i = std::abs(is[""]);
        bool expectConsistent = true;
        if (kind == 0) {
            src["I"] = typed(i, digits());
        } else if (kind == 1) {
            src["I"] = typed(i * (1 + (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5)), 6);
            expectConsistent = false;
        } else if (kind == 2) {
            Ref* deepest = &root;
            while (!deepest->kids.empty()) deepest = &deepest->kids.back();
            node(deepest->name)->knownI = typed(std::abs(is[deepest->name]), digits());
            deepest->knownI = node(deepest->name)->knownI;
        } else {
            src["I"] = typed(i, 4);
            Ref& outer = root.kids[0].kids[0];
            node(outer.name)->value = "";
            outer.text = "";
        }
        for (const auto& [key, text] : src) currentCircuit().src[key] = text;
        std::string label = "kind " + std::to_string(kind) + " " + describe(root);
        for (const auto& [key, text] : src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!expectConsistent) {
            ++inconsistent;
            expectConflictNamed(out);
            continue;
        }
        ++consistent;
        if (!expectWorkedThrough(out)) continue;
        if (kind == 3) {
            const Ref& outer = root.kids[0].kids[0];
            ASSERT_TRUE(out.values.count(outer.name));
            // The current fixes it: the exact circuit with the found value gives the typed I.
            EXPECT_FALSE(out.severalSolutions);
        }
        expectSheetValuesExact(root, wUsed, u, out);
    }
    EXPECT_GT(consistent, 12);
    EXPECT_GT(inconsistent, 4);
}

namespace {

// Half a unit in the last digit of a typed value ("0,039": 0,0005; "1,5e-05": 5e-7).
double halfUnitOf(const std::string& text)
{
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find(',');
    int last = point == std::string::npos ? 0 : -static_cast<int>(mantissa.size() - point - 1);
    if (e != std::string::npos) last += static_cast<int>(readBack(text.substr(text[e + 1] == '+' ? e + 2 : e + 1)));
    return 0.5 * std::pow(10.0, last);
}

}  // namespace

// Close to a double root (S{L, P{R, C}} near resonance, where the rounding of I and P moves L a
// long way): a typed U_L1 5–50 % off is a conflict whenever no coil and capacitor give I, P and U_L1
// each within its rounding and 1 %, found here by a scan over ωC and X_L; the task's own rounded
// values always fit.
TEST_F(JudgeGenerator, NearADoubleRootATypedValueFarOffIsNamed)
{
    rng_.seed(5);  // a seed whose tasks include conflicts a straight-line allowance passed
    int inconsistent = 0, consistent = 0;
    for (int k = 0; k < 160; ++k) {
        const std::string fText = typed(logUniform(1, 1e5), 4), uText = typed(logUniform(1, 1e3), 4);
        const double w = fl::twoPi * readBack(fText), u = readBack(uText);
        const Ref rp = leafOf('R', logUniform(1, 1e5), 4);
        const double bc = logUniform(0.2, 5) / rp.value;  // ωC
        const cd zp = 1.0 / (1.0 / rp.value + cd(0, bc));
        // X_L just off resonance with the group's reactance: the two coils lie close together.
        const double xl = -zp.imag() * (1 + (rng_() % 2 ? 1 : -1) * logUniform(1e-3, 0.1));
        const cd z = cd(0, xl) + zp;
        const double i = std::abs(u / z), p = i * i * zp.real();
        const bool wrong = k % 2 == 0;
        const double off = wrong ? (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5) : 0;
        const std::string iText = typed(i, 4), pText = typed(p, 4), uLText = typed(i * xl * (1 + off), 4);
        const double it = readBack(iText), pt = readBack(pText), ut = readBack(uLText);
        const double ai = halfUnitOf(iText) + 0.01 * it, ap = halfUnitOf(pText) + 0.01 * pt,
                     au = halfUnitOf(uLText) + 0.01 * ut;
        // The least, over ωC and X_L, of the worst miss of I, P and U_L1 in their allowances.
        const auto worst = [&](double b, double x) {
            const cd zg = 1.0 / (1.0 / rp.value + cd(0, b));
            const double ic = u / std::abs(cd(0, x) + zg);
            return std::max(
                {std::fabs(ic - it) / ai, std::fabs(ic * ic * zg.real() - pt) / ap, std::fabs(ic * x - ut) / au});
        };
        double best = 1e300, bestB = bc, bestX = xl;
        for (double span : {3.0, 0.05, 0.002}) {
            if (!wrong) break;
            const double b0 = bestB, x0 = bestX;
            for (int m = 0; m <= 400; ++m)
                for (int n = 0; n <= 400; ++n) {
                    const double b = b0 * std::exp(span * (m / 200.0 - 1)), x = x0 * std::exp(span * (n / 200.0 - 1));
                    const double v = worst(b, x);
                    if (v < best) best = v, bestB = b, bestX = x;
                }
        }
        if (wrong && best < 1.5) continue;  // no clear conflict
        const double cv = bc / w, lv = xl / w;
        if (cv < 1e-12 || cv > 1 || lv < 1e-6 || lv > 100) continue;
        Ref l = leafOf('L', lv, 6), c = leafOf('C', cv, 6);
        l.text = c.text = "";
        l.knownU = uLText;
        l.ownR = "0";
        Ref root = groupOf('S', {l, groupOf('P', {rp, c})});
        fl::test::Typed t;
        t.src = {{"U", uText}, {"f", fText}, {"I", iText}, {"P", pText}};
        typedCircuit(treeOf(root), "ac", t);
        typeInto(root, currentCircuit().root);
        std::string label = describe(root);
        for (const auto& [key, text] : t.src) label += " " + key + "=" + text;
        SCOPED_TRACE(label + " least worst miss " + std::to_string(best));
        const CircuitOut out = solveCircuit(currentCircuit());
        if (wrong) {
            ++inconsistent;
            EXPECT_FALSE(out.failedChecks.empty() && out.message.empty());
            EXPECT_TRUE(fl::test::has(out.message + out.sheet.html(), "De opgivne tal passer ikke sammen"))
                << out.message;
            continue;
        }
        ++consistent;
        EXPECT_EQ(out.message, "");
        for (const CalcStepEx& check : out.failedChecks)
            ADD_FAILURE() << check.title << ": " << check.var << " = " << check.given << ", computed "
                          << check.computed;
    }
    EXPECT_GT(inconsistent, 20);
    EXPECT_GT(consistent, 30);
}

// A coil and a capacitor whose reactances count only together (R, L and C in series or in
// parallel, L and C unknown) from I and cos φ: rounded ones are said to fix them only together, and
// a cos φ 5–50 % off from what I and R give is a conflict that names it.
TEST_F(JudgeGenerator, PartsFixedOnlyTogetherFromValuesThatDisagreeAreAConflict)
{
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 60; ++k) {
        const bool parallel = k % 2 == 0, wrong = k % 3 == 0;
        const std::string rText = typed(logUniform(1, 1e5), 4), uText = typed(logUniform(1, 1e3), 4);
        const double r = readBack(rText), u = readBack(uText);
        // The reactance (or susceptance) the two give together, within a decade of R's.
        const double x = (rng_() % 2 ? 1 : -1) * r * logUniform(0.1, 10);
        const cd z = parallel ? 1.0 / (1.0 / r + 1.0 / cd(0, x)) : cd(r, x);
        const double off = wrong ? (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5) : 0;
        fl::test::Typed t;
        t.values = {{"R1", rText}};
        t.src = {{"U", uText}, {"f", "50"}, {"I", typed(std::abs(u / z), wrong ? 6 : digits())}};
        t.src["cos"] = typed(std::cos(std::arg(z)) * (1 + off), wrong ? 6 : digits());
        const double cs = readBack(t.src["cos"]);
        if (!(cs > 0 && cs < 1)) continue;
        std::string label = std::string(parallel ? "P" : "S") + " R1=" + rText;
        for (const auto& [key, text] : t.src) label += " " + key + "=" + text;
        SCOPED_TRACE(label);
        typedCircuit(parallel ? "S{P{R,L,C}}" : "S{R,L,C}", "ac", t);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (wrong) {
            ++inconsistent;
            EXPECT_TRUE(fl::test::has(out.message, "passer ikke sammen")) << out.message;
            EXPECT_TRUE(fl::test::has(out.message, app::htmlValueSpan("cosphi") + " er opgivet til")) << out.message;
            EXPECT_FALSE(fl::test::has(out.message, "hver for sig"));
            continue;
        }
        ++consistent;
        EXPECT_TRUE(fl::test::has(out.message, "hver for sig")) << out.message;
    }
    EXPECT_GT(consistent, 15);
    EXPECT_GT(inconsistent, 8);
}

namespace {

// The rule, written here: a typed value fits the circuit's c when it lies within half a unit of its
// last digit (a value typed with one significant digit read as typed to two) plus 1 % of c.
double allowanceOf(const std::string& text, double c)
{
    const double t = readBack(text);
    double half = halfUnitOf(text);
    if (t != 0) half = std::min(half, 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(t))) - 1));
    return half + 0.01 * std::fabs(c);
}

// A value near exact, u allowances off (|u| < 1: inside; beyond 1: outside), typed to digits.
std::string placed(double exact, int digits, double u)
{
    const double half = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(exact))) - digits + 1);
    return typed(exact + u * (0.01 * std::fabs(exact) + half), digits);
}

// The range of values a part of the kind can have.
void partRange(char kind, double& lo, double& hi)
{
    const fl::PartSpan span = fl::partSpan(kind == 'L'   ? fl::CircuitPart::Coil
                                           : kind == 'C' ? fl::CircuitPart::Capacitor
                                                         : fl::CircuitPart::Resistor);
    lo = span.least;
    hi = span.largest;
}

// A task: the circuit with its unknown parts (text ""), the source and the measured values typed in
// the source fields (I, P, cos) and the parts' "Kendt U"/"Kendt I".
struct AllowanceTask {
    Ref root;
    double w = 0;  // 0: direct current
    double u = 0;
    std::map<std::string, std::string> src;  // the source fields as typed
};

// Every measured value of the task as typed, by the name the circuit gives it.
std::map<std::string, std::string> measuredTexts(AllowanceTask& task)
{
    std::map<std::string, std::string> out;
    if (task.src.count("I")) out["I"] = task.src.at("I");
    if (task.src.count("P")) out["P"] = task.src.at("P");
    if (task.src.count("cos")) out["cosphi"] = task.src.at("cos");
    forEachRef(task.root, [&](Ref& r) {
        if (!r.knownU.empty()) out["U_" + r.name] = r.knownU;
        if (!r.knownI.empty()) out["I_" + r.name] = r.knownI;
    });
    return out;
}

// The exact circuit's I, P, cos φ and every part's U and I with the unknown parts at found.
std::map<std::string, double> exactValues(const AllowanceTask& task, const std::map<std::string, double>& found)
{
    Ref root = task.root;
    root.name = "";
    std::map<std::string, cd> us, is;
    spread(root, task.u, task.w, found, us, is);
    const cd z = zOf(root, task.w, found);
    const cd i = task.u / z;
    std::map<std::string, double> out = {{"I", std::abs(i)}, {"P", std::real(task.u * std::conj(i))}};
    if (task.w > 0) out["cosphi"] = std::cos(std::arg(z));
    for (const auto& [name, v] : us)
        if (!name.empty()) out["U_" + name] = std::abs(v);
    for (const auto& [name, v] : is)
        if (!name.empty()) out["I_" + name] = std::abs(v);
    return out;
}

// The largest share of its allowance a measured value takes with the unknown parts at found.
double worstShareAt(const AllowanceTask& task, const std::map<std::string, std::string>& measured,
                    const std::map<std::string, double>& found)
{
    const std::map<std::string, double> exact = exactValues(task, found);
    double worst = 0;
    for (const auto& [name, text] : measured) {
        const double c = exact.at(name);
        if (!std::isfinite(c)) return 1e300;
        worst = std::max(worst, std::fabs(readBack(text) - c) / allowanceOf(text, c));
    }
    return worst;
}

// The least, over the unknown parts' whole ranges, of worst (the largest share of its allowance a
// typed value takes with the parts at the values it is given): a grid of the logarithms, then at
// each level a grid around each of the best points of the last, a tenth as wide; around near too
// (a point known to lie close to where the values fit), when given.
double leastShareOverRanges(const std::vector<std::pair<std::string, char>>& unknowns,
                            const std::function<double(const std::map<std::string, double>&)>& worst,
                            const std::map<std::string, double>& near)
{
    const std::size_t n = unknowns.size();
    std::vector<double> lo(n), hi(n), span(n), centre(n);
    for (std::size_t j = 0; j < n; ++j) {
        partRange(unknowns[j].second, lo[j], hi[j]);
        lo[j] = std::log(lo[j]);
        hi[j] = std::log(hi[j]);
        span[j] = (hi[j] - lo[j]) / 2;
        centre[j] = (hi[j] + lo[j]) / 2;
    }
    const auto at = [&](const std::vector<double>& x) {
        std::map<std::string, double> found;
        for (std::size_t j = 0; j < n; ++j) found[unknowns[j].first] = std::exp(x[j]);
        return worst(found);
    };
    const int first = n == 1 ? 600 : 44, closer = n == 1 ? 40 : 12;
    std::vector<std::vector<double>> centres = {centre};
    std::vector<std::pair<double, std::vector<double>>> best;
    for (int level = 0; level < 9; ++level) {
        const int steps = level == 0 ? first : closer;
        best.clear();
        for (const auto& c : centres) {
            std::vector<int> index(n, 0);
            while (true) {
                std::vector<double> x(n);
                for (std::size_t j = 0; j < n; ++j)
                    x[j] = std::clamp(c[j] + span[j] * (2.0 * index[j] / steps - 1), lo[j], hi[j]);
                best.emplace_back(at(x), x);
                std::size_t j = 0;
                while (j < n && ++index[j] > steps) index[j++] = 0;
                if (j == n) break;
            }
        }
        std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        centres.clear();
        for (std::size_t k = 0; k < best.size() && centres.size() < 3; ++k) centres.push_back(best[k].second);
        if (level == 0 && !near.empty()) {
            std::vector<double> x(n);
            for (std::size_t j = 0; j < n; ++j) x[j] = std::log(near.at(unknowns[j].first));
            centres.push_back(x);
        }
        for (double& s : span) s *= 4.0 / steps;
    }
    return best.front().first;
}

// The least largest share of the task's typed values over the unknown parts' whole ranges.
double leastWorstShare(const AllowanceTask& task, const std::map<std::string, std::string>& measured,
                       const std::vector<std::pair<std::string, char>>& unknowns,
                       const std::map<std::string, double>& near = {})
{
    return leastShareOverRanges(
        unknowns, [&](const std::map<std::string, double>& found) { return worstShareAt(task, measured, found); },
        near);
}

// The task typed into the editor and solved.
CircuitOut solveTask(AllowanceTask& task, std::string& label)
{
    fl::test::Typed t;
    t.src = task.src;
    typedCircuit(treeOf(task.root), task.w > 0 ? "ac" : "dc", t);
    typeInto(task.root, currentCircuit().root);
    label = describe(task.root);
    for (const auto& [key, text] : task.src) label += " " + key + "=" + text;
    return solveCircuit(currentCircuit());
}

// The judge's generators of this kind in a suite of their own, so each suite stays short.
class JudgeAllowance : public JudgeGenerator {
protected:
    // A task with its source's U and f typed to four digits over their ranges.
    AllowanceTask taskWithSource()
    {
        AllowanceTask task;
        const std::string fText = typed(logUniform(1, 1e5), 4), uText = typed(logUniform(1, 1e3), 4);
        task.w = fl::twoPi * readBack(fText);
        task.u = readBack(uText);
        task.src = {{"U", uText}, {"f", fText}};
        return task;
    }
};

// A conflict said in the message or in the sheet's box with its Kontrol row.
void expectConflictSaid(const CircuitOut& out)
{
    if (out.message.empty()) {
        EXPECT_FALSE(out.failedChecks.empty());
        EXPECT_TRUE(fl::test::has(out.sheet.html(), "De opgivne tal passer ikke sammen"));
    } else {
        EXPECT_TRUE(fl::test::has(out.message, "De opgivne tal passer ikke sammen")) << out.message;
    }
}

// A consistent task: worked through, every typed value within its allowance at the part values
// found, and every number of the sheet the exact circuit's at those values.
void expectFitsAtFoundValues(AllowanceTask& task, const std::map<std::string, std::string>& measured,
                             const std::vector<std::pair<std::string, char>>& unknowns, const CircuitOut& out)
{
    if (!expectWorkedThrough(out)) return;
    std::map<std::string, double> found;
    for (const auto& [name, kind] : unknowns) {
        ASSERT_TRUE(out.values.count(name)) << name;
        found[name] = out.values.at(name);
    }
    EXPECT_LE(worstShareAt(task, measured, found), 1 + 1e-6);
    expectSheetValuesExact(task.root, task.w, task.u, out);
}

// Whether the sheet worked a task through at part values where, computed here, every typed value
// lies within its allowance: such values, checked independently, show the task consistent where a
// scan's grid passed them by.
bool fitsWhereFound(const AllowanceTask& task, const std::map<std::string, std::string>& measured,
                    const std::vector<std::pair<std::string, char>>& unknowns, const CircuitOut& out)
{
    if (!out.message.empty() || !out.failedChecks.empty()) return false;
    std::map<std::string, double> found;
    for (const auto& [name, kind] : unknowns) {
        if (!out.values.count(name)) return false;
        found[name] = out.values.at(name);
    }
    return worstShareAt(task, measured, found) <= 1 + 1e-6;
}

// A placed task judged against the scan's least worst share: where no values fit, the conflict is
// said; else the sheet fits at the values found. A task too close to call either way is passed over.
void expectJudgedAsTheScan(AllowanceTask& task, const std::map<std::string, std::string>& measured,
                           const std::vector<std::pair<std::string, char>>& unknowns, double least, int kind,
                           int& consistent, int& inconsistent)
{
    if (least > 0.97 && least < 1.03) return;
    std::string label;
    const CircuitOut out = solveTask(task, label);
    SCOPED_TRACE("kind " + std::to_string(kind) + " " + label + " least share " + std::to_string(least));
    if (least > 1 && !fitsWhereFound(task, measured, unknowns, out)) {
        ++inconsistent;
        expectConflictSaid(out);
        return;
    }
    ++consistent;
    expectFitsAtFoundValues(task, measured, unknowns, out);
}

}  // namespace

// One unknown part from two measured values, each typed anywhere within its allowance or up to 30 %
// of an allowance beyond it (the ones that would fix the part too): the judge calls a conflict
// exactly when no value of the part, over its whole range, puts every typed value within its
// allowance (found here by a scan); a consistent task's sheet is the exact circuit at the part found.
TEST_F(JudgeAllowance, EveryTypedValueAnywhereInItsAllowance)
{
    rng_.seed(85);
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 240; ++k) {
        const int kind = k % 6;
        AllowanceTask task = taskWithSource();
        const double rv = logUniform(1, 1e5), x = rv * logUniform(0.02, 5);
        std::vector<std::pair<std::string, char>> unknowns;
        std::vector<std::pair<std::string, std::string>> measuredNames;  // (name, where: src key or part)
        Ref r1 = leafOf('R', rv, 4);
        if (kind == 0 || kind == 1) {
            // S{R1, L1 unknown} from I and P (kind 0) or P and cos φ (kind 1).
            Ref l = leafOf('L', x / task.w, 6);
            l.text = "";
            task.root = groupOf('S', {r1, l});
        } else if (kind == 2) {
            // P{R1 with a typed current, C1 unknown} from I and I_R1.
            Ref c = leafOf('C', 1 / (task.w * x), 6);
            c.text = "";
            task.root = groupOf('S', {groupOf('P', {r1, c})});
        } else if (kind == 3) {
            // Direct current S{R1 with a typed current, R2 unknown, R3} from I and I_R1.
            task.w = 0;
            task.src.erase("f");
            Ref r2 = leafOf('R', logUniform(1, 1e5), 6), r3 = leafOf('R', logUniform(1, 1e5), 4);
            r2.text = "";
            task.root = groupOf('S', {r1, r2, r3});
        } else if (kind == 4) {
            // S{R1, R2 unknown, C1} from I and cos φ.
            Ref r2 = leafOf('R', logUniform(0.1, 10) * rv, 6), c = leafOf('C', 1 / (task.w * x), 4);
            r2.text = "";
            task.root = groupOf('S', {r1, r2, c});
        } else {
            // S{R1, L1, C1 unknown} from I and U_L1: two capacitors may fit I.
            Ref l = leafOf('L', x / task.w, 4), c = leafOf('C', 1 / (task.w * x * logUniform(0.3, 3)), 6);
            c.text = "";
            task.root = groupOf('S', {r1, l, c});
        }
        {
            fl::test::Typed t;
            t.src = task.src;
            typedCircuit(treeOf(task.root), task.w > 0 ? "ac" : "dc", t);
            typeInto(task.root, currentCircuit().root);
        }
        // The true circuit: the unknown part at the value it was made with.
        std::map<std::string, double> truth;
        forEachRef(task.root, [&](Ref& r) {
            if (r.kind != 'S' && r.kind != 'P' && r.text.empty()) {
                truth[r.name] = r.value;
                unknowns.emplace_back(r.name, r.kind);
            }
        });
        const std::map<std::string, double> exact = exactValues(task, truth);
        // Each measured value u allowances off its exact value, typed to 2–4 digits.
        const auto off = [&]() { return uniform(-1.3, 1.3); };
        Ref& first = task.root.kids[0].kind == 'P' ? task.root.kids[0].kids[0] : task.root.kids[0];
        if (kind == 0) {
            task.src["I"] = placed(exact.at("I"), digits(), off());
            task.src["P"] = placed(exact.at("P"), digits(), off());
        } else if (kind == 1) {
            task.src["P"] = placed(exact.at("P"), digits(), off());
            task.src["cos"] = placed(exact.at("cosphi"), digits(), off());
        } else if (kind == 2 || kind == 3) {
            task.src["I"] = placed(exact.at("I"), digits(), off());
            first.knownI = placed(exact.at("I_" + first.name), digits(), off());
        } else if (kind == 4) {
            task.src["I"] = placed(exact.at("I"), digits(), off());
            task.src["cos"] = placed(exact.at("cosphi"), digits(), off());
        } else {
            task.src["I"] = placed(exact.at("I"), digits(), off());
            task.root.kids[1].knownU = placed(exact.at("U_" + task.root.kids[1].name), digits(), off());
        }
        if (task.src.count("cos") && readBack(task.src["cos"]) >= 1) continue;
        // No ideal coil to give an own resistance when the values disagree.
        forEachRef(task.root, [](Ref& r) {
            if (r.kind == 'L') r.ownR = "0";
        });
        const std::map<std::string, std::string> measured = measuredTexts(task);
        expectJudgedAsTheScan(task, measured, unknowns, leastWorstShare(task, measured, unknowns), kind, consistent,
                              inconsistent);
    }
    EXPECT_GT(consistent, 100);
    EXPECT_GT(inconsistent, 25);
}

// Two unknown parts in different branches or kinds from three measured values, each typed anywhere
// within its allowance or up to 60 % of an allowance beyond it: a conflict exactly when no values of
// the two over their whole ranges fit every typed value (a scan here), and a consistent task's sheet
// is the exact circuit at the parts found.
TEST_F(JudgeAllowance, TwoUnknownsAnywhereInTheirAllowances)
{
    rng_.seed(851);
    int consistent = 0, inconsistent = 0;
    for (int k = 0; k < 64; ++k) {
        const int kind = k % 4;
        AllowanceTask task = taskWithSource();
        const double rv = logUniform(1, 1e5), x = rv * logUniform(0.1, 10);
        Ref r1 = leafOf('R', rv, 6);
        if (kind == 0) {
            // Direct current S{R1, P{R2, R3 with a typed current}}: R1 and R2 from I, I_R3 and U_R1.
            task.w = 0;
            task.src.erase("f");
            Ref r2 = leafOf('R', logUniform(0.2, 5) * rv, 6), r3 = leafOf('R', logUniform(0.2, 5) * rv, 4);
            r1.text = r2.text = "";
            task.root = groupOf('S', {r1, groupOf('P', {r2, r3})});
        } else if (kind == 1) {
            // S{R1, P{R2, C1}}: R1 and C1, in different branches, from I, P and cos φ.
            Ref r2 = leafOf('R', logUniform(0.2, 5) * rv, 4), c = leafOf('C', 1 / (task.w * x), 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {r1, groupOf('P', {r2, c})});
        } else if (kind == 2) {
            // S{L1, P{R1, C1}}: L1 and C1 from I, P and U_L1.
            Ref l = leafOf('L', logUniform(0.2, 5) * x / task.w, 6), c = leafOf('C', 1 / (task.w * x), 6);
            l.text = c.text = "";
            task.root = groupOf('S', {l, groupOf('P', {r1, c})});
        } else {
            // S{R1, C1}: both from I, P and cos φ.
            Ref c = leafOf('C', 1 / (task.w * x), 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {r1, c});
        }
        {
            fl::test::Typed t;
            t.src = task.src;
            typedCircuit(treeOf(task.root), task.w > 0 ? "ac" : "dc", t);
            typeInto(task.root, currentCircuit().root);
        }
        std::map<std::string, double> truth;
        std::vector<std::pair<std::string, char>> unknowns;
        forEachRef(task.root, [&](Ref& r) {
            if (r.kind != 'S' && r.kind != 'P' && r.text.empty()) {
                truth[r.name] = r.value;
                unknowns.emplace_back(r.name, r.kind);
            }
        });
        const std::map<std::string, double> exact = exactValues(task, truth);
        const auto off = [&]() { return uniform(-1.6, 1.6); };
        task.src["I"] = placed(exact.at("I"), digits(), off());
        if (kind == 0) {
            Ref& r3 = task.root.kids[1].kids[1];
            r3.knownI = placed(exact.at("I_" + r3.name), digits(), off());
            task.root.kids[0].knownU = placed(exact.at("U_" + task.root.kids[0].name), digits(), off());
        } else {
            task.src["P"] = placed(exact.at("P"), digits(), off());
            if (kind == 2)
                task.root.kids[0].knownU = placed(exact.at("U_" + task.root.kids[0].name), digits(), off());
            else
                task.src["cos"] = placed(exact.at("cosphi"), digits(), off());
        }
        if (task.src.count("cos") && readBack(task.src["cos"]) >= 1) continue;
        forEachRef(task.root, [](Ref& r) {
            if (r.kind == 'L') r.ownR = "0";
        });
        const std::map<std::string, std::string> measured = measuredTexts(task);
        expectJudgedAsTheScan(task, measured, unknowns, leastWorstShare(task, measured, unknowns, truth), kind,
                              consistent, inconsistent);
    }
    EXPECT_GT(consistent, 20);
    EXPECT_GT(inconsistent, 5);
}

// A measured value that only a negative part could give, in direct and alternating current: the
// typed value is named with the bound it passes, the circuit's value as the part goes to 0 (or, for
// P beside a coil, the most any resistor gives: U²/(2·X_L)), worked here.
TEST_F(JudgeAllowance, ImpossiblePartsNameTheValueAndItsBound)
{
    rng_.seed(852);
    int named = 0;
    for (int k = 0; k < 60; ++k) {
        const int kind = k % 6;
        const std::string fText = typed(logUniform(1, 1e4), 4), uText = typed(logUniform(1, 1e3), 4);
        const double w = fl::twoPi * readBack(fText), u = readBack(uText);
        const std::string rText = typed(logUniform(1, 1e5), 4);
        const double r = readBack(rText), beyond = logUniform(0.03, 0.5);
        fl::test::Typed t;
        t.src = {{"U", uText}, {"f", fText}};
        std::string tree, mode = "ac", name = "I", unit = "A", word = "højst";
        double bound = u / r, typedValue = 0;
        if (kind == 0 || kind == 1) {
            // S{R1, L1 or C1 unknown}: I above U/R1.
            tree = kind == 0 ? "S{R,L}" : "S{R,C}";
            typedValue = bound * (1 + beyond);
            t.values = {{"R1", rText}};
        } else if (kind == 2) {
            // P{R1, C1 unknown}: I below U/R1.
            tree = "S{P{R,C}}";
            typedValue = bound * (1 - beyond);
            word = "mindst";
            t.values = {{"R1", rText}};
        } else if (kind == 3) {
            // S{R1 unknown, L1}: P above U²/(2·X_L).
            tree = "S{R,L}";
            const std::string lText = typed(r / w * logUniform(0.1, 10), 4);
            bound = u * u / (2 * w * readBack(lText));
            typedValue = bound * (1 + beyond);
            name = "P";
            unit = "W";
            t.values = {{"L1", lText}};
        } else {
            // Direct current, S{R1, R2 unknown} with I above U/R1, or P{R1, R2 unknown} with I below it.
            mode = "dc";
            t.src.erase("f");
            tree = kind == 4 ? "S{R,R}" : "S{P{R,R}}";
            typedValue = bound * (kind == 4 ? 1 + beyond : 1 - beyond);
            word = kind == 4 ? "højst" : "mindst";
            t.values = {{"R1", rText}};
        }
        const std::string valueText = typed(typedValue, 4);
        t.src[name == "P" ? "P" : "I"] = valueText;
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + tree + " R1=" + rText + " U=" + uText + " f=" + fText +
                     " " + name + "=" + valueText);
        typedCircuit(tree, mode, t);
        const CircuitOut out = solveCircuit(currentCircuit());
        // Quoted as typed, as under Givet, where its number would be written with a power of ten;
        // else by its value.
        const bool asTyped = valueText.find_first_not_of("0123456789,") == std::string::npos &&
                             app::formatNumber(readBack(valueText), 5).find("·10") != std::string::npos;
        const std::string typedSaid = asTyped ? valueText + " " + unit : figureOf(readBack(valueText), unit.c_str());
        if (mode == "dc") {
            // The sheet's box, with the Kontrol row naming I and the circuit's I with R2 = 0.
            ASSERT_EQ(out.message, "");
            bool iNamed = false;
            for (const CalcStepEx& c : out.failedChecks)
                if (c.var == "I") {
                    iNamed = true;
                    EXPECT_NEAR(c.computed, bound, 1e-6 * bound);
                }
            EXPECT_TRUE(iNamed);
            EXPECT_TRUE(fl::test::has(out.sheet.html(), "En komponent kan ikke have en negativ værdi – mindst"));
        } else {
            EXPECT_TRUE(fl::test::has(out.message, app::htmlValueSpan(name) + " er opgivet til " + typedSaid +
                                                       ", men kredsen giver " + word + " " + app::htmlValueSpan(name) +
                                                       " = " + figureOf(bound, unit.c_str())))
                << out.message;
            // Nearest with the coil or capacitor at 0 (an open capacitor in parallel): said as such.
            EXPECT_EQ(fl::test::has(out.message, "En komponent kan ikke have en negativ værdi – mindst 0"),
                      kind == 0 || kind == 2)
                << out.message;
        }
        ++named;
    }
    EXPECT_EQ(named, 60);
}

// Coils and capacitors whose reactances cancel to the last digits typed (C = 1/(ω²L) to 13 digits),
// in a series branch of a parallel group, in series with a resistor, and in parallel: the reactance
// left is written 0, the circuit is "ohmsk" with cos φ = 1, and its I and P are the exact circuit's.
TEST_F(JudgeAllowance, CancellingReactancesAreWrittenZeroAndOhmic)
{
    rng_.seed(853);
    for (int k = 0; k < 30; ++k) {
        const int kind = k % 3;
        const std::string fText = typed(logUniform(1, 1e4), 4), uText = typed(logUniform(1, 1e3), 4);
        const double w = fl::twoPi * readBack(fText), u = readBack(uText);
        const double rv = logUniform(1, 1e4);
        Ref r1 = leafOf('R', rv, 4), r2 = leafOf('R', rv * logUniform(1, 100), 4);
        Ref l = leafOf('L', rv * logUniform(1, 100) / w, 4);
        Ref c = leafOf('C', 1 / (w * w * l.value), 13);
        AllowanceTask task;
        task.w = w;
        task.u = u;
        task.src = {{"U", uText}, {"f", fText}};
        task.root = kind == 0   ? groupOf('S', {r1, groupOf('P', {r2, groupOf('S', {l, c})})})
                    : kind == 1 ? groupOf('S', {r1, l, c})
                                : groupOf('S', {groupOf('P', {r2, l, c})});
        std::string label;
        const CircuitOut out = solveTask(task, label);
        SCOPED_TRACE(label);
        ASSERT_EQ(out.message, "");
        EXPECT_FALSE(out.stopped);
        ASSERT_TRUE(out.values.count("X_tot") && out.values.count("cosphi"));
        EXPECT_EQ(out.values.at("X_tot"), 0);
        EXPECT_EQ(out.values.at("cosphi"), 1);
        EXPECT_TRUE(fl::test::has(out.sheet.html(), "ohmsk"));
        EXPECT_FALSE(fl::test::has(out.sheet.html(), "Ω kap."));
        EXPECT_FALSE(fl::test::has(out.sheet.html(), "Ω ind."));
        const std::map<std::string, double> exact = exactValues(task, {});
        EXPECT_NEAR(out.values.at("I"), exact.at("I"), 1e-6 * exact.at("I"));
        EXPECT_NEAR(out.values.at("P"), exact.at("P"), 1e-6 * exact.at("P"));
    }
}

// A coil beside another coil behind a large resistor, found from I typed to 4–10 digits: where any
// value ten times larger or smaller fits I as well (worked here), the sheet says that I hardly fixes
// it and names no second value; where I does fix it, no such note.
TEST_F(JudgeAllowance, APartTheTypedValuesHardlyFixIsSaidSo)
{
    rng_.seed(854);
    int hardly = 0, fixed = 0;
    for (int k = 0; k < 40; ++k) {
        AllowanceTask task;
        const std::string fText = typed(logUniform(1, 1e4), 4), uText = typed(logUniform(1, 1e3), 4);
        task.w = fl::twoPi * readBack(fText);
        task.u = readBack(uText);
        const double rv = logUniform(10, 1e5);
        // The coils' reactances a thousandth to three times R1.
        const double x = rv * std::exp(uniform(std::log(1e-3), std::log(3.0)));
        Ref r1 = leafOf('R', rv, 4), l1 = leafOf('L', x / task.w, 4), l2 = leafOf('L', x / task.w, 6);
        l2.text = "";
        task.root = groupOf('S', {r1, groupOf('P', {l1, l2})});
        {
            fl::test::Typed t;
            typedCircuit(treeOf(task.root), "ac", t);
            typeInto(task.root, currentCircuit().root);
        }
        const std::map<std::string, double> exact = exactValues(task, {{l2.name, l2.value}});
        task.src = {{"U", uText}, {"f", fText}, {"I", typed(exact.at("I"), 4 + static_cast<int>(rng_() % 7))}};
        std::string label;
        const CircuitOut out = solveTask(task, label);
        SCOPED_TRACE(label);
        const std::string name = task.root.kids[1].kids[1].name;
        const std::map<std::string, std::string> measured = measuredTexts(task);
        expectFitsAtFoundValues(task, measured, {{name, 'L'}}, out);
        if (!out.values.count(name)) continue;
        const double found = out.values.at(name);
        double lo = 0, hi = 0;
        partRange('L', lo, hi);
        const double larger = worstShareAt(task, measured, {{name, std::min(found * 10, hi)}});
        const double smaller = worstShareAt(task, measured, {{name, std::max(found / 10, lo)}});
        const double worse = std::max(larger, smaller);
        if (worse > 0.95 && worse < 1.05) continue;
        const bool loose = worse <= 1;
        (loose ? hardly : fixed)++;
        EXPECT_EQ(fl::test::has(out.sheet.html(),
                                app::htmlValueSpan("I") + " bestemmer næsten ikke " + app::htmlValueSpan(name)),
                  loose);
        EXPECT_FALSE(out.severalSolutions);
    }
    EXPECT_GT(hardly, 5);
    EXPECT_GT(fixed, 5);
}

namespace {

// Whether the typed values fit with the part name held at value, the other unknowns scanned here.
bool fitsWithPartAt(AllowanceTask& task, const std::map<std::string, std::string>& measured,
                    const std::vector<std::pair<std::string, char>>& unknowns, const std::string& name, double value)
{
    std::vector<std::pair<std::string, char>> others;
    for (const auto& u : unknowns)
        if (u.first != name) others.push_back(u);
    AllowanceTask held = task;
    forEachRef(held.root, [&](Ref& r) {
        if (r.name == name) {
            r.text = "held";
            r.value = value;
        }
    });
    if (others.empty()) return worstShareAt(held, measured, {}) <= 1 - 1e-3;
    return leastWorstShare(held, measured, others) <= 1 - 1e-3;
}

// A consistent task's parts: one the typed values let run to an end of its kind's range (worked
// here) is said to be hardly fixed, and the sheet works with a value a decade or more inside.
void expectEndsSaid(AllowanceTask& task, const std::map<std::string, std::string>& measured,
                    const std::vector<std::pair<std::string, char>>& unknowns, const CircuitOut& out, int& atAnEnd,
                    bool inside = true)
{
    for (const auto& [name, kind] : unknowns) {
        if (!out.values.count(name)) continue;
        double lo = 0, hi = 0;
        partRange(kind, lo, hi);
        const bool toEnd = fitsWithPartAt(task, measured, unknowns, name, hi) ||
                           fitsWithPartAt(task, measured, unknowns, name, kind == 'C' ? lo : lo * 1e-3);
        const double found = out.values.at(name);
        if (inside) {
            EXPECT_LT(found, hi / 5) << name;
            EXPECT_GT(found, lo * 5) << name;
        }
        if (!toEnd) continue;
        ++atAnEnd;
        EXPECT_TRUE(fl::test::has(out.sheet.html(), " bestemmer næsten ikke " + app::htmlValueSpan(name))) << name;
        EXPECT_TRUE(fl::test::has(out.sheet.html(), app::htmlValueSpan(name) + " ≥ ") ||
                    fl::test::has(out.sheet.html(), app::htmlValueSpan(name) + " ≤ "))
            << name;
    }
}

// The whole circuit's angle, reactance and character say the same: φ = 0 exactly when X is written 0
// and the circuit "ohmsk".
void expectOneZero(const CircuitOut& out)
{
    if (!out.values.count("phi") || !out.values.count("X_tot")) return;
    const bool ohmic = fl::test::has(out.sheet.html(), "<tr><td>Hele kredsen</td><td>ohmsk</td>");
    EXPECT_EQ(out.values.at("phi") == 0, ohmic) << out.values.at("phi");
    if (ohmic) {
        EXPECT_EQ(out.values.at("X_tot"), 0);
        EXPECT_EQ(out.values.count("Q") ? out.values.at("Q") : 0.0, 0);
    }
}

// A value typed to digits, rounded up (away from the circuit's value, when it is below).
std::string typedUp(double value, int digits)
{
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - digits + 1);
    return typed(std::ceil(value / unit) * unit, digits);
}

}  // namespace

// P and I typed at and just above U·I after rounding, cos φ typed 1 beside them, in series and in
// parallel, with and without a known reactance, and a current at U/R that only resonance gives,
// found by trying: a conflict exactly where a scan of the exact circuit finds no part values that
// fit; else every typed value fits at the sheet's own part values, every number of the sheet is that
// circuit's, a part the typed values let run to an end of its range is said to be hardly fixed and
// worked well inside, and the whole circuit is "ohmsk" exactly when its φ is 0.
TEST_F(JudgeAllowance, AtCosPhiOneEveryTypedValueFitsTheSheetsOwnCircuit)
{
    rng_.seed(941);
    int consistent = 0, inconsistent = 0, atAnEnd = 0, resonant = 0;
    for (int k = 0; k < 84; ++k) {
        const int kind = k % 7;
        AllowanceTask task = taskWithSource();
        const double rv = logUniform(1, 1e4);
        // A reactance far below R: cos φ within a few thousandths of 1.
        const double x = rv * logUniform(1e-4, 0.08);
        Ref r1 = leafOf('R', rv, 6);
        std::vector<std::pair<std::string, char>> unknowns;
        if (kind == 0) {
            // S{R1, L1} from I and P.
            Ref l = leafOf('L', x / task.w, 6);
            r1.text = l.text = "";
            task.root = groupOf('S', {r1, l});
        } else if (kind == 1) {
            // S{R1, L1, C1 known}: the coil and capacitor near resonance.
            const double xc = rv * logUniform(0.2, 5);
            Ref l = leafOf('L', (xc + (rng_() % 2 ? x : -x)) / task.w, 6), c = leafOf('C', 1 / (task.w * xc), 3);
            r1.text = l.text = "";
            task.root = groupOf('S', {r1, l, c});
        } else if (kind == 2) {
            // S{R1, C1} from I and P.
            Ref c = leafOf('C', 1 / (task.w * x), 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {r1, c});
        } else if (kind == 3) {
            // P{R1, C1} from I and P: the capacitor's reactance far above R.
            Ref c = leafOf('C', 1 / (task.w * rv * rv / x), 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {groupOf('P', {r1, c})});
        } else if (kind == 4) {
            // P{R1, C1, L1 known} from I and P.
            const double xl = rv * logUniform(0.2, 5), b = 1 / xl + (rng_() % 2 ? 1 : -1) * x / (rv * rv);
            Ref l = leafOf('L', xl / task.w, 3), c = leafOf('C', b / task.w, 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {groupOf('P', {r1, l, c})});
        } else if (kind == 5) {
            // S{R1, C1} from I, P and cos φ = 1.
            Ref c = leafOf('C', 1 / (task.w * x), 6);
            r1.text = c.text = "";
            task.root = groupOf('S', {r1, c});
        } else {
            // S{R1, L1, C1 unknown} from I alone, typed at or just above U/R: resonance by trying.
            Ref l = leafOf('L', rv * logUniform(0.2, 5) / task.w, 4);
            Ref c = leafOf('C', 1 / (task.w * task.w * l.value) * (1 + uniform(-1e-3, 1e-3)), 6);
            c.text = "";
            task.root = groupOf('S', {leafOf('R', rv, 4), l, c});
        }
        {
            fl::test::Typed t;
            typedCircuit(treeOf(task.root), "ac", t);
            typeInto(task.root, currentCircuit().root);
        }
        std::map<std::string, double> truth;
        forEachRef(task.root, [&](Ref& r) {
            if (r.kind != 'S' && r.kind != 'P' && r.text.empty()) {
                truth[r.name] = r.value;
                unknowns.emplace_back(r.name, r.kind);
            }
        });
        const std::map<std::string, double> exact = exactValues(task, truth);
        const int d = digits();
        if (kind == 6) {
            task.src["I"] = typedUp(task.u / task.root.kids[0].value, d);
        } else {
            // I rounded; P at or just above U·I of the typed I, rounded up.
            task.src["I"] = typed(exact.at("I"), d);
            task.src["P"] = typedUp(task.u * readBack(task.src["I"]) * (1 + uniform(0, 0.004)), d + 1);
            if (kind == 5) task.src["cos"] = "1";
        }
        forEachRef(task.root, [](Ref& r) {
            if (r.kind == 'L') r.ownR = "0";
        });
        const std::map<std::string, std::string> measured = measuredTexts(task);
        const double least = leastWorstShare(task, measured, unknowns, truth);
        if (least > 0.97 && least < 1.03) continue;
        std::string label;
        const CircuitOut out = solveTask(task, label);
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + label + " least share " + std::to_string(least));
        if (least > 1 && !fitsWhereFound(task, measured, unknowns, out)) {
            ++inconsistent;
            expectConflictSaid(out);
            continue;
        }
        ++consistent;
        EXPECT_FALSE(fl::test::has(out.sheet.html(), "kan højst være 1"));
        expectFitsAtFoundValues(task, measured, unknowns, out);
        expectEndsSaid(task, measured, unknowns, out, atAnEnd);
        expectOneZero(out);
        resonant += kind == 6 && out.values.count("phi") && out.values.at("phi") == 0;
    }
    EXPECT_GT(consistent, 40);
    EXPECT_GT(atAnEnd, 10);
    EXPECT_GT(resonant, 3);
    RecordProperty("inconsistent", inconsistent);
}

// The tasks reported, each a row: the circuit, what was typed and what the sheet must say. Every
// consistent one is worked through with every typed value within its allowance at the sheet's own
// part values (worked here with complex arithmetic), and its numbers are that circuit's.
TEST_F(JudgeAllowance, ReportedTasksAtCosPhiOne)
{
    struct Case {
        const char* label;
        const char* tree;
        std::map<std::string, std::string> values, src;
        std::vector<std::string> said, notSaid;
        const char* notAt;  // a part value the sheet must not work with ("" for none)
    };
    const std::string title = "Regnet ud fra komponenterne fundet ved at prøve sig frem og kildespændingen ";
    const Case cases[] = {
        {"P a little above U·I",
         "S{R,L}",
         {},
         {{"U", "230"}, {"I", "10"}, {"P", "2356"}},
         {"De ukendte findes ved at prøve sig frem", title},
         {"kan højst være 1", "passer ikke sammen", "den samlede strøm <span class=\"v\">I</span> og"},
         ""},
        {"P a little above U·I, small",
         "S{R,L}",
         {},
         {{"U", "48"}, {"I", "1,4"}, {"P", "69"}},
         {title},
         {"kan højst være 1"},
         ""},
        {"with a known capacitor: no false conflict",
         "S{R,L,C}",
         {{"C1", "68u"}},
         {{"U", "230"}, {"I", "1,0"}, {"P", "235"}},
         {title},
         {"passer ikke sammen", "kan højst være 1"},
         ""},
        {"resonance beside a known capacitor, found by trying",
         "S{R,L,C}",
         {{"C1", "68u"}},
         {{"U", "230"}, {"I", "1,0"}, {"P", "235"}},
         {"<tr><td>Hele kredsen</td><td>ohmsk</td>"},
         {"<td>Hele kredsen</td><td>induktiv", "<td>Hele kredsen</td><td>kapacitiv"},
         ""},
        {"a capacitor the values hardly fix",
         "S{R,C}",
         {},
         {{"U", "230"}, {"I", "1,0"}, {"P", "236"}},
         {"bestemmer næsten ikke <span class=\"v\">C<sub>1</sub></span>",
          "<span class=\"v\">C<sub>1</sub></span> ≥ 50 µF"},
         {},
         "C1=100"},
        {"a capacitor the values hardly fix, cos φ typed 1 beside I and P",
         "S{R,C}",
         {},
         {{"U", "15,16"}, {"f", "1,049"}, {"I", "11"}, {"P", "168"}, {"cos", "1"}},
         {"bestemmer næsten ikke <span class=\"v\">C<sub>1</sub></span>",
          "<span class=\"v\">C<sub>1</sub></span> ≥ 0,35 F"},
         {"passer ikke sammen", "kan højst være 1", "der findes også en anden løsning"},
         ""},
        {"a coil the values hardly fix",
         "S{R,P{R,L}}",
         {{"R2", "10"}},
         {{"U", "110"}, {"I", "3,2"}, {"P", "354"}},
         {"bestemmer næsten ikke <span class=\"v\">L<sub>1</sub></span>"},
         {},
         "L1=10000"},
        {"resonance found by trying",
         "S{R,L,C}",
         {{"R1", "820"}, {"L1", "0,47"}},
         {{"U", "48"}, {"I", "0,058537"}},
         {"<tr><td>Hele kredsen</td><td>ohmsk</td>"},
         {"Ω kap.", "Ω ind.", "<td>Hele kredsen</td><td>kapacitiv"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AllowanceTask task;
        task.src = c.src;
        task.src.emplace("f", "50");
        task.u = readBack(task.src.at("U"));
        task.w = fl::twoPi * readBack(task.src.at("f"));
        {
            const CNodePtr root = typedCircuit(c.tree, "ac", {});
            (void)root;
        }
        // The exact circuit, as typed: the parts with a value typed keep it.
        std::function<Ref(const CNodePtr&)> refOf = [&](const CNodePtr& n) {
            Ref r;
            r.kind = n->isGroup ? n->kind[0] : n->kind[0];
            r.name = n->name;
            if (!n->isGroup && c.values.count(n->name)) {
                r.text = c.values.at(n->name);
                r.value = readBack(r.text == "68u" ? "68e-6" : r.text);
            }
            for (const CNodePtr& k : n->children) r.kids.push_back(refOf(k));
            return r;
        };
        task.root = refOf(currentCircuit().root);
        task.root.kind = 'S';
        forEachRef(task.root, [](Ref& r) {
            if (r.kind == 'L' && r.text.empty()) r.ownR = "0";
        });
        std::vector<std::pair<std::string, char>> unknowns;
        forEachRef(task.root, [&](Ref& r) {
            if (r.kind != 'S' && r.kind != 'P' && r.text.empty()) unknowns.emplace_back(r.name, r.kind);
        });
        std::string label;
        const CircuitOut out = solveTask(task, label);
        SCOPED_TRACE(label);
        const std::map<std::string, std::string> measured = measuredTexts(task);
        expectFitsAtFoundValues(task, measured, unknowns, out);
        expectOneZero(out);
        for (const std::string& text : c.said) EXPECT_TRUE(fl::test::has(out.sheet.html(), text)) << text;
        for (const std::string& text : c.notSaid) EXPECT_FALSE(fl::test::has(out.sheet.html(), text)) << text;
        // Worked with a value inside what a part can be, never at or beyond an end of it.
        for (const auto& [name, kind] : unknowns) {
            if (!out.values.count(name)) continue;
            double lo = 0, hi = 0;
            partRange(kind, lo, hi);
            EXPECT_LT(out.values.at(name), hi / 5) << name;
            EXPECT_GT(out.values.at(name), lo * 5) << name;
        }
        if (*c.notAt) {
            const std::string at = c.notAt;
            const std::string name = at.substr(0, at.find('='));
            ASSERT_TRUE(out.values.count(name));
            EXPECT_NE(out.values.at(name), readBack(at.substr(at.find('=') + 1))) << name;
        }
        // Each typed value stands in one list under Kontrol.
        for (const auto& [name, text] : measured) {
            const std::string opgivet = app::htmlValueSpan(name == "cosphi" ? "cosphi" : name) + " opgivet";
            const std::string given = app::htmlValueSpan(name) + ": opgivet";
            EXPECT_LE(fl::test::has(out.sheet.html(), opgivet) + fl::test::has(out.sheet.html(), given), 1) << name;
        }
    }
}

// A current 1,02–1,05 % off, just beyond its allowance: the conflict's per cent never reads as the
// 1 % the sheet calls rounding, and the allowance stands beside it.
TEST_F(JudgeAllowance, AConflictJustBeyondItsAllowanceReadsSo)
{
    for (const double off : {1.0205, 1.0305, 1.0495}) {
        const double w = fl::twoPi * 50, i = 230 / std::abs(cd(100, w * 0.1));
        fl::test::Typed t;
        t.values = {{"R1", "100"}, {"L1", "0,1"}};
        t.src = {{"U", "230"}, {"I", typed(i * off, 6)}};
        SCOPED_TRACE(t.src["I"]);
        typedCircuit("S{R,L}", "ac", t);
        node("L1")->ownR = "0";
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_FALSE(out.failedChecks.empty());
        EXPECT_TRUE(fl::test::has(out.sheet.html(), " % – afrundingen forklarer højst ")) << out.sheet.html();
        EXPECT_FALSE(fl::test::has(out.sheet.html(), ", 1 % – "));
        EXPECT_FALSE(fl::test::has(out.sheet.html(), ", 1 %)"));
    }
}

namespace {

using fl::test::MeterRef;

// A task with meters: the circuit, its source, and every typed value and reading as the name of
// the quantity it gives (a meter's own "I_A1", "U_V1"; "I" typed at the source; a part's "U_R2")
// with its text; one quantity may stand there twice.
struct MeterTask {
    MeterRef root;
    double u = 0, w = 0;
    std::map<std::string, std::string> src;
    std::vector<std::pair<std::string, std::string>> measured;
    std::vector<std::pair<std::string, char>> unknowns;
};

MeterRef refGroup(char kind, std::vector<MeterRef> kids)
{
    MeterRef g;
    g.kind = kind;
    g.kids = std::move(kids);
    return g;
}

std::string describeMeterRef(const MeterRef& r)
{
    if (r.kind == 'S' || r.kind == 'P') {
        std::string out(1, r.kind);
        out += "{";
        for (std::size_t k = 0; k < r.kids.size(); ++k) out += (k ? "," : "") + describeMeterRef(r.kids[k]);
        return out + "}";
    }
    std::string out = r.name + "=" + (r.text.empty() ? "?" : r.text);
    if (!r.ownR.empty() && fl::test::isMeterRef(r)) out += "(r " + r.ownR + ")";
    if (!r.knownU.empty()) out += "[U " + r.knownU + "]";
    if (!r.knownI.empty()) out += "[I " + r.knownI + "]";
    return out;
}

// The largest share of its allowance a typed value or reading takes with the unknown parts at found.
double meterWorstShare(const MeterTask& task, const std::map<std::string, double>& found)
{
    const std::map<std::string, double> exact = fl::test::meterRefValues(task.root, task.u, task.w, found);
    double worst = 0;
    for (const auto& [name, text] : task.measured) {
        const auto c = exact.find(name);
        if (c == exact.end() || !std::isfinite(c->second)) return 1e300;
        worst = std::max(worst, std::fabs(readBack(text) - c->second) / allowanceOf(text, c->second));
    }
    return worst;
}

// The least largest share of a meter task's typed values and readings over the unknown parts' whole
// ranges, searched around near too.
double meterLeastShare(const MeterTask& task, const std::map<std::string, double>& near)
{
    return leastShareOverRanges(
        task.unknowns, [&](const std::map<std::string, double>& found) { return meterWorstShare(task, found); }, near);
}

// The unknown parts' values on the sheet; false when one is missing.
bool foundOnSheet(const MeterTask& task, const CircuitOut& out, std::map<std::string, double>& found)
{
    for (const auto& [name, kind] : task.unknowns) {
        if (!out.values.count(name)) return false;
        found[name] = out.values.at(name);
    }
    return true;
}

// The text of html without its tags.
std::string untagged(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

// A symbol as the sheet marks it up ("U<sub>V1</sub>") by the name the circuit gives it ("U_V1").
std::string symbolName(std::string html)
{
    for (std::size_t at; (at = html.find("<sub>")) != std::string::npos;) html.replace(at, 5, "_");
    return untagged(html);
}

// A number as the sheet prints it ("−1,1955 Ω", "33,441·10⁻⁶ W", "4,7 kΩ", "16,958°") at the start
// of text, tags left out, in units of unit, with half a unit of its last printed digit.
bool readPrinted(const std::string& html, const std::string& unit, double& value, double& half)
{
    const std::string text = untagged(html);
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    double sign = 1;
    if (text.compare(at, 3, "−") == 0 || text[at] == '-') {
        sign = -1;
        at += text[at] == '-' ? 1 : 3;
    }
    std::string digits;
    int decimals = -1;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ','); ++at) {
        if (text[at] == ',') {
            decimals = 0;
            digits += '.';
        } else {
            digits += text[at];
            if (decimals >= 0) ++decimals;
        }
    }
    if (digits.empty()) return false;
    double mantissa = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
    int exponent = 0;
    if (text.compare(at, std::strlen("·10"), "·10") == 0) {
        at += std::strlen("·10");
        static const std::pair<const char*, int> supers[] = {{"⁰", 0}, {"¹", 1}, {"²", 2}, {"³", 3}, {"⁴", 4},
                                                             {"⁵", 5}, {"⁶", 6}, {"⁷", 7}, {"⁸", 8}, {"⁹", 9}};
        int expSign = 1;
        if (text.compare(at, 3, "⁻") == 0) {
            expSign = -1;
            at += 3;
        }
        for (bool more = true; more;) {
            more = false;
            for (const auto& [glyph, d] : supers)
                if (text.compare(at, std::strlen(glyph), glyph) == 0) {
                    exponent = exponent * 10 + d;
                    at += std::strlen(glyph);
                    more = true;
                }
        }
        exponent *= expSign;
    }
    // An SI prefix before the unit.
    if (at < text.size() && text[at] == ' ') ++at;
    static const std::pair<const char*, int> prefixes[] = {{"G", 9},  {"M", 6},  {"k", 3},  {"m", -3},
                                                           {"µ", -6}, {"n", -9}, {"p", -12}};
    for (const auto& [prefix, e] : prefixes)
        if (!unit.empty() && text.compare(at, std::strlen(prefix) + unit.size(), prefix + unit) == 0) exponent += e;
    const double scale = std::pow(10.0, exponent);
    value = sign * mantissa * scale;
    half = 0.5 * std::pow(10.0, -std::max(decimals, 0)) * scale;
    // A whole number of more digits than the five the sheet prints is rounded in its last ones.
    if (decimals < 0 && digits.size() > 5) half *= std::pow(10.0, static_cast<double>(digits.size() - 5));
    return true;
}

// Whether a printed number is the reference's: within half a unit of its last digit (and the
// arithmetic's last digits); a printed 0 stands for no more than the rounding of what it cancels.
void expectPrintedIs(const std::string& what, const std::string& html, const std::string& unit, double reference,
                     double scale, int& faults)
{
    double value = 0, half = 0;
    if (!readPrinted(html, unit, value, half)) {
        ++faults;
        ADD_FAILURE() << what << ": no number in \"" << html << "\", reference " << reference;
        return;
    }
    const double allowed = value == 0 ? 1e-6 * std::fabs(scale) : half + 1e-6 * std::fabs(reference);
    if (std::fabs(value - reference) <= allowed + 1e-12 * std::fabs(scale)) return;
    ++faults;
    ADD_FAILURE() << what << ": printed \"" << untagged(html) << "\", the solved circuit's " << reference;
}

// The cells of the results table's row that starts with heading.
std::vector<std::string> rowCells(const std::string& html, const std::string& heading)
{
    std::vector<std::string> cells;
    const std::string start = "<tr><td>" + heading + "</td>";
    const std::size_t at = html.find(start);
    if (at == std::string::npos) return cells;
    const std::size_t end = html.find("</tr>", at);
    for (std::size_t c = html.find("<td", at + start.size()); c < end; c = html.find("<td", c + 1)) {
        const std::size_t open = html.find('>', c) + 1;
        cells.push_back(html.substr(open, html.find("</td>", open) - open));
    }
    return cells;
}

// The section of the sheet that starts with the heading, up to the next.
std::string sheetSection(const std::string& html, const std::string& heading)
{
    const std::size_t at = html.find("<h3 class=\"sh\">" + heading + "</h3>");
    if (at == std::string::npos) return "";
    const std::size_t end = html.find("<h3", at + 1);
    return html.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The unit the sheet gives a quantity by its name.
std::string unitOfName(const std::string& name)
{
    // A meter's inner resistance ("V_1", "A_1") is a resistance.
    if (name.size() > 2 && name[1] == '_' && std::isdigit(static_cast<unsigned char>(name[2]))) return "Ω";
    switch (name.empty() ? ' ' : name[0]) {
    case 'U':
        return "V";
    case 'I':
        return "A";
    case 'P':
        return "W";
    case 'Q':
        return "VAr";
    case 'S':
        return "VA";
    default:
        return "Ω";
    }
}

// The right-hand cells of a worked check's rows, in order.
std::vector<std::string> rightCells(const std::string& table)
{
    std::vector<std::string> cells;
    const std::string open = "<td class=\"r\">";
    for (std::size_t at = table.find(open); at != std::string::npos; at = table.find(open, at + 1)) {
        const std::size_t from = at + open.size();
        cells.push_back(table.substr(from, table.find("</td>", from) - from));
    }
    return cells;
}

// text cut at each separator.
std::vector<std::string> cut(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The numbers a worked check puts in for its symbols (the row under the formula): each the value
// of its symbol, the circuit's or a part's. A row drawn as a picture is passed over.
void expectTermsAre(const std::string& name, const std::string& table, const std::map<std::string, double>& ref,
                    const std::map<std::string, double>& parts, double scale, int& faults)
{
    const std::vector<std::string> cells = rightCells(table);
    if (cells.size() < 2 || fl::test::has(cells[0], "<img") || fl::test::has(cells[1], "<img")) return;
    const auto bare = [](std::string term) {
        for (std::size_t at; (at = term.find("<sup>2</sup>")) != std::string::npos;) term.erase(at, 12);
        return term;
    };
    const std::vector<std::string> terms = cut(cells[0], " + "), numbers = cut(cells[1], " + ");
    if (terms.size() != numbers.size()) {
        ++faults;
        ADD_FAILURE() << "Kontrol " << name << ": " << cells[0] << " put in as " << cells[1];
        return;
    }
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const std::vector<std::string> symbols = cut(terms[t], " · "), values = cut(numbers[t], " · ");
        if (symbols.size() != values.size()) {
            ++faults;
            ADD_FAILURE() << "Kontrol " << name << ": " << terms[t] << " put in as " << numbers[t];
            continue;
        }
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            const std::string symbol = symbolName(bare(symbols[k]));
            const auto circuit = ref.find(symbol);
            const auto part = parts.find(symbol);
            if (circuit == ref.end() && part == parts.end()) {
                ++faults;
                ADD_FAILURE() << "Kontrol " << name << ": a symbol " << symbol << ", which the test does not know";
                continue;
            }
            const double value = circuit != ref.end() ? circuit->second : part->second;
            // A negative number or a power of ten stands in brackets where it is squared or multiplied.
            std::string number = bare(values[k]);
            if (number.size() > 2 && number.front() == '(' && number.back() == ')')
                number = number.substr(1, number.size() - 2);
            expectPrintedIs("Kontrol " + name + " term " + symbol, number, unitOfName(symbol), value,
                            std::max(std::fabs(value), scale), faults);
        }
    }
}

// The sheet of a consistent task read as a student reads it, against the reference (the arithmetic
// of the circuit without its meters at the parts found): the whole circuit's R, X, Z and φ (R in
// direct current), and every Kontrol row's result, and each value it compares, with every one of
// them saying it fits. The number of numbers and rows that do not.
int sheetFaultsAgainst(const std::map<std::string, double>& ref, const std::map<std::string, double>& parts, bool ac,
                       const std::string& html)
{
    int faults = 0;
    const double z = ref.at("Z");
    const std::vector<std::string> whole = rowCells(html, "Hele kredsen");
    if (whole.size() != (ac ? 6u : 4u)) {
        ADD_FAILURE() << "no row \"Hele kredsen\"";
        return 1;
    }
    expectPrintedIs("Hele kredsen R", whole[ac ? 1 : 0], "Ω", ref.at("R_tot"), z, faults);
    if (ac) {
        // A capacitive circuit's X stands as its size with "kap.".
        const double x = ref.at("X_tot");
        expectPrintedIs("Hele kredsen X", whole[2], "Ω", std::fabs(x), z, faults);
        if (fl::test::has(whole[2], "kap.") ? !(x < 0) : x < -1e-6 * z) {
            ++faults;
            ADD_FAILURE() << "Hele kredsen X " << untagged(whole[2]) << " for X = " << x;
        }
        expectPrintedIs("Hele kredsen Z", whole[3], "Ω", z, z, faults);
        // φ stands among the totals as a positive angle, as Q does.
        const std::size_t phi = html.find("<span class=\"v\">φ</span></span><br><span");
        if (phi == std::string::npos) {
            ++faults;
            ADD_FAILURE() << "no φ among the results";
        } else {
            const std::size_t value = html.find("<span", phi + 20);
            expectPrintedIs("φ", html.substr(value, html.find("</td>", value) - value), "°", std::fabs(ref.at("phi")),
                            90, faults);
        }
    }
    const std::string control = sheetSection(html, "Kontrol");
    if (fl::test::has(control, "✗") || fl::test::has(control, "Passer ikke") ||
        fl::test::has(control, "passer ikke sammen")) {
        ++faults;
        ADD_FAILURE() << "a Kontrol row of a consistent task fails:\n" << control;
    }
    // Each worked check: its first row's quantity, its result in bold.
    const std::string eqs = "<table class=\"eqs\">";
    int rows = 0;
    for (std::size_t at = control.find(eqs); at != std::string::npos; at = control.find(eqs, at + 1)) {
        ++rows;
        const std::size_t left = control.find("<td class=\"l\">", at) + 14;
        const std::string name = symbolName(control.substr(left, control.find("</td>", left) - left));
        const std::size_t end = control.find("</table>", at);
        const std::size_t bold = control.rfind("<b>", end);
        const std::string result = control.substr(bold + 3, control.find("</b>", bold) - bold - 3);
        const std::string unit = unitOfName(name);
        double reference = 0;
        if (name == "U_R") {
            reference = ref.at("I") * ref.at("R_tot");
        } else if (name == "U_X") {
            reference = ref.at("I") * std::fabs(ref.at("X_tot"));
        } else if (ref.count(name)) {
            reference = ref.at(name);
        } else {
            ++faults;
            ADD_FAILURE() << "a Kontrol row of " << name << ", which the test does not know";
            continue;
        }
        expectPrintedIs("Kontrol " + name, result, unit, reference, reference == 0 ? z : reference, faults);
        // The voltage triangle's sides are lengths: X by its size.
        std::map<std::string, double> terms = ref;
        if (name == "U_X") terms["X_tot"] = std::fabs(ref.at("X_tot"));
        expectTermsAre(name, control.substr(at, end - at), terms, parts, std::fabs(reference), faults);
        // A check ends in its verdict; the voltage triangle's first two rows lead to its third.
        if (name != "U_R" && name != "U_X" &&
            control.compare(end + 8, std::strlen("<p class=\"ok\">✓ Passer"), "<p class=\"ok\">✓ Passer") != 0) {
            ++faults;
            ADD_FAILURE() << "Kontrol " << name << " ends in no \"✓ Passer\": " << control.substr(end, 120);
        }
    }
    // Each value compared with one the task gave: the circuit's.
    for (std::size_t at = control.find("udregnet "); at != std::string::npos; at = control.find("udregnet ", at + 1)) {
        ++rows;
        const std::size_t span = control.rfind("<span class=\"v\">", at);
        const std::size_t spanEnd = control.find("</span>", span);
        const std::string name = symbolName(control.substr(span + 16, spanEnd - span - 16));
        if (!ref.count(name)) {
            ++faults;
            ADD_FAILURE() << "a Kontrol line of " << name << ", which the test does not know";
            continue;
        }
        expectPrintedIs("Kontrol line " + name, control.substr(at + 9, 60), unitOfName(name), ref.at(name),
                        ref.at(name), faults);
        const std::size_t lineEnd = control.find("</div>", at);
        if (!fl::test::has(control.substr(at, lineEnd - at), "<span class=\"ok\">")) {
            ++faults;
            ADD_FAILURE() << "Kontrol line " << name << " has no ✓: " << control.substr(at, lineEnd - at);
        }
    }
    if (rows == 0) {
        ++faults;
        ADD_FAILURE() << "no Kontrol row:\n" << control;
    }
    return faults;
}

// The judge's generators with meters, in a suite of their own.
class JudgeMeters : public JudgeAllowance {
protected:
    // A part of the kind whose impedance at w has the size z, typed to digits ("" when unknown).
    MeterRef part(char kind, double z, double w, int digits, bool unknown = false)
    {
        MeterRef r;
        r.kind = kind;
        const double v = kind == 'L' ? z / w : kind == 'C' ? 1 / (w * z) : z;
        r.text = typed(v, digits);
        r.value = readBack(r.text);
        if (unknown) r.text = "";
        if (kind == 'L') r.ownR = "0";  // no ideal coil to give an own resistance when the values disagree
        return r;
    }
    // A meter, ideal or with an inner resistance of about r (typed to three digits).
    MeterRef meter(char kind, double r)
    {
        MeterRef m;
        m.kind = kind;
        m.value = std::nan("");
        if (rng_() % 2) {
            m.ownR = typed(r, 3);
            m.value = readBack(m.ownR);
        }
        return m;
    }
    // An unknown part's kind: a resistor in direct current, else any.
    char unknownKind(bool ac) { return ac ? "RLC"[rng_() % 3] : 'R'; }
    // Two texts of one quantity whose exact value is v, 0,3–20 % apart, around v; the first typed to
    // firstDigits, the second (a reading) to 2–3 digits.
    std::pair<std::string, std::string> twice(double v, int firstDigits)
    {
        const double gap = logUniform(0.003, 0.2), first = v * (1 + gap * uniform(-1, 1));
        const double second = first * (rng_() % 2 ? 1 + gap : 1 / (1 + gap));
        return {typed(first, firstDigits), typed(second, 2 + static_cast<int>(rng_() % 2))};
    }
    int readingDigits() { return 2 + static_cast<int>(rng_() % 2); }
};

}  // namespace

// Ideal and resistive ammeters and voltmeters in the line, in a branch, across a part, a group and the
// whole circuit, in direct and alternating current, with one or two unknown parts; each of one
// quantity given twice, 0,3–20 % apart (a meter beside a typed value, or two meters), readings to 2–3
// digits. Checked against the arithmetic of the circuit without its meters: a conflict exactly when
// no values of the unknown parts put every typed value and reading within its allowance (a scan
// here); else the sheet is worked through with each of them within its allowance at the parts found,
// and the sheet read as a student reads it is the circuit there: its I, the whole circuit's R, X, Z
// and φ, and every Kontrol row's numbers, each row saying it fits.
TEST_F(JudgeMeters, AQuantityGivenTwiceIsJudgedBothTimes)
{
    rng_.seed(108);
    int consistent = 0, inconsistent = 0, twoUnknowns = 0, undetermined = 0, sheetsRead = 0, sheetsWrong = 0;
    std::set<int> kindsConsistent, kindsInconsistent;
    for (int k = 0; k < 196; ++k) {
        const int kind = k % 7;
        const bool ac = kind == 6 || rng_() % 2;
        MeterTask task;
        const std::string fText = typed(logUniform(20, 2e4), 4), uText = typed(logUniform(5, 1e3), 4);
        task.w = ac ? fl::twoPi * readBack(fText) : 0;
        task.u = readBack(uText);
        task.src = {{"U", uText}};
        if (ac) task.src["f"] = fText;
        const double base = logUniform(10, 1e4), w = task.w;
        const auto known = [&](double scale) { return part('R', base * scale, w, 4); };
        const auto unknown = [&](double scale) { return part(unknownKind(ac), base * scale, w, 6, true); };
        const double aR = base * logUniform(0.005, 0.05), vR = base * logUniform(5, 50);
        switch (kind) {
        case 0:  // an ammeter in the line beside the typed I
            task.root = refGroup('S', {meter('A', aR), known(1), unknown(logUniform(0.3, 3))});
            break;
        case 1:  // two ammeters in one series path
            task.root = refGroup('S', {meter('A', aR), known(1), unknown(logUniform(0.3, 3)), meter('A', aR)});
            break;
        case 2:  // an ammeter in a branch beside that branch's typed current
            task.root = refGroup('S', {unknown(logUniform(0.3, 3)),
                                       refGroup('P', {refGroup('S', {meter('A', aR), known(1)}), known(2)})});
            break;
        case 3:  // a voltmeter across a part beside its typed voltage
            task.root = refGroup('S', {unknown(logUniform(0.3, 3)), refGroup('P', {known(1), meter('V', vR)})});
            break;
        case 4:  // two voltmeters across a group
            task.root =
                refGroup('S', {unknown(logUniform(0.3, 3)),
                               refGroup('P', {refGroup('S', {known(0.5), known(1)}), meter('V', vR), meter('V', vR)})});
            break;
        case 5:  // a voltmeter across the whole circuit beside the typed U, an ammeter in the line
            task.root = refGroup(
                'S', {meter('A', aR),
                      refGroup('P', {refGroup('S', {known(1), unknown(logUniform(0.3, 3))}), meter('V', vR * 10)})});
            break;
        default:  // two unknowns: the line's ammeter beside the typed I, a voltmeter across one of them
            task.root = refGroup('S', {meter('A', aR), unknown(logUniform(0.3, 3)),
                                       refGroup('P', {unknown(logUniform(0.3, 3)), meter('V', vR * 10)})});
            break;
        }
        {
            fl::test::Typed t;
            t.src = task.src;
            typedCircuit(fl::test::meterRefTree(task.root), ac ? "ac" : "dc", t);
            typeInto(task.root, currentCircuit().root);
        }
        std::map<std::string, double> truth;
        std::vector<MeterRef*> meters;
        std::function<void(MeterRef&)> collect = [&](MeterRef& r) {
            if (fl::test::isMeterRef(r)) meters.push_back(&r);
            if (r.kind != 'S' && r.kind != 'P' && !fl::test::isMeterRef(r) && r.text.empty()) {
                truth[r.name] = r.value;
                task.unknowns.emplace_back(r.name, r.kind);
            }
            for (MeterRef& kid : r.kids) collect(kid);
        };
        collect(task.root);
        const std::map<std::string, double> exact = fl::test::meterRefValues(task.root, task.u, task.w, truth);
        const auto own = [](const MeterRef& m) { return std::string(m.kind == 'A' ? "I_" : "U_") + m.name; };
        const auto reading = [&](MeterRef& m, const std::string& text) {
            m.text = text;
            task.measured.emplace_back(own(m), text);
        };
        if (kind == 0 || kind == 6) {
            const auto [typedI, shown] = twice(exact.at("I"), digits());
            task.src["I"] = typedI;
            task.measured.emplace_back("I", typedI);
            reading(*meters[0], shown);
        } else if (kind == 1 || kind == 4) {
            const auto [first, second] = twice(exact.at(own(*meters[0])), readingDigits());
            reading(*meters[0], first);
            reading(*meters[1], second);
        } else if (kind == 2) {
            MeterRef& branchPart = task.root.kids[1].kids[0].kids[1];
            const auto [typedI, shown] = twice(exact.at("I_" + branchPart.name), digits());
            branchPart.knownI = typedI;
            task.measured.emplace_back("I_" + branchPart.name, typedI);
            reading(*meters[0], shown);
        } else if (kind == 3) {
            MeterRef& across = task.root.kids[1].kids[0];
            const auto [typedU, shown] = twice(exact.at("U_" + across.name), digits());
            across.knownU = typedU;
            task.measured.emplace_back("U_" + across.name, typedU);
            reading(*meters[0], shown);
        }
        if (kind == 5) {
            // U is typed as the source's; the voltmeter shows it 0,3–20 % off.
            const double gap = logUniform(0.003, 0.2);
            reading(*meters[1], typed(task.u * (rng_() % 2 ? 1 + gap : 1 / (1 + gap)), readingDigits()));
            reading(*meters[0], typed(exact.at(own(*meters[0])), readingDigits()));
        }
        if (kind == 6) reading(*meters[1], typed(exact.at(own(*meters[1])), readingDigits()));
        typeInto(task.root, currentCircuit().root);
        for (const auto& [key, text] : task.src) currentCircuit().src[key] = text;

        const double least = meterLeastShare(task, truth);
        if (least > 0.97 && least < 1.03) continue;
        std::string label = "kind " + std::to_string(kind) + " " + describeMeterRef(task.root);
        for (const auto& [key, text] : task.src) label += " " + key + "=" + text;
        SCOPED_TRACE(label + " least share " + std::to_string(least));
        const CircuitOut out = solveCircuit(currentCircuit());
        std::map<std::string, double> found;
        const bool hasFound = foundOnSheet(task, out, found);
        const bool fitsWhereFound =
            out.message.empty() && out.failedChecks.empty() && hasFound && meterWorstShare(task, found) <= 1 + 1e-6;
        if (least > 1 && !fitsWhereFound) {
            ++inconsistent;
            kindsInconsistent.insert(kind);
            expectConflictSaid(out);
            continue;
        }
        ++consistent;
        kindsConsistent.insert(kind);
        twoUnknowns += task.unknowns.size() == 2;
        // Readings to two digits may leave two unknowns fixed only together (a voltage across the
        // group as large as U, whatever the capacitor in series): said so, not worked.
        if (task.unknowns.size() == 2 && fl::test::has(out.message, "hver for sig")) {
            ++undetermined;
            continue;
        }
        if (!expectWorkedThrough(out)) continue;
        ASSERT_TRUE(hasFound);
        EXPECT_LE(meterWorstShare(task, found), 1 + 1e-6);
        std::map<std::string, double> ref = fl::test::meterRefValues(task.root, task.u, task.w, found);
        ref["U"] = task.u;
        const double i = ref.at("I");
        ASSERT_TRUE(out.values.count("I"));
        EXPECT_NEAR(out.values.at("I"), i, 1e-6 * i);
        ++sheetsRead;
        // A part's value under the symbol the sheet gives it ("R_1"; a meter's inner resistance "V_1",
        // a coil's own resistance "R_L1").
        std::map<std::string, double> parts;
        std::function<void(const MeterRef&)> partsOf = [&](const MeterRef& r) {
            for (const MeterRef& kid : r.kids) partsOf(kid);
            if (r.kind == 'S' || r.kind == 'P' || r.name.size() < 2) return;
            parts[r.name.substr(0, 1) + "_" + r.name.substr(1)] = fl::test::meterRefValue(r, found);
            if (r.kind == 'L') parts["R_" + r.name] = r.ownR.empty() ? 0.0 : readBack(r.ownR);
        };
        partsOf(task.root);
        sheetsWrong += sheetFaultsAgainst(ref, parts, ac, out.sheet.html()) > 0;
    }
    EXPECT_EQ(sheetsWrong, 0) << "of " << sheetsRead << " sheets read";
    EXPECT_GT(sheetsRead, 40);
    EXPECT_EQ(kindsConsistent.size(), 7u);
    EXPECT_EQ(kindsInconsistent.size(), 7u);
    EXPECT_GT(consistent, 40);
    EXPECT_GT(inconsistent, 40);
    EXPECT_GT(twoUnknowns, 5);
    EXPECT_LT(undetermined, twoUnknowns / 3);
}

namespace {

using cld = std::complex<long double>;
constexpr long double kPiLong = 3.141592653589793238462643383279502884L;

// A typed decimal text ("4,7", "-3", "3,21e+04", "67,54745576156µ") read exactly but for a rounding
// or two in long double: its digits as an integer times a power of ten.
long double exactOf(const std::string& text)
{
    long double mantissa = 0;
    int exponent = 0;
    bool negative = false, afterComma = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch == '-') {
            negative = true;
        } else if (ch == ',') {
            afterComma = true;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            mantissa = mantissa * 10 + (ch - '0');
            exponent -= afterComma;
        } else if (ch == 'e') {
            exponent += std::stoi(text.substr(at + 1));
            break;
        } else if (text.compare(at, std::strlen("µ"), "µ") == 0) {
            exponent -= 6;
            break;
        }
    }
    long double power = 1;
    for (int k = 0; k < std::abs(exponent); ++k) power *= 10;
    const long double v = exponent < 0 ? mantissa / power : mantissa * power;
    return negative ? -v : v;
}

// v to digits significant digits with a decimal comma, written out without a power of ten.
std::string typedLong(long double v, int digits)
{
    char buf[80];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                                   std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(v)))));
    std::string text(buf, res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// What a group at resonance does to the source: blocks the whole current, shorts it, or neither
// (a resistor beside or in series keeps the circuit's own impedance).
enum class Effect { blocks, shorts, none };

// A task at or near resonance: the circuit as typed, its groups whose terms cancel, and what they
// do to the source.
struct ResonanceTask {
    Ref root;
    std::string u, f;
    std::vector<const Ref*> groups;  // in root
    Effect effect = Effect::none;
    bool together = false;  // the groups block only all together (branches of one parallel group)
    // Groups whose share the sheet must give: a tank's voltage and its branches' currents, a series
    // L–C's current and its parts' voltages.
    std::vector<const Ref*> told;
    bool untold = false;  // the sheet must say how the voltage or current divides cannot be told
};

// What is left of the resonant group's terms against their size, worked exactly from the typed
// texts: |ΣB| / Σ|B| over a parallel group's branches, |ΣX| / Σ|X| over a series group's parts.
long double shareLeft(const Ref& g, long double w, const std::function<long double(const Ref&)>& part)
{
    long double sum = 0, size = 0;
    for (const Ref& k : g.kids) {
        const cld z = zAs(k, w, part);
        const long double term = g.kind == 'P' ? std::imag(1.0L / z) : std::imag(z);
        sum += term;
        size += std::fabs(term);
    }
    return std::fabs(sum) / size;
}

// The number a kv cell of the results grid prints for name, "" when there is none.
std::string gridCell(const std::string& html, const std::string& name)
{
    const std::string key = "<span class=\"k\">" + app::htmlValueSpan(name) + "</span><br><span class=\"val";
    const std::size_t at = html.find(key);
    if (at == std::string::npos) return "";
    const std::size_t open = html.find('>', at + key.size()) + 1;
    return html.substr(open, html.find("</span>", open) - open);
}

// Every number a sheet of a resonance task prints in its results, against the exact circuit: the
// totals' grid and each row of the parts table (R, X by its size, Z, U and I). A printed 0 stands
// for what is no more than the rounding of the largest value of its kind (a circulating current, a
// part's voltage at series resonance). The number of numbers that are not the circuit's.
int resonanceSheetFaults(const Ref& root, const std::string& html, long double w, long double u,
                         const std::function<long double(const Ref&)>& part)
{
    std::map<std::string, cld> us, is;
    Ref whole = root;
    whole.name = "";
    spreadAs<long double>(whole, cld(u, 0), w, part, us, is);
    const cld z = zAs(whole, w, part);
    const cld i = cld(u, 0) / z;
    double uMax = 0, iMax = 0, zMax = std::abs(static_cast<double>(std::abs(z)));
    for (const auto& [name, v] : us) uMax = std::max(uMax, static_cast<double>(std::abs(v)));
    for (const auto& [name, v] : is) iMax = std::max(iMax, static_cast<double>(std::abs(v)));
    forEachRef(whole, [&](Ref& r) { zMax = std::max(zMax, static_cast<double>(std::abs(zAs(r, w, part)))); });
    const double pMax = uMax * iMax;
    int faults = 0;
    const auto check = [&](const std::string& what, const std::string& cell, const char* unit, long double exact,
                           double scale) {
        if (cell.empty() || fl::test::has(cell, "—")) return;
        expectPrintedIs(what, cell, unit, static_cast<double>(exact), scale, faults);
    };
    const long double phi = std::fabs(std::arg(z)) * 180 / kPiLong;
    const cld power = cld(u, 0) * std::conj(i);
    // An angle below 10⁻⁵ rad has a cosine a double does not tell from 1 to five digits of the angle:
    // its φ, Q and X stand for no more than that 0.
    const bool noAngle = std::fabs(std::arg(z)) <= 1e-5L;
    const auto angular = [&](long double exact, double scale) {
        return noAngle ? std::max(scale, 1e6 * std::fabs(static_cast<double>(exact))) : scale;
    };
    check("I", gridCell(html, "I"), "A", std::abs(i), iMax);
    check("Z", gridCell(html, "Z"), "Ω", std::abs(z), zMax);
    check("cos φ", gridCell(html, "cosphi"), "", std::cos(std::arg(z)), 1);
    check("φ", gridCell(html, "phi"), "°", phi, angular(phi, 90));
    check("P", gridCell(html, "P"), "W", std::real(power), pMax);
    check("Q", gridCell(html, "Q"), "VAr", std::fabs(std::imag(power)), angular(std::imag(power), pMax));
    check("S", gridCell(html, "S"), "VA", std::abs(power), pMax);
    std::function<void(const Ref&, bool)> rows = [&](const Ref& r, bool top) {
        const CNodePtr n = top ? currentCircuit().root : node(r.name);
        const std::vector<std::string> cells = rowCells(html, groupHeading(n));
        const std::string name = top ? "Hele kredsen" : r.name;
        if (cells.size() == 6) {
            const cld zr = zAs(r, w, part);
            // The whole circuit's X, and its one group's, is the whole's.
            const bool isWhole = top || (whole.kids.size() == 1 && &r == &whole.kids[0]);
            check(name + " R", cells[1], "Ω", std::real(zr), zMax);
            check(name + " X", cells[2], "Ω", std::fabs(std::imag(zr)), isWhole ? angular(std::imag(zr), zMax) : zMax);
            check(name + " Z", cells[3], "Ω", std::abs(zr), zMax);
            check(name + " U", cells[4], "V", std::abs(us[top ? "" : r.name]), uMax);
            check(name + " I", cells[5], "A", std::abs(is[top ? "" : r.name]), iMax);
        } else {
            ++faults;
            ADD_FAILURE() << "no row of " << name;
        }
        for (const Ref& k : r.kids) rows(k, false);
    };
    rows(whole, true);
    const std::string control = sheetSection(html, "Kontrol");
    if (fl::test::has(control, "✗") || fl::test::has(control, "Passer ikke")) {
        ++faults;
        ADD_FAILURE() << "a Kontrol row fails:\n" << untagged(control);
    }
    return faults;
}

// What is left of the task's groups' terms: the least share of a group, or where they block only
// together (tanks side by side) the share left of all their branches' terms taken as one group.
long double tasksShareLeft(const ResonanceTask& task, long double w)
{
    const auto part = [](const Ref& r) { return exactOf(r.text); };
    if (task.together) {
        long double sum = 0, size = 0;
        for (const Ref* g : task.groups)
            for (const Ref& k : g->kids) {
                const long double term = std::imag(1.0L / zAs(k, w, std::function<long double(const Ref&)>(part)));
                sum += term;
                size += std::fabs(term);
            }
        return std::fabs(sum) / size;
    }
    long double left = 1;
    for (const Ref* g : task.groups) left = std::min(left, shareLeft(*g, w, part));
    return left;
}

const char* const kBlocksWhole = " spærrer for strømmen (parallelresonans), så I ≈ 0 A.";
const char* const kUntoldSplit = "afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give det.";

// The sentence a sheet stops with where a group at resonance shorts the source.
std::string shortStop(const ResonanceTask& task)
{
    const Ref* group = task.groups.front();
    const std::string where = group == &task.root ? "hele kredsen" : "seriegruppe " + group->name;
    return "Udregningen stoppede, fordi reaktanserne i " + where + " ophæver hinanden (serieresonans), så Z ≈ 0 Ω";
}

// The names the box of a sheet whose current is blocked opens with ("Parallelgruppe A og
// parallelgruppe B"), "" when there is no such box.
std::string blockingNames(const std::string& html)
{
    const std::size_t at = html.find(kBlocksWhole);
    if (at == std::string::npos) return "";
    const std::size_t from = html.rfind('>', at) + 1;
    return html.substr(from, at - from);
}

// Whether the sheet gives a group's share: a tank's voltage and its branches' currents, a series
// group's current and its parts' voltages.
bool shareGiven(const std::string& html, const Ref& group)
{
    const int own = group.kind == 'P' ? 4 : 5, kids = group.kind == 'P' ? 5 : 4;
    const std::vector<std::string> cells = rowCells(html, groupHeading(node(group.name)));
    if (cells.size() != 6 || fl::test::has(cells[static_cast<std::size_t>(own)], "—")) return false;
    for (const Ref& k : group.kids) {
        const std::vector<std::string> kid = rowCells(html, groupHeading(node(k.name)));
        if (kid.size() != 6 || fl::test::has(kid[static_cast<std::size_t>(kids)], "—")) return false;
    }
    return true;
}

// A resonance task typed into the editor and solved.
CircuitOut solveResonance(ResonanceTask& task)
{
    fl::test::Typed t;
    t.src = {{"U", task.u}, {"f", task.f}};
    typedCircuit(treeOf(task.root), "ac", t);
    typeInto(task.root, currentCircuit().root);
    return solveCircuit(currentCircuit());
}

// A sheet of a resonance task read against the exact circuit: where the remainder of the resonant
// groups' terms is below what a double carries (1e-12 of them) and they block or short the source,
// the sheet says so (a short stops it, a blocked current is I ≈ 0 with what is worked said); where it
// keeps five digits (above 1e-9) or the groups neither block nor short the source, it is worked
// through. The box of a blocked current names the groups at resonance that block it and no group
// clearly off it; the shares the task holds told are printed, and where it holds them untold the
// sheet says so. Every number printed is the circuit's and every Kontrol row fits. The number of
// faults.
int resonanceFaults(ResonanceTask& task, const CircuitOut& out)
{
    const long double w = 2 * kPiLong * exactOf(task.f), u = exactOf(task.u);
    const auto part = [](const Ref& r) { return exactOf(r.text); };
    const long double left = tasksShareLeft(task, w);
    SCOPED_TRACE("share left " + std::to_string(static_cast<double>(left)));
    const std::string html = out.sheet.html();
    int faults = 0;
    const auto expect = [&](bool ok, const std::string& what) {
        if (ok) return;
        ++faults;
        ADD_FAILURE() << what;
    };
    expect(out.message.empty(), "message " + out.message);
    expect(!fl::test::has(html, "reelt svar"), "a stop for no real answer");
    const bool stopped = out.stopped;
    if (task.effect == Effect::none || left > 1e-9L) expect(!stopped, "stopped:\n" + untagged(html).substr(0, 800));
    if (task.effect != Effect::none && left < 1e-12L) expect(stopped, "not stopped at resonance");
    if (stopped && task.effect == Effect::shorts)
        expect(fl::test::has(html, shortStop(task)), "the stop says " + untagged(html).substr(0, 600));
    if (stopped && task.effect == Effect::blocks) {
        // A voltage drives the blocked current: the box says what is worked, not that it stopped.
        const std::string names = blockingNames(html);
        expect(!names.empty(), "no box of a blocked current: " + untagged(html).substr(0, 600));
        expect(!fl::test::has(html, "Udregningen stoppede") && fl::test::has(html, "Udregningen giver"),
               "the box does not say what is worked: " + untagged(html).substr(0, 600));
        for (const Ref* g : task.groups) {
            if (task.together) break;
            const long double share = shareLeft(*g, w, part);
            const std::string name = groupName(node(g->name));
            if (share < 1e-12L) expect(fl::test::has(names, name.substr(1)), name + " not named in \"" + names + "\"");
            if (share > 1e-9L) expect(!fl::test::has(names, name.substr(1)), name + " named in \"" + names + "\"");
        }
    }
    for (const Ref* g : task.told) expect(shareGiven(html, *g), "the share of " + g->name + " not given");
    if (task.untold) expect(fl::test::has(html, kUntoldSplit), "the division is not said to be untold");
    return faults + resonanceSheetFaults(task.root, html, w, u, part);
}

Ref typedPart(char kind, const std::string& text)
{
    Ref r;
    r.kind = kind;
    r.text = text;
    r.value = static_cast<double>(exactOf(text));
    return r;
}

// The judge's generators at resonance, in a suite of their own.
class JudgeResonance : public JudgeGenerator {};

}  // namespace

// Parallel and series resonance typed to the last digits and 10⁻³ … 10⁻¹⁰ off it, the tuned
// capacitor typed to 6–13 digits: a tank alone and behind a resistor, a series L–C alone, behind a
// resistor, as a branch behind a resistor and as a branch across the source, and tanks whose
// capacitor is two in series. Each sheet is read against the exact circuit worked here in long double
// from the typed texts: the stop names the resonance where the circuit blocks or shorts, every
// printed Q, S, φ and number is U·I's circuit's, every Kontrol mark fits, and a blocking tank's
// voltage and branch currents are printed.
TEST_F(JudgeResonance, ResonanceTypedToTheLastDigitsIsSaidAndEveryPrintedNumberIsTheCircuits)
{
    rng_.seed(123);
    int sheetsWrong = 0;
    std::map<Effect, int> atResonance, stopped;  // remainders below what a double carries; sheets stopped
    // At resonance (three times over), then 10⁻³ … 10⁻¹⁰ off it.
    const long double offsets[] = {0, 0, 0, 1e-3L, 1e-4L, 1e-5L, 1e-6L, 1e-7L, 1e-8L, 1e-9L, 1e-10L};
    for (int k = 0; k < 440; ++k) {
        const int shape = k % 8;
        const long double offset = offsets[(k / 8) % 11] * (rng_() % 2 ? 1 : -1);
        // Resonance worked out and typed to 10–13 digits, as a student types it; off it, 6–13.
        const int digits = offset == 0 ? 10 + static_cast<int>(rng_() % 4) : 6 + static_cast<int>(rng_() % 8);
        ResonanceTask task;
        task.f = rng_() % 3 == 0 ? "50" : typed(logUniform(20, 5000), 4);
        task.u = typed(logUniform(1, 1000), 4);
        const long double w = 2 * kPiLong * exactOf(task.f);
        const double x = logUniform(1, 1e4);
        const Ref l = typedPart('L', typed(x / static_cast<double>(w), 4));
        const Ref r1 = typedPart('R', typed(x * logUniform(0.1, 10), 4)),
                  r2 = typedPart('R', typed(x * logUniform(0.1, 10), 4));
        // The capacitor (or series pair) that resonates with the coil, offset and typed in µF.
        const long double c0 = 1 / (w * w * exactOf(l.text)) * (1 + offset);
        const auto tuned = [&](long double c) { return typedPart('C', typedLong(c * 1e6L, digits) + "µ"); };
        const auto pair = [&]() {
            const Ref c2 = typedPart('C', typedLong(c0 * 1e6L * (1.5L + (rng_() % 5) / 2.0L), 4) + "µ");
            return groupOf('S', {tuned(1 / (1 / c0 - 1 / exactOf(c2.text))), c2});
        };
        switch (shape) {
        case 0:  // a tank alone
            task.root = groupOf('S', {groupOf('P', {l, tuned(c0)})});
            break;
        case 1:  // a tank behind a resistor
            task.root = groupOf('S', {r1, groupOf('P', {l, tuned(c0)})});
            break;
        case 2:  // a series L–C alone
            task.root = groupOf('S', {l, tuned(c0)});
            break;
        case 3:  // a series L–C behind a resistor: ohmic
            task.root = groupOf('S', {r1, l, tuned(c0)});
            break;
        case 4:  // a tank of a coil and two capacitors in series, behind a resistor
            task.root = groupOf('S', {r1, groupOf('P', {l, pair()})});
            break;
        case 5:  // the same tank alone
            task.root = groupOf('S', {groupOf('P', {l, pair()})});
            break;
        case 6:  // a series L–C as a branch beside a resistor, behind a resistor: it shorts the group only
            task.root = groupOf('S', {r1, groupOf('P', {r2, groupOf('S', {l, tuned(c0)})})});
            break;
        default:  // a series L–C as a branch beside a resistor across the source
            task.root = groupOf('S', {groupOf('P', {r2, groupOf('S', {l, tuned(c0)})})});
            break;
        }
        const CircuitOut out = solveResonance(task);
        task.effect = shape == 2 || shape == 7   ? Effect::shorts
                      : shape == 3 || shape == 6 ? Effect::none
                                                 : Effect::blocks;
        task.groups = {shape == 2 || shape == 3   ? &task.root
                       : shape == 0 || shape == 5 ? &task.root.kids[0]
                       : shape == 7               ? &task.root.kids[0].kids[1]
                       : shape == 6               ? &task.root.kids[1].kids[1]
                                                  : &task.root.kids[1]};
        if (task.effect == Effect::blocks) task.told = task.groups;
        std::string label =
            "shape " + std::to_string(shape) + " " + describe(task.root) + " U=" + task.u + " f=" + task.f;
        SCOPED_TRACE(label);
        const int faults = resonanceFaults(task, out);
        const long double left = tasksShareLeft(task, w);
        atResonance[task.effect] += left < 1e-12L;
        stopped[task.effect] += out.stopped;
        sheetsWrong += faults > 0;
    }
    EXPECT_EQ(sheetsWrong, 0);
    for (const Effect effect : {Effect::blocks, Effect::shorts, Effect::none}) EXPECT_GT(atResonance[effect], 5);
    EXPECT_GT(stopped[Effect::blocks], 20);
    EXPECT_GT(stopped[Effect::shorts], 10);

    // Two groups at or near resonance in one circuit, each off it by an offset of its own (also just
    // above where the sheet stops working a remainder, 3·10⁻¹⁰): two tanks in series, behind a
    // resistor and alone, two alike tanks, two tanks in parallel behind a resistor and across the
    // source, two series L–C as the branches of one group, and a tank in series with a group a
    // series L–C shorts. Where one group is at
    // resonance and the other far off it, the one at resonance takes the whole voltage (a tank) or
    // current (a series L–C); where both are at resonance, how they divide it is said to be untold,
    // unless they are alike and share it equally.
    const long double pairOffsets[] = {0, 0, 0, 1e-3L, 1e-5L, 1e-7L, 1e-8L, 1e-9L, 3e-10L, 1e-10L};
    std::map<std::string, int> met;  // the classes of two groups met
    sheetsWrong = 0;
    for (int k = 0; k < 420; ++k) {
        const int shape = k % 7;
        ResonanceTask task;
        task.f = rng_() % 3 == 0 ? "50" : typed(logUniform(20, 5000), 4);
        task.u = typed(logUniform(1, 1000), 4);
        const long double w = 2 * kPiLong * exactOf(task.f);
        const double x = logUniform(1, 1e4);
        // A coil of reactance about xl and the capacitor offset from resonance with it, typed in µF (at
        // resonance to 12–13 digits).
        const auto tunedPair = [&](double xl, long double offset) {
            const Ref l = typedPart('L', typed(xl / static_cast<double>(w), 4));
            const int digits = offset == 0 ? 12 + static_cast<int>(rng_() % 2) : 6 + static_cast<int>(rng_() % 8);
            const long double c = 1 / (w * w * exactOf(l.text)) * (1 + offset);
            return std::vector<Ref>{l, typedPart('C', typedLong(c * 1e6L, digits) + "µ")};
        };
        const auto offset = [&] { return pairOffsets[rng_() % 10] * (rng_() % 2 ? 1 : -1); };
        const std::vector<Ref> first = tunedPair(x, offset()), second = tunedPair(x * logUniform(1 / 3.0, 3), offset());
        const Ref r1 = typedPart('R', typed(x * logUniform(0.1, 10), 4)),
                  r2 = typedPart('R', typed(x * logUniform(0.1, 10), 4));
        std::vector<std::vector<std::size_t>> at;  // the paths of the two groups in the tree
        switch (shape) {
        case 0:  // two tanks in series behind a resistor
            task.root = groupOf('S', {r1, groupOf('P', first), groupOf('P', second)});
            at = {{1}, {2}};
            break;
        case 1:  // two tanks in series across the source
            task.root = groupOf('S', {groupOf('P', first), groupOf('P', second)});
            at = {{0}, {1}};
            break;
        case 2:  // two alike tanks in series behind a resistor
            task.root = groupOf('S', {r1, groupOf('P', first), groupOf('P', first)});
            at = {{1}, {2}};
            break;
        case 3:  // two tanks in parallel behind a resistor: they block only together
            task.root = groupOf('S', {r1, groupOf('P', {groupOf('P', first), groupOf('P', second)})});
            at = {{1, 0}, {1, 1}};
            task.together = true;
            break;
        case 4:  // two series L–C as the branches of a group behind a resistor
            task.root = groupOf('S', {r1, groupOf('P', {groupOf('S', first), groupOf('S', second)})});
            at = {{1, 0}, {1, 1}};
            break;
        case 5:  // a tank in series with a resistor a series L–C beside it shorts
            task.root = groupOf('S', {r1, groupOf('P', first), groupOf('P', {r2, groupOf('S', second)})});
            at = {{1}, {2, 1}};
            break;
        default:  // two tanks in parallel across the source: worked from U branch by branch
            task.root = groupOf('S', {groupOf('P', {groupOf('P', first), groupOf('P', second)})});
            at = {{0, 0}, {0, 1}};
            task.together = true;
            break;
        }
        const CircuitOut out = solveResonance(task);
        const auto refAt = [&](const std::vector<std::size_t>& path) {
            const Ref* r = &task.root;
            for (const std::size_t i : path) r = &r->kids[i];
            return r;
        };
        const Ref* a = refAt(at[0]);
        const Ref* b = refAt(at[1]);
        const auto part = [](const Ref& r) { return exactOf(r.text); };
        const long double shareA = shareLeft(*a, w, part), shareB = shareLeft(*b, w, part);
        task.effect = shape == 4 ? Effect::none : Effect::blocks;
        task.groups = shape == 5 ? std::vector<const Ref*>{a} : std::vector<const Ref*>{a, b};
        // One group at resonance beside one far off it takes the whole; alike ones share it; two at
        // resonance leave it untold.
        const bool aAlone = shareA < 1e-12L && shareB > 1e-4L, bAlone = shareB < 1e-12L && shareA > 1e-4L;
        const bool both = shareA < 1e-12L && shareB < 1e-12L;
        if (shape == 2) {
            task.told = {a, b};
        } else if (shape == 3 || shape == 6) {
            if (both) task.told = {a, b, shape == 3 ? &task.root.kids[1] : &task.root.kids[0]};
        } else if (shape == 5) {
            task.told = {a};
        } else {
            if (aAlone) task.told = {a};
            if (bAlone) task.told = {b};
            task.untold = both;
        }
        const std::string label =
            "two groups, shape " + std::to_string(shape) + " " + describe(task.root) + " U=" + task.u + " f=" + task.f;
        SCOPED_TRACE(label + " shares " + std::to_string(static_cast<double>(shareA)) + ", " +
                     std::to_string(static_cast<double>(shareB)));
        sheetsWrong += resonanceFaults(task, out) > 0;
        const bool nearLimit = [](long double s) { return s > 1e-11L && s < 1e-9L; }(shareA) ||
                               [](long double s) { return s > 1e-11L && s < 1e-9L; }(shareB);
        if (shape != 2 && shape != 5 && shape != 6) {
            met["one alone"] += aAlone || bAlone;
            met["both at resonance"] += both;
            met["one at resonance, the other near the limit"] += (shareA < 1e-12L || shareB < 1e-12L) && nearLimit;
        }
        met["alike"] += shape == 2 && shareA < 1e-12L;
        met["side by side, one at resonance beside one near it"] +=
            (shape == 3 || shape == 6) && std::min(shareA, shareB) < 1e-11L && std::max(shareA, shareB) > 1e-10L &&
            std::max(shareA, shareB) < 1e-5L;
    }
    EXPECT_EQ(sheetsWrong, 0);
    for (const char* kind : {"one alone", "both at resonance", "one at resonance, the other near the limit", "alike",
                             "side by side, one at resonance beside one near it"})
        EXPECT_GT(met[kind], 5) << kind;
}

namespace {

// The significant digits a number's text shows, up to its unit or power of ten ("3,36598": 6, "1,00":
// 3, "0,0050": 2, "230": 2, "1,1·10⁻⁶": 2).
int digitsShown(const std::string& text)
{
    const std::string plain = untagged(text);
    int count = 0, zerosAtEnd = 0;
    bool any = false, started = false, comma = false;
    for (const char ch : plain) {
        if (ch == ',') {
            comma = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(ch))) {
            if (any) break;
            continue;
        }
        any = true;
        started = started || ch != '0';
        if (!started) continue;
        ++count;
        zerosAtEnd = ch == '0' && !comma ? zerosAtEnd + 1 : 0;
    }
    return count - zerosAtEnd;
}

// The text after the first marker in html, up to the next of its ends.
std::string after(const std::string& html, const std::string& marker)
{
    const std::size_t at = html.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t from = at + marker.size();
    std::size_t end = std::string::npos;
    for (const char* stop : {" <span", "</div>", ", ", " –", "<br>"}) end = std::min(end, html.find(stop, from + 1));
    return html.substr(from, end - from);
}

// A quote of a typed value: the value typed, read back, with no typed digit left out.
void expectQuotedAsTyped(const std::string& what, const std::string& quote, const std::string& typedText,
                         const char* unit)
{
    double value = 0, half = 0;
    ASSERT_TRUE(readPrinted(quote, unit, value, half)) << what << ": \"" << quote << "\"";
    const double typedValue = readBack(typedText);
    EXPECT_NEAR(value, typedValue, 1e-12 * std::fabs(typedValue)) << what << ": \"" << untagged(quote) << "\"";
    EXPECT_GE(digitsShown(quote), digitsShown(typedText))
        << what << ": \"" << untagged(quote) << "\" for " << typedText;
}

class JudgeTypedText : public JudgeGenerator {};

}  // namespace

// The reported tasks, each a row: a conflict and the lines under Givet and Kontrol quote the digits a
// student typed where they say more than the value ("1,00", "3,36598", a capacitance typed to 13
// digits), and the value where they do not.
TEST_F(JudgeTypedText, ReportedTasksQuoteWhatWasTyped)
{
    const std::string i = app::htmlValueSpan("I");
    struct Case {
        const char* label;
        const char* tree;
        const char* mode;
        std::map<std::string, std::string> values, src;
        std::vector<std::string> said, notSaid;       // in the message and the sheet
        std::map<std::string, std::string> knownI{};  // a part's current, typed
    };
    const Case cases[] = {
        {"two ammeters of one current, typed with their zeros",
         "S{A,A,R,L}",
         "ac",
         {{"A1", "1,00"}, {"A2", "1,10"}},
         {{"U", "230"}},
         {i + " = 1,00 A og " + app::htmlValueSpan("I_A2") + " = 1,10 A er den samme strøm"},
         {"= 1 A og", "= 1,1 A er"}},
        {"a current typed to six digits, under Givet",
         "S{R,L}",
         "ac",
         {{"R1", "50"}},
         {{"U", "230"}, {"I", "3,36598"}},
         {"<div>" + i + " = 3,36598 A <span class=\"crumb\">– samlet strøm</span></div>"},
         {"3,366 A <span class=\"crumb\">"}},
        {"a current above what the circuit gives, with its zeros",
         "S{R,L}",
         "ac",
         {{"R1", "100"}},
         {{"U", "230"}, {"I", "2,500"}},
         {i + " er opgivet til 2,500 A, men kredsen giver højst " + i + " = 2,3 A"},
         {}},
        {"a current off the circuit, beside it under Kontrol",
         "S{R}",
         "dc",
         {{"R1", "100"}},
         {{"U", "230"}, {"I", "2,500"}},
         {i + " = 2,500 A, men udregningen giver 2,3 A"},
         {}},
        {"a capacitance typed to 13 digits, under Givet",
         "S{P{L,C}}",
         "ac",
         {{"L1", "0,15"}, {"C1", "67,54745576156µ"}},
         {{"U", "48"}},
         {app::htmlValueSpan("C1") + " = 67,54745576156 µF = 67,547·10⁻⁶ F"},
         {}},
        {"plain values as typed, also where their value takes a power of ten",
         "S{R,L}",
         "ac",
         {{"R1", "12000000"}, {"L1", "0,1"}},
         {{"U", "230"}},
         {app::htmlValueSpan("R1") + " = 12000000 Ω", app::htmlValueSpan("U") + " = 230 V"},
         {"12·10⁶ Ω <span class=\"crumb\">"}},
        {"two currents typed alike under Givet, one with its zero at the end",
         "S{R,P{R,R}}",
         "dc",
         {{"R1", "1000"}, {"R2", "10000"}},
         {},
         {app::htmlValueSpan("I_R2") + " = 0,0002403 A", app::htmlValueSpan("I_R3") + " = 0,0002420 A"},
         {"240,3·10⁻⁶ A <span class=\"crumb\">"},
         {{"R2", "0,0002403"}, {"R3", "0,0002420"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        typedCircuit(c.tree, c.mode, {c.values, c.src});
        for (const auto& [name, text] : c.knownI) node(name)->knownI = text;
        const CircuitOut out = solveCircuit(currentCircuit());
        const std::string all = out.message + out.sheet.html();
        for (const std::string& text : c.said) EXPECT_TRUE(fl::test::has(all, text)) << text << "\n" << all;
        for (const std::string& text : c.notSaid) EXPECT_FALSE(fl::test::has(all, text)) << text;
    }
}

// A typed current beside a part (S{R1, P{R2, C1}}) that fits: the Kontrol line quotes it as typed.
TEST_F(JudgeTypedText, APartsTypedCurrentIsQuotedAsTypedUnderKontrol)
{
    const double w = fl::twoPi * 50;
    const cd zp = 1.0 / (1.0 / 100.0 + cd(0, w * 100e-6));
    const double iR2 = std::abs(230.0 / (10.0 + zp) * zp) / 100;
    const std::string typedI = typed(iR2, 7);
    typedCircuit("S{R,P{R,C}}", "ac", {{{"R1", "10"}, {"R2", "100"}, {"C1", "100µ"}}, {{"U", "230"}}});
    node("R2")->knownI = typedI;
    SCOPED_TRACE(typedI);
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    const std::string quote = after(out.sheet.html(), app::htmlValueSpan("I_R2") + ": opgivet ");
    expectQuotedAsTyped("Kontrol", quote, typedI, "A");
    expectQuotedAsTyped("Givet", after(out.sheet.html(), app::htmlValueSpan("I_R2") + " = "), typedI, "A");
}

// Currents typed to 1–8 significant digits, zeros at the end half the time, over six decades, in a
// circuit that fits them or is 5–50 % off: the line under Givet and the conflict (under Kontrol with
// every part known, in the message with a part unknown) read back as the typed value, with every
// typed digit.
TEST_F(JudgeTypedText, TypedCurrentsAreQuotedWithEveryTypedDigit)
{
    rng_.seed(1231);
    int givens = 0, conflicts = 0;
    for (int k = 0; k < 120; ++k) {
        const bool unknownPart = k % 2 == 1, off = k % 3 == 0;
        const std::string rText = typed(logUniform(1, 1e4), 4), uText = typed(logUniform(1, 1e3), 4);
        const double r = readBack(rText), u = readBack(uText);
        double current = u / r *
                         (off ? (unknownPart ? 1 + uniform(0.05, 0.5) : 1 + (rng_() % 2 ? 1 : -1) * uniform(0.05, 0.5))
                              : (unknownPart ? uniform(0.2, 0.9) : 1));
        const int digits = 1 + static_cast<int>(rng_() % 8);
        std::string text = typed(current, digits);
        // Zeros at the end, typed after a decimal comma.
        if (rng_() % 2 && text.find('e') == std::string::npos) {
            if (text.find(',') == std::string::npos) text += ",";
            text += std::string(1 + rng_() % 3, '0');
        }
        if (text.find('e') != std::string::npos) continue;  // a power of ten is no plain number
        fl::test::Typed t;
        t.values = {{"R1", rText}};
        t.src = {{"U", uText}, {"I", text}};
        SCOPED_TRACE("R1=" + rText + " U=" + uText + " I=" + text + (unknownPart ? " L1 unknown" : " DC"));
        typedCircuit(unknownPart ? "S{R,L}" : "S{R}", unknownPart ? "ac" : "dc", t);
        const CircuitOut out = solveCircuit(currentCircuit());
        const std::string html = out.sheet.html(), i = app::htmlValueSpan("I");
        if (!html.empty()) {
            ++givens;
            expectQuotedAsTyped("Givet", after(sheetSection(html, "Givet"), i + " = "), text, "A");
        }
        const std::string said = after(out.message, i + " er opgivet til ");
        const std::string kontrol = after(html, "Nogle af de givne værdier passer ikke sammen");
        if (!said.empty()) {
            ++conflicts;
            expectQuotedAsTyped("conflict", said, text, "A");
        } else if (!kontrol.empty()) {
            ++conflicts;
            expectQuotedAsTyped("Kontrol", after(html.substr(html.find("Nogle af de givne")), i + " = "), text, "A");
        }
    }
    EXPECT_GT(givens, 40);
    EXPECT_GT(conflicts, 20);
}

// The reported tasks at resonance, each a row: what the sheet says, and every number it prints read
// against the exact circuit of the typed texts as the generator reads it. Two tanks in series, one
// 3·10⁻¹⁰ off resonance, were worked unlike each other (the one at resonance taking the whole
// voltage, U_A = 0 V where the typed values give 19,495 V); a blocking tank's box said the sheet
// stopped where it went on to work the tank's voltage and currents.
TEST_F(JudgeResonance, ReportedTasksAtResonance)
{
    using Path = std::vector<std::size_t>;
    struct Case {
        const char* label;
        const char* tree;
        std::vector<std::string> values;  // the parts' texts in the tree's order
        const char* u;
        const char* f;
        Effect effect;
        std::vector<Path> groups, told;  // the groups at resonance and those whose share is given, by path
        bool untold;
        std::vector<std::string> said, notSaid;
        bool together = false;  // the groups block only together
    };
    const std::string blockedA =
        "Parallelgruppe A spærrer for strømmen (parallelresonans), så I ≈ 0 A. Udregningen "
        "giver spændingerne og strømmene i grenene, men ikke Z, cos φ og effekterne";
    const Case cases[] = {
        {"a tank near resonance, C worked out and typed to 10 digits",
         "S{P{L,C}}",
         {"0,1", "0,0001013211836"},
         "230",
         "50",
         Effect::blocks,
         {{0}},
         {{0}},
         false,
         {"703,61 nVAr</span>", "703,61 nVA</span>",
          "<tr><td>Hele kredsen</td><td class=\"mut\">—</td><td class=\"calc\">0 Ω", "✓ Passer"},
         {"✗", "Passer ikke", "Udregningen stoppede", "spærrer", ">0 VAr</span>"}},
        {"a tank at resonance",
         "S{P{L,C}}",
         {"0,15", "67,54745576156µ"},
         "48",
         "50",
         Effect::blocks,
         {{0}},
         {{0}},
         false,
         {blockedA, "Parallelresonans i parallelgruppe A", "✓ Passer"},
         {"Udregningen stoppede", "reelt svar", "Disse kunne ikke findes",
          "afhænger af de sidste cifre i de "
          "indtastede værdier, så tallene kan ikke give det"}},
        {"a series L–C at resonance",
         "S{L,C}",
         {"0,1", "101,3211836423µ"},
         "12",
         "50",
         Effect::shorts,
         {{}},
         {},
         false,
         {"Udregningen stoppede, fordi reaktanserne i hele kredsen ophæver hinanden (serieresonans), så Z ≈ 0 Ω – kun "
          "ledningernes modstand ville begrænse strømmen I."},
         {"reelt svar", "Disse kunne ikke findes"}},
        {"a tank behind a resistor at resonance: its voltage and circulating current worked",
         "S{R,P{L,C}}",
         {"4700", "0,47", "21,55769864731µ"},
         "110",
         "50",
         Effect::blocks,
         {{1}},
         {{1}},
         false,
         {blockedA,
          "<tr><td>Parallelgruppe A</td><td class=\"mut\">—</td><td class=\"mut\">—</td><td class=\"mut\">—</td><td "
          "class=\"mut\">—</td><td class=\"calc\">110 V</td>",
          "<td class=\"calc\">110 V</td><td class=\"calc\">0,74498 A</td></tr>", "✓ Passer"},
         {"Udregningen stoppede", "Ingen kontrol mulig", "reelt svar"}},
        {"two tanks in series, one at resonance and one 3·10⁻¹⁰ off it: how U divides is untold",
         "S{R,P{L,C},P{L,C}}",
         {"10", "0,01326291192", "530,516476973µ", "0,02652582385", "265,2582384865µ"},
         "230",
         "60",
         Effect::blocks,
         {{1}, {2}},
         {},
         true,
         {"Parallelgruppe B spærrer for strømmen (parallelresonans), så I ≈ 0 A. Hvordan spændingen deler sig mellem "
          "parallelgruppe A og parallelgruppe B, afhænger af de sidste cifre i de indtastede værdier, så tallene kan "
          "ikke give det. Udregningen giver de spændinger og strømme, tallene kan give, men ikke Z, cos φ og "
          "effekterne."},
         {"Udregningen stoppede", "reelt svar", "hele spændingen ligger over parallelgruppe B"}},
        {"two tanks in series, both at resonance",
         "S{R,P{L,C},P{L,C}}",
         {"10", "0,01326291192", "530,5164771460µ", "0,02652582385", "265,2582384730µ"},
         "230",
         "60",
         Effect::blocks,
         {{1}, {2}},
         {},
         true,
         {"Parallelgruppe A og parallelgruppe B spærrer for strømmen (parallelresonans), så I ≈ 0 A. Hvordan "
          "spændingen deler sig mellem parallelgruppe A og parallelgruppe B, afhænger af"},
         {"Udregningen stoppede", "reelt svar"}},
        {"two alike tanks in series at resonance share U equally",
         "S{R,P{L,C},P{L,C}}",
         {"10", "0,01326291192", "530,5164771460µ", "0,01326291192", "530,5164771460µ"},
         "230",
         "60",
         Effect::blocks,
         {{1}, {2}},
         {{1}, {2}},
         false,
         {"Parallelgruppe A og parallelgruppe B er ens, så spændingen deler sig ligeligt mellem dem.",
          "<td class=\"calc\">115 V</td><td class=\"calc\">0 A</td></tr>"},
         {"Udregningen stoppede", "afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give det"}},
        {"the same two tanks side by side: the one at resonance lets through as much as the other leads",
         "S{R,P{P{L,C},P{L,C}}}",
         {"10", "0,01326291192", "530,516476973µ", "0,02652582385", "265,2582384865µ"},
         "230",
         "60",
         Effect::blocks,
         {{1, 0}, {1, 1}},
         {},
         false,
         {"Parallelgruppe C spærrer for strømmen, og de andre grene i parallelgruppe A leder så lidt",
          "Strømmen i parallelgruppe C afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give "
          "den."},
         {"Udregningen stoppede", "reelt svar", "mellem parallelgruppe C,"},
         true},
        {"two series L–C as branches, one at resonance and one 3·10⁻¹⁰ off it: how I divides is untold",
         "S{R,P{S{L,C},S{L,C}}}",
         {"10", "0,1", "101,3211836423µ", "0,2", "50,66059183636µ"},
         "230",
         "50",
         Effect::none,
         {{1, 0}, {1, 1}},
         {},
         true,
         {"Hvordan strømmen deler sig mellem seriegruppe B og seriegruppe C, afhænger af de sidste cifre i de "
          "indtastede værdier, så tallene kan ikke give det."},
         {"Udregningen stoppede", "reelt svar"}},
        {"two alike series L–C as branches at resonance share I equally",
         "S{R,P{S{L,C},S{L,C}}}",
         {"10", "0,1", "101,3211836423µ", "0,1", "101,3211836423µ"},
         "230",
         "50",
         Effect::none,
         {{1, 0}, {1, 1}},
         {{1, 0}, {1, 1}},
         false,
         {"Seriegruppe B og seriegruppe C er ens, så strømmen deler sig ligeligt mellem dem.",
          "<td class=\"calc\">0 V</td><td class=\"calc\">11,5 A</td></tr>"},
         {"Udregningen stoppede", "afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give det"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResonanceTask task;
        task.u = c.u;
        task.f = c.f;
        {
            const CNodePtr root = typedCircuit(c.tree, "ac", {});
            (void)root;
        }
        // The tree as the generator builds it, the parts' texts in order.
        std::size_t next = 0;
        std::function<Ref(const CNodePtr&)> refOf = [&](const CNodePtr& n) {
            Ref r;
            r.kind = n->kind[0];
            if (!n->isGroup) r.text = c.values.at(next++);
            for (const CNodePtr& k : n->children) r.kids.push_back(refOf(k));
            return r;
        };
        task.root = refOf(currentCircuit().root);
        task.effect = c.effect;
        const auto refAt = [&](const Path& path) {
            const Ref* r = &task.root;
            for (const std::size_t i : path) r = &r->kids[i];
            return r;
        };
        for (const Path& path : c.groups) task.groups.push_back(refAt(path));
        for (const Path& path : c.told) task.told.push_back(refAt(path));
        task.untold = c.untold;
        task.together = c.together;
        const CircuitOut out = solveResonance(task);
        const std::string all = out.message + out.sheet.html();
        for (const std::string& text : c.said) EXPECT_TRUE(fl::test::has(all, text)) << text;
        for (const std::string& text : c.notSaid) EXPECT_FALSE(fl::test::has(all, text)) << text;
        EXPECT_EQ(resonanceFaults(task, out), 0);
    }
}

// The smaller words of the reported sheets, each a row: a meter with an internal resistance says what
// it shows, a capacitive group's X is its size with "kap." in every sheet style, and the voltage
// triangle under Kontrol works with that size.
TEST_F(JudgeTypedText, ReportedWordsOfTheSheets)
{
    struct Case {
        const char* label;
        const char* tree;
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> ownR;
        std::vector<std::string> said, notSaid;
    };
    const std::string kap = " Ω <span class=\"crumb\">kap.</span></td>";
    const Case cases[] = {
        {"a voltmeter with an internal resistance across a coil",
         "S{R,P{L,V}}",
         {{"R1", "100"}, {"L1", "0,1"}, {"V1", "21,57"}},
         {{"V1", "10k"}},
         {app::htmlValueSpan("U_V1") + " = 21,57 V <span class=\"crumb\">– voltmeter V1 viser spændingen over spole "
                                       "L1</span>"},
         {"viser</span>"}},
        {"a capacitive group in a mixed circuit",
         "S{R,P{R,C}}",
         {{"R1", "10"}, {"R2", "100"}, {"C1", "100µ"}},
         {},
         {"28,903" + kap},
         {"−28,903" + kap}},
        {"a capacitive branch of a parallel circuit",
         "S{P{S{R,C},R}}",
         {{"R1", "10"}, {"C1", "100µ"}, {"R2", "100"}},
         {},
         {"31,831" + kap, "24,274" + kap},
         {"−31,831" + kap, "−24,274" + kap}},
        {"the voltage triangle of a capacitive series circuit",
         "S{R,C}",
         {{"R1", "10"}, {"C1", "100µ"}},
         {},
         {"6,8935 · 31,831", "<b>219,43 V</b>", "31,831" + kap},
         {"(−31,831)", "−219,43"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        typedCircuit(c.tree, "ac", {c.values, {{"U", "230"}}});
        for (const auto& [name, r] : c.ownR) node(name)->ownR = r;
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        for (const std::string& text : c.said) EXPECT_TRUE(fl::test::has(out.sheet.html(), text)) << text;
        for (const std::string& text : c.notSaid) EXPECT_FALSE(fl::test::has(out.sheet.html(), text)) << text;
    }
}
