/*
 * Builds a step's HTML together with what travels beside it: the outline and the verdicts whose
 * text is not known yet. Each part function makes a small body, += joins bodies and shifts the
 * verdict places, and setBody or addToBody hands the result to a step. Later writeVerdicts inserts
 * the texts at those byte places, so html in front of a waiting place must not change length
 * before then.
 */
#include "core/step_body.h"

#include <algorithm>

#include "core/html.h"
#include "core/strings.h"

namespace fl {

StepBody& StepBody::operator+=(const StepBody& more)
{
    // Places in more count from the start of its own html, so this must run before html grows.
    for (PendingVerdict v : more.verdicts) {
        v.at += html.size();
        verdicts.push_back(std::move(v));
    }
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
    // outlineHtml takes a part without formulas for a hint, so an empty part would show as an
    // empty paragraph.
    if (!part.formulas.empty()) body.outline.push_back(std::move(part));
    return body;
}

StepBody hintPart(const std::string& text)
{
    StepBody body(app::htmlHintParagraph(text));
    body.outline.push_back(OutlinePart{{}, text});
    return body;
}

StepBody hintPart(const std::string& text, PendingVerdict ending)
{
    StepBody body = hintPart(text);
    ending.at = text.size();
    body.outline.back().verdicts.push_back(ending);
    // The outline keeps the bare text, the body a whole paragraph, so the two places differ: "cos"
    // gives 3 there and 20 here, just before the closing tag.
    ending.at = body.html.size() - std::string("</p>").size();
    body.verdicts.push_back(std::move(ending));
    return body;
}

StepBody verdictPart(PendingVerdict verdict)
{
    verdict.at = 0;
    StepBody body;
    body.verdicts.push_back(std::move(verdict));
    return body;
}

void setBody(SheetStep& step, StepBody body)
{
    step.body = std::move(body.html);
    step.outline = std::move(body.outline);
    step.verdicts = std::move(body.verdicts);
}

void addToBody(SheetStep& step, const StepBody& more)
{
    StepBody whole(std::move(step.body));
    whole.outline = std::move(step.outline);
    whole.verdicts = std::move(step.verdicts);
    setBody(step, std::move(whole += more));
}

void writeVerdicts(std::string& html, std::vector<PendingVerdict>& verdicts, const VerdictWriter& write)
{
    // From the last, so that each place still stands where it was; of two at one place the
    // earlier is written before the later.
    std::stable_sort(verdicts.begin(), verdicts.end(),
                     [](const PendingVerdict& a, const PendingVerdict& b) { return a.at < b.at; });
    // A place past the end appends, where insert would throw.
    for (auto v = verdicts.rbegin(); v != verdicts.rend(); ++v) html.insert(std::min(v->at, html.size()), write(*v));
    verdicts.clear();
}

void writeVerdicts(SheetStep& step, const VerdictWriter& write)
{
    writeVerdicts(step.body, step.verdicts, write);
    // A hint's verdict has a copy here, so write runs for it twice.
    for (OutlinePart& part : step.outline) writeVerdicts(part.hint, part.verdicts, write);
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
