/*
 * Builds the HTML for one place in the tree of formula sections. finderSheetHtml looks the path
 * up, stops early with a message for an unknown or fully closed section, and otherwise joins
 * subsection tiles, calculator chips and the section's own formulas, drawn as cards or tiles
 * according to its flag. Closed pages and sections are filtered out both where content is shown
 * and where the tiles count it. Links carry their meaning in a prefix: fm: leads to another
 * section, go: opens a page. Colours come from the ink palette instead of the current theme, so
 * switching themes leaves the text unchanged.
 */
#include "reference/pages/finder_sheet.h"

#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/catalogue.h"
#include "formulas/formula.h"
#include "formulas/help.h"
#include "formulas/lookups.h"
#include "formulas/nav.h"
#include "reference/pages/formula_lines.h"
#include "window/route_icons.h"

#include <vector>

namespace app {

const char* const finderLockedText =
    "Din lærer har slået dette emne fra – det kommer tilbage, når læreren slår det til igen.";

namespace {

const char* const book = "formelsamlingen";
constexpr int iconSize = 38;

// Cells three to a row; a short last row is filled up with empty cells of the same width.
std::string tileTable(const std::vector<std::string>& cells)
{
    std::string html = "<table width=\"100%\" cellspacing=\"6\" cellpadding=\"10\">";
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k % 3 == 0) html += "<tr>";
        html += cells[k];
        if (k % 3 == 2) html += "</tr>";
    }
    // With four cells, k = 3 opens a second row that the loop leaves open; 4 % 3 = 1, so two empty
    // cells (k = 1 and 2) are added and the row is closed. With six cells the loop has already
    // closed the last row at k = 5.
    if (cells.size() % 3 != 0) {
        for (std::size_t k = cells.size() % 3; k < 3; ++k) html += "<td width=\"33%\"></td>";
        html += "</tr>";
    }
    return html + "</table>";
}

// A tile cell: one link around the whole content, so the view treats the cell as a button.
std::string tileCell(const std::string& href, const std::string& content)
{
    const Palette& palette = inkPalette();
    // Both href and content go in as they stand, so callers pass finished HTML, and content must
    // hold no link of its own.
    return "<td class=\"tile\" width=\"33%\" bgcolor=\"" + palette.panel + "\" style=\"border:1px solid " +
           palette.line + "\"><a href=\"" + href + "\">" + content + "</a></td>";
}

std::string tileTitle(const std::string& html)
{
    return "<b class=\"tilet\" style=\"color:" + inkPalette().text + "\">" + html + "</b>";
}

std::string accentCrumb(const std::string& text)
{
    return "<span class=\"crumb\" style=\"color:" + inkPalette().accent + "\">" + text + "</span>";
}

// The root has the empty path, so its children get a bare id such as "dc"; deeper ones get the
// parent in front, as in "dc/ohm".
std::string childPath(const std::string& path, const std::string& id)
{
    return path.empty() ? id : path + "/" + id;
}

// Counts direct children only, unlike the formula count beside it on the tile, which reaches down
// through the open levels below.
int openSubsections(const fl::FormulaSection& section)
{
    int count = 0;
    for (const fl::FormulaSection& child : section.children)
        if (fl::sectionHasOpen(child)) ++count;
    return count;
}

std::string subsectionTile(const std::string& path, const fl::FormulaSection& child)
{
    // A set, so a formula listed in several subsections counts once. A leaf shows just "4
    // formler"; a section with children puts its open topics first, as in "5 emner · 16 formler".
    std::set<std::string> ids;
    collectOpenFormulas(child, ids);
    const std::string formulaCount = intToString(static_cast<int>(ids.size())) + " formler";
    const std::string count =
        child.children.empty() ? formulaCount : intToString(openSubsections(child)) + " emner · " + formulaCount;
    const std::string icon = fl::figureTag(pageIconSvg(child.icon, iconSize), iconSize, iconSize);
    return tileCell("fm:" + childPath(path, child.id), icon + "<br>" + tileTitle(child.title) +
                                                           "<br><span class=\"crumb\">" + child.description +
                                                           "</span><br>" + accentCrumb(count + " ›"));
}

std::string subsectionTiles(const std::string& path, const fl::FormulaSection& section)
{
    std::vector<std::string> cells;
    for (const fl::FormulaSection& child : section.children)
        if (fl::sectionHasOpen(child)) cells.push_back(subsectionTile(path, child));
    return tileTable(cells);
}

// A section without an open page yields an empty string, so no heading stands over an empty row.
// An open id without a route row gets no chip, as there is no title to show.
std::string calculatorChips(const fl::FormulaSection& section)
{
    std::vector<std::string> open;
    for (const std::string& id : section.pageIds)
        if (fl::isPageOpen(id)) open.push_back(id);
    if (open.empty()) return std::string();
    std::string html = "<h3 class=\"sh\">Lad programmet regne det</h3><p class=\"chips\">";
    for (const std::string& id : open) {
        if (const fl::RouteRow* entry = fl::findRouteRow(id))
            html += "<a class=\"hchip\" href=\"go:" + id + "\">&nbsp;" + subscriptMarkup(entry->title) +
                    "&nbsp;</a>&nbsp; ";
    }
    return html + "</p>";
}

std::string formulaTile(const fl::Formula& formula)
{
    return tileCell("go:" + formula.id, tileTitle(subscriptMarkup(formula.title)) +
                                            "<br><span class=\"eq\" style=\"font-size:13pt\">" + mainFormHtml(formula) +
                                            "</span><br><span class=\"crumb\">" + sourceRef(formula.source, book) +
                                            "</span><br>" + accentCrumb("Åbn udregneren ›"));
}

// The ids must already be filtered for openness, as finderSheetHtml does; neither this nor
// formulaCards checks again.
std::string formulaTiles(const std::vector<std::string>& ids)
{
    std::string html = "<h3 class=\"sh\">Udregnere <span class=\"crumb\">(" +
                       intToString(static_cast<int>(ids.size())) +
                       ") – klik på en, skriv det du kender, og lad det du søger stå tomt</span></h3>";
    std::vector<std::string> cells;
    for (const std::string& id : ids)
        if (const fl::Formula* formula = fl::findFormula(id)) cells.push_back(formulaTile(*formula));
    return html + tileTable(cells);
}

// The hint of a symbol: the last pair whose symbol matches, "" when none.
std::string helpHintFor(const fl::FormulaHelp* help, const std::string& symbol)
{
    std::string hint;
    // help is null for a formula without help; the hint then stays empty and legendTable leaves
    // its line out.
    if (help)
        for (const auto& [sym, text] : help->hints)
            if (sym == symbol) hint = text;
    return hint;
}

// One row for each variable, in the order of formula.vars. Unit and hint are optional, and an
// empty one drops its markup too, so a quantity without a unit shows no bare brackets.
std::string legendTable(const fl::Formula& formula, const fl::FormulaHelp* help)
{
    std::string html =
        "<p style=\"margin-bottom:2px\"><b>Det betyder bogstaverne:</b></p>"
        "<table cellspacing=\"0\" cellpadding=\"3\">";
    for (const fl::FormulaVar& var : formula.vars) {
        html += "<tr><td width=\"95\" class=\"eq\" style=\"font-size:13pt\">" + htmlValueSpan(var.symbol) +
                "</td><td><b>" + var.name + "</b>";
        if (!var.unit.empty()) html += " <span class=\"crumb\">[" + var.unit + "]</span>";
        const std::string hint = helpHintFor(help, var.symbol);
        if (!hint.empty()) html += "<br><span class=\"hint0\">" + hint + "</span>";
        html += "</td></tr>";
    }
    return html + "</table>";
}

// Tests the joined forms first, so a formula with only its main form gets no heading with nothing
// below it.
std::string rewrittenFormsHtml(const fl::Formula& formula)
{
    const std::string forms = otherFormsHtml(formula);
    if (forms.empty()) return std::string();
    return "<p class=\"hint0\" style=\"margin-bottom:0\"><b>Omskrevet til hver størrelse:</b></p>"
           "<p class=\"mfforms\">" +
           forms + "</p>";
}

// Use, note and rewritten forms fall away when their text is missing. A formula without help still
// gets its legend, only without the hints.
std::string formulaCard(const fl::Formula& formula)
{
    const fl::FormulaHelp* help = fl::formulaHelp(formula.id);
    std::string html = "<div class=\"card\"><p><a href=\"go:" + formula.id + "\"><b style=\"font-size:12.5pt\">" +
                       subscriptMarkup(formula.title) + "</b></a> <span class=\"crumb\">(" +
                       sourceRef(formula.source, book) + ")</span></p>";
    html += "<p class=\"eq\" style=\"font-size:16pt\">" + mainFormHtml(formula) + "</p>";
    if (help) html += "<p><b>Bruges til:</b> " + help->usage + "</p>";
    html += legendTable(formula, help);
    if (!formula.note.empty()) html += "<p class=\"hint0\"><b>Bemærk:</b> " + formula.note + "</p>";
    html += rewrittenFormsHtml(formula);
    return html + "<p><a class=\"chip\" href=\"go:" + formula.id + "\">→ Åbn udregneren</a></p></div>";
}

std::string formulaCards(const std::vector<std::string>& ids)
{
    std::string html = "<h3 class=\"sh\">Formler";
    if (ids.size() >= 2) html += " <span class=\"crumb\">(" + intToString(static_cast<int>(ids.size())) + ")</span>";
    html += "</h3>";
    for (const std::string& id : ids)
        if (const fl::Formula* formula = fl::findFormula(id)) html += formulaCard(*formula);
    return html;
}

}  // namespace

// Adds to ids without clearing it, so pass an empty set to count a single section. The section's
// own formulas go in first, then those of each open child by recursion, which ends at sections
// without children.
void collectOpenFormulas(const fl::FormulaSection& section, std::set<std::string>& ids)
{
    for (const std::string& id : section.formulaIds)
        if (fl::isPageOpen(id)) ids.insert(id);
    for (const fl::FormulaSection& child : section.children)
        if (fl::sectionHasOpen(child)) collectOpenFormulas(child, ids);
}

std::string finderSheetHtml(const std::string& path, bool calculatorIndex)
{
    const fl::FormulaSection* section = fl::findSection(path);
    // Has to come first: everything below dereferences section.
    if (!section) return htmlMessageBox("Emnet findes ikke.", true);
    std::string html;
    // Added before the check for a closed section, so a switched-off topic still says what it is
    // about above the locked text.
    if (!path.empty() && !section->description.empty()) html += "<p class=\"hint\">" + section->description + "</p>";
    if (!fl::sectionHasOpen(*section)) return html + htmlMessageBox(finderLockedText);
    if (!section->children.empty()) html += subsectionTiles(path, *section);
    html += calculatorChips(*section);

    // Only the section's own formulas; those of its subsections appear on their own sheets. A
    // vector keeps the order of the section's list, where the set of collectOpenFormulas would
    // sort by id.
    std::vector<std::string> ids;
    for (const std::string& id : section->formulaIds)
        if (fl::isPageOpen(id)) ids.push_back(id);
    // Without this, a section that only groups others would end in a formula heading with nothing
    // under it.
    if (ids.empty()) return html;
    return html + (calculatorIndex ? formulaTiles(ids) : formulaCards(ids));
}

}  // namespace app
