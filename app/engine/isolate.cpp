/*
 * Solves subject = expression for one variable by taking the outermost operation off the side that
 * holds it and doing the inverse to the other side. isolate keeps the current pair of sides; in
 * each pass rewriteOnce picks a rule by the kind of the left node, and the Rewrite it returns
 * becomes both the next pair and one output line. The rules rely on the target occurring exactly
 * once, which isolate checks first: they stop at the first operand that holds it and move the rest
 * across. New right sides go through flatSum and flatProduct, so they stay merged as they grow.
 */
#include "engine/isolate.h"

#include <optional>

#include "core/strings.h"
#include "engine/eval.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"

namespace fl {

namespace {

// A rearrangement that has not freed the target after this many passes is given up.
constexpr int kMaxPasses = 26;

// Both sides after one operation, and what was done to them.
struct Rewrite {
    NodePtr left;
    NodePtr right;
    std::string note;
};

std::string joined(const std::vector<NodePtr>& nodes, const std::string& separator)
{
    // Operand markup, unlike whole-formula markup, puts a sum in parentheses, so the note for
    // (a+b)*x says to divide by (a + b) as one thing.
    std::vector<std::string> parts;
    for (const NodePtr& n : nodes) parts.push_back(operandHtml(n));
    return app::joinStrings(parts, separator);
}

// "Træk a og b fra og læg c til på begge sider" / "Divider med a · b og gang med c ...":
// each piece only when its list is not empty.
std::string twoListNote(const std::string& firstVerb, const std::vector<NodePtr>& first, const std::string& firstEnd,
                        const std::string& secondVerb, const std::vector<NodePtr>& second, const std::string& secondEnd,
                        const std::string& separator)
{
    std::vector<std::string> pieces;
    if (!first.empty()) pieces.push_back(firstVerb + joined(first, separator) + firstEnd);
    if (!second.empty()) pieces.push_back(secondVerb + joined(second, separator) + secondEnd);
    // The verbs arrive in lower case because either may end up in the middle; only the finished
    // sentence gets its capital.
    return capitalize(app::joinStrings(pieces, " og ") + " på begge sider");
}

std::optional<Rewrite> rewriteSum(const Node& sum, const NodePtr& right, const std::string& target)
{
    std::size_t t = 0;
    while (t < sum.terms.size() && countVar(sum.terms[t].node, target) == 0) ++t;
    // Without the target in any term there is nothing to keep on the left, so no rule applies.
    if (t == sum.terms.size()) return std::nullopt;
    const Term& held = sum.terms[t];

    // A target term with a plus stays, and every other term crosses over with its sign turned:
    // U+R1+R2-E = Y becomes U = Y-R1-R2+E.
    if (held.sign > 0) {
        std::vector<Term> terms{{1, right}};
        std::vector<NodePtr> subtracted, added;
        for (std::size_t i = 0; i < sum.terms.size(); ++i) {
            if (i == t) continue;
            const Term& other = sum.terms[i];
            terms.push_back({-other.sign, other.node});
            (other.sign > 0 ? subtracted : added).push_back(other.node);
        }
        // When right is already a sum, flatSum merges its terms with the moved ones instead of
        // nesting it.
        return Rewrite{held.node, flatSum(std::move(terms)),
                       twoListNote("træk ", subtracted, " fra", "læg ", added, " til", " og ")};
    }
    // A target term with a minus changes places with right, so the left side comes out positive:
    // E-R*I = U becomes R*I = E-U. The other terms already stand on the side they end up on and
    // keep their signs. With no others, -x = y gives a sum of the single term -y.
    std::vector<Term> terms;
    for (std::size_t i = 0; i < sum.terms.size(); ++i)
        if (i != t) terms.push_back(sum.terms[i]);
    terms.push_back({-1, right});
    std::string note = "Læg " + operandHtml(held.node) + " til og træk " + operandHtml(right) + " fra på begge sider";
    return Rewrite{held.node, flatSum(std::move(terms)), std::move(note)};
}

std::optional<Rewrite> rewriteProduct(const Node& product, const NodePtr& right, const std::string& target)
{
    std::size_t t = 0;
    while (t < product.factors.size() && countVar(product.factors[t].node, target) == 0) ++t;
    if (t == product.factors.size()) return std::nullopt;
    const Factor& held = product.factors[t];

    // A target in the numerator stays, and each other factor crosses over with its operator
    // swapped: a*b*x/c = y becomes x = y*c/(a*b).
    if (held.op == '*') {
        std::vector<Factor> factors;
        std::vector<NodePtr> divisors, multipliers;
        for (std::size_t i = 0; i < product.factors.size(); ++i)
            if (i != t && product.factors[i].op == '*') {
                factors.push_back({'/', product.factors[i].node});
                divisors.push_back(product.factors[i].node);
            }
        // right goes in before the multipliers because flatProduct keeps numerator factors in the
        // order given; this makes y*c, not c*y.
        factors.push_back({'*', right});
        for (std::size_t i = 0; i < product.factors.size(); ++i)
            if (i != t && product.factors[i].op != '*') {
                factors.push_back({'*', product.factors[i].node});
                multipliers.push_back(product.factors[i].node);
            }
        return Rewrite{held.node, flatProduct(std::move(factors)),
                       twoListNote("divider med ", divisors, "", "gang med ", multipliers, "", " · ")};
    }
    std::vector<Factor> factors;
    for (std::size_t i = 0; i < product.factors.size(); ++i)
        if (i != t) factors.push_back(product.factors[i]);
    factors.push_back({'/', right});
    std::string note =
        "Gang med " + operandHtml(held.node) + " og divider med " + operandHtml(right) + " på begge sider";
    return Rewrite{held.node, flatProduct(std::move(factors)), std::move(note)};
}

// The first rule that undoes the outermost operation of left; none when the target sits
// where no rule reaches it (an exponent, abs, log, ln, a power other than 2).
std::optional<Rewrite> rewriteOnce(const NodePtr& left, const NodePtr& right, const std::string& target)
{
    // Since left holds the target once, its kind decides which operation has to be undone.
    switch (left->kind) {
    case Sum:
        return rewriteSum(*left, right, target);
    case Product:
        return rewriteProduct(*left, right, target);
    case Pow:
        // The base must hold the target: in 2**x it sits in the exponent, which a square root
        // would not free. The exponent must be a number node equal to 2, so x**0.5 has no rule
        // either.
        if (countVar(left->base, target) > 0 && left->exponent && left->exponent->kind == Num &&
            left->exponent->value == 2.0)
            return Rewrite{left->base, mkFunc("sqrt", right), "Tag kvadratroden på begge sider"};
        return std::nullopt;
    case Func: {
        // Handled ahead of the table because squaring is a power node, not a named function that
        // could be looked up.
        if (left->name == "sqrt") return Rewrite{left->argument, mkPow(right, mkNum(2.0)), "Sæt begge sider i anden"};
        // The table maps a function name to the name of its inverse, such as sin to asin and asin
        // to sin; a name without an entry ends the rearrangement.
        const auto inverse = inverseFunctions.find(left->name);
        if (inverse == inverseFunctions.end()) return std::nullopt;
        return Rewrite{left->argument, mkFunc(inverse->second, right),
                       "Tag " + funcDisplay(inverse->second) + " på begge sider"};
    }
    default:
        return std::nullopt;
    }
}

// The braced list makes the left side's image, then the right side's: they are numbered in that order.
void addLine(Isolated& out, const NodePtr& left, const NodePtr& right, std::string note)
{
    pushStep(out.steps, EqStep{formulaHtml(left), formulaHtml(right), std::move(note), false});
}

bool isTarget(const NodePtr& node, const std::string& target)
{
    return node->kind == Var && node->name == target;
}

}  // namespace

bool isolate(const NodePtr& expr, const std::string& subject, const std::string& target, Isolated& out)
{
    // Checked before out is cleared, so a refused call leaves the caller's result as it was. A
    // null expr counts zero occurrences and is refused here too.
    if (countVar(expr, target) != 1) return false;
    out = Isolated{};
    NodePtr left = expr;
    NodePtr right = mkVar(subject);
    // The equation is turned round first, because every rule expects the target on the left.
    addLine(out, left, right, "Byt om på siderne");
    for (int pass = 0;; ++pass) {
        // Tested before the limit, so a target freed by the last permitted rewrite still counts.
        // An expression that is the bare target succeeds here at once, with the subject as its
        // result.
        if (isTarget(left, target)) {
            out.expr = right;
            return true;
        }
        if (pass == kMaxPasses) return false;
        std::optional<Rewrite> next = rewriteOnce(left, right, target);
        if (!next) return false;
        // The Rewrite owns handles to the parts it kept, so they outlive the old trees released by
        // these assignments. The line is added afterwards and therefore shows the new sides.
        left = std::move(next->left);
        right = std::move(next->right);
        addLine(out, left, right, std::move(next->note));
    }
}

}  // namespace fl
