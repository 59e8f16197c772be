#pragma once
// Small pieces of sheet HTML shared by the section writers: a sentence about worked numbers and
// a finished step.

#include <string>
#include <vector>

#include "core/step_body.h"
#include "core/sheet_records.h"

namespace fl {

// A sentence about worked numbers (a sign found, a value to go on with): it looks like a hint
// (fl::hintPart), but the procedure sheet leaves it out.
inline StepBody workedParagraph(const std::string& text)
{
    return StepBody("<p class=\"hint0 w\">" + text + "</p>");
}

// Appends {title, ref, body} with found and inputs empty; rule is the key of the rule behind it.
inline void appendStep(std::vector<SheetStep>& steps, std::string title, std::string ref, StepBody body,
                       std::string rule)
{
    SheetStep s;
    s.title = std::move(title);
    s.ref = std::move(ref);
    setBody(s, std::move(body));
    s.rule = std::move(rule);
    steps.push_back(std::move(s));
}

}  // namespace fl
