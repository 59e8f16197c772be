#include "tools/solvers/install_test_calc.h"
