#include "engine/typed_eval.h"

#include <stdexcept>

#include "core/format.h"
#include "core/si_prefixes.h"
#include "core/strings.h"
#include "engine/parser.h"

namespace fl {

namespace {

using app::isDigit;
using app::isNameChar;
using app::isSpace;

const std::set<std::string>& typedNameSet()
{
    static const std::set<std::string> names{"sqrt", "abs",  "log",  "ln",   "sin", "cos",
                                             "tan",  "asin", "acos", "atan", "PI",  "pi"};
    return names;
}

const std::map<std::string, int>& prefixExponentTable()
{
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> exponents;
        for (const app::SiPrefix& p : app::siPrefixes()) exponents.emplace(p.symbol, p.exponent);
        return exponents;
    }();
    return table;
}

// The patterns run on every keystroke of every field: compile them once.
const app::TextPattern& rootNumberPattern()
{
    static const app::TextPattern re("\u221A\\s*([\\d.]+)");
    return re;
}
const app::TextPattern& prefixPattern()
{
    // A digit or point after the letter ("4k7") is no prefix: rewriting it would give 4e37.
    static const app::TextPattern re = [] {
        std::string alternatives;
        for (const app::SiPrefix& p : app::siPrefixes()) alternatives += (alternatives.empty() ? "" : "|") + p.symbol;
        return app::TextPattern("(\\d)(" + alternatives + ")(?![A-Za-z_(0-9.])");
    }();
    return re;
}

bool isNameStart(char c)
{
    return app::isLetter(c) || c == '_';
}

// "4.7k" -> "4.7e3": a digit followed by a prefix letter that starts no name or number.
std::string expandPrefixes(const std::string& s)
{
    std::string out;
    std::size_t last = 0;
    for (const app::TextMatch& m : prefixPattern().findAll(s)) {
        out.append(s, last, m.position - last);
        out += m.groups[1];
        out += 'e';
        out += app::intToString(prefixExponentTable().at(m.groups[2]));
        last = m.position + m.length;
    }
    out.append(s, last, std::string::npos);
    return out;
}

// Steps from typed notation to the formula language, in this order.
std::string rewriteTyped(std::string s)
{
    s = app::replaceAll(s, ",", ".");
    s = rewriteTypedSymbols(s, rootNumberPattern());
    s = expandPrefixes(s);
    s = implicitProductPattern().replace(s, "$1*");
    s = adjacentBracketsPattern().replace(s, ")*(");
    return s;
}

// Every number, read as the parser reads it, becomes "0" so the "e" of "4.7e3" is not taken
// for a name. Names are copied whole, digits included, so a name such as "U2" is reported as typed.
std::string maskNumbers(const std::string& s)
{
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (isNameStart(s[i])) {
            const std::size_t start = i;
            while (i < s.size() && isNameChar(s[i])) ++i;
            out.append(s, start, i - start);
        } else if (const std::size_t n = app::numberLength(s, i)) {
            i += n;
            out += '0';
        } else {
            out += s[i++];
        }
    }
    return out;
}

bool isAllowedByte(char c)
{
    return isNameChar(c) || isSpace(c) || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')' ||
           c == '.';
}

void checkCharacters(const std::string& masked)
{
    for (char c : masked)
        if (!isAllowedByte(c)) throw std::runtime_error("Ukendt tegn");
}

void checkNames(const std::string& masked, const VarMap* vars)
{
    std::size_t i = 0;
    while (i < masked.size()) {
        if (!isNameStart(masked[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < masked.size() && isNameChar(masked[i])) ++i;
        const std::string name = masked.substr(start, i - start);
        if (!typedNameSet().count(name) && !(vars && vars->count(name)))
            throw std::runtime_error("Ukendt navn: " + name);
    }
}

}  // namespace

// The patterns run on every keystroke of every field: compile them once.
const app::TextPattern& inversePattern()
{
    static const app::TextPattern re("(sin|cos|tan)\\s*\u207B\u00B9");
    return re;
}
const app::TextPattern& implicitProductPattern()
{
    static const app::TextPattern re("(\\d)\\s*(?=PI|pi|sqrt|sin|cos|tan|asin|acos|atan|ans|\\()");
    return re;
}
const app::TextPattern& adjacentBracketsPattern()
{
    static const app::TextPattern re("\\)\\s*\\(");
    return re;
}

std::string rewriteTypedSymbols(std::string s, const app::TextPattern& rootNumber)
{
    s = inversePattern().replace(s, "a$1");
    s = app::replaceAll(s, "\u00D7", "*");
    s = app::replaceAll(s, "\u00B7", "*");
    s = app::replaceAll(s, "\u00F7", "/");
    s = app::replaceAll(s, "\u2212", "-");
    s = app::replaceAll(s, "\u03C0", "PI");
    s = rootNumber.replace(s, "sqrt($1)");
    s = app::replaceAll(s, "\u221A", "sqrt");
    s = app::replaceAll(s, "^", "**");
    s = app::replaceAll(s, "\u03BC", "\u00B5");
    return s;
}

const std::set<std::string>& typedExprNames = typedNameSet();
const std::map<std::string, int>& siPrefixExponents = prefixExponentTable();

double evalExpression(const std::string& text, const VarMap* vars)
{
    // std::regex recurses per character; refuse what no one types by hand before it runs.
    if (text.size() > maxTypedLength) throw std::runtime_error(tooLongMessage);
    const std::string rewritten = rewriteTyped(text);
    const std::string masked = maskNumbers(rewritten);
    checkCharacters(masked);
    checkNames(masked, vars);
    const NodePtr tree = parseExpr(rewritten);
    return evalNodeSnapped(tree, vars ? *vars : VarMap{});
}

std::vector<std::string> typedPrefixes(const std::string& text)
{
    std::vector<std::string> found;
    if (text.size() > maxTypedLength) return found;
    const std::string s = rewriteTypedSymbols(app::replaceAll(text, ",", "."), rootNumberPattern());
    for (const app::TextMatch& m : prefixPattern().findAll(s)) found.push_back(m.groups[2]);
    return found;
}

bool dividesByZero(const std::string& text, const VarMap* vars)
{
    try {
        if (text.size() > maxTypedLength) return false;
        const std::string rewritten = rewriteTyped(text);
        const std::string masked = maskNumbers(rewritten);
        checkCharacters(masked);
        checkNames(masked, vars);
        return hasZeroDivisor(parseExpr(rewritten), vars ? *vars : VarMap{});
    } catch (...) {
        return false;
    }
}

std::string capitalize(const std::string& text)
{
    std::string out = text;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace fl
