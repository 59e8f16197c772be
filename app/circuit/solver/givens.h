#pragma once
// Everything typed into a circuit as named known values: source fields, component values,
// known voltages, currents and powers, a group's resistance, a coil's own resistance, meter
// readings and "=" references; with the "Givet" lines and the first problem as a message.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/cell_values.h"
#include "circuit/model/circuit.h"
#include "circuit/model/meters.h"
#include "circuit/solver/topology.h"

namespace fl {

struct CircuitGivens {
    std::map<std::string, double> known;
    std::map<std::string, double> halfUnit;  // of each known value: half a unit in its last typed digit
    std::set<std::string> givenNames;
    std::vector<std::string> givenLines;  // HTML, in reading order
    std::vector<std::string> unreadable;  // HTML: the sentence naming each field that could not be read and quoting it
    std::vector<std::string> otherUnit;   // HTML: the sentence of each field typed in another unit
    std::vector<std::string> impossible;  // HTML: the range rule's refusal of each value no circuit can have
    std::vector<std::string> badRefs;     // HTML items
    std::vector<std::pair<std::string, std::string>> equalPairs;  // (referring, target)
    std::map<std::string, CNodePtr> byName;
    // A meter's reading of a quantity given already, under the meter's own name (I_A2, U_V1):
    // that name -> the quantity's. Both are typed values, each judged.
    std::map<std::string, std::string> sameAs;
    CellValues typedCells;                       // each node's U and I as read, whatever name they were solved under
    CellTexts typedCellTexts;                    // and as typed, where that says more than the value
    std::map<std::string, std::string> typedAs;  // each known value's name -> what was typed, where that says more
};

// parallelGroup is the parallel group of a parallel topology.
CircuitGivens readCircuitGivens(const Circuit& circuit, bool ac, CircuitTopology topology,
                                const CNodePtr& parallelGroup, const MeterInfo* meters);
// Reads one typed value: blank is no given, a finite value is known (or impossible, when the
// range rule refuses it for the name's unit), anything else unreadable.
// It is read in the unit of name (unitOf), or in unit where given; another unit is refused by name.
// Whether it became a known value.
bool readGiven(CircuitGivens& givens, const std::string& name, const std::string& text, const std::string& desc);
bool readGiven(CircuitGivens& givens, const std::string& name, const std::string& text, const std::string& desc,
               const std::string& unit);
// Whether a value, given or found, is one a circuit can have (the range rule of its unit).
bool possibleCircuitValue(const std::string& name, double value);
// Records "=" + referenced for name; ownR when it stands in a coil's own-resistance field.
void resolveEqualRef(CircuitGivens& givens, const std::string& name, const std::string& referenced, bool ownR,
                     const CNodePtr& node);
// The first problem as the Danish message, or "".
std::string checkGivens(const CircuitGivens& givens, bool ac);

}  // namespace fl
