#pragma once
#include "core/json_test_support.h"
