/*
 * Checks the tree makers, the two flattening functions, the parenthesis predicates and the tree
 * walkers. Most expectations are tree text, which spells out every sign and operator and so
 * exposes a wrong order or a lost wrapper. Where sharing matters, handles are compared instead,
 * since two equal trees can still be different nodes. The small helpers at the top build signed
 * terms and factors so that the inputs read like formulas.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine/tree_text_test_support.h"

using namespace fl;

namespace {

NodePtr x()
{
    // Each call makes a new node, so tests that compare handles keep one in a variable.
    return mkVar("x");
}
Term plus(NodePtr n)
{
    return {1, std::move(n)};
}
Term minus(NodePtr n)
{
    return {-1, std::move(n)};
}
Factor times(NodePtr n)
{
    return {'*', std::move(n)};
}
Factor over(NodePtr n)
{
    return {'/', std::move(n)};
}

}  // namespace

TEST(Node, FreshNodeIsZeroAndMakersSetOnlyTheirFields)
{
    // Makers start from this same default state, so whatever they do not set has the values
    // checked here.
    const Node fresh;
    EXPECT_EQ(fresh.kind, Num);
    EXPECT_EQ(fresh.value, 0.0);
    EXPECT_FALSE(fresh.angle);
    EXPECT_FALSE(fresh.hasText);
    EXPECT_TRUE(fresh.text.empty() && fresh.name.empty() && fresh.terms.empty() && fresh.factors.empty());
    EXPECT_FALSE(fresh.base || fresh.exponent || fresh.argument);

    const NodePtr angle = mkNum(30, true);
    EXPECT_EQ(angle->kind, Num);
    EXPECT_TRUE(angle->angle);
    EXPECT_FALSE(angle->hasText);

    // Makers do not simplify: a product of x and 1 stays a product of two factors.
    const NodePtr p = mkProduct({times(x()), times(mkNum(1))});
    EXPECT_EQ(treeText(p), "prod(*x,*1)");
    const NodePtr f = mkFunc("sin", x());
    EXPECT_EQ(f->kind, Func);
    EXPECT_EQ(f->name, "sin");
    EXPECT_EQ(mkPi()->kind, Pi);
}

TEST(Node, FlatSum)
{
    const NodePtr a = mkVar("a");
    EXPECT_EQ(flatSum({plus(a)}), a);  // the very handle, no sum around it
    // The minus belongs to the term, not to the node, so the sum around it has to stay.
    EXPECT_EQ(treeText(flatSum({minus(a)})), "sum(-a)");
    EXPECT_EQ(treeText(flatSum({})), "sum()");

    // Used twice below: added, its signs stay; subtracted, they turn to -b and +c.
    const NodePtr bMinusC = mkSum({plus(mkVar("b")), minus(mkVar("c"))});
    EXPECT_EQ(treeText(flatSum({plus(a), plus(bMinusC)})), "sum(+a,+b,-c)");
    // Signs multiply through any depth; order and numbers are kept.
    const NodePtr nested = mkSum({minus(mkSum({minus(mkVar("d")), plus(mkNum(2))}))});
    // In nested, d has two minus signs above it in all and comes out positive, while 2 has one and
    // comes out as -2. The numbers 1 and -2 are not added together, unlike the numerator numbers
    // of a product.
    EXPECT_EQ(treeText(flatSum({plus(mkNum(1)), minus(bMinusC), plus(nested)})), "sum(+1,-b,+c,+d,-2)");
}

TEST(Node, FlatProduct)
{
    struct Case {
        const char* what;
        // The factors as given to flatProduct, before any merging.
        std::vector<Factor> factors;
        const char* tree;
    };
    const NodePtr a = mkVar("a");
    // The cases cover folding, moving π, unit fractions and nesting. Next to 0.5 and 0.25, 0.3 and
    // 1 show divisors that stay divisions. In the long case π moves to the front, while the 2
    // remains a divisor between b and z. In the last case b is divided twice and returns to the
    // numerator, while a and c stay below: b/(a*c).
    const Case cases[] = {
        {"*2 *x *3", {times(mkNum(2)), times(x()), times(mkNum(3))}, "prod(*6,*x)"},
        {"*x *PI", {times(x()), times(mkPi())}, "prod(*PI,*x)"},
        {"*x /0.5", {times(x()), over(mkNum(0.5))}, "prod(*2,*x)"},
        {"*x /0.25", {times(x()), over(mkNum(0.25))}, "prod(*4,*x)"},
        {"*x /0.3", {times(x()), over(mkNum(0.3))}, "prod(*x,/0.3)"},
        {"*x /1", {times(x()), over(mkNum(1))}, "prod(*x,/1)"},
        {"*1 *x", {times(mkNum(1)), times(x())}, "x"},
        {"/x", {over(x())}, "prod(*1,/x)"},
        {"*2 *3", {times(mkNum(2)), times(mkNum(3))}, "6"},
        {"*a /(b/c)", {times(a), over(mkProduct({times(mkVar("b")), over(mkVar("c"))}))}, "prod(*a,*c,/b)"},
        {"*(a/b) *y /2 *PI /z",
         {times(mkProduct({times(a), over(mkVar("b"))})), times(mkVar("y")), over(mkNum(2)), times(mkPi()),
          over(mkVar("z"))},
         "prod(*PI,*a,*y,/b,/2,/z)"},
        {"/(a/(b/c))",
         {over(mkProduct({times(a), over(mkProduct({times(mkVar("b")), over(mkVar("c"))}))}))},
         "prod(*b,/a,/c)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(treeText(flatProduct(c.factors)), c.tree);
    }
    // With a coefficient of 1 and one factor left, the given node itself comes back.
    EXPECT_EQ(flatProduct({times(a)}), a);
}

TEST(Node, FlatProductFoldedNumbersLoseAngleAndText)
{
    // Makers return const nodes, so a mutable copy is made to give the number its typed text.
    auto typed = std::make_shared<Node>(*mkNum(2, true));
    typed->hasText = true;
    typed->text = "2,0";
    const NodePtr folded = flatProduct({times(typed), times(mkNum(3)), times(x())});
    // Fatal, because the lines below index the factors of a product.
    ASSERT_EQ(folded->kind, Product);
    // The coefficient always leads: 2 and 3 fold into a new node with the value 6, which has no
    // reason to carry the angle or text of either.
    const NodePtr coefficient = folded->factors[0].node;
    EXPECT_EQ(coefficient->value, 6.0);
    EXPECT_FALSE(coefficient->angle);
    EXPECT_FALSE(coefficient->hasText);
    EXPECT_TRUE(coefficient->text.empty());
}

TEST(Node, ParenthesisPredicates)
{
    const Term negativeFive = minus(mkNum(5));
    // A positive term around a negative number, the opposite of the line above: here the minus is
    // part of the number and would follow a plus sign.
    const Term negativeNumber{1, mkNum(-5)};
    const Term sumTerm{1, mkSum({plus(x()), plus(mkNum(1))})};
    EXPECT_FALSE(termNeedsParens(negativeNumber, 0));
    EXPECT_TRUE(termNeedsParens(negativeNumber, 1));
    // A sum used as a term is wrapped even in first place, unlike a negative number.
    EXPECT_TRUE(termNeedsParens(sumTerm, 0));
    EXPECT_FALSE(termNeedsParens(negativeFive, 1));  // the sign lives in the term, the number is 5
    EXPECT_FALSE(termNeedsParens(Term{1, x()}, 3));

    EXPECT_FALSE(needsParens(mkNum(-5), false));
    EXPECT_TRUE(needsParens(mkNum(-5), true));
    EXPECT_TRUE(needsParens(sumTerm.node, true));
    EXPECT_FALSE(needsParens(sumTerm.node, false));
    // A power binds tighter than its surroundings, so it stands as an operand without parentheses.
    EXPECT_FALSE(needsParens(mkPow(x(), mkNum(2)), true));
    EXPECT_FALSE(needsParens(mkNum(5), true));
}

TEST(Node, IsPlainAtom)
{
    struct Case {
        const char* what;
        NodePtr node;
        bool plain;
    };
    // Zero and 0.001 are plain, but 0.0005 and 1e7 are not, because they are displayed with a
    // power of ten. A sum of one term is still a sum and is refused.
    const Case cases[] = {
        {"x", x(), true},
        {"PI", mkPi(), true},
        {"0", mkNum(0), true},
        {"230", mkNum(230), true},
        {"0.001", mkNum(0.001), true},
        {"0.0005 (power of ten)", mkNum(0.0005), false},
        {"1e7 (power of ten)", mkNum(1e7), false},
        {"-5", mkNum(-5), false},
        {"30 degrees", mkNum(30, true), false},
        {"sum", mkSum({plus(x())}), false},
        {"sin(x)", mkFunc("sin", x()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isPlainAtom(c.node), c.plain);
    }
}

TEST(Node, WalkersCountAndCollect)
{
    // Two separate nodes with the same name, so the count has to go by name and not by handle.
    const NodePtr xx = mkProduct({times(x()), times(x())});
    const NodePtr expr = mkSum({plus(xx), plus(mkVar("y"))});
    EXPECT_EQ(countVar(expr, "x"), 2);
    EXPECT_EQ(countVar(expr, "y"), 1);
    EXPECT_EQ(countVar(expr, "z"), 0);

    const NodePtr omegaL = mkProduct({times(mkNum(2)), times(mkPi()), times(mkVar("f")), times(mkVar("L"))});
    // The numbers and π add nothing to the set; only f and L are variables.
    EXPECT_EQ(collectVars(omegaL), (std::set<std::string>{"L", "f"}));
    // Names are found below a function and in both the base and the exponent of a power.
    EXPECT_EQ(collectVars(mkFunc("sin", mkPow(mkVar("a"), mkVar("b")))), (std::set<std::string>{"a", "b"}));

    const NodePtr pow = mkPow(mkVar("b"), mkVar("e"));
    const auto kids = children(pow);
    ASSERT_EQ(kids.size(), 2u);
    // Base first, then exponent, by handle: children passes on the stored nodes and makes no
    // copies.
    EXPECT_EQ(kids[0], pow->base);
    EXPECT_EQ(kids[1], pow->exponent);
    EXPECT_TRUE(children(mkNum(1)).empty());
}

TEST(Node, MapChildrenKeepsLeavesAndCallsInOrder)
{
    int calls = 0;
    const auto counting = [&](const NodePtr& n) {
        ++calls;
        return n;
    };
    // Leaves must come back as the same handle, and the counter shows that the callback was never
    // run for them.
    for (const NodePtr& leaf : {mkNum(1), mkPi(), x()}) EXPECT_EQ(mapChildren(leaf, counting), leaf);
    EXPECT_EQ(calls, 0);

    std::vector<std::string> seen;
    const auto recording = [&](const NodePtr& n) {
        seen.push_back(treeText(n));
        // Adding one makes each replacement differ from its original, so the result proves that
        // the returned nodes were used, each in its own place.
        return mkNum(n->value + 1);
    };
    const NodePtr pow = mapChildren(mkPow(mkNum(2), mkNum(3)), recording);
    // The order of the calls is checked separately, since the rebuilt tree would look the same if
    // the exponent had been visited first.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(treeText(pow), "pow(3,4)");

    // Signs, operators and function names survive the rebuild.
    const auto same = [](const NodePtr& n) { return n; };
    const NodePtr sum = mkSum({minus(x()), plus(mkNum(2))});
    const NodePtr prod = mkProduct({over(x()), times(mkNum(2))});
    EXPECT_EQ(treeText(mapChildren(sum, same)), "sum(-x,+2)");
    EXPECT_EQ(treeText(mapChildren(prod, same)), "prod(/x,*2)");
    EXPECT_EQ(treeText(mapChildren(mkFunc("ln", x()), same)), "ln(x)");
    // Unchanged children are shared, not copied.
    EXPECT_EQ(mapChildren(sum, same)->terms[0].node, sum->terms[0].node);
}
