#pragma once
// Small circuit diagrams of Ohm's law and the battery formulas. Both complete the circuit's
// values from the given ones before labelling, so every part shows a value where one follows.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// Source U, resistor R with its power P, current I ("circ").
std::string drawSimpleCircuit(const FigureValues& vars, const HighlightFn& hl);
// Battery frame with source E and inner resistance RI feeding the load Ry ("batt"). The
// formula "cells" draws n cells in series, "ik" the short circuit; null counts as neither.
std::string drawBattery(const FigureValues& vars, const HighlightFn& hl, const std::string* formulaId);

}  // namespace fl
