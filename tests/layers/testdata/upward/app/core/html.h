#pragma once
#include "engine/step_row.h"
#include "tools/solvers/records.h"
