#include "tools/solvers/motor.h"
#include "worked/solution.h"
