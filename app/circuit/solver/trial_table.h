#pragma once
// The sheet section that explains the unknown-value search: why the unknowns are found by
// trying, a selection of the trials, the found values and any other solution.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/cell_values.h"
#include "circuit/solver/search.h"
#include "core/sheet_records.h"

namespace fl {

// The title of the trial step.
extern const char* const kTrialStepTitle;

// One step titled kTrialStepTitle. The trial rows evaluate
// circuit; a row whose evaluation fails shows "?" in its computed columns. The targets are quoted as
// typed where that says more (typedAs).
std::vector<SheetStep> trialTable(const Circuit& circuit, const SearchSolution& best,
                                  const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                                  bool ac, const std::vector<SearchSolution>& alternatives,
                                  const std::map<std::string, double>& known, const EqualRefs& equalRefs,
                                  const TypedTexts& typedAs = {});

// "V" for "U", "Ω" for an own resistance "R_…", the kind's unit for a component, else "".
std::string unknownUnit(const std::string& name);

}  // namespace fl
