#include "window/window_test_support.h"
