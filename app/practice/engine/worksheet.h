#pragma once
// The printable worksheet: numbered problems with answer lines, and at the back the answer key,
// optionally with every worked solution turned into print form.

#include <string>
#include <vector>

#include "practice/engine/exercise.h"

namespace fl {

struct WorksheetOptions {
    std::string cat = "alle";    // category key of the tasks
    int n = 10;                  // tasks asked for; the head says so when fewer were made
    std::string facit = "svar";  // "svar", "losning" or "ingen"; anything else acts as "svar"
    bool space = true;           // room for the working under every problem
};

// The whole sheet; the key is written when showKey is set and the mode is not "ingen".
SheetText worksheetHtml(const std::vector<Exercise>& tasks, const WorksheetOptions& options, const std::string& date,
                        bool showKey);

// The on-screen solution card in print form: heads, spoiler alternatives, the facit box,
// "no-print" blocks and the first "Givet" and "Grafik" sections gone, spoilers open, no ids.
SheetText worksheetSolution(const SheetText& solution);

}  // namespace fl
