#pragma once
// Numeric evaluation of expression trees. Angles are in degrees throughout.

#include <map>
#include <string>

#include "engine/node.h"

namespace fl {

using VarMap = std::map<std::string, double>;

// Throws std::runtime_error "mangler <name>" for a variable missing from vars,
// "ukendt node" for an invalid kind. Infinity and NaN pass through unchecked.
double evalNode(const NodePtr& node, const VarMap& vars);
// The size of the quantities the node's value is worked from: a sum counts as the sum of its
// terms' sizes, a product as the product of its factors' sizes, sin and cos as 1. A difference
// that cancels is so measured against its terms.
double workedScale(const NodePtr& node, const VarMap& vars);
// Whether working the node out divides by 0 somewhere (0 to a negative power included). Throws
// as evalNode does for a name without a value.
bool hasZeroDivisor(const NodePtr& node, const VarMap& vars);
// Whether the node's value is infinite from numbers too large for a double, not from a division
// by 0.
bool outgrowsNumbers(const NodePtr& node, const VarMap& vars);
// evalNode, with each sum that cancels to the arithmetic's last digits of its terms set to 0, and
// a result that is only the arithmetic's last digits of workedScale set to 0: the value a sheet
// works out.
double evalNodeSnapped(const NodePtr& node, const VarMap& vars);

// Half a unit in the last digit each typed value was written with, by name; a value worked out
// is absent (or 0).
using HalfUnits = std::map<std::string, double>;

// How far the rounding of the typed values an expression is worked from can move it: for each
// name, the larger move of the expression when that value goes half a unit up or down, summed.
// 0 when nothing in it was typed; a move that cannot be worked out counts 0.
double roundingReach(const NodePtr& expression, const VarMap& values, const HalfUnits& halfUnits);

// sqrt abs log ln sin cos tan asin acos atan; "ukendt funktion <name>" otherwise.
double evalFunc(const std::string& name, double x);
// The code of a function name for evalFunction, resolved once; -1 for an unknown name.
int functionCode(const std::string& name);
// The function of the code applied to x; NaN for a code functionCode never gives.
double evalFunction(int code, double x);
// The same function as a plain pointer, for callers that resolve it once; nullptr for such a code.
using UnaryFunction = double (*)(double);
UnaryFunction functionOf(int code);

// base ** exponent, as every evaluator raises a power.
double raisePower(double base, double exponent);

// sin<->asin, cos<->acos, tan<->atan (used by isolation).
extern const std::map<std::string, std::string>& inverseFunctions;

}  // namespace fl
