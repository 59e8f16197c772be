/*
 * Checks expression evaluation, mostly by parsing a text and comparing the number that comes back.
 * Trees such as an empty product or a node of unknown kind are built by hand and given straight to
 * evalNode. Angles are in degrees, and many comparisons are bit-exact, so even a changed order of
 * rounding can fail them.
 */
#include "engine/eval.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/math_constants.h"
#include "engine/parser.h"

using namespace fl;

namespace {

double eval(const std::string& text, const VarMap& vars = {})
{
    return evalNode(parseExpr(text), vars);
}

// Returns the message so that its exact wording can be compared. An exception not derived from
// std::runtime_error passes through and fails the test.
std::string evalError(const NodePtr& node, const VarMap& vars = {})
{
    try {
        evalNode(node, vars);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Eval, Values)
{
    struct Case {
        const char* text;
        double value;
    };
    const VarMap vars{{"a", 3}, {"b", 4}, {"x", 2}};
    // Powers group from the right (2**3**2 is 2**9 = 512) and bind tighter than a leading minus
    // (-x**2 is -(2**2) = -4), while division runs from the left: a/b/x is (3/4)/2 = 0.375.
    const Case cases[] = {
        {"2**3**2", 512},
        {"2**-1", 0.5},
        {"-x**2", -4},
        {"--x", 2},
        {"a*-b**2", -48},
        {"a/b/x", 0.375},
        {"a-b-x", -3},
        {"sqrt(a**2+b**2)", 5},
        {"abs(-7.5)", 7.5},
        {"log(1000)", 3},
        {"ln(1)", 0},
        {"2*PI", fl::twoPi},
        {"cos(60)", std::cos(60 * 0.017453292519943295)},
        {"tan(45)", std::tan(45 * 0.017453292519943295)},
        {"acos(0)", 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(eval(c.text, vars), c.value);
    }
}

TEST(Eval, DegreeTrigonometryIsExact)
{
    // Conversions are exactly a multiplication or division by π/180.
    EXPECT_EQ(eval("sin(30)"), 0.49999999999999994);
    EXPECT_EQ(eval("atan(1)"), 45.0);
    EXPECT_EQ(eval("asin(0.5)"), 30.000000000000004);
    EXPECT_NE(eval("sin(180)"), 0.0);
    EXPECT_LT(std::fabs(eval("sin(180)")), 1e-15);
    // The angle flag plays no part in evaluation.
    EXPECT_EQ(evalNode(mkNum(30, true), {}), 30.0);
    EXPECT_EQ(evalNode(mkFunc("sin", mkNum(30, true)), {}), 0.49999999999999994);
}

// A cosine worked to 1 with rounding (P / S of an ohmic circuit) is 0°, not 1,2·10⁻⁶°; a cosine
// truly below 1, however close, keeps its angle.
TEST(Eval, AcosOfACosineRoundedBelowOneIsZero)
{
    constexpr double eps = std::numeric_limits<double>::epsilon();
    struct Case {
        double cosine;
        double degrees;
    };
    // Doubles just below 1 lie eps/2 apart, so 1 - 4 * eps is eight steps down and must still give
    // 0, while 1 - 1e-12 is thousands of steps down and must not.
    const Case cases[] = {
        {1, 0},
        {1 - eps / 2, 0},  // the double just below 1
        {1 - 2 * eps, 0},
        {1 - 4 * eps, 0},
        {1 - 1e-12, std::acos(1 - 1e-12) / 0.017453292519943295},
        {0.99999, std::acos(0.99999) / 0.017453292519943295},
        {-1, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cosine);
        EXPECT_EQ(eval("acos(c)", {{"c", c.cosine}}), c.degrees);
    }
    // The rounding allowance is on the lower side only: a cosine above 1 stays NaN.
    EXPECT_TRUE(std::isnan(eval("acos(c)", {{"c", 1 + 2 * eps}})));
    // 1 − 10⁻¹² is about 8·10⁻⁵°: kept.
    EXPECT_GT(eval("acos(c)", {{"c", 1 - 1e-12}}), 7e-5);
}

TEST(Eval, NonFiniteResultsPassThrough)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(eval("1/0"), inf);
    EXPECT_TRUE(std::isnan(eval("0/0")));
    EXPECT_TRUE(std::isnan(eval("sqrt(-4)")));
    EXPECT_EQ(eval("ln(0)"), -inf);
    EXPECT_TRUE(std::isnan(eval("log(-1)")));
    // The exponent is the double nearest 1/3, not an integer, so a negative base gives NaN rather
    // than -2.
    EXPECT_TRUE(std::isnan(eval("(-8)**(1/3)")));
    EXPECT_TRUE(std::isnan(eval("asin(2)")));
}

TEST(Eval, ASquareIsOneRoundedMultiplication)
{
    // 1e200 squared overflows to infinity on both sides, which still compares equal.
    for (double x : {1.1, 230.0, 0.1 + 0.2, -7.3e-5, 1e200, 3.0000000000000004}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(eval("x**2", {{"x", x}}), x * x);
        EXPECT_EQ(eval("x**(1+1)", {{"x", x}}), x * x);  // however the exponent is reached
    }
    EXPECT_EQ(eval("x**3", {{"x", 1.1}}), std::pow(1.1, 3.0));
}

TEST(Eval, EmptyAndLeadingDivision)
{
    EXPECT_EQ(evalNode(mkSum({}), {}), 0.0);
    EXPECT_EQ(evalNode(mkProduct({}), {}), 1.0);
    // A leading '/' divides the empty product 1, so this is 1/4.
    EXPECT_EQ(evalNode(mkProduct({Factor{'/', mkNum(4)}}), {}), 0.25);
}

TEST(Eval, Errors)
{
    // The missing variable is reported even when the rest could be computed.
    EXPECT_EQ(evalError(parseExpr("x+y"), {{"x", 1}}), "mangler y");
    EXPECT_EQ(evalError(mkFunc("foo", mkNum(1))), "ukendt funktion foo");
    auto bad = std::make_shared<Node>();
    bad->kind = 7;
    EXPECT_EQ(evalError(bad), "ukendt node");
    EXPECT_EQ(evalError(mkSum({Term{1, bad}})), "ukendt node");
    EXPECT_THROW(evalFunc("Sin", 1), std::runtime_error);
}

TEST(Eval, InverseFunctionTable)
{
    EXPECT_EQ(inverseFunctions.size(), 6u);
    // The table must be its own inverse: each value is also a key that leads back. A missing key
    // makes at() throw, which fails the test too.
    for (const auto& [f, inv] : inverseFunctions) {
        SCOPED_TRACE(f);
        EXPECT_EQ(inverseFunctions.at(inv), f);
    }
    EXPECT_EQ(inverseFunctions.at("sin"), "asin");
}
