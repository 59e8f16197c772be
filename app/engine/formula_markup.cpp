/*
 * Turns an expression tree into HTML by recursion: nodeMarkup picks a helper by the node's kind,
 * and the helpers call nodeMarkup again for the children. Parentheses are added by the parent,
 * since whether a child needs them depends on where it stands. formulaHtml sits on top and
 * replaces the whole text by one registered image when needsImage finds a division or root at any
 * depth.
 */
#include "engine/formula_markup.h"

#include <map>

#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"

namespace fl {

namespace {

std::string parenthesized(const std::string& html)
{
    return "(" + html + ")";
}

// A null node counts as no sum, so callers need no check of their own.
bool isSum(const NodePtr& node)
{
    return node && node->kind == Sum;
}

// The first term shows only a minus, without spaces; later signs are spaced. The index goes to
// termNeedsParens because position matters: "−5 + x", but "x + (−5)".
std::string sumMarkup(const Node& sum)
{
    std::string out;
    for (std::size_t i = 0; i < sum.terms.size(); ++i) {
        const Term& term = sum.terms[i];
        if (i == 0)
            out += term.sign < 0 ? "−" : "";
        else
            out += term.sign < 0 ? " − " : " + ";
        const std::string inner = nodeMarkup(term.node);
        out += termNeedsParens(term, i) ? parenthesized(inner) : inner;
    }
    return out;
}

// Gathers all divisors behind a single slash, keeping the order within each group: a / b · c comes
// out as "(a · c) / b". With no multiplied factor the numerator becomes "1".
std::string productMarkup(const Node& product)
{
    std::vector<NodePtr> multiplied, divided;
    for (const Factor& f : product.factors) (f.op == '*' ? multiplied : divided).push_back(f.node);
    if (divided.empty()) return factorsMarkup(multiplied);
    return groupedFactorsMarkup(multiplied) + " / " + groupedFactorsMarkup(divided);
}

// The raised exponent is set apart by its position and needs no parentheses; a base that is not a
// plain atom does, as in "(−2)<sup>2</sup>".
std::string powerMarkup(const Node& power)
{
    const std::string base = nodeMarkup(power.base);
    return (isPlainAtom(power.base) ? base : parenthesized(base)) + "<sup>" + nodeMarkup(power.exponent) + "</sup>";
}

std::string functionMarkup(const Node& call)
{
    const std::string argument = nodeMarkup(call.argument);
    if (call.name == "sqrt") return "√(" + argument + ")";
    // A bare number in sin, cos or tan is in degrees, so sin(30) shows "30°". A number flagged as
    // an angle is left to numDisplay, which would otherwise lead to a doubled sign.
    const bool trig = call.name == "sin" || call.name == "cos" || call.name == "tan";
    const bool plainNumber = call.argument && call.argument->kind == Num && !call.argument->angle;
    return "<span class=\"fn\">" + funcDisplay(call.name) + "</span>(" + argument + (trig && plainNumber ? "°" : "") +
           ")";
}

}  // namespace

std::string numDisplay(const NodePtr& number)
{
    // Typed text wins over the angle flag too: no "°" is appended to it. The pointer must not be
    // null here; nodeMarkup checks that before calling.
    if (number->hasText) return number->text;
    return app::formatNumber(number->value, 5) + (number->angle ? "°" : "");
}

std::string funcDisplay(const std::string& name)
{
    static const std::map<std::string, std::string> shown = {
        {"sqrt", "√"},
        {"asin", "sin<sup>−1</sup>"},
        {"acos", "cos<sup>−1</sup>"},
        {"atan", "tan<sup>−1</sup>"},
        {"sin", "sin"},
        {"cos", "cos"},
        {"tan", "tan"},
        {"abs", "abs"},
        {"log", "log"},
        {"ln", "ln"},
    };
    const auto it = shown.find(name);
    return it != shown.end() ? it->second : name;
}

std::string nodeMarkup(const NodePtr& node)
{
    if (!node) return "?";
    switch (node->kind) {
    case Num:
        // Typed texts are made by the typed-formula preview from matched digits, signs and
        // its own <sup> markup, so they go in as they stand.
        return numDisplay(node);
    case Pi:
        return "π";
    case Var:
        return app::htmlValueSpan(node->name);
    case Sum:
        return sumMarkup(*node);
    case Product:
        return productMarkup(*node);
    case Pow:
        return powerMarkup(*node);
    case Func:
        return functionMarkup(*node);
    default:
        return "?";
    }
}

bool needsImage(const NodePtr& node)
{
    if (!node) return false;
    if (node->kind == Func && node->name == "sqrt") return true;
    if (node->kind == Product)
        for (const Factor& f : node->factors)
            if (f.op == '/') return true;
    for (const NodePtr& child : children(node))
        if (needsImage(child)) return true;
    return false;
}

std::string formulaHtml(const NodePtr& node)
{
    if (!needsImage(node)) return nodeMarkup(node);
    // Each call registers another image, even for the same node, so call this once per place where
    // the formula is shown.
    return "<img class=\"math\" src=\"" + registerFormulaImage(node) + "\">";
}

std::string operandHtml(const NodePtr& node)
{
    const std::string html = formulaHtml(node);
    return isSum(node) ? parenthesized(html) : html;
}

std::string wrappedMarkup(const NodePtr& node, bool wrap)
{
    const std::string html = nodeMarkup(node);
    return node && needsParens(node, wrap) ? parenthesized(html) : html;
}

std::string factorsMarkup(const std::vector<NodePtr>& factors)
{
    if (factors.empty()) return "1";
    // A lone factor has no neighbour to be confused with: "−2" alone, but "a · (−2)".
    const bool wrap = factors.size() >= 2;
    std::string out;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        if (i > 0) out += " · ";
        out += wrappedMarkup(factors[i], wrap);
    }
    return out;
}

std::string groupedFactorsMarkup(const std::vector<NodePtr>& factors)
{
    const std::string html = factorsMarkup(factors);
    // factorsMarkup leaves a lone sum bare, so it is wrapped here. With (a+b) and c the sum is
    // already wrapped inside, and the group adds the outer pair: "((a + b) · c)".
    const bool group = factors.size() >= 2 || (factors.size() == 1 && isSum(factors[0]));
    return group ? parenthesized(html) : html;
}

}  // namespace fl
