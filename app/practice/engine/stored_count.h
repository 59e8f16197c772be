#pragma once
// Counters read back from the user-data file, which may have been imported or edited by hand.

#include <cstdint>

#include "core/json.h"

namespace fl {

// A JSON number as a counter: cut towards zero and clamped to 0 … INT32_MAX before the
// conversion; any other kind of value reads as 0.
std::int32_t storedCount(const app::Json& value);

}  // namespace fl
