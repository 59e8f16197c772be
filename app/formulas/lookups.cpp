/*
 * Answers what is open by searching the page catalogue for entries that isHiddenId reports as
 * switched off. lockedByKey and lockedBy do the searching and return an entry id; the yes-or-no
 * functions test that id for being empty. A formula page is judged through its practice key, other
 * pages through the catalogue's page lists, and finder nodes by recursion over their content.
 */
#include "formulas/lookups.h"

#include "core/strings.h"

namespace fl {

namespace {

bool keyCovers(const std::string& entryKey, const std::string& key)
{
    // The empty test guards back(), which is undefined on an empty string. "sub:Trefaset|" covers
    // "sub:Trefaset|Fejl" but not "sub:Trefaset".
    if (!entryKey.empty() && entryKey.back() == '|') return app::startsWith(key, entryKey);
    return entryKey == key;
}

}  // namespace

std::string lockedByKey(const std::string& key)
{
    for (const CatalogueEntry& entry : pageCatalogue()) {
        // Open entries are passed over, so the first hidden one in catalogue order gives the
        // answer.
        if (!isHiddenId(entry.id)) continue;
        for (const std::string& entryKey : entry.keys)
            if (keyCovers(entryKey, key)) return entry.id;
    }
    return "";
}

bool isKeyOpen(const std::string& key)
{
    return lockedByKey(key).empty();
}

std::string lockedBy(const std::string& routeId)
{
    // A formula id is settled here and does not reach the page lists below.
    if (const Formula* formula = findFormula(routeId)) {
        if (isHiddenId("udregnere")) return "udregnere";
        return lockedByKey(practiceKey(*formula));
    }
    for (const CatalogueEntry& entry : pageCatalogue())
        for (const std::string& page : entry.pageIds)
            if (page == routeId && isHiddenId(entry.id)) return entry.id;
    return "";
}

bool isPageOpen(const std::string& routeId)
{
    return lockedBy(routeId).empty();
}

std::string practiceKey(const Formula& formula)
{
    return "sub:" + formula.topic + "|" + (formula.group.empty() ? "Andet" : formula.group);
}

bool isFormulaOpen(const Formula& formula)
{
    return lockedByKey(practiceKey(formula)).empty();
}

bool sectionHasOpen(const FormulaSection& node)
{
    // Tested before the content, so a locked node is hidden even when a child is open.
    if (!node.lockKey.empty() && isHiddenId(node.lockKey)) return false;
    // Asks for the page, not for practice, so a node of formulas alone vanishes when the
    // calculators are off.
    for (const std::string& id : node.formulaIds)
        if (isPageOpen(id)) return true;
    for (const std::string& id : node.pageIds)
        if (isPageOpen(id)) return true;
    for (const FormulaSection& child : node.children)
        if (sectionHasOpen(child)) return true;
    return false;
}

std::string assignmentKindLabel(const std::string& kind)
{
    if (kind == "proeve") return "Prøve";
    if (kind == "hjemme") return "Hjemmearbejde";
    if (kind == "jaevnstrom") return "Kun jævnstrøm";
    if (kind == "egen") return "Egen";
    return "";
}

const FormulaVar* findVar(const Formula& formula, const std::string& symbol)
{
    // The result points into the formula's own list and is valid only as long as that list.
    for (const FormulaVar& var : formula.vars)
        if (var.symbol == symbol) return &var;
    return nullptr;
}

bool isCount(const FormulaVar& var)
{
    // The space keeps longer words that begin with "Antal" out.
    return app::startsWith(var.name, "Antal ");
}

}  // namespace fl
