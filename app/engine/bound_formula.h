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
    // value set aside last, which then stands on the left.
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
    };
    struct Step {
        Op op;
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

    std::vector<Step> program_;
    std::size_t maxHeight_ = 0;  // the deepest the stack gets
};

}  // namespace fl
