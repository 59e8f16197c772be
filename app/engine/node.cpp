/*
 * Builds, normalises and walks expression trees. The makers fill a fresh node and hand it out as a
 * const handle, which is why subtrees can be shared instead of copied. flatSum and flatProduct
 * first unroll nested nodes of their own kind into one list, carrying the outer sign or operator
 * down, and then decide whether a wrapper node is still needed. children defines the child order
 * that the counting and collecting walks depend on. The predicates at the end tell display code
 * when parentheses are needed and which nodes are simple.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/format.h"

namespace fl {

namespace {

// The only place a node is still mutable: callers set its fields and then return it as const.
std::shared_ptr<Node> fresh(std::int32_t kind)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

void appendFlatTerms(std::vector<Term>& out, const std::vector<Term>& terms, std::int32_t outerSign)
{
    for (const Term& t : terms) {
        // Signs multiply on the way down, so a-(b-c) becomes +a, -b, +c. A null node is passed on
        // as a term, not dropped.
        const std::int32_t sign = t.sign * outerSign;
        if (t.node && t.node->kind == Sum)
            appendFlatTerms(out, t.node->terms, sign);
        else
            out.push_back({sign, t.node});
    }
}

void appendFlatFactors(std::vector<Factor>& out, const std::vector<Factor>& factors, bool swapped)
{
    for (const Factor& f : factors) {
        // Inside a divided product every operator turns over, so a/(b/c) becomes *a, /b, *c.
        const char op = swapped ? (f.op == '*' ? '/' : '*') : f.op;
        // The operator already includes the outer swap, so dividing twice restores multiplication:
        // in 1/(a/(b/c)), b ends up in the numerator.
        if (f.node && f.node->kind == Product)
            appendFlatFactors(out, f.node->factors, op == '/');
        else
            out.push_back({op, f.node});
    }
}

bool isNum(const NodePtr& n)
{
    return n && n->kind == Num;
}

// Division by 1/n with integer n is written as multiplication by n.
void unitFractionsToMultiplication(std::vector<Factor>& factors)
{
    for (Factor& f : factors) {
        if (f.op != '/' || !isNum(f.node)) continue;
        const double v = f.node->value;
        // Only values strictly between 0 and 1 qualify, so division by 1 stays as it is. Written
        // as a negated range, the test also turns away NaN.
        if (!(v > 0 && v < 1)) continue;
        const double n = std::round(1 / v);
        // The tolerance absorbs rounding in 1/v. For 0.25 the reciprocal is 4 and the factor
        // becomes *4; for 0.3 it is 3.33, too far from 3, and the division stays.
        if (std::fabs(1 / v - n) <= 1e-9) f = {'*', mkNum(n)};
    }
}

}  // namespace

NodePtr mkNum(double value, bool angle)
{
    auto n = fresh(Num);
    n->value = value;
    n->angle = angle;
    return n;
}

NodePtr mkPi()
{
    return fresh(Pi);
}

NodePtr mkVar(std::string name)
{
    auto n = fresh(Var);
    n->name = std::move(name);
    return n;
}

NodePtr mkSum(std::vector<Term> terms)
{
    auto n = fresh(Sum);
    n->terms = std::move(terms);
    return n;
}

NodePtr mkProduct(std::vector<Factor> factors)
{
    auto n = fresh(Product);
    n->factors = std::move(factors);
    return n;
}

NodePtr mkPow(NodePtr base, NodePtr exponent)
{
    auto n = fresh(Pow);
    n->base = std::move(base);
    n->exponent = std::move(exponent);
    return n;
}

NodePtr mkFunc(std::string name, NodePtr argument)
{
    auto n = fresh(Func);
    n->name = std::move(name);
    n->argument = std::move(argument);
    return n;
}

NodePtr flatSum(std::vector<Term> terms)
{
    std::vector<Term> flat;
    appendFlatTerms(flat, terms, 1);
    // A lone negative term keeps its sum, because the sign is stored in the term and would be lost
    // with it. An empty list gives an empty sum.
    if (flat.size() == 1 && flat[0].sign == 1) return flat[0].node;
    return mkSum(std::move(flat));
}

NodePtr flatProduct(std::vector<Factor> factors)
{
    std::vector<Factor> flat;
    appendFlatFactors(flat, factors, false);
    // Must run before the split below, so that the new multipliers are folded into the
    // coefficient: x/0.5 becomes 2*x.
    unitFractionsToMultiplication(flat);

    std::vector<Factor> numerator, denominator;
    // Numerator numbers are multiplied into this and their nodes dropped, along with any angle
    // mark or typed text. Numbers in the denominator are left alone.
    double coefficient = 1.0;
    for (Factor& f : flat) {
        if (f.op != '*')
            denominator.push_back(std::move(f));
        else if (isNum(f.node))
            coefficient *= f.node->value;
        else
            numerator.push_back(std::move(f));
    }
    // A stable partition, so the factors other than π keep their order.
    std::stable_partition(numerator.begin(), numerator.end(),
                          [](const Factor& f) { return f.node && f.node->kind == Pi; });
    // A coefficient of 1 is left out unless nothing else is in the numerator; 1/x needs it. After
    // this line the numerator is never empty.
    if (coefficient != 1.0 || numerator.empty()) numerator.insert(numerator.begin(), Factor{'*', mkNum(coefficient)});

    numerator.insert(numerator.end(), std::make_move_iterator(denominator.begin()),
                     std::make_move_iterator(denominator.end()));
    // A single remaining factor is therefore always a multiplied one, and its node can stand
    // without the operator.
    if (numerator.size() == 1) return numerator[0].node;
    return mkProduct(std::move(numerator));
}

std::vector<NodePtr> children(const NodePtr& node)
{
    std::vector<NodePtr> out;
    if (!node) return out;
    switch (node->kind) {
    case Sum:
        for (const Term& t : node->terms) out.push_back(t.node);
        break;
    case Product:
        for (const Factor& f : node->factors) out.push_back(f.node);
        break;
    case Pow:
        out.push_back(node->base);
        out.push_back(node->exponent);
        break;
    case Func:
        out.push_back(node->argument);
        break;
    // Numbers, π, variables and invalid kinds have no children.
    default:
        break;
    }
    return out;
}

NodePtr mapChildren(const NodePtr& node, const std::function<NodePtr(const NodePtr&)>& fn)
{
    // Rebuilding uses the plain makers, so the result keeps its shape even when fn returns a
    // nested sum or a number that could be folded.
    if (!node) return node;
    switch (node->kind) {
    case Sum: {
        std::vector<Term> terms;
        for (const Term& t : node->terms) terms.push_back({t.sign, fn(t.node)});
        return mkSum(std::move(terms));
    }
    case Product: {
        std::vector<Factor> factors;
        for (const Factor& f : node->factors) factors.push_back({f.op, fn(f.node)});
        return mkProduct(std::move(factors));
    }
    case Pow: {
        NodePtr base = fn(node->base);  // base before exponent, in this order
        NodePtr exponent = fn(node->exponent);
        return mkPow(std::move(base), std::move(exponent));
    }
    case Func:
        return mkFunc(node->name, fn(node->argument));
    default:
        return node;
    }
}

int countVar(const NodePtr& node, const std::string& name)
{
    if (!node) return 0;
    // Only variable nodes count; a function with the same name does not. A subtree shared by two
    // parents is counted once for each.
    if (node->kind == Var) return node->name == name ? 1 : 0;
    int count = 0;
    for (const NodePtr& c : children(node)) count += countVar(c, name);
    return count;
}

namespace {
void collectVarsInto(const NodePtr& node, std::set<std::string>& out)
{
    if (!node) return;
    if (node->kind == Var) out.insert(node->name);
    for (const NodePtr& c : children(node)) collectVarsInto(c, out);
}
}  // namespace

std::set<std::string> collectVars(const NodePtr& node)
{
    std::set<std::string> out;
    // The set removes repeats and sorts the names.
    collectVarsInto(node, out);
    return out;
}

bool needsParens(const NodePtr& node, bool inner)
{
    // inner says that the node stands as an operand of something else; on its own it never needs
    // parentheses.
    if (!inner || !node) return false;
    return node->kind == Sum || (node->kind == Num && node->value < 0);
}

bool termNeedsParens(const Term& term, std::size_t index)
{
    if (!term.node) return false;
    if (term.node->kind == Sum) return true;
    // A negative number may open a sum bare, but after another term it would put two signs side by
    // side.
    return term.node->kind == Num && term.node->value < 0 && index != 0;
}

bool isPlainAtom(const NodePtr& node)
{
    if (!node) return false;
    switch (node->kind) {
    case Var:
    case Pi:
        return true;
    case Num:
        // The formatted text is searched for a multiplication dot, which shows up when the number
        // is written with a power of ten, as for 0.0005.
        return node->value >= 0 && !node->angle && app::formatNumber(node->value, 5).find("·") == std::string::npos;
    default:
        return false;
    }
}

}  // namespace fl
