#pragma once
// A parsed formula bound once to the order of its variables: names become slots and function
// names pointers, so a formula evaluated again and again walks a flat program without lookups.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/eval.h"
#include "engine/node.h"

namespace fl {

class BoundFormula {
public:
    // Throws std::runtime_error "mangler <name>" for a variable not among names, and
    // "ukendt funktion <name>" or "ukendt node" where evalNode would.
    BoundFormula(const NodePtr& node, const std::vector<std::string>& names);

    // values[i] is the value of names[i]. The same result as evalNode with those values,
    // operation for operation.
    double eval(const double* values) const;
    double eval(const std::vector<double>& values) const { return eval(values.data()); }

private:
    // The value being worked on is kept apart from the stack. A Push op sets it aside and takes
    // its operand; the others combine it with their operand: a number, a slot, or (Stack) the
    // value set aside last, which then stands on the left. A Push op that names a second operand
    // (PushSlotMulSlot: slot times slot2) is a push and the combining step after it in one.
    enum class Op : std::uint8_t {
        PushNumber,
        PushSlot,
        AddNumber,
        AddSlot,
        AddStack,
        SubNumber,
        SubSlot,
        SubStack,
        MulNumber,
        MulSlot,
        MulStack,
        DivNumber,
        DivSlot,
        DivStack,
        PowNumber,
        PowStack,
        Square,
        Call,
        ZeroPlus,   // 0 + value, a sum's first term
        ZeroMinus,  // 0 - value
        OneOver,    // 1 / value, a product's first factor a divisor
        PushNumberAddSlot,
        PushNumberSubSlot,
        PushNumberMulSlot,
        PushNumberDivSlot,
        PushSlotAddNumber,
        PushSlotSubNumber,
        PushSlotMulNumber,
        PushSlotDivNumber,
        PushSlotAddSlot,
        PushSlotSubSlot,
        PushSlotMulSlot,
        PushSlotDivSlot,
        PushSlotSquare,
    };
    struct Step {
        Op op;
        std::uint16_t slot2 = 0;
        std::uint32_t slot = 0;
        union {
            double number = 0;
            UnaryFunction function;
        };
    };
    enum class Combine : std::uint8_t { Add, Sub, Mul, Div };

    std::size_t emit(const NodePtr& node, const std::vector<std::string>& names, std::size_t height);
    std::size_t emitCombined(Combine how, const NodePtr& node, const std::vector<std::string>& names,
                             std::size_t height);
    std::uint32_t slotOf(const std::string& name, const std::vector<std::string>& names) const;
    void add(Op op, double number = 0, std::uint32_t slot = 0);
    bool fuseWithPush(Op op, double number, std::uint32_t slot);
    static double loaded(Op op, const Step& s, const double* values);
    double run(const double* values) const;

    static constexpr std::size_t smallHeight = 32;  // the stack eval keeps in its frame

    std::vector<Step> program_;
    std::size_t maxHeight_ = 0;  // the deepest the stack gets
};

}  // namespace fl
