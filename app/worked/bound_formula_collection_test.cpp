#include "engine/bound_formula.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/formula.h"

using namespace fl;

namespace {

// Bit for bit, with every NaN counted the same.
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

// Every form of the collection, with random inputs: bound and walked agree exactly.
TEST(BoundFormula, EveryCollectionFormAgreesWithTheTreeWalk)
{
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<double> draw(-50, 50);
    int checked = 0;
    for (const Formula& f : formulas()) {
        std::vector<std::string> texts;
        for (const auto& form : f.forms) texts.push_back(form.second);
        for (const FormulaAux& a : f.aux) texts.push_back(a.expr);
        for (const std::string& text : texts) {
            SCOPED_TRACE(f.id + ": " + text);
            const NodePtr tree = parseExpr(text);
            std::vector<std::string> names;
            std::vector<double> values;
            VarMap vars;
            for (const std::string& name : collectVars(tree)) {
                names.push_back(name);
                values.push_back(draw(gen));
                vars[name] = values.back();
            }
            const BoundFormula bound(tree, names);
            for (int round = 0; round < 5; ++round) {
                for (std::size_t i = 0; i < names.size(); ++i) vars[names[i]] = values[i] = draw(gen);
                ASSERT_TRUE(sameDouble(bound.eval(values), evalNode(tree, vars)));
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(BoundFormula, MissingNamesAndUnknownFunctionsFailWhenBound)
{
    EXPECT_EQ(bindError("a+b", {"a"}), "mangler b");
    EXPECT_EQ(bindError("a+b", {"b", "a"}), "(no error)");
    EXPECT_EQ(BoundFormula(parseExpr("a-b"), {"b", "a"}).eval(std::vector<double>{1, 5}), 4);  // slots follow names
    EXPECT_THROW(BoundFormula(mkFunc("cosh", mkNum(1)), {}), std::runtime_error);
    EXPECT_THROW(BoundFormula(nullptr, {}), std::runtime_error);
}
