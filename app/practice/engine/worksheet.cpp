/*
 * Builds a printable worksheet as HTML: a head, the numbered problems with answer lines, and
 * optionally a key at the back. The key is a table of answers, followed in "losning" mode by each
 * worked solution, which is first passed through worksheetSolution to strip what belongs to the
 * screen. Everything is appended to one SheetText in reading order, and the helpers leave the
 * outer div for worksheetHtml to close. Numbers come from positions in the task list, so problems,
 * table rows and solutions match only while all three loop over the same list.
 */
#include "practice/engine/worksheet.h"

#include <algorithm>

#include "core/format.h"
#include "core/markup_scan.h"
#include "core/strings.h"
#include "core/text_pattern.h"
#include "practice/engine/categories.h"

namespace fl {

namespace {

const std::string kCloseDiv = "</div>";

// The answer is held in base units and shown in the unit the student writes: 4.7e-6 with
// inputScale 1e-6 becomes 4.7 µF.
std::string facitText(const Exercise& task)
{
    return app::formatQuantity(task.answer / task.inputScale, task.unit);
}

// The first section under this heading: up to the next heading beside it or to the end of the div
// around it, with every div opened inside it.
std::string withoutFirstSection(std::string html, const std::string& heading)
{
    const std::string head = "<h3 class=\"sh\">" + heading + "</h3>";
    const std::size_t at = html.find(head);
    if (at == std::string::npos) return html;
    // The scan starts behind the heading, so the section's own h3 cannot end it.
    std::size_t end = at + head.size();
    int depth = 0;
    for (; (end = html.find('<', end)) != std::string::npos; ++end) {
        const bool closing = html.compare(end, kCloseDiv.size(), kCloseDiv) == 0;
        // Only at depth 0 does a heading or closing div end the section. A closing div there
        // belongs to the surrounding element and must stay, while headings and closings inside
        // nested divs are part of what is removed.
        if (depth == 0 && (closing || html.compare(end, 3, "<h3") == 0)) break;
        if (closing) --depth;
        if (html.compare(end, 4, "<div") == 0) ++depth;
    }
    // If nothing ended the section, end is npos, and the clamp makes the cut run to the end of the
    // text.
    html.erase(at, std::min(end, html.size()) - at);
    return html;
}

// The head's word on a sheet with fewer tasks than asked.
std::string fewerTasksNote(std::size_t made, int asked)
{
    const std::string text = fewerTasksText(made, asked);
    return text.empty() ? text : "<p class=\"hint0\">" + text + "</p>";
}

void appendProblem(SheetText& out, const Exercise& task, int number, bool space)
{
    out += "<div class=\"wsprob\"><p class=\"h4\">Opgave " + app::intToString(number) + ": " + task.title +
           " <span class=\"crumb\">· " + task.source + "</span></p>" + task.questionHtml;
    if (space) out += "<div class=\"wsbox\"><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p></div>";
    out += "<p class=\"wsans\">Svar: ______________________ " + task.unit + "</p></div>";
}

void appendKey(SheetText& out, const std::vector<Exercise>& tasks, bool solutions)
{
    out +=
        "<div class=\"wsfac\"><h3 class=\"sh pdf-break\">Facit</h3><div class=\"tbl\"><table class=\"wsfact\">"
        "<tr><th>Opgave</th><th style=\"text-align:left\">Emne</th><th>Facit</th></tr>";
    for (std::size_t i = 0; i < tasks.size(); ++i)
        out += "<tr><td>" + app::intToString(static_cast<int>(i + 1)) + "</td><td style=\"text-align:left\">" +
               tasks[i].title + "</td><td><b>" + facitText(tasks[i]) + "</b></td></tr>";
    out += "</table></div>";
    // The heading repeats the answer because worksheetSolution removes the facit box from the
    // card.
    if (solutions)
        for (std::size_t i = 0; i < tasks.size(); ++i)
            out += "<h3 class=\"sh\">Løsning til opgave " + app::intToString(static_cast<int>(i + 1)) + ": " +
                   tasks[i].title + " <span class=\"crumb\">(facit " + facitText(tasks[i]) + ")</span></h3>" +
                   worksheetSolution(tasks[i].solution);
    out += "</div>";
}

}  // namespace

SheetText worksheetHtml(const std::vector<Exercise>& tasks, const WorksheetOptions& options, const std::string& date,
                        bool showKey)
{
    const bool keyOff = options.facit == "ingen";
    SheetText out =
        "<div class=\"card sheet\" id=\"wssheet\"><div class=\"sheet-head\"><div class=\"crumb\">Opgaveark · " +
        categoryLabel(options.cat) + " · " + date + " · " + app::intToString(static_cast<int>(tasks.size())) +
        " opgaver</div><h2>Opgaveark</h2>" + fewerTasksNote(tasks.size(), options.n) + "</div>";
    out +=
        // Each label stays with its line to write on.
        "<p class=\"wsname\">Navn:&nbsp;______________________ &nbsp;&nbsp; Klasse:&nbsp;______________ &nbsp;&nbsp; "
        "Dato:&nbsp;______________</p>";
    out += "<p class=\"hint0\">Regn opgaverne, og skriv svaret med enhed. Vis dine mellemregninger.";
    // Depends on the mode alone, not on showKey, so the sheet announces its key even when this
    // rendering leaves it out.
    if (!keyOff) out += " Facit står bagerst.";
    out += "</p>";
    for (std::size_t i = 0; i < tasks.size(); ++i) appendProblem(out, tasks[i], static_cast<int>(i + 1), options.space);
    if (!keyOff && showKey) appendKey(out, tasks, options.facit == "losning");
    out += "</div>";
    return out;
}

SheetText worksheetSolution(const SheetText& solution)
{
    SheetText out = solution.transformed([](std::string html) {
        for (const char* cls : {"sheet-head", "spoiler-alt", "facit", "no-print"})
            html = app::removeDivs(std::move(html), cls);
        return html;
    });
    for (const char* heading : {"Givet", "Grafik"}) {
        // Shared by all calls of the lambda: the text is handled piece by piece, and once one
        // piece has lost its section the later ones pass through unchanged.
        bool removed = false;  // from the first piece that has it only
        out = out.transformed([&](const std::string& html) {
            if (removed) return html;
            std::string without = withoutFirstSection(html, heading);
            // A cut always takes at least the heading, so a changed length is proof that something
            // was removed.
            removed = without.size() != html.size();
            return without;
        });
    }
    // The pattern includes the blank before the attribute, so <p id="x"> becomes <p>. Ids must be
    // unique in a page, and a sheet may hold many solutions.
    static const app::TextPattern idAttribute(R"( id="[^"]*")");
    // Spoilers are opened after the sections are cut: until then a spoiler's closing div stops a
    // section inside it from running into the text that follows.
    return out.transformed(
        [](const std::string& html) { return idAttribute.replace(app::unwrapDivs(html, "spoiler"), ""); });
}

}  // namespace fl
