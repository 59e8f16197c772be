#pragma once
// The measurement figure of the installation page: where the ammeter and the voltmeter go.

#include <string>

namespace fl {

// The registered figure's HTML at display width 540 (a 680 x 230 drawing). Call it while a
// sheet producer runs.
std::string meterPlacementFigure();

}  // namespace fl
