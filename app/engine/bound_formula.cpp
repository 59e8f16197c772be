#include "engine/bound_formula.h"
#include "core/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace fl {

namespace {

// The number a node stands for without any values: a number, π, or a part without variables
// (PI/(2*sqrt(2)), 1/2), worked out once here by the tree walk, so its bits are the same.
bool isConstant(const NodePtr& node, double& number)
{
    if (!node) return false;
    if (node->kind == Num)
        number = node->value;
    else if (node->kind == Pi)
        number = fl::pi;
    else if (node->kind != Var && collectVars(node).empty())
        number = evalNode(node, {});
    else
        return false;
    return true;
}

}  // namespace

BoundFormula::BoundFormula(const NodePtr& node, const std::vector<std::string>& names)
{
    emit(node, names, 0);
}

void BoundFormula::add(Op op, double number, std::uint32_t slot)
{
    if (fuseWithPush(op, number, slot)) return;
    Step step{op, 0, slot, {}};
    step.number = number;
    program_.push_back(step);
}

// A step that combines the value a plain push just loaded joins that push: the same operation
// on the same operands, one dispatch fewer.
bool BoundFormula::fuseWithPush(Op op, double number, std::uint32_t slot)
{
    if (program_.empty()) return false;
    Step& last = program_.back();
    // A sum's start 0 + x, then ± c with c not 0: x ± c has the same bits, as 0 + x only turns −0
    // into 0, and both then give ±c.
    if ((op == Op::AddNumber || op == Op::SubNumber) && number != 0) {
        if (last.op == Op::ZeroPlus) {
            last.op = op;
            last.number = number;
            return true;
        }
        if (last.op == Op::PushNumberAddSlot && last.number == 0) {
            last.op = op == Op::AddNumber ? Op::PushSlotAddNumber : Op::PushSlotSubNumber;
            last.number = number;
            return true;
        }
    }
    if (last.op == Op::PushNumber) {
        static constexpr Op byNumber[] = {Op::PushNumberAddSlot, Op::PushNumberSubSlot, Op::PushNumberMulSlot,
                                          Op::PushNumberDivSlot};
        static constexpr Op slotOps[] = {Op::AddSlot, Op::SubSlot, Op::MulSlot, Op::DivSlot};
        for (std::size_t i = 0; i < std::size(slotOps); ++i) {
            if (op != slotOps[i]) continue;
            last.op = byNumber[i];
            last.slot = slot;
            return true;
        }
        return false;
    }
    if (last.op != Op::PushSlot) return false;
    static constexpr Op numberOps[] = {Op::AddNumber, Op::SubNumber, Op::MulNumber, Op::DivNumber};
    static constexpr Op withNumber[] = {Op::PushSlotAddNumber, Op::PushSlotSubNumber, Op::PushSlotMulNumber,
                                        Op::PushSlotDivNumber};
    static constexpr Op slotOps[] = {Op::AddSlot, Op::SubSlot, Op::MulSlot, Op::DivSlot};
    static constexpr Op withSlot[] = {Op::PushSlotAddSlot, Op::PushSlotSubSlot, Op::PushSlotMulSlot,
                                      Op::PushSlotDivSlot};
    if (op == Op::Square) {
        last.op = Op::PushSlotSquare;
        return true;
    }
    for (std::size_t i = 0; i < std::size(numberOps); ++i) {
        if (op == numberOps[i]) {
            last.op = withNumber[i];
            last.number = number;
            return true;
        }
        if (op == slotOps[i] && slot <= UINT16_MAX) {
            last.op = withSlot[i];
            last.slot2 = static_cast<std::uint16_t>(slot);
            return true;
        }
    }
    return false;
}

std::uint32_t BoundFormula::slotOf(const std::string& name, const std::vector<std::string>& names) const
{
    const auto slot = std::find(names.begin(), names.end(), name);
    if (slot == names.end()) throw std::runtime_error("mangler " + name);
    return static_cast<std::uint32_t>(slot - names.begin());
}

// Appends the steps that set the value aside on a stack height deep and leave the node's value
// in its place; returns the greatest height they reach. Sums and products start from 0 and 1 and
// fold their terms in order, exactly as evalNode does, so every result is the same: the terms
// without variables that lead are added up here, 1 · x is x, x + −y is x − y, and a first term
// worked out on its own is added to 0 after it (0 + x differs from x for −0).
std::size_t BoundFormula::emit(const NodePtr& node, const std::vector<std::string>& names, std::size_t height)
{
    if (!node) throw std::runtime_error("ukendt node");
    std::size_t top = height + 1;
    double number = 0;
    if (isConstant(node, number)) {
        add(Op::PushNumber, number);
        maxHeight_ = std::max(maxHeight_, top);
        return top;
    }
    switch (node->kind) {
    case Var:
        add(Op::PushSlot, 0, slotOf(node->name, names));
        break;
    case Sum: {
        auto t = node->terms.begin();
        double sum = 0.0;
        bool folded = false;
        for (; t != node->terms.end() && isConstant(t->node, number); ++t, folded = true)
            sum += static_cast<double>(t->sign) * number;
        if (!folded && t != node->terms.end() && t->node && t->node->kind != Var) {
            top = emit(t->node, names, height);
            add(t->sign < 0 ? Op::ZeroMinus : Op::ZeroPlus);
            ++t;
        } else {
            add(Op::PushNumber, sum);
        }
        for (; t != node->terms.end(); ++t)
            top = std::max(top, emitCombined(t->sign < 0 ? Combine::Sub : Combine::Add, t->node, names, height + 1));
        break;
    }
    case Product: {
        auto f = node->factors.begin();
        double product = 1.0;
        bool folded = false;
        for (; f != node->factors.end() && isConstant(f->node, number); ++f, folded = true)
            product = f->op == '*' ? product * number : product / number;
        if (!folded && f != node->factors.end() && f->op == '*') {
            top = emit((f++)->node, names, height);
        } else if (!folded && f != node->factors.end() && f->node && f->node->kind != Var) {
            top = emit((f++)->node, names, height);
            add(Op::OneOver);
        } else {
            add(Op::PushNumber, product);
        }
        for (; f != node->factors.end(); ++f)
            top = std::max(top, emitCombined(f->op == '*' ? Combine::Mul : Combine::Div, f->node, names, height + 1));
        break;
    }
    case Pow:
        top = emit(node->base, names, height);  // the base first, as evalNode takes it
        if (node->exponent && isConstant(node->exponent, number)) {
            add(number == 2 ? Op::Square : Op::PowNumber, number);  // as raisePower does
            break;
        }
        top = std::max(top, emit(node->exponent, names, height + 1));
        add(Op::PowStack);
        break;
    case Func: {
        const UnaryFunction function = functionOf(functionCode(node->name));
        if (!function) throw std::runtime_error("ukendt funktion " + node->name);
        top = emit(node->argument, names, height);
        Step call{Op::Call, 0, 0, {}};
        call.function = function;
        program_.push_back(call);
        break;
    }
    default:
        throw std::runtime_error("ukendt node");
    }
    maxHeight_ = std::max(maxHeight_, top);
    return top;
}

// Folds the node into the value with how: a number or a variable straight from its operand, any
// other node worked out first on top of the value.
std::size_t BoundFormula::emitCombined(Combine how, const NodePtr& node, const std::vector<std::string>& names,
                                       std::size_t height)
{
    static constexpr Op number[] = {Op::AddNumber, Op::SubNumber, Op::MulNumber, Op::DivNumber};
    static constexpr Op slot[] = {Op::AddSlot, Op::SubSlot, Op::MulSlot, Op::DivSlot};
    static constexpr Op stack[] = {Op::AddStack, Op::SubStack, Op::MulStack, Op::DivStack};
    const auto i = static_cast<std::size_t>(how);
    double value = 0;
    if (isConstant(node, value)) {
        add(number[i], value);
        return height;
    }
    if (node && node->kind == Var) {
        add(slot[i], 0, slotOf(node->name, names));
        return height;
    }
    const std::size_t top = emit(node, names, height);
    add(stack[i]);
    return top;
}

// The value a push op loads, for a program of one step; the others are no push. The loop of run
// has each push as a case of its own: one dispatch a step.
double BoundFormula::loaded(Op op, const Step& s, const double* values)
{
    switch (op) {
    case Op::PushNumber:
        return s.number;
    case Op::PushSlot:
        return values[s.slot];
    case Op::PushNumberAddSlot:
        return s.number + values[s.slot];
    case Op::PushNumberSubSlot:
        return s.number - values[s.slot];
    case Op::PushNumberMulSlot:
        return s.number * values[s.slot];
    case Op::PushNumberDivSlot:
        return s.number / values[s.slot];
    case Op::PushSlotAddNumber:
        return values[s.slot] + s.number;
    case Op::PushSlotSubNumber:
        return values[s.slot] - s.number;
    case Op::PushSlotMulNumber:
        return values[s.slot] * s.number;
    case Op::PushSlotDivNumber:
        return values[s.slot] / s.number;
    case Op::PushSlotAddSlot:
        return values[s.slot] + values[s.slot2];
    case Op::PushSlotSubSlot:
        return values[s.slot] - values[s.slot2];
    case Op::PushSlotMulSlot:
        return values[s.slot] * values[s.slot2];
    case Op::PushSlotDivSlot:
        return values[s.slot] / values[s.slot2];
    case Op::PushSlotSquare:
        return values[s.slot] * values[s.slot];
    default:
        return 0;
    }
}

double BoundFormula::eval(const double* values) const
{
    // A third of the collection's forms are one push (b/sqrt(3), 2*PI*f): no stack, no loop.
    if (program_.size() == 1) return loaded(program_.front().op, program_.front(), values);
    return run(values);
}

double BoundFormula::run(const double* values) const
{
    // A formula of the collection fits the small stack; a deeper one gets a heap one.
    double small[smallHeight];
    std::vector<double> large;
    double* stack = small;
    if (maxHeight_ > smallHeight) {
        large.resize(maxHeight_);
        stack = large.data();
    }
    double value = 0;
    std::size_t n = 0;
    for (const Step& s : program_) {
        switch (s.op) {
        case Op::PushNumber:
            stack[n++] = value;
            value = s.number;
            break;
        case Op::PushSlot:
            stack[n++] = value;
            value = values[s.slot];
            break;
        case Op::PushNumberAddSlot:
            stack[n++] = value;
            value = s.number + values[s.slot];
            break;
        case Op::PushNumberSubSlot:
            stack[n++] = value;
            value = s.number - values[s.slot];
            break;
        case Op::PushNumberMulSlot:
            stack[n++] = value;
            value = s.number * values[s.slot];
            break;
        case Op::PushNumberDivSlot:
            stack[n++] = value;
            value = s.number / values[s.slot];
            break;
        case Op::PushSlotAddNumber:
            stack[n++] = value;
            value = values[s.slot] + s.number;
            break;
        case Op::PushSlotSubNumber:
            stack[n++] = value;
            value = values[s.slot] - s.number;
            break;
        case Op::PushSlotMulNumber:
            stack[n++] = value;
            value = values[s.slot] * s.number;
            break;
        case Op::PushSlotDivNumber:
            stack[n++] = value;
            value = values[s.slot] / s.number;
            break;
        case Op::PushSlotAddSlot:
            stack[n++] = value;
            value = values[s.slot] + values[s.slot2];
            break;
        case Op::PushSlotSubSlot:
            stack[n++] = value;
            value = values[s.slot] - values[s.slot2];
            break;
        case Op::PushSlotMulSlot:
            stack[n++] = value;
            value = values[s.slot] * values[s.slot2];
            break;
        case Op::PushSlotDivSlot:
            stack[n++] = value;
            value = values[s.slot] / values[s.slot2];
            break;
        case Op::PushSlotSquare:
            stack[n++] = value;
            value = values[s.slot] * values[s.slot];
            break;
        case Op::AddNumber:
            value += s.number;
            break;
        case Op::AddSlot:
            value += values[s.slot];
            break;
        case Op::AddStack:
            value = stack[--n] + value;
            break;
        case Op::SubNumber:
            value -= s.number;
            break;
        case Op::SubSlot:
            value -= values[s.slot];
            break;
        case Op::SubStack:
            value = stack[--n] - value;
            break;
        case Op::MulNumber:
            value *= s.number;
            break;
        case Op::MulSlot:
            value *= values[s.slot];
            break;
        case Op::MulStack:
            value = stack[--n] * value;
            break;
        case Op::DivNumber:
            value /= s.number;
            break;
        case Op::DivSlot:
            value /= values[s.slot];
            break;
        case Op::DivStack:
            value = stack[--n] / value;
            break;
        case Op::PowNumber:
            value = std::pow(value, s.number);
            break;
        case Op::PowStack:
            value = raisePower(stack[--n], value);
            break;
        case Op::Square:
            value *= value;
            break;
        case Op::Call:
            value = s.function(value);
            break;
        case Op::ZeroPlus:
            value = 0.0 + value;
            break;
        case Op::ZeroMinus:
            value = 0.0 - value;
            break;
        case Op::OneOver:
            value = 1.0 / value;
            break;
        }
    }
    return value;
}

}  // namespace fl
