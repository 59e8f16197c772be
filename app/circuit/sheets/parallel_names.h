#pragma once
// The names under which the totals of a parallel group stand in the variable map.

#include <string>

#include "circuit/model/circuit.h"

namespace fl {

struct ParallelNames {
    std::string voltage;
    std::string current;
    std::string impedance;
    std::string cosphi;
    std::string phi;
    std::string activeCurrent;
    std::string reactiveCurrent;
    std::string resistorCurrent;
    std::string coilCurrent;
    std::string capacitorCurrent;
    bool withPowers = false;  // the whole circuit: its powers are written too
};

// "U", "I", "Z", "cosphi", "phi", "Iw", "Ib", "I_R", "I_L", "I_C", with powers.
const ParallelNames& wholeCircuitNames();

// The names of one group x: "U_x", "I_x", "Z_x", …, "I_Rx", "I_Lx", "I_Cx", without powers.
ParallelNames branchPowerSteps(const CNodePtr& group);

}  // namespace fl
