#include "engine/eval.h"

#include <cmath>
#include <stdexcept>

namespace fl {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = 0.017453292519943295;  // π/180; conversions are exactly * and / by it

const std::map<std::string, std::string>& inverseFunctionTable() {
    static const std::map<std::string, std::string> table{
        {"sin", "asin"}, {"asin", "sin"}, {"cos", "acos"},
        {"acos", "cos"}, {"tan", "atan"}, {"atan", "tan"}};
    return table;
}

}  // namespace

const std::map<std::string, std::string>& inverseFunctions = inverseFunctionTable();

double evalFunc(const std::string& name, double x) {
    if (name == "sqrt") return std::sqrt(x);
    if (name == "abs") return std::fabs(x);
    if (name == "log") return std::log10(x);
    if (name == "ln") return std::log(x);
    if (name == "sin") return std::sin(x * kDegree);
    if (name == "cos") return std::cos(x * kDegree);
    if (name == "tan") return std::tan(x * kDegree);
    if (name == "asin") return std::asin(x) / kDegree;
    if (name == "acos") return std::acos(x) / kDegree;
    if (name == "atan") return std::atan(x) / kDegree;
    throw std::runtime_error("ukendt funktion " + name);
}

double evalNode(const NodePtr& node, const VarMap& vars) {
    if (!node) throw std::runtime_error("ukendt node");
    switch (node->kind) {
    case Num:
        return node->value;
    case Pi:
        return kPi;
    case Var: {
        const auto it = vars.find(node->name);
        if (it == vars.end()) throw std::runtime_error("mangler " + node->name);
        return it->second;
    }
    case Sum: {
        double sum = 0.0;
        for (const Term& t : node->terms) sum += static_cast<double>(t.sign) * evalNode(t.node, vars);
        return sum;
    }
    case Product: {
        double product = 1.0;
        for (const Factor& f : node->factors) {
            const double v = evalNode(f.node, vars);
            if (f.op == '*')
                product *= v;
            else
                product /= v;
        }
        return product;
    }
    case Pow: {
        const double base = evalNode(node->base, vars);
        return std::pow(base, evalNode(node->exponent, vars));
    }
    case Func:
        return evalFunc(node->name, evalNode(node->argument, vars));
    default:
        throw std::runtime_error("ukendt node");
    }
}

}  // namespace fl
