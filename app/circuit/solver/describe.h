#pragma once
// Danish descriptions of circuit variable names ("U_R1" gives "spændingen over ohmsk
// modstand 1"), installed as the describer of the formula engine during a solve.

#include <string>

#include "circuit/model/circuit.h"

namespace fl {

// The description of a variable name of circuit, or "".
std::string describeVariable(const Circuit& circuit, const std::string& name);
// The part after the prefix: a numbered component, a group, a kind letter, or a value span.
std::string describeNamePart(const Circuit& circuit, const std::string& part);
// At least two characters: the letter, then decimal digits only.
bool isNumberedName(const std::string& name, char letter);

}  // namespace fl
