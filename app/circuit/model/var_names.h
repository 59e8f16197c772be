#pragma once
// The variable names under which every quantity of a circuit travels: "I", "U", "P_tot",
// "R_tot", "X_tot", "Z" for the whole circuit, prefix + "_" + name (or the name) otherwise.
// The tree must be named (assignNames) first.

#include <string>

#include "circuit/model/circuit.h"

namespace fl {

std::string currentVarName(const CNodePtr& node);
std::string voltageVarName(const CNodePtr& node);
std::string powerVarName(const CNodePtr& node);
// Direct-current resistance.
std::string resistanceVarName(const CNodePtr& node);
// Ohmic part of the impedance; empty for an ideal coil, a capacitor or a meter.
std::string ohmicVarName(const CNodePtr& node);
// False (outputs untouched) for a node without reactance; sign +1, or -1 for a capacitor.
bool reactanceVarName(const CNodePtr& node, int* sign, std::string* name);
std::string impedanceVarName(const CNodePtr& node);

// 0 not a coil or an ideal coil, 1 own resistance "?" (to be found), 2 a typed own
// resistance (value gets it, NaN when unreadable). value may be null.
int coilOwnRState(const CNodePtr& node, double* value);
bool coilHasOwnR(const CNodePtr& node);

// "=R1" gives "R1", "= r 12" gives "R12"; anything that is not an equal reference to a
// resistor, coil or capacitor gives "".
std::string equalRef(const std::string& text);

}  // namespace fl
