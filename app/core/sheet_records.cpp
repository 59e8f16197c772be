#include "core/sheet_records.h"

#include <utility>

namespace fl {

void pushStep(std::vector<EqStep>& rows, EqStep row)
{
    rows.push_back(std::move(row));
}

std::vector<EqStep> copySteps(std::initializer_list<EqStep> rows)
{
    return std::vector<EqStep>(rows);
}

}  // namespace fl
