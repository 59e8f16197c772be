#pragma once
// How a meter's range is extended: a voltmeter behind a series resistor and an ammeter with
// a shunt across it. Fixed layouts; only the labels depend on the values, and a missing
// value is labelled with its symbol alone.

#include "figures/drawer_helpers.h"
#include "figures/illustration_support.h"

#include <string>

namespace fl {

// U, the voltmeter's range UV and resistance RV, the series resistor RF ("formod").
std::string drawVoltmeterSeriesResistor(const FigureValues& vars, const HighlightFn& hl);
// The total current I, the ammeter's range IA and voltage UA, the shunt Rsh ("shunt").
std::string drawAmmeterShunt(const FigureValues& vars, const HighlightFn& hl);

}  // namespace fl
