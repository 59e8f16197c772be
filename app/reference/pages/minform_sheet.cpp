/*
 * Builds one HTML card from the catalogue formulas whose ids the caller has selected. A first pass
 * collects the open ones in catalogue order; a second writes each with its title, source and main
 * form under a heading that changes with topic and group. Small helpers supply the heading key,
 * the rewritten forms and the legend, the last two only on request.
 */
#include "reference/pages/minform_sheet.h"

#include "core/html.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "reference/pages/formula_lines.h"

namespace app {

namespace {

// The result is both compared and printed. A formula without a group gets "Andet", so such
// formulas in one topic share a key.
std::string headingKey(const fl::Formula& formula)
{
    return formula.topic + " – " + (formula.group.empty() ? "Andet" : formula.group);
}

std::string otherForms(const fl::Formula& formula)
{
    const std::string forms = otherFormsHtml(formula);
    // No forms means no markup at all, rather than an empty paragraph.
    return forms.empty() ? std::string() : "<p class=\"mfforms\">" + forms + "</p>";
}

std::string legend(const fl::Formula& formula)
{
    std::vector<std::string> items;
    for (const fl::FormulaVar& var : formula.vars) {
        std::string item = htmlValueSpan(var.symbol) + " = " + toLowerAscii(var.name);
        if (!var.unit.empty()) item += " [" + var.unit + "]";
        items.push_back(item);
    }
    return "<p class=\"crumb\">" + joinStrings(items, " · ") + "</p>";
}

}  // namespace

const std::vector<std::string>& defaultMinformIds()
{
    static const std::vector<std::string> ids{"ohm", "power", "XL", "XC", "ZRLC", "Pac", "tfP", "tfUY", "tfID"};
    return ids;
}

std::string minformSheetHtml(const std::set<std::string>& selection, bool showForms, bool showLegend)
{
    std::vector<const fl::Formula*> chosen;
    // The order comes from the catalogue, not from the sorted set, and selected ids that are
    // unknown or closed drop out silently.
    for (const fl::Formula& formula : fl::formulas())
        if (selection.count(formula.id) && fl::isFormulaOpen(formula)) chosen.push_back(&formula);
    // Also reached when the selection holds nothing but closed formulas.
    if (chosen.empty()) return "<p class=\"hint\">Vælg mindst én formel.</p>";

    std::string html = "<div class=\"card sheet\"><div class=\"sheet-head\"><div class=\"crumb\">Min formelsamling · " +
                       todayText() + " · " + intToString(static_cast<int>(chosen.size())) +
                       " formler</div><h2>Min formelsamling</h2></div>";
    std::string previousKey;
    for (const fl::Formula* formula : chosen) {
        const std::string key = headingKey(*formula);
        // Compared with the preceding formula only: keys A, A, B give two headings, while A, B, A
        // would give three.
        if (key != previousKey) html += "<h3 class=\"sh\">" + key + "</h3>";
        previousKey = key;
        html += "<p class=\"mftitle\">" + subscriptMarkup(formula->title) + " <span class=\"crumb\">(" +
                sourceRef(formula->source, "formelsamlingen") + ")</span></p>";
        html += "<p class=\"eq\" style=\"font-size:14pt\">" + mainFormHtml(*formula) + "</p>";
        if (showForms) html += otherForms(*formula);
        if (showLegend) html += legend(*formula);
    }
    return html + "</div>";
}

}  // namespace app
