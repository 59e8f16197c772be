#include "circuit/pages/kreds_page.h"
#include <gtest/gtest.h>
