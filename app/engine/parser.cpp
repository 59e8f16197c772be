/*
 * Turns formula text into an expression tree by recursive descent. The text is first split into a
 * flat list of tokens in a Parser. The grammar functions then share its position and move it
 * forward as they consume tokens, each precedence level calling the next tighter one, and a
 * bracket starting again from the loosest. A tree counts only if it used up the tokens, and
 * failures leave by exception with no partial result.
 */
#include "engine/parser.h"

#include "core/strings.h"

#include <stdexcept>

#include "core/format.h"

namespace fl {

namespace {

using app::isDigit;
using app::isLetter;
using app::isNameChar;
using app::isSpace;

// Nesting beyond this is refused: recursive descent on "((((…" must not exhaust the stack.
constexpr unsigned kMaxDepth = 200;

// Built on the first call, so it is ready even when another file's static initialiser parses a
// formula before functionNames below is bound.
const std::set<std::string>& functionNameSet()
{
    static const std::set<std::string> names{"sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "abs", "log", "ln"};
    return names;
}

// C-locale character classes, byte by byte.

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// Counts one nesting level for as long as it lives, also when an exception unwinds. At 200 levels
// the next one throws.
struct DepthGuard {
    explicit DepthGuard(Parser& p) : p_(p)
    {
        if (++p_.depth > kMaxDepth) {
            // A constructor that throws gets no destructor call, so the count is taken back here.
            --p_.depth;
            fail(tooDeepMessage);
        }
    }
    ~DepthGuard() { --p_.depth; }
    Parser& p_;
};

bool atEnd(const Parser& p)
{
    return p.pos >= p.tokens.size();
}

// The tree has no negation node here: a negated value is a sum of one term with sign -1.
NodePtr negated(NodePtr node)
{
    return mkSum({Term{-1, std::move(node)}});
}

}  // namespace

const std::set<std::string>& functionNames = functionNameSet();
const char* const tooLongMessage = "Udtrykket er for langt.";
const char* const tooDeepMessage = "Udtrykket har for mange parenteser i hinanden.";

void tokenize(Parser& p, const std::string& text)
{
    p.text = text;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isSpace(c)) {
            // Whitespace only separates tokens, so "2 3" becomes two numbers and not 23.
            ++i;
        } else if (const std::size_t n = app::numberLength(text, i)) {
            p.tokens.push_back(text.substr(i, n));
            i += n;
        } else if (isLetter(c) || c == '_') {
            std::size_t j = i + 1;
            while (j < text.size() && isNameChar(text[j])) ++j;
            p.tokens.push_back(text.substr(i, j - i));
            i = j;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            // Tested before the single characters, or "2**3" would give two "*" tokens.
            p.tokens.push_back("**");
            i += 2;
        } else if (c == '-' || c == '+' || c == '*' || c == '/' || c == '(' || c == ')' || c == ',') {
            p.tokens.push_back(std::string(1, c));
            ++i;
        } else {
            fail("parse: " + text);
        }
    }
}

// Gives "" at the end of input. No token is ever empty, so callers can compare the result without
// checking for the end first.
std::string peekToken(const Parser& p)
{
    return atEnd(p) ? std::string() : p.tokens[p.pos];
}

void expectToken(Parser& p, const std::string& expected)
{
    if (peekToken(p) != expected) fail("forventede " + expected + " i " + p.text);
    ++p.pos;
}

NodePtr parseSum(Parser& p)
{
    // A leading sign applies to the whole first product: "-a*b" is the negative of a*b, and
    // "-x**2" the negative of x**2.
    std::int32_t sign = 1;
    const std::string first = peekToken(p);
    if (first == "-" || first == "+") {
        sign = first == "-" ? -1 : 1;
        ++p.pos;
    }
    std::vector<Term> terms{Term{sign, parseProduct(p)}};
    for (std::string t = peekToken(p); t == "+" || t == "-"; t = peekToken(p)) {
        ++p.pos;
        terms.push_back({t == "+" ? 1 : -1, parseProduct(p)});
    }
    // A lone positive term is returned bare, so "(x)" and "+x" both give x.
    if (terms.size() == 1 && terms[0].sign == 1) return terms[0].node;
    return mkSum(std::move(terms));
}

NodePtr parseProduct(Parser& p)
{
    // Factors stay in one flat list, each with its own operator, so "a/b/c" divides by both b and
    // c.
    std::vector<Factor> factors{Factor{'*', parsePower(p)}};
    for (std::string t = peekToken(p); t == "*" || t == "/"; t = peekToken(p)) {
        ++p.pos;
        factors.push_back({t[0], parsePower(p)});
    }
    if (factors.size() == 1) return factors[0].node;
    return mkProduct(std::move(factors));
}

NodePtr parsePower(Parser& p)
{
    // Brackets, function arguments, repeated signs and chained powers all recurse through here, so
    // this one guard bounds them all.
    DepthGuard guard(p);
    NodePtr base = parsePrimary(p);
    if (peekToken(p) != "**") return base;
    ++p.pos;
    if (peekToken(p) == "-") {
        ++p.pos;
        return mkPow(std::move(base), negated(parsePower(p)));
    }
    // Recursing on the right groups from the right: "2**3**2" is 2**9 = 512, not 8**2 = 64.
    return mkPow(std::move(base), parsePower(p));
}

NodePtr parsePrimary(Parser& p)
{
    if (atEnd(p)) fail("uventet slut");
    const std::string t = p.tokens[p.pos++];
    if (t == "(") {
        NodePtr inner = parseSum(p);
        expectToken(p, ")");
        return inner;
    }
    // Reached by a sign that parseSum did not take, as in "a*-b**2", where it covers b**2.
    if (t == "-") return negated(parsePower(p));
    if (t == "+") return parsePower(p);
    if (isDigit(t[0]) || t[0] == '.') {
        double value = 0;
        app::readDouble(t, value);
        return mkNum(value);
    }
    if (t == "PI" || t == "pi") return mkPi();
    // Checked before variables, so "log+1" fails for want of a bracket.
    if (functionNameSet().count(t)) {
        expectToken(p, "(");
        NodePtr argument = parseSum(p);
        expectToken(p, ")");
        return mkFunc(t, std::move(argument));
    }
    if (isLetter(t[0]) || t[0] == '_') return mkVar(t);
    fail("uventet " + t);
}

NodePtr parseExpr(const std::string& text)
{
    Parser p;
    tokenize(p, text);
    NodePtr tree = parseSum(p);
    // parseSum stops quietly at a token it cannot continue with, so "2x" or "a)" is caught only
    // here.
    if (!atEnd(p)) fail("rest i " + text);
    return tree;
}

}  // namespace fl
