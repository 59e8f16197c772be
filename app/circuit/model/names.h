#pragma once
// Positional names of the nodes (R1, L2, group A, ...) and the names of a node in text.

#include <cstddef>
#include <string>

#include "circuit/model/circuit.h"

namespace fl {

// The name of the group at 0-based position index: "A" … "Z", then "AA", "AB", …
std::string groupLetters(int index);

// The longest name a part may carry ("R100", "CW"); longer ones in a file are not the program's.
constexpr std::size_t maxPartNameChars = 5;

// Whether the names in the tree could be names assignNames gives or keeps: each empty or of its
// node's form (kind and a number from 1 for a component, capital letters for a group), at most
// maxPartNameChars long, none twice. The root's name is not looked at.
bool namesReadable(const CNodePtr& root);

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
