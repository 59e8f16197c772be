#include "window/main_window.h"
#include "school/sync.h"
