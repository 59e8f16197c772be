// Every formula solved for every quantity from values typed as a person types them, with ten
// significant digits or with two to four: the answer, put back into the formula by this test's
// own arithmetic, gives the typed value again within the rounding of what was typed; a count is
// stated whole exactly where that rounding reaches a whole number; and the Kontrol's ✓ holds.
#include "worked/solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "core/value_ranges.h"
#include "engine/eval_input.h"
#include "engine/sheet_html_test_support.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "formulas/lookups.h"
#include "formulas/sample_values_test_support.h"

namespace {

using fl::Quantity;
using fl::VarMap;

// How a drawn value of a quantity is typed: a count whole, anything else with the digits asked.
struct Typed {
    std::string text;
    double value = 0;     // what the text says
    double halfUnit = 0;  // half a unit in its last decimal; 0 for a text without decimals
};

// Half a unit in the last decimal of a text this test wrote, 0 for one written whole: a task's
// whole number is exact, a decimal one rounded to its last digit.
double halfUnitOfDecimals(const std::string& text)
{
    const std::size_t comma = text.find_first_of(",.");
    if (comma == std::string::npos) return 0;
    return 0.5 * std::pow(10.0, -static_cast<double>(text.size() - comma - 1));
}

// The value with `digits` significant digits, as a person copies it; 0 digits: as it is.
Typed typedAs(double v, int digits)
{
    if (digits > 0 && v != 0) {
        const double step = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - digits + 1);
        v = std::round(v / step) * step;
    }
    Typed t;
    t.text = app::formatNumber10(v);
    t.value = app::readQuantity(t.text, "").value;
    t.halfUnit = halfUnitOfDecimals(t.text);
    return t;
}

// A value of the quantity in a range a task has: a count whole, an angle away from where its sine
// or cosine vanishes, a fraction below 1, either sign where the quantity has one; any other
// magnitude between 1 and 50 times the scale of the whole draw (one of twelve decades).
double drawValue(Quantity q, double scale, std::mt19937& gen)
{
    const auto between = [&gen](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    const auto whole = [&gen](int lo, int hi) { return double(std::uniform_int_distribution<int>(lo, hi)(gen)); };
    const auto sign = [&gen] { return std::uniform_int_distribution<int>(0, 1)(gen) ? 1.0 : -1.0; };
    switch (q) {
    case Quantity::Cells:
        return whole(1, 12);
    case Quantity::Turns:
        return whole(1, 3000);
    case Quantity::PolePairs:
        return whole(1, 6);
    case Quantity::Edges:
        return whole(3, 12);
    case Quantity::Days:
        return whole(1, 365);
    case Quantity::RightAngle:
    case Quantity::TriangleAngle:
    case Quantity::ArcAngle:
        return between(5, 85);
    case Quantity::PhaseAngle:
    case Quantity::DirectionAngle:
    case Quantity::CurveAngle:
        return sign() * between(5, 85);
    case Quantity::PowerFactor:
    case Quantity::Efficiency:
        return between(0.5, 0.99);
    case Quantity::Slip:
        return between(1, 10);
    case Quantity::HoursPerDay:
        return between(1, 24);
    case Quantity::TripFactor:
        return between(1, 20);
    case Quantity::ReactivePower:
    case Quantity::VectorComponent:
        return sign() * scale * between(1, 50);
    default:
        return scale * between(1, 50);
    }
}

// The formula's main value from the given values, its auxiliary quantities worked out first.
double mainAt(const fl::Formula& f, const VarMap& values)
{
    return fl::testing::mainValue(f, values);
}

// What a typed set says: the typed values by symbol, with their half units.
using TypedSet = std::map<std::string, Typed>;

// The lowest and highest the main form minus the subject takes with each value typed with decimals
// anywhere within its rounding (the corners of that box, the box grown by `grow`), x put in for the
// unknown; the subject's own rounding counts as its share.
std::pair<double, double> spanAtCorners(const fl::Formula& f, const TypedSet& typed, const std::string& unknown,
                                        double x, double grow)
{
    const std::string& subject = f.forms.front().first;
    std::vector<std::string> rounded;
    for (const auto& [symbol, t] : typed)
        if (t.halfUnit > 0 && symbol != unknown) rounded.push_back(symbol);
    double low = INFINITY, high = -INFINITY;
    for (unsigned corner = 0; corner < (1u << rounded.size()); ++corner) {
        VarMap values;
        for (const auto& [symbol, t] : typed) values[symbol] = t.value;
        for (std::size_t i = 0; i < rounded.size(); ++i)
            values[rounded[i]] += ((corner >> i) & 1 ? 1 : -1) * grow * typed.at(rounded[i]).halfUnit;
        const double s = values.at(subject);
        values.erase(subject);
        values[unknown] = x;
        const double d = mainAt(f, values) - s;
        if (!std::isfinite(d)) continue;
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
}

// Whether x for the unknown gives the typed subject back within the typed values' rounding (the
// box grown or shrunk by `grow`) and the arithmetic's last digits (`slack`, relative to the subject).
bool givesBack(const fl::Formula& f, const TypedSet& typed, const std::string& unknown, double x, double grow,
               double slack)
{
    const auto [low, high] = spanAtCorners(f, typed, unknown, x, grow);
    const double margin = slack * std::fabs(typed.at(f.forms.front().first).value);
    return low - margin <= 0 && high + margin >= 0;
}

// The count's value from the typed values, by bisection on the main form between a quarter and four
// times the drawn count (every count of the collection moves the main form one way); nullopt
// where the typed values put no root there.
std::optional<double> countRoot(const fl::Formula& f, const TypedSet& typed, const std::string& unknown, double drawn)
{
    const auto g = [&](double x) { return spanAtCorners(f, typed, unknown, x, 0).first; };
    double a = drawn / 4, b = drawn * 4;
    double ga = g(a), gb = g(b);
    if (!(std::isfinite(ga) && std::isfinite(gb)) || (ga > 0) == (gb > 0)) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        const double gm = g(m);
        if ((gm > 0) == (ga > 0)) {
            a = m;
            ga = gm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Whether some real value of the unknown gives the typed subject back exactly: a change of sign of
// the main form minus the subject, over every magnitude of either sign (an angle over ±360°), that
// narrows to a root rather than to a pole.
bool hasRealRoot(const fl::Formula& f, const TypedSet& typed, const std::string& unknown)
{
    const auto g = [&](double x) { return spanAtCorners(f, typed, unknown, x, 0).first; };
    std::vector<double> xs;
    if (fl::findVar(f, unknown)->unit == "°") {
        for (int i = -3600; i <= 3600; ++i) xs.push_back(i / 10.0);
    } else {
        for (int i = 400; i >= -400; --i) xs.push_back(-std::pow(10.0, i / 20.0));
        xs.push_back(0);
        for (int i = -400; i <= 400; ++i) xs.push_back(std::pow(10.0, i / 20.0));
    }
    const double size = std::fabs(typed.at(f.forms.front().first).value);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        double a = xs[i], b = xs[i + 1], ga = g(a), gb = g(b);
        if (!std::isfinite(ga) || !std::isfinite(gb)) continue;
        if (ga == 0 || gb == 0) return true;
        if ((ga > 0) == (gb > 0)) continue;
        for (int k = 0; k < 200; ++k) {
            const double m = 0.5 * (a + b), gm = g(m);
            if (!std::isfinite(gm)) break;
            ((gm > 0) == (ga > 0) ? a : b) = m;
        }
        if (std::fabs(g(0.5 * (a + b))) <= 1e-6 * size) return true;
    }
    return false;
}

// A consistent draw: every quantity but the subject drawn, the subject worked from them; a set
// whose subject is no finite value other than 0 is drawn again.
VarMap drawSet(const fl::Formula& f, std::mt19937& gen)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-6, 5)(gen));
        VarMap values;
        for (std::size_t i = 1; i < f.vars.size(); ++i)
            values[f.vars[i].symbol] = drawValue(*fl::formulaQuantity(f, f.vars[i]), scale, gen);
        const double main = mainAt(f, values);
        if (std::isfinite(main) && main != 0) {
            values[f.vars.front().symbol] = main;
            return values;
        }
    }
    throw std::runtime_error("no values for " + f.id);
}

class SolutionFromTypedValues : public ::testing::Test {
protected:
    DisplaySettingsScope display_{true};
};

TEST_F(SolutionFromTypedValues, TheAnswerGivesTheTypedValuesBackAndACountIsWholeWhereTheirRoundingReachesIt)
{
    std::mt19937 gen(124);
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const std::string& subject = f.forms.front().first;
        for (int trial = 0; trial < 12; ++trial) {
            const VarMap drawn = drawSet(f, gen);
            // Ten digits every other draw, else two to four, each value its own.
            const bool tenDigits = trial % 2 == 0;
            TypedSet typed;
            for (const fl::FormulaVar& var : f.vars) {
                const fl::ValueRange& range = fl::valueRange(*fl::formulaQuantity(f, var));
                const int digits = range.whole ? 0 : tenDigits ? 10 : std::uniform_int_distribution<int>(2, 4)(gen);
                typed[var.symbol] = typedAs(drawn.at(var.symbol), digits);
            }
            for (const auto& [unknown, form] : f.forms) {
                const fl::FormulaVar* var = fl::findVar(f, unknown);
                TypedSet given = typed;
                given.erase(unknown);
                VarMap known;
                std::map<std::string, app::QuantityReading> readings;
                std::string shownGivens;
                for (const auto& [symbol, t] : given) {
                    readings[symbol] = app::readQuantity(t.text, fl::findVar(f, symbol)->unit);
                    known[symbol] = readings[symbol].value;
                    shownGivens += symbol + " = " + t.text + "; ";
                }
                SCOPED_TRACE("find " + unknown + " from " + shownGivens);
                const fl::SheetImages images;
                fl::WorkedSolution calc;
                try {
                    calc = fl::formulaSolution(f, known, readings, unknown);
                } catch (const std::exception& e) {
                    // Only where the typed values, rounded, leave no real value to find.
                    EXPECT_FALSE(hasRealRoot(f, typed, unknown)) << e.what();
                    continue;
                }
                const std::string html = calc.sheet.html();
                const double x = calc.value;
                ASSERT_TRUE(std::isfinite(x));
                const bool count = var && fl::isCount(*var);
                if (unknown == subject) {
                    // Worked straight from the main form: the formula's own value.
                    EXPECT_NEAR(x, mainAt(f, known), 1e-9 * std::fabs(x));
                    continue;
                }
                // Put back into the formula, the answer gives the typed subject again, within the
                // typed values' rounding.
                EXPECT_TRUE(givesBack(f, typed, unknown, x, 1.0, 1e-6)) << unknown << " = " << x;
                if (count) {
                    const std::optional<double> root = countRoot(f, typed, unknown, drawn.at(unknown));
                    if (root) {
                        const double k = std::round(*root);
                        const bool surely = k >= 1 && givesBack(f, typed, unknown, k, 0.9, 1e-7);
                        const bool never = k < 1 || !givesBack(f, typed, unknown, k, 1.1, 1e-5);
                        if (surely) {
                            EXPECT_EQ(x, k) << "worked " << *root;
                        }
                        if (never) {
                            EXPECT_NEAR(x, *root, 1e-6 * *root);
                            if (x != std::round(x)) {
                                EXPECT_TRUE(has(html, "Tallene giver ikke et helt")) << html;
                            }
                        }
                    }
                }
                // The Kontrol restates the subject the answer gives, with ✓ where this test finds
                // it is the typed one within the rounding, ✗ where it is not.
                const std::vector<fl::testing::Step> steps = fl::testing::sheetSteps(html);
                const auto check = std::find_if(steps.begin(), steps.end(),
                                                [](const fl::testing::Step& s) { return s.title == "Kontrol"; });
                ASSERT_NE(check, steps.end());
                const std::vector<fl::testing::Row> rows = fl::testing::equationRows(check->body);
                ASSERT_FALSE(rows.empty());
                VarMap back = known;
                back.erase(subject);
                back[unknown] = x;
                const std::string restated = app::formatQuantity(mainAt(f, back), fl::findVar(f, subject)->unit);
                const bool ticked = has(rows.back().right, restated + " <span class=\"ok\">✓ passer</span>");
                EXPECT_TRUE(ticked || has(rows.back().right, restated + " <span class=\"bad\">✗")) << rows.back().right;
                if (ticked) {
                    EXPECT_TRUE(givesBack(f, typed, unknown, x, 1.1, 1e-5)) << rows.back().right;
                } else {
                    EXPECT_FALSE(givesBack(f, typed, unknown, x, 0.9, 1e-7)) << rows.back().right;
                }
            }
        }
    }
}

}  // namespace
