#include "engine/tree_text_for_tests.h"
