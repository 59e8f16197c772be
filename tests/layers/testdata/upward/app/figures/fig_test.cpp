#include "figures/fig.h"
#include "worked/solution.h"
