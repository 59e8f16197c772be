#include "core/step_body.h"

#include "core/html.h"
#include "core/strings.h"

namespace fl {

StepBody& StepBody::operator+=(const StepBody& more)
{
    html += more.html;
    outline.insert(outline.end(), more.outline.begin(), more.outline.end());
    return *this;
}

StepBody operator+(StepBody first, const StepBody& second)
{
    first += second;
    return first;
}

bool statesFormula(const EqStep& row)
{
    return !row.worked && !app::trim(row.left).empty() && row.right.find("<b>") == std::string::npos &&
           row.note.find("<b>") == std::string::npos;
}

StepBody equationPart(const std::vector<EqStep>& rows)
{
    StepBody body(app::htmlEquationTable(rows));
    OutlinePart part;
    for (const EqStep& row : rows)
        if (statesFormula(row)) part.formulas.push_back(row);
    if (!part.formulas.empty()) body.outline.push_back(std::move(part));
    return body;
}

StepBody hintPart(const std::string& text)
{
    StepBody body(app::htmlHintParagraph(text));
    body.outline.push_back(OutlinePart{{}, text});
    return body;
}

void setBody(SheetStep& step, StepBody body)
{
    step.body = std::move(body.html);
    step.outline = std::move(body.outline);
}

void addToBody(SheetStep& step, const StepBody& more)
{
    StepBody whole(std::move(step.body));
    whole.outline = std::move(step.outline);
    setBody(step, std::move(whole += more));
}

std::string outlineHtml(const std::vector<OutlinePart>& outline)
{
    std::string out;
    for (const OutlinePart& part : outline) {
        if (part.formulas.empty()) {
            out += app::htmlHintParagraph(part.hint);
            continue;
        }
        out += app::htmlEquationTable(part.formulas);
    }
    return out;
}

}  // namespace fl
