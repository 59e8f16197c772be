#include "engine/bound_formula.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/eval.h"
#include "engine/parser.h"
#include "engine/typed_number_test_support.h"
#include "formulas/formula.h"
#include "worked/solve_for.h"

using namespace fl;

namespace {

// Bit for bit, with every NaN counted the same: which of two NaNs an operation passes on is the
// compiler's choice of operand order.
bool sameDouble(double a, double b)
{
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double bound(const std::string& text, const VarMap& vars)
{
    std::vector<std::string> names;
    std::vector<double> values;
    for (const auto& [name, value] : vars) {
        names.push_back(name);
        values.push_back(value);
    }
    return BoundFormula(parseExpr(text), names).eval(values);
}

std::string bindError(const std::string& text, const std::vector<std::string>& names)
{
    try {
        BoundFormula(parseExpr(text), names);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(BoundFormula, GivesTheSameBitsAsTheTreeWalk)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* text;
        VarMap vars;
    };
    const Case cases[] = {
        {"2**3**2", {}},
        {"a*-b**2", {{"a", 3}, {"b", 4}}},
        {"-x+x", {{"x", 0.0}}},  // 0 - 0 + 0: the sign of zero survives
        {"-x", {{"x", 0.0}}},
        {"a/b/c", {{"a", 1}, {"b", 3}, {"c", 7}}},
        {"0.1+0.2-0.3", {}},
        {"sin(30)+cos(60)+tan(45)+asin(0.5)+acos(0.5)+atan(1)", {}},
        {"sqrt(2)*abs(-x)+log(1000)+ln(x)", {{"x", 2.5}}},
        {"sqrt(x)", {{"x", -1}}},
        {"x/0+PI", {{"x", 1}}},
        {"x*y", {{"x", inf}, {"y", 0}}},
        {"x+1", {{"x", nan}}},
        {"x**2+1/x-2**y", {{"x", 1.1}, {"y", 0.5}}},  // a square, a leading division, a power by a slot
        {"PI**2*x/(x-PI)*(y+2)**PI", {{"x", 3}, {"y", 0.3}}},
        {"-x-y", {{"x", -0.0}, {"y", 0.0}}},
        {"x*y-(x*y)", {{"x", -0.0}, {"y", 5}}},
        {"sqrt(x*x)**y", {{"x", -2}, {"y", 3}}},
        {"PI/(2*sqrt(2))*x", {{"x", 7}}},                           // a part without variables, folded
        {"x**(1/2)+2**(1/3)*y-(3-4)**2", {{"x", 2}, {"y", -0.5}}},  // folded exponents and terms
        {"2*3*x/y", {{"x", 0.1}, {"y", 0.7}}},                      // leading factors folded, one step
        {"x/3", {{"x", 2}}},
        {"(x-2)*180", {{"x", -0.0}}},  // 0 + x − 2 taken as x − 2: the same for −0
        {"x*y+1", {{"x", -0.0}, {"y", 5}}},
        {"x*y-0", {{"x", -0.0}, {"y", 5}}},  // but 0 + x − 0 is 0 for −0, x − 0 is −0
        {"x*y-y", {{"x", -0.0}, {"y", 0.0}}},
        {"-(x*y)", {{"x", 0.0}, {"y", 5}}},  // 0 − 0 is 0, not −0
        {"1/(x*y)", {{"x", -0.0}, {"y", 5}}},
        {"x*2*sqrt(2)/PI", {{"x", max}}},  // x·2 overflows, and so does x·2√2
        {"x*2*sqrt(2)/PI", {{"x", 0.7}}},
        {"x*2*sqrt(2)/PI", {{"x", tiny}}},
        {"2*x*3", {{"x", -tiny}}},
        {"x*2*0.5", {{"x", max}}},   // x·2 overflows, x·1 does not
        {"x*0.5*2", {{"x", tiny}}},  // x·0.5 is not exact
        {"x*3*1.5", {{"x", 0.1}}},   // x·3 is not exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(sameDouble(bound(c.text, c.vars), evalNode(parseExpr(c.text), c.vars)));
    }
    // Nested sums and products, then a chain deeper than the small stack.
    std::string nested = "x";
    for (int i = 0; i < 40; ++i) nested = "(" + nested + "+1)*2";
    EXPECT_TRUE(sameDouble(bound(nested, {{"x", 0.7}}), evalNode(parseExpr(nested), {{"x", 0.7}})));
    std::string deep = "x";
    for (int i = 0; i < 60; ++i) deep = "1-(" + deep + ")";
    EXPECT_TRUE(sameDouble(bound(deep, {{"x", 0.25}}), evalNode(parseExpr(deep), {{"x", 0.25}})));
}

namespace {

// A value for the check of every form: typed as a person types it (one to four digits over
// twelve decades), the same drawn over twelve decades in full precision, a small whole number
// or one drawn before (so differences cancel to ±0), or ±0, ±∞ and NaN; either sign.
class ValueDraw {
public:
    explicit ValueDraw(unsigned seed) : rng_(seed) {}

    double operator()()
    {
        const double magnitude = drawMagnitude();
        const double value = coin_(rng_) ? -magnitude : magnitude;
        earlier_[next_++ % std::size(earlier_)] = value;
        return value;
    }

private:
    double drawMagnitude()
    {
        static constexpr double special[] = {0.0, std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN()};
        static constexpr double whole[] = {1, 2, 3, 4, 10, 60, 90, 100, 180, 360};
        switch (kind_(rng_)) {
        case 0:
            return special[std::uniform_int_distribution<std::size_t>(0, std::size(special) - 1)(rng_)];
        case 1:
            return whole[std::uniform_int_distribution<std::size_t>(0, std::size(whole) - 1)(rng_)];
        case 2:
            return std::fabs(earlier_[std::uniform_int_distribution<std::size_t>(0, std::size(earlier_) - 1)(rng_)]);
        case 3:
        case 4:
            return std::pow(10.0, std::uniform_real_distribution<double>(-6, 6)(rng_));
        default:
            return typed();
        }
    }

    // The number the typed text stands for, read as decimal.
    double typed()
    {
        std::string text = app::test::randomTypedNumber(rng32_).text;
        const std::size_t digits = text.find_first_of("0123456789");
        text = text.substr(digits);
        std::replace(text.begin(), text.end(), ',', '.');
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    std::mt19937 rng_;
    std::mt19937 rng32_{rng_()};
    std::uniform_int_distribution<int> kind_{0, 9};
    std::bernoulli_distribution coin_{0.5};
    double earlier_[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::size_t next_ = 0;
};

std::string valuesText(const std::vector<std::string>& names, const std::vector<double>& values)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, values[i]).ptr;
        text += " " + names[i] + "=" + std::string(buffer, end);
    }
    return text;
}

// Every expression of the collection: each stored form, helper and second answer, and the
// form solved for each quantity.
std::vector<std::pair<std::string, NodePtr>> collectionTrees()
{
    std::vector<std::pair<std::string, NodePtr>> trees;
    for (const Formula& f : formulas()) {
        for (const auto& form : f.forms) trees.emplace_back(f.id + ": " + form.second, parseExpr(form.second));
        for (const FormulaAux& a : f.aux) trees.emplace_back(f.id + ": " + a.expr, parseExpr(a.expr));
        for (const auto& alt : f.altForms) trees.emplace_back(f.id + ": " + alt.second, parseExpr(alt.second));
        for (const FormulaVar& v : f.vars)
            trees.emplace_back(f.id + " solved for " + v.symbol, solveFor(f, v.symbol).expr);
    }
    return trees;
}

}  // namespace

// Every form of the collection with generated values: bound and walked agree bit for bit.
TEST(BoundFormula, EveryCollectionFormAgreesWithTheTreeWalk)
{
    ValueDraw draw(20261215);
    const auto trees = collectionTrees();
    ASSERT_FALSE(trees.empty());
    for (const auto& [label, tree] : trees) {
        std::vector<std::string> names;
        for (const std::string& name : collectVars(tree)) names.push_back(name);
        const BoundFormula bound(tree, names);
        std::vector<double> values(names.size());
        VarMap vars;
        for (int round = 0; round < 300; ++round) {
            for (std::size_t i = 0; i < names.size(); ++i) vars[names[i]] = values[i] = draw();
            const double walked = evalNode(tree, vars);
            ASSERT_TRUE(sameDouble(bound.eval(values), walked)) << label << valuesText(names, values);
        }
    }
}

// Both dispatches step through every form of the collection, and through the cases above, to the
// same bits: the label table and the switch run each op alike.
TEST(BoundFormula, ThreadedAndSwitchDispatchGiveTheSameBits)
{
#if defined(__GNUC__) && !defined(TIVALO_PORTABLE_DISPATCH)
    EXPECT_TRUE(bytecode::hasThreadedDispatch());  // g++ and clang: eval takes the threaded one
#else
    EXPECT_FALSE(bytecode::hasThreadedDispatch());
#endif
    ValueDraw draw(20261216);
    auto trees = collectionTrees();
    for (const char* text : {"2**3**2", "a*-b**2", "-x+x", "x/0+PI", "x**2+1/x-2**y", "PI**2*x/(x-PI)*(y+2)**PI",
                             "-(x*y)", "1/(x*y)", "sqrt(x*x)**y", "x*2*sqrt(2)/PI", "(x-2)*180", "x*y-0"})
        trees.emplace_back(text, parseExpr(text));
    std::string deep = "x";
    for (int i = 0; i < 60; ++i) deep = "1-(" + deep + ")*y";
    trees.emplace_back("deeper than the frame's stack", parseExpr(deep));
    for (const auto& [label, tree] : trees) {
        std::vector<std::string> names;
        for (const std::string& name : collectVars(tree)) names.push_back(name);
        const BoundFormula bound(tree, names);
        std::vector<double> values(names.size());
        VarMap vars;
        for (int round = 0; round < 100; ++round) {
            for (std::size_t i = 0; i < names.size(); ++i) vars[names[i]] = values[i] = draw();
            const double switched = bound.evalThrough(bytecode::Dispatch::Switch, values.data());
            const double threaded = bound.evalThrough(bytecode::Dispatch::Threaded, values.data());
            ASSERT_TRUE(sameDouble(switched, threaded)) << label << valuesText(names, values);
            ASSERT_TRUE(sameDouble(switched, evalNode(tree, vars))) << label << valuesText(names, values);
        }
    }
}

TEST(BoundFormula, MissingNamesAndUnknownFunctionsFailWhenBound)
{
    EXPECT_EQ(bindError("a+b", {"a"}), "mangler b");
    EXPECT_EQ(bindError("a+b", {"b", "a"}), "(no error)");
    EXPECT_EQ(BoundFormula(parseExpr("a-b"), {"b", "a"}).eval(std::vector<double>{1, 5}), 4);  // slots follow names
    EXPECT_THROW(BoundFormula(mkFunc("cosh", mkNum(1)), {}), std::runtime_error);
    EXPECT_THROW(BoundFormula(nullptr, {}), std::runtime_error);
}
