#include "engine/calc_steps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/html.h"
#include "core/registries.h"
#include "core/display_scope_test_support.h"
#include "engine/parser.h"
#include "engine/sheet_html_test_support.h"
#include "engine/tree_text_test_support.h"

namespace {

using fl::VarMap;
using fl::testing::equationRows;
using fl::testing::Row;

std::string v(const std::string& symbol)
{
    return app::htmlValueSpan(symbol);
}

std::vector<std::string> rights(const std::vector<Row>& rows)
{
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.right);
    return out;
}

class CalcSteps : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

TEST_F(CalcSteps, OhmsLawRowsAndStoredResult)
{
    const fl::DescriberScope describer([](const std::string& s) { return s == "U" ? "Spænding" : ""; });
    VarMap values{{"R", 10}, {"I", 2}};
    const fl::Calc calc = fl::calcWithSteps("U", "R*I", values, "V", nullptr);
    EXPECT_EQ(calc.value, 20);
    EXPECT_EQ(values.at("U"), 20);

    const std::vector<Row> rows = equationRows(calc.html);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].left, v("U"));
    EXPECT_EQ(rows[0].mid, "=");
    EXPECT_EQ(rows[0].right, v("R") + " · " + v("I"));
    EXPECT_EQ(rows[0].note, "");
    EXPECT_EQ(rows[1].left, "");
    EXPECT_EQ(rows[1].right, "10 · 2");
    EXPECT_EQ(rows[2].right, "<b>20 V</b>");
    EXPECT_EQ(rows[2].note, "Spænding");
}

// Each case: the rows' right sides and the value.
TEST_F(CalcSteps, RowsShowEachReduction)
{
    struct Case {
        const char* formula;
        VarMap values;
        std::set<std::string> angles;
        std::vector<std::string> rights;
        double value;
    };
    const Case cases[] = {
        // No variables: nothing to put in, so no second row.
        {"2+3", {}, {}, {"2 + 3", "<b>5</b>"}, 5},
        // A lone variable or number has no intermediate row.
        {"R", {{"R", 7}}, {}, {v("R"), "<b>7</b>"}, 7},
        {"4", {}, {}, {"4", "<b>4</b>"}, 4},
        // Innermost layer first; the sum of two angles is a plain number.
        {"(a+b)*2",
         {{"a", 30}, {"b", 15}},
         {"a", "b"},
         {"(" + v("a") + " + " + v("b") + ") · 2", "(30° + 15°) · 2", "45 · 2", "<b>90</b>"},
         90},
        // Only the inverse functions' results are angles.
        {"2*atan(1)", {}, {}, {"2 · <span class=\"fn\">tan<sup>−1</sup></span>(1)", "2 · 45°", "<b>90</b>"}, 90},
        // A minus before a lone value is said by the value row; before a product it waits for the product.
        {"-I", {{"I", 7.2257}}, {}, {"−" + v("I"), "<b>−7,2257</b>"}, -7.2257},
        {"-(a*b)", {{"a", 2}, {"b", 3}}, {}, {"−" + v("a") + " · " + v("b"), "−2 · 3", "<b>−6</b>"}, -6},
        // π is a number: one round for the whole product.
        {"2*PI*f", {{"f", 50}}, {}, {"2 · π · " + v("f"), "2 · π · 50", "<b>314,16</b>"}, 314.1592653589793},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        VarMap values = c.values;
        const fl::Calc calc = fl::calcWithSteps("x", c.formula, values, "", &c.angles);
        EXPECT_EQ(rights(equationRows(calc.html)), c.rights);
        EXPECT_DOUBLE_EQ(calc.value, c.value);
        for (const Row& r : equationRows(calc.html)) EXPECT_EQ(r.note, "");  // no describer installed
    }
}

TEST_F(CalcSteps, ZeroIsDecidedAgainstWhatTheValueIsWorkedFrom)
{
    // A difference of two equal values is 0, not its last digits; a small value stays a value.
    VarMap values{{"x", 0.1 + 0.2}, {"y", 0.3}, {"c", 1e-13}};
    fl::Calc calc = fl::calcWithSteps("d", "x-y", values, "A", nullptr);
    EXPECT_EQ(calc.value, 0.0);
    EXPECT_EQ(values.at("d"), 0.0);
    EXPECT_EQ(equationRows(calc.html).back().right, "<b>0 A</b>");
    calc = fl::calcWithSteps("e", "c", values, "F", nullptr);
    EXPECT_EQ(calc.value, 1e-13);
    calc = fl::calcWithSteps("g", "c*1000", values, "F", nullptr);
    EXPECT_DOUBLE_EQ(calc.value, 1e-10);
}

TEST_F(CalcSteps, FailuresLeaveTheMapAlone)
{
    struct Case {
        const char* formula;
        double x;
        const char* message;
    };
    const Case cases[] = {
        {"1/x", 0, "intet reelt svar"},
        {"sqrt(0-x)", 2, "intet reelt svar"},
        {"asin(x+1)", 2, "intet reelt svar"},
        {"x*q", 2, "mangler q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        VarMap values{{"x", c.x}, {"y", 5}};  // y: an earlier value of the target stays
        const VarMap before = values;
        try {
            fl::calcWithSteps("y", c.formula, values, "", nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(values, before);
    }
    VarMap values;
    EXPECT_THROW(fl::calcWithSteps("y", "2+", values, "", nullptr), std::runtime_error);
    EXPECT_TRUE(values.empty());
}

// 25 nested calls need 25 rounds: the numbers put in and 19 reduced forms are shown,
// and the result row still carries the evaluated value.
TEST_F(CalcSteps, AtMostTwentyIntermediateRows)
{
    std::string formula = "x";
    for (int i = 0; i < 25; ++i) formula = "abs(" + formula + ")";
    VarMap values{{"x", -3}};
    const fl::Calc calc = fl::calcWithSteps("y", formula, values, "", nullptr);
    const std::vector<Row> rows = equationRows(calc.html);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_NE(rows[1].right.find("(−3)"), std::string::npos);
    EXPECT_EQ(rows.back().right, "<b>3</b>");
    EXPECT_EQ(calc.value, 3);
}

TEST_F(CalcSteps, SubstituteAndReduce)
{
    const std::set<std::string> angles{"V"};
    const fl::NodePtr put = fl::substitute(fl::parseExpr("a*sin(V)+b"), {{"a", 2}, {"V", 30}}, &angles);
    EXPECT_EQ(fl::treeText(put), "sum(+prod(*2,*sin(30)),+b)");
    EXPECT_TRUE(put->terms[0].node->factors[1].node->argument->angle);
    EXPECT_FALSE(put->terms[0].node->factors[0].node->angle);
    // Without an angle set nothing is flagged.
    EXPECT_FALSE(fl::substitute(fl::parseExpr("V"), {{"V", 30}})->angle);

    fl::NodePtr tree = fl::parseExpr("2*(3+4)*5");
    tree = fl::reduceInner(tree);
    EXPECT_EQ(fl::treeText(tree), "prod(*2,*7,*5)");
    tree = fl::reduceInner(tree);
    EXPECT_EQ(fl::treeText(tree), "70");
    // A variable holds back its node and every node above it.
    EXPECT_EQ(fl::treeText(fl::reduceInner(fl::parseExpr("(1+2)*x+3*4"))), "sum(+prod(*3,*x),+12)");
    EXPECT_TRUE(fl::reduceInner(fl::parseExpr("acos(0)"))->angle);
    // No child is anything but a number: an empty sum is 0 and an empty product 1.
    EXPECT_EQ(fl::treeText(fl::reduceInner(fl::mkSum({}))), "0");
    EXPECT_EQ(fl::treeText(fl::reduceInner(fl::mkProduct({}))), "1");
    EXPECT_EQ(fl::treeText(fl::reduceInner(fl::mkProduct({{'*', fl::mkSum({})}, {'*', fl::mkNum(3)}}))), "prod(*0,*3)");
}

TEST(Describer, ScopeRestoresThePreviousOnEveryWayOut)
{
    EXPECT_EQ(fl::describe("U"), "");
    {
        const fl::DescriberScope outer([](const std::string&) { return std::string("ydre"); });
        try {
            const fl::DescriberScope inner([](const std::string&) { return std::string("indre"); });
            EXPECT_EQ(fl::describe("U"), "indre");
            throw std::runtime_error("intet reelt svar");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(fl::describe("U"), "ydre");

        // Another thread starts without one and never sees this thread's.
        std::string seen = "unset";
        std::thread([&seen] { seen = fl::describe("U"); }).join();
        EXPECT_EQ(seen, "");
    }
    EXPECT_EQ(fl::describe("U"), "");

    // The plain pair hands back what it replaced.
    fl::Describer previous = fl::pushDescriber([](const std::string& s) { return s + "!"; });
    EXPECT_FALSE(previous);
    EXPECT_EQ(fl::describe("I"), "I!");
    fl::popDescriber(previous);
    EXPECT_EQ(fl::describe("I"), "");
}

}  // namespace
