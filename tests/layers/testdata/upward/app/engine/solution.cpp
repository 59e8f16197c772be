#include "engine/solution.h"
#include "formulas/formula.h"
#include "figures/fig.h"
