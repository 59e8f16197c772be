/*
 * Builds the variable names under which a parallel group's totals are stored, one set for the
 * whole circuit and one per named group. Both fill ParallelNames by position, so the order here
 * must follow the struct's fields.
 */
#include "circuit/sheets/parallel_names.h"

#include "circuit/model/var_names.h"

namespace fl {

const ParallelNames& wholeCircuitNames()
{
    static const ParallelNames names{"U", "I", "Z", "cosphi", "phi", "Iw", "Ib", "I_R", "I_L", "I_C", true};
    return names;
}

ParallelNames branchPowerSteps(const CNodePtr& group)
{
    const std::string& x = group->name;
    return ParallelNames{voltageVarName(group),
                         currentVarName(group),
                         "Z_" + x,
                         "cosphi_" + x,
                         "phi_" + x,
                         "Iw_" + x,
                         "Ib_" + x,
                         "I_R" + x,
                         "I_L" + x,
                         "I_C" + x,
                         false};
}

}  // namespace fl
