#pragma once
// The table cells of the calculation sheet (a value with its unit, computed or given) and its
// control section: the found values put back into the circuit's laws and compared with the
// values the task gave.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/sheets/kreds_sheet.h"
#include "circuit/sheets/node_visitors.h"
#include "core/step_body.h"
#include "rules/rule_eval.h"

namespace fl {

struct CellContext {
    const Circuit& circuit;
    const VarMap& values;
    const std::set<std::string>& givenNames;
    const ReactanceSigns& signs;
};

// <td> with the value and unit, class "calc" when computed; <td class="mut">—</td> when unknown.
std::string valueCell(const CellContext& c, const std::string& name, const std::string& unit);
// valueCell, with a "kap." crumb for a capacitive group (or the whole circuit) when node is given.
std::string signedValueCell(const CellContext& c, const std::string& name, const std::string& unit,
                            const CNodePtr& node);
// "induktiv", "kapacitiv" or "ohmsk" in a cell.
std::string reactanceKindCell(const VarMap& values, const ReactanceSigns& signs, const CNodePtr& node);

// Kirchhoff's law of one group with members, worked and judged by verdict; "" when a value is
// missing.
std::string kirchhoffCheck(const VarMap& values, const CNodePtr& node, const VerdictWriter& verdict);
// The typed U and I of a part, as the solve read them (typed) and quoted as typed (texts; by the
// value read where a cell has none), next to the found ones, with the mark verdict writes for each.
std::vector<std::string> givenValueLines(const VarMap& values, const CNodePtr& node, const CellValues& typed,
                                         const VerdictWriter& verdict, const CellTexts& texts = {});
// The sum of I² · R against P, judged by verdict; "" when a term or P is unknown.
std::string activePowerCheck(const Circuit& circuit, const VarMap& values, const VerdictWriter& verdict);

// The whole control section's text; the sheet writes "Ingen kontrol mulig …" for "".
std::string controlSection(const Circuit& circuit, const VarMap& values, const std::vector<CalcStepEx>& conflicts,
                           const std::vector<CalcStepEx>& roundings, bool stopped, const AcLayout& layout);

}  // namespace fl
