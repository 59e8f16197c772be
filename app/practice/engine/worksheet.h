#pragma once
// The printable worksheet: numbered problems with answer lines, and at the back the answer key,
// optionally with every worked solution turned into print form.

#include <cstddef>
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
std::string worksheetHtml(const std::vector<Exercise>& tasks, const WorksheetOptions& options, const std::string& date,
                          bool showKey);

// The on-screen solution card in print form: heads, spoiler alternatives, the facit box,
// "no-print" blocks and the first "Givet" and "Grafik" sections gone, spoilers open, no ids.
std::string worksheetSolution(const std::string& html);

// The div elements whose class attribute comes first and holds the class as a word are taken
// out with their contents (remove) or replaced by their contents (unwrap).
std::string removeDivsWithClass(std::string html, const std::string& cls);
std::string unwrapDivsWithClass(std::string html, const std::string& cls);

// Just after the "</div>" that closes the div opened at start; the text's length when the div
// is never closed or start is at or past the end.
std::size_t findDivEnd(const std::string& html, std::size_t start);

}  // namespace fl
