#include "engine/eval.h"

#include <cmath>
#include <iterator>
#include <limits>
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

namespace {

const char* const functionOrder[] = {"sqrt", "abs", "log", "ln", "sin", "cos", "tan", "asin", "acos", "atan"};

}  // namespace

int functionCode(const std::string& name) {
    for (int code = 0; code < static_cast<int>(std::size(functionOrder)); ++code)
        if (name == functionOrder[code]) return code;
    return -1;
}

double evalFunction(int code, double x) {
    switch (code) {
    case 0: return std::sqrt(x);
    case 1: return std::fabs(x);
    case 2: return std::log10(x);
    case 3: return std::log(x);
    case 4: return std::sin(x * kDegree);
    case 5: return std::cos(x * kDegree);
    case 6: return std::tan(x * kDegree);
    case 7: return std::asin(x) / kDegree;
    case 8: return std::acos(x) / kDegree;
    case 9: return std::atan(x) / kDegree;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

double evalFunc(const std::string& name, double x) {
    const int code = functionCode(name);
    if (code < 0) throw std::runtime_error("ukendt funktion " + name);
    return evalFunction(code, x);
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
