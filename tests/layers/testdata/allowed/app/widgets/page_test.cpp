#include "widgets/page_test_support.h"
#include "core/json_test_support.h"
