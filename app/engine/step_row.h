#pragma once
// One row of a worked solution: left side, right side, a note, and whether "=" is hidden.

#include <initializer_list>
#include <string>
#include <vector>

namespace fl {

struct EqStep {
    std::string left;       // HTML; empty in continuation rows
    std::string right;      // HTML
    std::string note;       // HTML, may be empty
    bool noEquals = false;  // show the row without "="
};

// Appends the row; pass an rvalue to move it in.
void pushStep(std::vector<EqStep>& rows, EqStep row);

// A new vector holding copies of the rows, in order.
std::vector<EqStep> copySteps(std::initializer_list<EqStep> rows);

}  // namespace fl
