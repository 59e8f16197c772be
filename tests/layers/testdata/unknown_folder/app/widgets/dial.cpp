#include "gadgets/knob.h"
