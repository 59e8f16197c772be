#pragma once
// A step's body as its writer builds it: the HTML of the full sheet and, beside it, the outline
// the procedure sheet shows (the formula rows of each equation table and the plain hints). Both
// are written from the same rows and texts, so they cannot say different things.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/sheet_records.h"

namespace fl {

struct StepBody {
    StepBody() = default;
    // HTML the procedure sheet leaves out: a worked sentence, a box, a verdict.
    explicit StepBody(std::string html_) : html(std::move(html_)) {}

    bool empty() const { return html.empty(); }
    StepBody& operator+=(const StepBody& more);

    std::string html;
    std::vector<OutlinePart> outline;
    std::vector<PendingVerdict> verdicts;  // waiting in html
};

StepBody operator+(StepBody first, const StepBody& second);

// The row states a formula to use: it names what it finds, and it holds neither worked numbers
// nor a bold worked value.
bool statesFormula(const EqStep& row);

// The equation table of rows; its formula rows, when it has any, are a part of the outline.
StepBody equationPart(const std::vector<EqStep>& rows);
// A plain hint paragraph, the text a part of the outline.
StepBody hintPart(const std::string& text);
// The same, the verdict's text to end the hint.
StepBody hintPart(const std::string& text, PendingVerdict ending);
// A verdict alone, its text the body's.
StepBody verdictPart(PendingVerdict verdict);

// Sets the step's body and outline from what its writer built.
void setBody(SheetStep& step, StepBody body);
// Appends to the step's body and outline.
void addToBody(SheetStep& step, const StepBody& more);

// The text a verdict reads once the task is judged.
using VerdictWriter = std::function<std::string(const PendingVerdict&)>;
// Writes each verdict's text into html at its place; none is left waiting.
void writeVerdicts(std::string& html, std::vector<PendingVerdict>& verdicts, const VerdictWriter& write);
// The same for the step's body and the hints of its outline.
void writeVerdicts(SheetStep& step, const VerdictWriter& write);

// The outline as the procedure sheet shows it: each part's formula rows in an equation table,
// each hint in its paragraph, written as the body writes them.
std::string outlineHtml(const std::vector<OutlinePart>& outline);

}  // namespace fl
