#pragma once
// Positional names of the nodes (R1, L2, group A, ...) and the names of a node in text.

#include <string>

#include "circuit/model/circuit.h"

namespace fl {

// The name of the group at 0-based position index: "A" … "Z", then "AA", "AB", …
std::string groupLetters(int index);

// Names the nodes of circuit c (the names are written into its tree): a node keeps a name of its
// kind that no earlier node holds; the others take the first free name of their kind in
// pre-order (R1, R2, …; A, B, …). Does nothing while the circuit is transient.
void assignNames(const Circuit& c);

// "hele kredsen", "parallelgruppe A", "seriegruppe B", or a component's name.
std::string groupName(const CNodePtr& node);
// "Hele kredsen", "Parallelgruppe A", "Seriegruppe B", or R1 with its kind in a crumb span.
// Throws std::out_of_range for a component of an unknown kind.
std::string groupHeading(const CNodePtr& node);

}  // namespace fl
