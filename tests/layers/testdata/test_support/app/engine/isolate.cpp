#include "engine/isolate_test_support.h"
