#pragma once
// Small pieces of sheet HTML shared by the section writers: an explanatory paragraph and
// a finished step.

#include <string>
#include <vector>

#include "tools/solvers/records.h"

namespace fl {

// <p class="hint0"> around the text.
inline std::string hintParagraph(const std::string& text)
{
    return "<p class=\"hint0\">" + text + "</p>";
}
// A sentence about worked numbers (a sign found, a value to go on with): it looks like a hint, but
// the procedure sheet, which copies only plain "hint0" paragraphs, leaves it out.
inline std::string workedParagraph(const std::string& text)
{
    return "<p class=\"hint0 w\">" + text + "</p>";
}

// Appends {title, ref, body} with found and inputs empty; rule is the key of the rule behind it.
inline void appendStep(std::vector<SheetStep>& steps, std::string title, std::string ref, std::string body,
                       std::string rule)
{
    SheetStep s;
    s.title = std::move(title);
    s.ref = std::move(ref);
    s.body = std::move(body);
    s.rule = std::move(rule);
    steps.push_back(std::move(s));
}

}  // namespace fl
