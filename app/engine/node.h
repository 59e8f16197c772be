#pragma once
// Expression trees: the one representation of a formula in the program.
// Nodes are immutable once made and share their children freely.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fl {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// Node kinds. The numbers are fixed; any other value is an invalid node.
enum NodeKind : std::int32_t { Num = 0, Pi = 1, Var = 2, Sum = 3, Product = 4, Pow = 5, Func = 6 };

struct Term {
    std::int32_t sign = 1;  // +1 or -1
    NodePtr node;
};

struct Factor {
    char op = '*';  // '*' or '/'
    NodePtr node;
};

struct Node {
    std::int32_t kind = Num;
    double value = 0;             // Num
    bool angle = false;           // Num: degrees, shown with "°"
    bool hasText = false;         // Num: carries the text the user typed
    std::string text;             // that typed text
    std::string name;             // Var, Func
    std::vector<Term> terms;      // Sum
    std::vector<Factor> factors;  // Product
    NodePtr base;                 // Pow
    NodePtr exponent;             // Pow
    NodePtr argument;             // Func
};

// Makers: build exactly the node asked for, no simplification.
NodePtr mkNum(double value, bool angle = false);
NodePtr mkPi();
NodePtr mkVar(std::string name);
NodePtr mkSum(std::vector<Term> terms);
NodePtr mkProduct(std::vector<Factor> factors);
NodePtr mkPow(NodePtr base, NodePtr exponent);
NodePtr mkFunc(std::string name, NodePtr argument);

// Merges nested sums; a lone positive term comes back without a sum around it.
NodePtr flatSum(std::vector<Term> terms);
// Merges nested products, folds numerator numbers into one leading coefficient,
// turns division by a unit fraction into multiplication and puts π first.
NodePtr flatProduct(std::vector<Factor> factors);

// Direct children in order: terms, factors, base then exponent, argument.
std::vector<NodePtr> children(const NodePtr& node);
// Rebuilds the node with each child replaced by fn(child), called in the order of children().
// Leaves (Num, Pi, Var) come back as the same handle without calling fn.
NodePtr mapChildren(const NodePtr& node, const std::function<NodePtr(const NodePtr&)>& fn);
int countVar(const NodePtr& node, const std::string& name);
std::set<std::string> collectVars(const NodePtr& node);

// Shared by the markup and the typesetter.
bool needsParens(const NodePtr& node, bool inner);
bool termNeedsParens(const Term& term, std::size_t index);
bool isPlainAtom(const NodePtr& node);

}  // namespace fl
