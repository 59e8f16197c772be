#pragma once
// A parsed formula bound once to the order of its variables: names become slots and function
// names pointers, so a formula evaluated again and again walks a flat program without lookups.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/eval.h"
#include "engine/node.h"

namespace fl {

// The steps of a bound formula; only bound_formula.cpp reads them.
namespace bytecode {

// The value being worked on is kept apart from the stack. A push op sets it aside and loads its
// operand; a value op works on it with its operand (a number or a slot); a stack op combines it
// with the value set aside last, which stands on the left. A push op that names a second operand
// (PushSlotMulSlot: slot times slot2) is a push and the value op after it in one.
enum class Op : std::uint8_t {
    PushNumber,
    PushSlot,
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
    AddNumber,  // the first value op
    AddSlot,
    SubNumber,
    SubSlot,
    MulNumber,
    MulSlot,
    DivNumber,
    DivSlot,
    PowNumber,
    Square,
    Sqrt,
    Call,
    ZeroPlus,   // 0 + value, a sum's first term
    ZeroMinus,  // 0 - value
    OneOver,    // 1 / value, a product's first factor a divisor
    AddStack,   // the first stack op
    SubStack,
    MulStack,
    DivStack,
    PowStack,
    End,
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

// Works a whole program out; chosen when the formula is bound.
using Kernel = double (*)(const Step* program, const double* values);

// How the interpreter steps from op to op: through a table of label addresses (a GNU extension
// that g++ and clang take) or through a switch (standard C++). A build takes Threaded where the
// compiler has it, unless configured with TIVALO_PORTABLE_DISPATCH.
enum class Dispatch : std::uint8_t { Threaded, Switch };
bool hasThreadedDispatch();

}  // namespace bytecode

class BoundFormula {
public:
    // Throws std::runtime_error "mangler <name>" for a variable not among names, and
    // "ukendt funktion <name>" or "ukendt node" where evalNode would.
    BoundFormula(const NodePtr& node, const std::vector<std::string>& names);

    // values[i] is the value of names[i]. The same result as evalNode with those values,
    // operation for operation.
    double eval(const double* values) const { return kernel_(program_.data(), values); }
    double eval(const std::vector<double>& values) const { return eval(values.data()); }
    // The whole program stepped through by the dispatch given, however short it is (eval works
    // the shortest ones out without either); Threaded is the switch in a build without it. For
    // the tests that hold both to the same bits.
    double evalThrough(bytecode::Dispatch dispatch, const double* values) const;

private:
    using Op = bytecode::Op;
    using Step = bytecode::Step;
    enum class Combine : std::uint8_t { Add, Sub, Mul, Div };

    std::size_t emit(const NodePtr& node, const std::vector<std::string>& names, std::size_t height);
    std::size_t emitCombined(Combine how, const NodePtr& node, const std::vector<std::string>& names,
                             std::size_t height);
    std::uint32_t slotOf(const std::string& name, const std::vector<std::string>& names) const;
    void add(Op op, double number = 0, std::uint32_t slot = 0);
    bool fuseWithPush(Op op, double number, std::uint32_t slot);
    bytecode::Kernel kernelFor() const;

    std::vector<Step> program_;  // ends with End
    std::size_t maxHeight_ = 0;  // the deepest the stack gets
    bytecode::Kernel kernel_ = nullptr;
};

}  // namespace fl
