#pragma once
// Small pieces of sheet HTML shared by the section writers: an explanatory paragraph and
// a finished step.

#include <string>
#include <vector>

#include "tools/solvers/records.h"

namespace fl {

// <p class="hint0"> around the text.
inline std::string hintParagraph(const std::string& text) { return "<p class=\"hint0\">" + text + "</p>"; }

// Appends {title, ref, body} with found and inputs empty.
inline void appendStep(std::vector<SheetStep>& steps, std::string title, std::string ref, std::string body) {
    SheetStep s;
    s.title = std::move(title);
    s.ref = std::move(ref);
    s.body = std::move(body);
    steps.push_back(std::move(s));
}

}  // namespace fl
