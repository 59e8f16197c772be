#include "engine/typed_formula.h"

#include <utility>
#include <stdexcept>

#include "core/config.h"
#include "core/format.h"
#include "core/si_prefixes.h"
#include "core/strings.h"
#include "core/text_pattern.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"

namespace fl {

namespace {

using app::isDigit;
using app::isLetter;
using app::isNameChar;

// The preview is redrawn on every keystroke: compile the patterns once.
const app::TextPattern& rootNumberPattern()
{
    static const app::TextPattern re("\u221A\\s*(\\d+(?:[.,]\\d+)?)");
    return re;
}

// Typed symbols of paper and pocket calculators into the formula language, numbers untouched.
std::string rewriteSymbols(std::string s)
{
    return rewriteTypedSymbols(std::move(s), rootNumberPattern());
}

// The SI prefix standing at s[at], or "" when none does. A letter, "_" or "(" after it makes it
// the start of a name or a call (5min); a digit or point after it is no prefix either (4k7),
// as in the evaluator, which refuses such a text.
std::string prefixAt(const std::string& s, std::size_t at)
{
    for (const auto& entry : siPrefixExponents) {
        const std::string& key = entry.first;
        if (s.compare(at, key.size(), key) != 0) continue;
        const std::size_t after = at + key.size();
        if (after < s.size()) {
            const char c = s[after];
            if (isNameChar(c) || c == '(' || c == '.') return "";
        }
        return key;
    }
    return "";
}

// What the user sees for a typed number: their mantissa, a power of ten for an exponent, the prefix.
std::string numberDisplay(const std::string& mantissa, const std::string& exponent, const std::string& prefix)
{
    std::string shown = app::displayDecimal(mantissa);
    if (!exponent.empty())
        shown += "·10<sup>" + app::replaceAll(app::replaceAll(exponent, "-", "\u2212"), "+", "") + "</sup>";
    shown += app::writtenPrefix(prefix);
    return shown;
}

// Every number is read the way the parser's tokenizer reads it, so the texts line up with the
// number nodes of the tree; names are copied whole, so digits inside a name (R1) are no number.
std::string numberPass(const std::string& typed, std::vector<std::string>& texts)
{
    const std::string s = app::replaceAll(typed, ",", ".");
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (isLetter(s[i]) || s[i] == '_') {
            const std::size_t start = i;
            while (i < s.size() && isNameChar(s[i])) ++i;
            out.append(s, start, i - start);
            continue;
        }
        const std::size_t length = app::numberLength(s, i);
        if (length == 0) {
            out += s[i++];
            continue;
        }
        const std::string number = s.substr(i, length);
        i += length;
        const std::size_t e = number.find_first_of("eE");
        const std::string mantissa = number.substr(0, e);
        const std::string exponent = e == std::string::npos ? "" : number.substr(e + 1);
        const std::string prefix = prefixAt(s, i);
        i += prefix.size();

        texts.push_back(numberDisplay(mantissa, exponent, prefix));
        out += mantissa;
        if (!exponent.empty()) out += "e" + exponent;
        if (!prefix.empty()) out += "e" + app::intToString(siPrefixExponents.at(prefix));
    }
    return out;
}

}  // namespace

NodePtr attachNumberTexts(const NodePtr& node, const std::vector<std::string>& texts, std::size_t& counter)
{
    if (!node) return node;
    if (node->kind == Num) {
        if (counter >= texts.size()) return node;
        auto typed = std::make_shared<Node>(*node);
        typed->hasText = true;
        typed->text = texts[counter++];
        return typed;
    }
    return mapChildren(node, [&](const NodePtr& child) { return attachNumberTexts(child, texts, counter); });
}

std::string typedFormulaHtml(const std::string& typed)
{
    // std::regex recurses per character; no one types a text this long by hand.
    if (typed.size() > maxTypedLength) throw std::runtime_error(tooLongMessage);
    std::vector<std::string> texts;
    std::string s = numberPass(rewriteSymbols(typed), texts);
    s = implicitProductPattern().replace(s, "$1*");
    s = adjacentBracketsPattern().replace(s, ")*(");
    std::size_t counter = 0;
    return formulaHtml(attachNumberTexts(parseExpr(s), texts, counter));
}

}  // namespace fl
