#pragma once
// Plausibility warnings on typed capacitor and coil values, and the "fix:" links that offer to
// correct a value in one click.

#include <string>
#include <vector>

#include "circuit/model/circuit.h"

namespace fl {

// One bad message box per implausible component value of circuit, pre-order.
std::vector<std::string> valueWarnings(const Circuit& circuit);
// <a class="chip big" href="fix:payload">label</a>; the payload is escaped, the label is HTML.
// What a click on it does is circuit/model/circuit_edit.h's applyFixLink.
std::string fixChips(const std::string& payload, const std::string& label);

}  // namespace fl
