#include "engine/bound_formula.h"
#include "core/math_constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// The interpreter jumps from step to step through label addresses where the compiler takes them
// (g++ and clang), else through a switch; TIVALO_PORTABLE_DISPATCH asks for the switch anyway.
#if defined(__GNUC__) && !defined(TIVALO_PORTABLE_DISPATCH)
#define FL_THREADED_DISPATCH 1
#else
#define FL_THREADED_DISPATCH 0
#endif

namespace fl {

namespace {

using bytecode::Kernel;
using bytecode::Op;
using bytecode::Step;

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

// A factor x · c is exact short of overflow: c is ±2ᵏ with k ≥ 0.
bool exactScale(double c)
{
    int exponent = 0;
    return std::fabs(std::frexp(c, &exponent)) == 0.5 && exponent >= 1;
}

// A node the tree walk never works out to −0, so 0 + it is itself: a sum (it starts from +0), a
// square, an absolute value.
bool neverNegativeZero(const NodePtr& node)
{
    double exponent = 0;
    switch (node->kind) {
    case Sum:
        return true;
    case Pow:
        return isConstant(node->exponent, exponent) && exponent == 2;
    case Func:
        return node->name == "abs";
    default:
        return false;
    }
}

// ---- Working a program out ----

constexpr std::size_t pushOpCount = static_cast<std::size_t>(Op::AddNumber);
constexpr std::size_t valueOpCount = static_cast<std::size_t>(Op::AddStack) - pushOpCount;

// What a push op loads, or what a value op makes of value. The op is known when compiled, so
// each use is the one operation.
template <Op op>
inline double apply(double value, const Step& s, const double* values)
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
    case Op::AddNumber:
        return value + s.number;
    case Op::AddSlot:
        return value + values[s.slot];
    case Op::SubNumber:
        return value - s.number;
    case Op::SubSlot:
        return value - values[s.slot];
    case Op::MulNumber:
        return value * s.number;
    case Op::MulSlot:
        return value * values[s.slot];
    case Op::DivNumber:
        return value / s.number;
    case Op::DivSlot:
        return value / values[s.slot];
    case Op::PowNumber:
        return std::pow(value, s.number);
    case Op::Square:
        return value * value;
    case Op::Sqrt:
        return std::sqrt(value);
    case Op::Call:
        return s.function(value);
    case Op::ZeroPlus:
        return 0.0 + value;
    case Op::ZeroMinus:
        return 0.0 - value;
    case Op::OneOver:
        return 1.0 / value;
    default:
        return value;
    }
}

// A stack op: left, the value set aside last, with value.
template <Op op>
inline double joined(double left, double value)
{
    switch (op) {
    case Op::AddStack:
        return left + value;
    case Op::SubStack:
        return left - value;
    case Op::MulStack:
        return left * value;
    case Op::DivStack:
        return left / value;
    default:
        return raisePower(left, value);
    }
}

// One step of any op: a push op sets value aside and loads its operand, a value op works on
// value, a stack op joins it to the value set aside last. Both dispatches run their steps here.
template <Op op>
inline double runStep(double value, double*& stack, const Step& s, const double* values)
{
    constexpr auto index = static_cast<std::size_t>(op);
    if constexpr (index < pushOpCount) {
        *stack++ = value;
        return apply<op>(value, s, values);
    } else if constexpr (index < pushOpCount + valueOpCount) {
        return apply<op>(value, s, values);
    } else {
        return joined<op>(*--stack, value);
    }
}

// Every op but End, in the order of Op: the label table and the switch are both written from
// this list, and listedInOrder holds it to Op entry by entry.
#define FL_BYTECODE_OPS(X) \
    X(PushNumber)          \
    X(PushSlot)            \
    X(PushNumberAddSlot)   \
    X(PushNumberSubSlot)   \
    X(PushNumberMulSlot)   \
    X(PushNumberDivSlot)   \
    X(PushSlotAddNumber)   \
    X(PushSlotSubNumber)   \
    X(PushSlotMulNumber)   \
    X(PushSlotDivNumber)   \
    X(PushSlotAddSlot)     \
    X(PushSlotSubSlot)     \
    X(PushSlotMulSlot)     \
    X(PushSlotDivSlot)     \
    X(PushSlotSquare)      \
    X(AddNumber)           \
    X(AddSlot)             \
    X(SubNumber)           \
    X(SubSlot)             \
    X(MulNumber)           \
    X(MulSlot)             \
    X(DivNumber)           \
    X(DivSlot)             \
    X(PowNumber)           \
    X(Square)              \
    X(Sqrt)                \
    X(Call)                \
    X(ZeroPlus)            \
    X(ZeroMinus)           \
    X(OneOver)             \
    X(AddStack)            \
    X(SubStack)            \
    X(MulStack)            \
    X(DivStack)            \
    X(PowStack)

#define FL_OP_OF(name) Op::name,
constexpr Op listedOps[] = {FL_BYTECODE_OPS(FL_OP_OF)};
#undef FL_OP_OF

constexpr bool listedInOrder()
{
    if (std::size(listedOps) != static_cast<std::size_t>(Op::End)) return false;
    for (std::size_t i = 0; i < std::size(listedOps); ++i)
        if (listedOps[i] != static_cast<Op>(i)) return false;
    return true;
}
static_assert(listedInOrder(), "FL_BYTECODE_OPS lists every op but End once, in the order of Op");

constexpr std::size_t smallHeight = 32;  // the stack run keeps in its frame

// The program worked out step by step up to End, on the stack given or one in the frame, through
// a switch: standard C++, which every compiler takes.
double runSwitched(const Step* s, const double* values, double* heapStack)
{
    double frameStack[smallHeight];
    double* stack = heapStack ? heapStack : frameStack;
    double value = 0;
    for (;; ++s) {
        switch (s->op) {
#define FL_CASE(name)                                        \
    case Op::name:                                           \
        value = runStep<Op::name>(value, stack, *s, values); \
        break;
            FL_BYTECODE_OPS(FL_CASE)
#undef FL_CASE
        case Op::End:
            return value;
        }
    }
}

#if FL_THREADED_DISPATCH
// The same, each step jumping straight to the next one's code through a table of label
// addresses (labels as values, a GNU extension that g++ and clang take): one indirect jump a
// step and none back to a loop's head. -pedantic would warn of each label taken.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
double runThreaded(const Step* s, const double* values, double* heapStack)
{
    double frameStack[smallHeight];
    double* stack = heapStack ? heapStack : frameStack;
#define FL_LABEL_OF(name) &&name,
    static const void* const code[] = {FL_BYTECODE_OPS(FL_LABEL_OF) FL_LABEL_OF(End)};
#undef FL_LABEL_OF
    static_assert(std::size(code) == std::size(listedOps) + 1);
    double value = 0;
    goto* code[static_cast<std::size_t>(s->op)];
#define FL_LABEL(name)                                   \
    name:                                                \
    value = runStep<Op::name>(value, stack, *s, values); \
    goto* code[static_cast<std::size_t>((++s)->op)];
    FL_BYTECODE_OPS(FL_LABEL)
#undef FL_LABEL
End:
    return value;
}
#pragma GCC diagnostic pop
#endif

#undef FL_BYTECODE_OPS

// The build's dispatch.
double run(const Step* s, const double* values, double* heapStack)
{
#if FL_THREADED_DISPATCH
    return runThreaded(s, values, heapStack);
#else
    return runSwitched(s, values, heapStack);
#endif
}

// A formula of the collection fits the small stack.
double runSmall(const Step* program, const double* values)
{
    return run(program, values, nullptr);
}

// A deeper one gets a heap one, as long as the program: no step sets more than one value aside.
double runDeep(const Step* program, const double* values)
{
    const Step* end = program;
    while (end->op != Op::End) ++end;
    std::vector<double> stack(static_cast<std::size_t>(end - program));
    return run(program, values, stack.data());
}

// Programs of one push, or a push and a value op, worked out without loop or stack: half the
// collection's forms (2*PI*f, U**2/R, sqrt(A)).
template <Op push>
double one(const Step* program, const double* values)
{
    return apply<push>(0, program[0], values);
}

template <Op push, Op then>
double two(const Step* program, const double* values)
{
    return apply<then>(apply<push>(0, program[0], values), program[1], values);
}

template <std::size_t... push>
constexpr std::array<Kernel, sizeof...(push)> oneKernels(std::index_sequence<push...>)
{
    return {{&one<static_cast<Op>(push)>...}};
}

template <std::size_t push, std::size_t... then>
constexpr std::array<Kernel, sizeof...(then)> twoKernelsFrom(std::index_sequence<then...>)
{
    return {{&two<static_cast<Op>(push), static_cast<Op>(pushOpCount + then)>...}};
}

template <std::size_t... push>
constexpr std::array<std::array<Kernel, valueOpCount>, sizeof...(push)> twoKernels(std::index_sequence<push...>)
{
    return {{twoKernelsFrom<push>(std::make_index_sequence<valueOpCount>())...}};
}

constexpr auto onePush = oneKernels(std::make_index_sequence<pushOpCount>());
constexpr auto pushThenValue = twoKernels(std::make_index_sequence<pushOpCount>());

}  // namespace

BoundFormula::BoundFormula(const NodePtr& node, const std::vector<std::string>& names)
{
    emit(node, names, 0);
    program_.push_back(Step{Op::End, 0, 0, {}});
    kernel_ = kernelFor();
}

bool bytecode::hasThreadedDispatch()
{
    return FL_THREADED_DISPATCH;
}

double BoundFormula::evalThrough(bytecode::Dispatch dispatch, const double* values) const
{
    std::vector<double> stack(program_.size());  // no step sets more than one value aside
#if FL_THREADED_DISPATCH
    if (dispatch == bytecode::Dispatch::Threaded) return runThreaded(program_.data(), values, stack.data());
#else
    static_cast<void>(dispatch);
#endif
    return runSwitched(program_.data(), values, stack.data());
}

bytecode::Kernel BoundFormula::kernelFor() const
{
    const std::size_t length = program_.size() - 1;  // without End
    const auto first = static_cast<std::size_t>(program_[0].op);
    const auto second = static_cast<std::size_t>(program_[1].op);
    const bool secondIsValueOp = second >= pushOpCount && second < pushOpCount + valueOpCount;
    if (first < pushOpCount && length == 1) return onePush[first];
    if (first < pushOpCount && length == 2 && secondIsValueOp) return pushThenValue[first][second - pushOpCount];
    return maxHeight_ <= smallHeight ? runSmall : runDeep;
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
    // x · 2ᵏ · c is x · (2ᵏc) for |c| ≥ 1: x · 2ᵏ is exact, and where it overflows so does x · 2ᵏc.
    const bool scaled =
        last.op == Op::PushSlotMulNumber || last.op == Op::PushNumberMulSlot || last.op == Op::MulNumber;
    if (op == Op::MulNumber && scaled && exactScale(last.number) && std::fabs(number) >= 1 &&
        std::isfinite(last.number * number)) {
        last.number *= number;
        return true;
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
            if (t->sign < 0)
                add(Op::ZeroMinus);
            else if (!neverNegativeZero(t->node))
                add(Op::ZeroPlus);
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
        const int code = functionCode(node->name);
        const UnaryFunction function = functionOf(code);
        if (!function) throw std::runtime_error("ukendt funktion " + node->name);
        top = emit(node->argument, names, height);
        if (code == functionCode("sqrt")) {
            add(Op::Sqrt);  // std::sqrt, as the table has it, without the call
            break;
        }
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

}  // namespace fl

#undef FL_THREADED_DISPATCH
