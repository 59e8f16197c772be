#pragma once
// The rules of an alternating-current series chain: reactances, the series sums, the
// impedance triangle, Ohm's law with impedance, cos φ and φ, the voltage over every part
// and the three powers.

#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

// The root's direct resistors, coils and capacitors and the names of their totals.
struct AcSeriesTotals {
    std::vector<CNodePtr> resistors;
    std::vector<CNodePtr> coils;
    std::vector<CNodePtr> capacitors;
    std::vector<std::string> ohmicNames;  // the resistors, then "R_" + each lossy coil
    std::string rName;                    // "R_tot", the one ohmic name, or ""
    std::string xlName;                   // "X_L", "X_" + the one coil, or ""
    std::string xcName;                   // "X_C", "X_" + the one capacitor, or ""
};

AcSeriesTotals acTotalsSteps(const Circuit& circuit);

// The series rules of circuit in priority order; reads no values.
std::vector<CalcStep> acSeriesSteps(const Circuit& circuit);

}  // namespace fl
