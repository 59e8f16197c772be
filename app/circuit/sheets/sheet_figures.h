#pragma once
// The "Grafik" section of the calculation sheet: voltage and current split bars for direct
// current; triangles, waves, phasor diagrams and current triangles for alternating current.

#include <string>

#include "circuit/model/circuit.h"
#include "circuit/sheets/kreds_sheet.h"
#include "rules/rule_eval.h"

namespace fl {

// The current split of a parallel group with more than one branch of known current, else "".
std::string currentSplitBar(const VarMap& values, const CNodePtr& node);

// Every figure of the sheet, in order; "" when none can be drawn.
std::string sheetFigures(const Circuit& circuit, const VarMap& values, const AcLayout& layout);

}  // namespace fl
