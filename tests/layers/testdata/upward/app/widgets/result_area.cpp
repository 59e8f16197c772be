#include "widgets/result_area.h"
#include "window/main_window.h"
