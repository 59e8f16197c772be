#include "engine/parser.h"
#include "core/json.h"
#include <string>
