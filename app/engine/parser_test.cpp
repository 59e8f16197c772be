/*
 * Pins down the parser through its public functions. Tables pair an input with the tree it must
 * build, written out as text, or with the exact message it must fail with. Separate tests cover
 * the function names, the token helpers on a Parser filled by hand, independence from the process
 * locale, and the nesting limit.
 */
#include "engine/parser.h"

#include <clocale>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/tree_text_test_support.h"

using namespace fl;

namespace {

// A text that parses yields "(no error)", so an input accepted by mistake shows up as a mismatch
// with the expected message.
std::string parseError(const std::string& text)
{
    try {
        parseExpr(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// In the tree text each term of a sum carries its sign and each factor its operator, so "sum(-x)"
// and "x" stay distinct and grouping is visible.
struct TreeCase {
    const char* input;
    const char* tree;
};

// Grouping, signs and numbers, written as the structure the parser must build.
const TreeCase kTrees[] = {
    {"2**3**2", "pow(2,pow(3,2))"},
    {"-x**2", "sum(-pow(x,2))"},
    {"2**-1", "pow(2,sum(-1))"},
    {"2**-3**2", "pow(2,sum(-pow(3,2)))"},
    {"--x", "sum(-sum(-x))"},
    {"-a*b", "sum(-prod(*a,*b))"},
    {"a*-b**2", "prod(*a,*sum(-pow(b,2)))"},
    {"a/b/c", "prod(*a,/b,/c)"},
    {"a-b-c", "sum(+a,-b,-c)"},
    {"a+b*c**2", "sum(+a,+prod(*b,*pow(c,2)))"},
    {"(a+b)*c", "prod(*sum(+a,+b),*c)"},
    {"-2", "sum(-2)"},
    {"+x", "x"},
    {"(x)", "x"},
    {"x*1", "prod(*x,*1)"},
    {"+-x", "sum(-x)"},
    {".5", "0.5"},
    {"5.", "5"},
    {"1e3", "1000"},
    {"2e-3", "0.002"},
    {"2.5E+2", "250"},
    {"PI", "PI"},
    {"pi", "PI"},
    {"Pi", "Pi"},
    {"PI2", "PI2"},
    {"_a1", "_a1"},
    {"sqrt(a**2+b**2)", "sqrt(sum(+pow(a,2),+pow(b,2)))"},
    {"sin(-30)", "sin(sum(-30))"},
    {" \t2 *\n x ", "prod(*2,*x)"},
    {"(a**2/sin(2*PI/b))-a/2", "sum(+prod(*pow(a,2),/sin(prod(*2,*PI,/b))),-prod(*a,/2))"},
};

struct ErrorCase {
    const char* input;
    std::string message;
};

// The opening words tell which stage refused: "parse:" the tokenizer, "forventede" a missing
// bracket, "uventet" a missing or misplaced operand, "rest i" tokens left over. The middle dot
// literal is split because a hex escape would otherwise take the 3 after it as another digit.
const ErrorCase kErrors[] = {
    {"", "uventet slut"},
    {"2+", "uventet slut"},
    {"-", "uventet slut"},
    {"(2+3", "forventede ) i (2+3"},
    {"sin 30", "forventede ( i sin 30"},
    {"sqrt(x,y)", "forventede ) i sqrt(x,y)"},
    {"sin", "forventede ( i sin"},
    {"2^3", "parse: 2^3"},
    {"2\xCF\x80", "parse: 2\xCF\x80"},  // π
    {"2\xC2\xB7"
     "3",
     "parse: 2\xC2\xB7"
     "3"},  // middle dot
    {"2 3", "rest i 2 3"},
    {"2x", "rest i 2x"},
    {"x y", "rest i x y"},
    {"a)", "rest i a)"},
    {")", "uventet )"},
    {"2* *3", "uventet *"},
    {"2**", "uventet slut"},
    {"**2", "uventet **"},
    {",", "uventet ,"},
    {"1e", "rest i 1e"},
    {"1.5.3", "rest i 1.5.3"},
};

}  // namespace

TEST(Parser, BuildsTreesAsWritten)
{
    for (const auto& c : kTrees) {
        // Names the input in a failure, since the loop runs many cases through one assertion.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(treeText(parseExpr(c.input)), c.tree);
    }
}

TEST(Parser, ErrorMessages)
{
    for (const auto& c : kErrors) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(parseError(c.input), c.message);
    }
}

TEST(Parser, FunctionNames)
{
    EXPECT_EQ(functionNames,
              (std::set<std::string>{"sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "abs", "log", "ln"}));
    // A function name is never a variable.
    EXPECT_EQ(parseError("log+1"), "forventede ( i log+1");
    // The tokenizer takes the longest name, so "logx" is a single token and an ordinary variable.
    EXPECT_EQ(treeText(parseExpr("logx")), "logx");
}

TEST(Parser, TokensAndHelpers)
{
    Parser p;
    // Covers the close calls: "**" against "*", a minus kept apart from its number, an exponent
    // inside a number, and "1.e", where the e has no digits and becomes a name.
    tokenize(p, "a**-2.5e3*(b) , 1.e");
    EXPECT_EQ(p.tokens, (std::vector<std::string>{"a", "**", "-", "2.5e3", "*", "(", "b", ")", ",", "1.", "e"}));
    EXPECT_EQ(p.text, "a**-2.5e3*(b) , 1.e");
    EXPECT_EQ(peekToken(p), "a");
    // A failed expectation must not consume the token, as the next line still finds "a".
    EXPECT_THROW(expectToken(p, "("), std::runtime_error);
    expectToken(p, "a");
    EXPECT_EQ(peekToken(p), "**");
    // Past the last token peekToken must give "" and not read beyond the list.
    p.pos = static_cast<unsigned>(p.tokens.size());
    EXPECT_EQ(peekToken(p), "");
}

TEST(Parser, NumbersIgnoreTheProcessLocale)
{
    // setlocale returns null for a locale that is not installed, and the spelling of the name
    // differs between systems, so both are tried.
    if (!std::setlocale(LC_ALL, "da_DK.UTF-8") && !std::setlocale(LC_ALL, "da_DK.utf8"))
        GTEST_SKIP() << "no Danish locale installed";
    // Danish uses a decimal comma, so a locale-dependent conversion would stop at the point and
    // read 2 instead of 2.5.
    const NodePtr n = parseExpr("2.5+.25");
    // The locale belongs to the whole process. It is put back before the tree is written out, so
    // only the parsing runs under the Danish one.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(treeText(n), "sum(+2.5,+0.25)");
}

TEST(Parser, NestingIsBoundedNotFatal)
{
    // Moderate nesting, as in any real formula, parses.
    const std::string ok = std::string(150, '(') + "1" + std::string(150, ')');
    // 150 brackets and the number inside them use 151 of the 200 levels.
    EXPECT_EQ(treeText(parseExpr(ok)), "1");

    // Each input nests by another route: brackets, signs, powers to the right and function calls.
    // Those with unclosed brackets must still report the depth, because the limit is met long
    // before the end of the text.
    const std::string hostile[] = {
        std::string(100000, '('),
        std::string(100000, '(') + "1" + std::string(100000, ')'),
        std::string(100000, '-') + "1",
        [] {
            std::string s;
            for (int i = 0; i < 50000; ++i) s += "2**";
            return s + "2";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 50000; ++i) s += "sqrt(";
            return s + "1";
        }(),
    };
    for (const std::string& text : hostile) {
        // Cut short so that a failure does not print the whole input.
        SCOPED_TRACE(text.substr(0, 12));
        EXPECT_EQ(parseError(text), tooDeepMessage);
    }
}
