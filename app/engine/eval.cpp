#include "engine/eval.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "core/math_constants.h"
#include "core/snap_to_zero.h"

namespace fl {

namespace {

const std::map<std::string, std::string>& inverseFunctionTable()
{
    static const std::map<std::string, std::string> table{{"sin", "asin"}, {"asin", "sin"}, {"cos", "acos"},
                                                          {"acos", "cos"}, {"tan", "atan"}, {"atan", "tan"}};
    return table;
}

}  // namespace

const std::map<std::string, std::string>& inverseFunctions = inverseFunctionTable();

namespace {

struct NamedFunction {
    const char* name;
    UnaryFunction apply;
};

// In the order of their codes.
const NamedFunction functionTable[] = {
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"abs", [](double x) { return std::fabs(x); }},
    {"log", [](double x) { return std::log10(x); }},
    {"ln", [](double x) { return std::log(x); }},
    {"sin", [](double x) { return std::sin(x * fl::radiansPerDegree); }},
    {"cos", [](double x) { return std::cos(x * fl::radiansPerDegree); }},
    {"tan", [](double x) { return std::tan(x * fl::radiansPerDegree); }},
    {"asin", [](double x) { return std::asin(x) / fl::radiansPerDegree; }},
    // A cosine a few units of the last place below 1 is 1 computed with rounding: acos would
    // turn that noise into an angle of about 10⁻⁶°.
    {"acos",
     [](double x) {
         return x >= 1 - 4 * std::numeric_limits<double>::epsilon() && x <= 1 ? 0.0
                                                                              : std::acos(x) / fl::radiansPerDegree;
     }},
    {"atan", [](double x) { return std::atan(x) / fl::radiansPerDegree; }},
};
constexpr int functionCount = static_cast<int>(std::size(functionTable));

}  // namespace

int functionCode(const std::string& name)
{
    for (int code = 0; code < functionCount; ++code)
        if (name == functionTable[code].name) return code;
    return -1;
}

UnaryFunction functionOf(int code)
{
    return code >= 0 && code < functionCount ? functionTable[code].apply : nullptr;
}

double evalFunction(int code, double x)
{
    const UnaryFunction f = functionOf(code);
    return f ? f(x) : std::numeric_limits<double>::quiet_NaN();
}

double raisePower(double base, double exponent)
{
    // The square, by far the commonest power, is one correctly rounded multiplication.
    return exponent == 2 ? base * base : std::pow(base, exponent);
}

double evalFunc(const std::string& name, double x)
{
    const int code = functionCode(name);
    if (code < 0) throw std::runtime_error("ukendt funktion " + name);
    return evalFunction(code, x);
}

namespace {

// evalNode, or with each sum whose terms cancel to the arithmetic's last digits set to 0: a value
// typed as the difference of two others (Z = XL − XC) leaves one of 10⁻¹⁵ there, which a square
// root turns into no answer and a product into a value of its own.
double evaluate(const NodePtr& node, const VarMap& vars, bool snapSums)
{
    if (!node) throw std::runtime_error("ukendt node");
    switch (node->kind) {
    case Num:
        return node->value;
    case Pi:
        return fl::pi;
    case Var: {
        const auto it = vars.find(node->name);
        if (it == vars.end()) throw std::runtime_error("mangler " + node->name);
        return it->second;
    }
    case Sum: {
        double sum = 0.0, size = 0.0;
        for (const Term& t : node->terms) {
            const double v = evaluate(t.node, vars, snapSums);
            sum += static_cast<double>(t.sign) * v;
            size += std::fabs(v);
        }
        return snapSums && std::isfinite(sum) ? app::snapToZero(sum, size) : sum;
    }
    case Product: {
        double product = 1.0;
        for (const Factor& f : node->factors) {
            const double v = evaluate(f.node, vars, snapSums);
            if (f.op == '*')
                product *= v;
            else
                product /= v;
        }
        return product;
    }
    case Pow: {
        const double base = evaluate(node->base, vars, snapSums);
        return raisePower(base, evaluate(node->exponent, vars, snapSums));
    }
    case Func:
        return evalFunc(node->name, evaluate(node->argument, vars, snapSums));
    default:
        throw std::runtime_error("ukendt node");
    }
}

}  // namespace

double evalNode(const NodePtr& node, const VarMap& vars)
{
    return evaluate(node, vars, false);
}

double workedScale(const NodePtr& node, const VarMap& vars)
{
    switch (node->kind) {
    case Sum: {
        double size = 0;
        for (const Term& t : node->terms) size += workedScale(t.node, vars);
        return size;
    }
    case Product: {
        double size = 1;
        for (const Factor& f : node->factors)
            size = f.op == '/' ? size / std::fabs(evalNode(f.node, vars)) : size * workedScale(f.node, vars);
        return size;
    }
    case Pow: {
        const double e = evalNode(node->exponent, vars);
        return e > 0 ? std::pow(workedScale(node->base, vars), e) : std::fabs(evalNode(node, vars));
    }
    case Func:
        if (node->name == "sin" || node->name == "cos") return 1;
        if (node->name == "sqrt") return std::sqrt(workedScale(node->argument, vars));
        return std::fabs(evalNode(node, vars));
    default:
        return std::fabs(evalNode(node, vars));
    }
}

bool hasZeroDivisor(const NodePtr& node, const VarMap& vars)
{
    if (!node) return false;
    if (node->kind == Product)
        for (const Factor& f : node->factors)
            if (f.op == '/' && evalNode(f.node, vars) == 0) return true;
    // 0 to a negative power is 1 divided by 0.
    if (node->kind == Pow && evalNode(node->base, vars) == 0 && evalNode(node->exponent, vars) < 0) return true;
    for (const NodePtr& child : children(node))
        if (hasZeroDivisor(child, vars)) return true;
    return false;
}

bool outgrowsNumbers(const NodePtr& node, const VarMap& vars)
{
    try {
        return std::isinf(evalNode(node, vars)) && !hasZeroDivisor(node, vars);
    } catch (const std::exception&) {
        return false;  // a name without a value: nothing was worked out
    }
}

double evalNodeSnapped(const NodePtr& node, const VarMap& vars)
{
    const double v = evaluate(node, vars, true);
    if (!std::isfinite(v) || v == 0) return v;
    double scale = std::fabs(v);
    try {
        scale = workedScale(node, vars);
    } catch (const std::exception&) {
        // a part without a value: the result is measured against itself
    }
    return app::snapToZero(v, scale);
}

double roundingReach(const NodePtr& expression, const VarMap& values, const HalfUnits& halfUnits)
{
    if (!expression) return 0;
    double reach = 0;
    try {
        const double at = evalNode(expression, values);
        for (const std::string& name : collectVars(expression)) {
            const auto h = halfUnits.find(name);
            if (h == halfUnits.end() || !(h->second > 0) || !values.count(name)) continue;
            VarMap moved = values;
            double largest = 0;
            for (const double step : {h->second, -h->second}) {
                moved[name] = values.at(name) + step;
                const double there = evalNode(expression, moved);
                if (std::isfinite(there)) largest = std::max(largest, std::fabs(there - at));
            }
            reach += largest;
        }
    } catch (const std::exception&) {
        // a side that cannot be worked out has no reach to add
    }
    return std::isfinite(reach) ? reach : 0;
}

}  // namespace fl
