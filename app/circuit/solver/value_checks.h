#pragma once
// Plausibility warnings on typed capacitor and coil values, and the "fix:" links that
// correct a value in one click.

#include <string>
#include <vector>

#include "circuit/model/circuit.h"

namespace fl {

// One bad message box per implausible component value of circuit, pre-order.
std::vector<std::string> valueWarnings(const Circuit& circuit);
// <a class="chip big" href="fix:payload">label</a>; the payload is escaped, the label is HTML.
std::string fixChips(const std::string& payload, const std::string& label);
// Applies "src|key|text" or "comp|id|text" to the current circuit and saves it. A payload
// that names no source key it can carry, or no node, changes and saves nothing.
void applyFixLink(const std::string& payload);

}  // namespace fl
