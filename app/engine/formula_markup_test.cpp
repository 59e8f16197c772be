/*
 * Builds small expression trees by hand and compares their HTML with the exact expected string, so
 * spaces, the "−" character and the parentheses all count. The fixture fixes the display settings,
 * on which the written form of numbers depends. Where a formula becomes an image, the tests look
 * at both the returned tag and the list of registered formulas, since the number after "m:" is the
 * position in that list.
 */
#include "engine/formula_markup.h"

#include <gtest/gtest.h>

#include "core/registries.h"
#include "engine/parser.h"
#include "core/display_scope_test_support.h"

namespace fl {
namespace {

NodePtr var(const std::string& name)
{
    return mkVar(name);
}
NodePtr num(double x)
{
    return mkNum(x, false);
}
NodePtr sum(std::vector<Term> terms)
{
    return mkSum(std::move(terms));
}
NodePtr prod(std::vector<Factor> factors)
{
    return mkProduct(std::move(factors));
}
// Only the shown text differs from a plain number; the value stays x. The text is set on a copy of
// the node that mkNum returns.
NodePtr typed(double x, const std::string& text)
{
    auto n = std::make_shared<Node>(*mkNum(x, false));
    n->hasText = true;
    n->text = text;
    return n;
}

// Takes the finished inner HTML, not the variable's name: the variable I_N is expected as
// V("I<sub>N</sub>").
std::string V(const std::string& html)
{
    return "<span class=\"v\">" + html + "</span>";
}
std::string fn(const std::string& html)
{
    return "<span class=\"fn\">" + html + "</span>";
}

class FormulaMarkup : public ::testing::Test {
protected:
    // Built anew with the fixture for each test. The first argument true gives the decimal comma,
    // "0,5"; false gives "0.5".
    DisplaySettingsScope display{true, app::RoundingMode::precise};
};

TEST_F(FormulaMarkup, SumsProductsPowersAndFunctions)
{
    const NodePtr a = var("a"), b = var("b"), c = var("c"), x = var("x");
    // The same node is used in several trees below, so the differing results come from its place
    // alone: bare as a base's sibling is never the case, but wrapped as a factor, term, or base.
    const NodePtr aPlusB = sum({{1, a}, {1, b}});
    struct Case {
        const char* what;
        NodePtr tree;
        std::string html;
    };
    // The cases pin down when parentheses appear. A sum keeps them even as first term, "(a + b) +
    // c", while a negative number loses them there. Numerator and denominator are wrapped from two
    // factors on. As the base of a power, a number with a power of ten or a degree sign is wrapped
    // as well, while π and variables are not. A product holding only '/' a and one holding 1 and
    // '/' x both start with "1 / ". sin(30) and an argument already flagged as an angle each show
    // exactly one "°", and asin(0.5) shows none, as its argument is a ratio.
    const Case cases[] = {
        {"U·I", prod({{'*', var("U")}, {'*', var("I")}}), V("U") + " · " + V("I")},
        {"(a+b)·c", prod({{'*', aPlusB}, {'*', c}}), "(" + V("a") + " + " + V("b") + ") · " + V("c")},
        {"a·(-2)", prod({{'*', a}, {'*', num(-2)}}), V("a") + " · (−2)"},
        {"lone -2 factor", prod({{'*', num(-2)}}), "−2"},
        {"1/a", prod({{'/', a}}), "1 / " + V("a")},
        {"1/(a·b)", prod({{'/', a}, {'/', b}}), "1 / (" + V("a") + " · " + V("b") + ")"},
        {"empty product", prod({}), "1"},
        {"x + (-5)", sum({{1, x}, {1, num(-5)}}), V("x") + " + (−5)"},
        {"-5 + x", sum({{1, num(-5)}, {1, x}}), "−5 + " + V("x")},
        {"a - b - c", sum({{1, a}, {-1, b}, {-1, c}}), V("a") + " − " + V("b") + " − " + V("c")},
        {"-a + b", sum({{-1, a}, {1, b}}), "−" + V("a") + " + " + V("b")},
        {"(a+b) + c", sum({{1, aPlusB}, {1, c}}), "(" + V("a") + " + " + V("b") + ") + " + V("c")},
        {"a - (a+b)", sum({{1, a}, {-1, aPlusB}}), V("a") + " − (" + V("a") + " + " + V("b") + ")"},
        {"a/b", prod({{'*', a}, {'/', b}}), V("a") + " / " + V("b")},
        {"a·b/c", prod({{'*', a}, {'*', b}, {'/', c}}), "(" + V("a") + " · " + V("b") + ") / " + V("c")},
        {"a/(b+c)", prod({{'*', a}, {'/', sum({{1, b}, {1, c}})}}), V("a") + " / (" + V("b") + " + " + V("c") + ")"},
        {"(a+b)/c", prod({{'*', aPlusB}, {'/', c}}), "(" + V("a") + " + " + V("b") + ") / " + V("c")},
        {"1/x", prod({{'*', num(1)}, {'/', x}}), "1 / " + V("x")},
        {"2**3", mkPow(num(2), num(3)), "2<sup>3</sup>"},
        {"(-2)**2", mkPow(num(-2), num(2)), "(−2)<sup>2</sup>"},
        {"(a+b)**2", mkPow(aPlusB, num(2)), "(" + V("a") + " + " + V("b") + ")<sup>2</sup>"},
        {"x**(n+1)", mkPow(x, sum({{1, var("n")}, {1, num(1)}})), V("x") + "<sup>" + V("n") + " + 1</sup>"},
        {"1.2e7**2", mkPow(num(1.2e7), num(2)), "(12·10⁶)<sup>2</sup>"},
        {"PI**2", mkPow(mkPi(), num(2)), "π<sup>2</sup>"},
        {"30°**2", mkPow(mkNum(30, true), num(2)), "(30°)<sup>2</sup>"},
        {"(a·b)**2", mkPow(prod({{'*', a}, {'*', b}}), num(2)), "(" + V("a") + " · " + V("b") + ")<sup>2</sup>"},
        {"I_N**2", mkPow(var("I_N"), num(2)), V("I<sub>N</sub>") + "<sup>2</sup>"},
        {"sin(30)", mkFunc("sin", num(30)), fn("sin") + "(30°)"},
        {"cos(-30)", mkFunc("cos", num(-30)), fn("cos") + "(−30°)"},
        {"tan(30°)", mkFunc("tan", mkNum(30, true)), fn("tan") + "(30°)"},
        {"sin(x)", mkFunc("sin", x), fn("sin") + "(" + V("x") + ")"},
        {"asin(0.5)", mkFunc("asin", num(0.5)), fn("sin<sup>−1</sup>") + "(0,5)"},
        {"abs(-2)", mkFunc("abs", num(-2)), fn("abs") + "(−2)"},
        {"sqrt(x)", mkFunc("sqrt", x), "√(" + V("x") + ")"},
        {"2·PI·f·L", prod({{'*', num(2)}, {'*', mkPi()}, {'*', var("f")}, {'*', var("L")}}),
         "2 · π · " + V("f") + " · " + V("L")},
        {"cosphi", var("cosphi"), V("cos φ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nodeMarkup(c.tree), c.html);
    }
}

TEST_F(FormulaMarkup, UnknownKindsAndMissingChildren)
{
    auto bad = std::make_shared<Node>();
    // A number that matches no node kind, so nodeMarkup falls through to its default.
    bad->kind = 9;
    EXPECT_EQ(nodeMarkup(bad), "?");
    EXPECT_EQ(nodeMarkup(nullptr), "?");
    // A missing base is not a plain atom, so its "?" is wrapped like any compound base.
    EXPECT_EQ(nodeMarkup(mkPow(nullptr, num(2))), "(?)<sup>2</sup>");
    EXPECT_FALSE(needsImage(nullptr));
}

TEST_F(FormulaMarkup, NumberDisplay)
{
    EXPECT_EQ(numDisplay(typed(4700, "4,7k")), "4,7k");
    EXPECT_EQ(numDisplay(num(0.5)), "0,5");
    EXPECT_EQ(numDisplay(mkNum(30, true)), "30°");
    // The exponent is a multiple of three and is written in Unicode superscript characters, unlike
    // the <sup> markup of typed text.
    EXPECT_EQ(numDisplay(num(-4.7e-9)), "−4,7·10⁻⁹");
    {
        // Overrides the fixture's settings inside this block. The typed "4,7k" keeps its comma,
        // because typed text is not formatted again.
        DisplaySettingsScope pointMode(false, app::RoundingMode::precise);
        EXPECT_EQ(numDisplay(num(0.5)), "0.5");
        EXPECT_EQ(numDisplay(typed(4700, "4,7k")), "4,7k");
    }
    // A typed text is shown as the preview wrote it, exponent markup included.
    EXPECT_EQ(nodeMarkup(typed(0.0015, "1,5·10<sup>−3</sup>")), "1,5·10<sup>−3</sup>");
}

// Every function the parser knows is shown as a reader writes it: an inverse as its function to the
// power −1, the root as its sign, the others by their name; a name the parser does not know stays.
TEST_F(FormulaMarkup, FunctionNames)
{
    // With an empty set the loop below would check nothing and still pass.
    ASSERT_FALSE(functionNames.empty());
    for (const std::string& name : functionNames) {
        SCOPED_TRACE(name);
        const std::string shown = funcDisplay(name);
        // An inverse is recognised by its name: "asin" without the 'a' is "sin", itself a known
        // function. "abs" also starts with 'a', but "bs" is no function, so it is expected
        // unchanged.
        if (name == "sqrt")
            EXPECT_EQ(shown, "√");
        else if (name.size() > 1 && name[0] == 'a' && functionNames.count(name.substr(1)))
            EXPECT_EQ(shown, funcDisplay(name.substr(1)) + "<sup>−1</sup>");
        else
            EXPECT_EQ(shown, name);
    }
    EXPECT_EQ(funcDisplay("exp"), "exp");
    EXPECT_EQ(funcDisplay(""), "");
}

TEST_F(FormulaMarkup, ImageExactlyForDivisionsAndRoots)
{
    const NodePtr P = var("P"), U = var("U"), R = var("R"), X = var("X");
    const NodePtr PoverU = prod({{'*', P}, {'/', U}});
    // The root holds no division, so it needs an image because of "sqrt" alone.
    const NodePtr root = mkFunc("sqrt", sum({{1, mkPow(R, num(2))}, {1, mkPow(X, num(2))}}));
    struct Case {
        const char* what;
        NodePtr tree;
        bool image;
    };
    // The deep cases put the division or root several levels down, below a function, a power or a
    // product, so a check of the top node alone would miss them.
    const Case cases[] = {
        {"U·I", prod({{'*', U}, {'*', var("I")}}), false},
        {"a - b", sum({{1, P}, {-1, U}}), false},
        {"R**2", mkPow(R, num(2)), false},
        {"sin(x)", mkFunc("sin", var("x")), false},
        {"number", num(3), false},
        {"P/U", PoverU, true},
        {"sqrt(R²+X²)", root, true},
        {"deep division", sum({{1, R}, {1, mkFunc("cos", mkPow(PoverU, num(2)))}}), true},
        {"deep root", mkPow(prod({{'*', num(2)}, {'*', root}}), num(2)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(needsImage(c.tree), c.image);
        // Must be read before formulaHtml runs: the new image takes the old size as its number, so
        // the first one in an empty list is "m:0".
        const std::size_t before = openSheetImages().formulas().size();
        const std::string html = formulaHtml(c.tree);
        if (c.image) {
            EXPECT_EQ(html, "<img class=\"math\" src=\"m:" + std::to_string(before) + "\">");
            // ASSERT rather than EXPECT, because back() on an empty list is undefined.
            ASSERT_EQ(openSheetImages().formulas().size(), before + 1);
            // Compares addresses: the list holds the very node that was passed in, not a copy.
            EXPECT_EQ(openSheetImages().formulas().back().get(), c.tree.get());
        } else {
            EXPECT_EQ(html, nodeMarkup(c.tree));
            // A formula written as text must leave nothing behind in the list.
            EXPECT_EQ(openSheetImages().formulas().size(), before);
        }
    }
    // The same tree written twice is registered twice.
    const fl::SheetImages images;
    // The loop has registered four images by now, yet numbering starts at 0 again, because the new
    // SheetImages object is now the open one. It has to live until the last check.
    EXPECT_EQ(formulaHtml(PoverU), "<img class=\"math\" src=\"m:0\">");
    EXPECT_EQ(formulaHtml(PoverU), "<img class=\"math\" src=\"m:1\">");
    EXPECT_TRUE(openSheetImages().figures().empty());
}

TEST_F(FormulaMarkup, OperandsOfNotes)
{
    const NodePtr a = var("a"), b = var("b");
    EXPECT_EQ(operandHtml(sum({{1, a}, {1, b}})), "(" + V("a") + " + " + V("b") + ")");
    EXPECT_EQ(operandHtml(prod({{'*', a}, {'*', b}})), V("a") + " · " + V("b"));
    // The division turns the whole sum into one image, and the parentheses stay outside it as
    // text. The two calls before registered nothing, so this is image 0 and the next is image 1.
    EXPECT_EQ(operandHtml(sum({{1, a}, {1, prod({{'*', a}, {'/', b}})}})), "(<img class=\"math\" src=\"m:0\">)");
    EXPECT_EQ(operandHtml(prod({{'*', a}, {'/', b}})), "<img class=\"math\" src=\"m:1\">");
}

TEST_F(FormulaMarkup, FactorHelpers)
{
    const NodePtr a = var("a"), b = var("b");
    const NodePtr aPlusB = sum({{1, a}, {1, b}});
    EXPECT_EQ(wrappedMarkup(aPlusB, false), V("a") + " + " + V("b"));
    EXPECT_EQ(wrappedMarkup(aPlusB, true), "(" + V("a") + " + " + V("b") + ")");
    EXPECT_EQ(wrappedMarkup(num(-1), true), "(−1)");
    EXPECT_EQ(factorsMarkup({}), "1");
    // A lone sum stays bare here but is wrapped by groupedFactorsMarkup, which has to set it off
    // from the slash of a fraction.
    EXPECT_EQ(factorsMarkup({aPlusB}), V("a") + " + " + V("b"));
    EXPECT_EQ(groupedFactorsMarkup({aPlusB}), "(" + V("a") + " + " + V("b") + ")");
    EXPECT_EQ(groupedFactorsMarkup({a}), V("a"));
    // The empty group gives the "1" that stands above a lone divisor, as in "1 / a".
    EXPECT_EQ(groupedFactorsMarkup({}), "1");
}

}  // namespace
}  // namespace fl
