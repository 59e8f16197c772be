#include "window/main_window.h"
#include "widgets/page_host.h"
