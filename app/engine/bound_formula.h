#pragma once
// A parsed formula bound once to the order of its variables: names become slots and function
// names codes, so a formula evaluated again and again walks a flat program without lookups.

#include <cstdint>
#include <string>
#include <vector>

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
    enum class Op : std::uint8_t { Push, Load, AddSigned, Mul, Div, Pow, PowBy, Func };
    struct Step {
        Op op;
        std::int32_t arg = 0;  // Load: slot; AddSigned: sign; Func: function code
        double value = 0;      // Push; PowBy: the number the top is raised to
    };

    std::size_t emit(const NodePtr& node, const std::vector<std::string>& names, std::size_t height);

    std::vector<Step> program_;
    std::size_t maxHeight_ = 0;  // the deepest the value stack gets
};

}  // namespace fl
