#pragma once
// What a calculator solver returns. The records it fills on the way (fl::SheetStep,
// fl::CalcSheet, fl::ResultRow, fl::ToolValue) live with the other sheet records in core.

#include <map>
#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/sheet_text.h"

namespace fl {

// The unit each field of a page shows, id -> unit ("P" -> "W"); a solver reads a value typed
// with its field's unit through it (parseToolInputs). Fields without a unit are left out.
using FieldUnits = std::map<std::string, std::string>;

// What a calculator solver returns: the sheet and its values, or the message saying why not.
struct ToolOut {
    bool ok = false;                // a result sheet was made
    std::string message;            // shown when ok is false, as a rule a bad message box
    SheetText sheet;                // the result sheet
    std::vector<ToolValue> values;  // for the recent-results list, in the order found
    std::string kind;               // the calculator's name
};

}  // namespace fl
