/*
 * Runs isolate on small parsed formulas and compares what it produces with exact expected text.
 * The first test checks both sides and the Danish note of each line after the opening one, then
 * the tree of the solution. The others pin down failure: what the result holds when the target
 * count is wrong, when no rule fits and when the passes run out. Solving, decoding image tags and
 * comparing lines are left to helpers from the support header.
 */
#include "engine/isolate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/display_scope_test_support.h"
#include "core/registries.h"
#include "engine/isolate_test_support.h"
#include "engine/parser.h"

namespace {

using fl::Isolated;
using namespace fl::testing;

class Isolate : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so this scope opens before the test
    // body and closes after it.
    DisplaySettingsScope display_;
};

TEST_F(Isolate, RulesAndTheirNotes)
{
    // One formula, written as subject = expr and solved for target.
    struct Case {
        const char* expr;
        const char* subject;
        const char* target;
        std::vector<Line> after;  // the lines after "Byt om på siderne"
        // Tree text of the solution, with the sign or operator before each operand:
        // prod(*sum(+E,-U),/R) is (E-U)/R.
        const char* result;
    };
    const Case cases[] = {
        {"E-R*I",
         "U",
         "I",
         {{v("R") + " · " + v("I"), v("E") + " − " + v("U"),
           "Læg " + v("R") + " · " + v("I") + " til og træk " + v("U") + " fra på begge sider"},
          {v("I"), "img:prod(*sum(+E,-U),/R)", "Divider med " + v("R") + " på begge sider"}},
         "prod(*sum(+E,-U),/R)"},
        {"U/R",
         "I",
         "R",
         {{v("R"), "img:prod(*U,/I)", "Gang med " + v("R") + " og divider med " + v("I") + " på begge sider"}},
         "prod(*U,/I)"},
        {"sqrt(R**2+X**2)",
         "Z",
         "X",
         {{v("R") + "<sup>2</sup> + " + v("X") + "<sup>2</sup>", v("Z") + "<sup>2</sup>", "Sæt begge sider i anden"},
          {v("X") + "<sup>2</sup>", v("Z") + "<sup>2</sup> − " + v("R") + "<sup>2</sup>",
           "Træk " + v("R") + "<sup>2</sup> fra på begge sider"},
          {v("X"), "img:sqrt(sum(+pow(Z,2),-pow(R,2)))", "Tag kvadratroden på begge sider"}},
         "sqrt(sum(+pow(Z,2),-pow(R,2)))"},
        {"c*sin(A)",
         "a",
         "A",
         {{"<span class=\"fn\">sin</span>(" + v("A") + ")", "img:prod(*a,/c)",
           "Divider med " + v("c") + " på begge sider"},
          {v("A"), "img:asin(prod(*a,/c))", "Tag sin<sup>−1</sup> på begge sider"}},
         "asin(prod(*a,/c))"},
        {"asin(x)",
         "y",
         "x",
         {{v("x"), "<span class=\"fn\">sin</span>(" + v("y") + ")", "Tag sin på begge sider"}},
         "sin(y)"},
        {"-x",
         "y",
         "x",
         {{v("x"), "−" + v("y"), "Læg " + v("x") + " til og træk " + v("y") + " fra på begge sider"}},
         "sum(-y)"},
        // Both lists of the subtract-and-add note; each operand as its own markup.
        {"U+R1+R2-E",
         "Y",
         "U",
         {{v("U"), v("Y") + " − " + v("R1") + " − " + v("R2") + " + " + v("E"),
           "Træk " + v("R1") + " og " + v("R2") + " fra og læg " + v("E") + " til på begge sider"}},
         "sum(+Y,-R1,-R2,+E)"},
        {"a*b*x/c",
         "y",
         "x",
         {{v("x"), "img:prod(*y,*c,/a,/b)",
           "Divider med " + v("a") + " · " + v("b") + " og gang med " + v("c") + " på begge sider"}},
         "prod(*y,*c,/a,/b)"},
        // A sum as an operand stands in parentheses.
        {"(a+b)*x",
         "y",
         "x",
         {{v("x"), "img:prod(*y,/sum(+a,+b))", "Divider med (" + v("a") + " + " + v("b") + ") på begge sider"}},
         "prod(*y,/sum(+a,+b))"},
        // Dividing by one half is multiplying by 2.
        {"x*0.5", "y", "x", {{v("x"), "2 · " + v("y"), "Divider med 0,5 på begge sider"}}, "prod(*2,*y)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        const Isolated out = isolated(c.expr, c.subject, c.target);
        // Stops here when there are no lines, since the first one is indexed and skipped below.
        ASSERT_FALSE(out.steps.empty());
        const std::vector<Line> all = lines(out);
        EXPECT_EQ(all[0].note, "Byt om på siderne");
        EXPECT_EQ(all[0].right, v(c.subject));
        // The opening line has the same note in every case, so it is checked above and left out of
        // the expected list.
        expectLines(std::vector<Line>(all.begin() + 1, all.end()), c.after);
        EXPECT_EQ(fl::treeText(out.expr), c.result);
    }
}

TEST_F(Isolate, TargetNotOnceLeavesTheResultUntouched)
{
    // The target occurs twice, not at all, and twice at different depths.
    for (const char* expr : {"x*x", "a+b", "x+sqrt(x)"}) {
        SCOPED_TRACE(expr);
        Isolated out;
        // A marker line: had isolate cleared the result before counting, it would be gone.
        out.steps.push_back({"sentinel", "", "", false});
        EXPECT_FALSE(fl::isolate(fl::parseExpr(expr), "y", "x", out));
        ASSERT_EQ(out.steps.size(), 1u);
        EXPECT_EQ(out.steps[0].left, "sentinel");
        EXPECT_FALSE(out.expr);
    }
}

TEST_F(Isolate, NoRuleFailsAfterTheFirstLine)
{
    // Powers other than 2, functions without an inverse rule and a target in the exponent all stop
    // the search. In 2*x**3 the product rule first gives x**3 = y/2, so that case fails one line
    // later than the rest.
    for (const char* expr : {"x**3", "ln(x)", "abs(x)", "log(x)", "x**0.5", "2**x", "x**(0-1)", "2*x**3"}) {
        SCOPED_TRACE(expr);
        Isolated out;
        EXPECT_FALSE(fl::isolate(fl::parseExpr(expr), "y", "x", out));
        EXPECT_FALSE(out.expr);
        // The lines made before the rules ran out stay.
        EXPECT_EQ(out.steps.size(), std::string(expr) == "2*x**3" ? 2u : 1u);
    }
}

// Each square root needs one pass; 26 passes may end with the target alone, a 27th is refused.
TEST_F(Isolate, PassLimit)
{
    // Wraps x in the given number of square roots: nested(2) is sqrt(sqrt(x)).
    auto nested = [](int depth) {
        std::string expr = "x";
        for (int i = 0; i < depth; ++i) expr = "sqrt(" + expr + ")";
        return fl::parseExpr(expr);
    };
    Isolated ok;
    EXPECT_TRUE(fl::isolate(nested(26), "y", "x", ok));
    // The opening line plus one for each of the 26 rewrites.
    EXPECT_EQ(ok.steps.size(), 27u);
    // Every root undone wraps the right side in another square, so the outermost node is a power.
    EXPECT_EQ(ok.expr->kind, fl::Pow);

    Isolated refused;
    EXPECT_FALSE(fl::isolate(nested(27), "y", "x", refused));
    EXPECT_FALSE(refused.expr);
    // Also 27 lines: all 26 rewrites were made, but one root is still around x when the limit is
    // met.
    EXPECT_EQ(refused.steps.size(), 27u);
}

}  // namespace
