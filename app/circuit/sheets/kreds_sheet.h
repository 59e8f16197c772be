#pragma once
// The calculation sheet of a solved circuit: heading, drawings, notices, givens, the worked
// steps, and behind the spoiler the results tables, the control section and the figures.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/cell_values.h"
#include "circuit/model/circuit.h"
#include "circuit/sheets/node_visitors.h"
#include "core/sheet_text.h"
#include "core/step_body.h"
#include "rules/rule_eval.h"

namespace fl {

// How the alternating-current steps of a circuit were written; filled by the step plan.
struct AcLayout {
    bool notSeries = false;       // parallel root, complex numbers, or found without U and I
    bool parallelRoot = false;    // the root's one parallel group was worked (its rules or the helper voltage)
    bool mixedParallel = false;   // complex numbers, the root's one parallel group, U known
    bool noBranchPowers = false;  // the helper-voltage sheet already wrote the branch powers
    bool impedanceOnly = false;   // neither U nor I was given
    CNodePtr group;
    ReactanceSigns signs;
    std::vector<std::pair<std::string, double>> givenChecks;  // (name, value the task gave)
    bool showGivenChecks = false;
    // Where the numbers have an answer too small to show: the box that says why the steps stopped, or
    // what they worked.
    std::string stopText;
    std::vector<CNodePtr> blocked;  // parallel groups at resonance that block the current
    VerdictWriter verdict;          // the judge's text for each check and typed value; none without a judge
    CellValues typedCells;          // the nodes' U and I as the solve read them, compared with the found ones
    CellTexts typedCellTexts;       // and as typed, where that says more than the value
    std::map<std::string, std::string> typedAs;  // each typed value's name -> what was typed, where that says more
};

// The whole card of circuit, the circuit that was solved (its meters taken out); drawn, when
// given, is the circuit as drawn, meters included, for the drawings. Completes values (totals of
// a series or parallel root) in place.
SheetText kredsSheet(const Circuit& circuit, VarMap& values, const std::set<std::string>& givenNames,
                     const std::vector<std::string>& givenLines, const std::vector<SheetStep>& steps,
                     const std::vector<std::string>& missing, const std::vector<CalcStepEx>& conflicts, bool stopped,
                     const AcLayout& layout, const std::vector<std::string>& notices,
                     const std::vector<CalcStepEx>& roundings, const Circuit* drawn = nullptr);
// What kredsSheet completes in values, without the card.
void completeSheetValues(const Circuit& circuit, VarMap& values, const AcLayout& layout);

}  // namespace fl
