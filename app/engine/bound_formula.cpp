#include "engine/bound_formula.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/eval.h"

namespace fl {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

BoundFormula::BoundFormula(const NodePtr& node, const std::vector<std::string>& names) {
    emit(node, names, 0);
}

// Appends the steps that leave the node's value on a stack already height deep; returns the
// greatest height they reach. Sums and products start from 0 and 1 and fold their terms in
// order, exactly as evalNode does, so every result is the same.
std::size_t BoundFormula::emit(const NodePtr& node, const std::vector<std::string>& names, std::size_t height) {
    if (!node) throw std::runtime_error("ukendt node");
    std::size_t top = height + 1;
    switch (node->kind) {
    case Num:
        program_.push_back({Op::Push, 0, node->value});
        break;
    case Pi:
        program_.push_back({Op::Push, 0, kPi});
        break;
    case Var: {
        const auto slot = std::find(names.begin(), names.end(), node->name);
        if (slot == names.end()) throw std::runtime_error("mangler " + node->name);
        program_.push_back({Op::Load, static_cast<std::int32_t>(slot - names.begin()), 0});
        break;
    }
    case Sum:
        program_.push_back({Op::Push, 0, 0.0});
        for (const Term& t : node->terms) {
            top = std::max(top, emit(t.node, names, height + 1));
            program_.push_back({Op::AddSigned, t.sign, 0});
        }
        break;
    case Product:
        program_.push_back({Op::Push, 0, 1.0});
        for (const Factor& f : node->factors) {
            top = std::max(top, emit(f.node, names, height + 1));
            program_.push_back({f.op == '*' ? Op::Mul : Op::Div, 0, 0});
        }
        break;
    case Pow:
        top = emit(node->base, names, height);  // the base first, as evalNode takes it
        if (node->exponent && node->exponent->kind == Num) {  // U**2: one step, the same pow
            program_.push_back({Op::PowBy, 0, node->exponent->value});
            break;
        }
        top = std::max(top, emit(node->exponent, names, height + 1));
        program_.push_back({Op::Pow, 0, 0});
        break;
    case Func: {
        const int code = functionCode(node->name);
        if (code < 0) throw std::runtime_error("ukendt funktion " + node->name);
        top = emit(node->argument, names, height);
        program_.push_back({Op::Func, code, 0});
        break;
    }
    default:
        throw std::runtime_error("ukendt node");
    }
    maxHeight_ = std::max(maxHeight_, top);
    return top;
}

double BoundFormula::eval(const double* values) const {
    // A formula of the collection fits the small stack; a deeper one gets a heap one.
    constexpr std::size_t smallHeight = 32;
    double small[smallHeight];
    std::vector<double> large;
    double* stack = small;
    if (maxHeight_ > smallHeight) {
        large.resize(maxHeight_);
        stack = large.data();
    }
    std::size_t n = 0;
    for (const Step& s : program_) {
        switch (s.op) {
        case Op::Push:
            stack[n++] = s.value;
            break;
        case Op::Load:
            stack[n++] = values[s.arg];
            break;
        case Op::AddSigned:
            --n;
            stack[n - 1] += static_cast<double>(s.arg) * stack[n];
            break;
        case Op::Mul:
            --n;
            stack[n - 1] *= stack[n];
            break;
        case Op::Div:
            --n;
            stack[n - 1] /= stack[n];
            break;
        case Op::Pow:
            --n;
            stack[n - 1] = std::pow(stack[n - 1], stack[n]);
            break;
        case Op::PowBy:
            stack[n - 1] = std::pow(stack[n - 1], s.value);
            break;
        case Op::Func:
            stack[n - 1] = evalFunction(s.arg, stack[n - 1]);
            break;
        }
    }
    return n > 0 ? stack[n - 1] : 0.0;
}

}  // namespace fl
