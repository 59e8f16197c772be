#pragma once
// The marks of a circuit sheet's worked checks, given by the judge of the whole task: a worked
// value compared with a typed one takes the judge's verdict on that typed value, so the sheet's
// ✓ and ✗ never say other than its Kontrol rows.

#include <map>
#include <string>

#include "circuit/solver/judge.h"
#include "core/sheet_records.h"

namespace fl {

// Whether the worked value of name agrees with the value it is compared with. A typed value the
// judge compared takes its verdict. Any other (a value worked out from the typed ones, or one the
// circuit was worked from) agrees when the judge found every typed value consistent; otherwise,
// and when the task could not be judged, it agrees within the rounding of its own typed digits.
bool workedCheckAgrees(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                       const PendingVerdict& verdict);

// The mark, the paragraph, the cosine note's end or the box the verdict stands for.
std::string workedVerdictHtml(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                              const PendingVerdict& verdict);
// Writes every verdict waiting in the step's body and in the hints of its outline.
void fillWorkedVerdicts(SheetStep& step, const Judgement& judgement, const std::map<std::string, double>& halfUnit);

}  // namespace fl
