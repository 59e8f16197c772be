#pragma once
// What the lower layers are handed at start-up from above: the drawers that the formula
// illustrations take from the calculators. Start-up and the test programs call it once.

namespace fl {

void installBuiltIns();

}  // namespace fl
