/*
 * Passes the start-up call on to the power-triangle figures' own installer.
 */
#include "tools/solvers/built_ins.h"

#include "tools/solvers/power_triangle_figures.h"

namespace fl {

void installBuiltIns()
{
    installPowerTriangleFigures();
}

}  // namespace fl
