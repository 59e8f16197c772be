#include "practice/engine/card_faces.h"

#include <map>
#include <vector>

#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "practice/engine/categories.h"
#include "practice/engine/formula_exercise.h"
#include "reference/content/glossary.h"
#include "reference/content/glossary_figures.h"
#include "reference/content/install_cards.h"
#include "reference/content/symbols.h"
#include "worked/solve_for.h"

namespace fl {

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

std::vector<std::string> formulaDeck(const std::string& deck)
{
    std::vector<std::string> ids;
    for (const Formula& f : formulas()) {
        if (!isFormulaOpen(f)) continue;
        const bool take = deck == "alle"             ? true
                          : startsWith(deck, "sub:") ? formulaCategory(f) == deck
                                                     : f.topic == deck;
        if (take) ids.push_back(f.id);
    }
    if (ids.empty() && deck != "alle") return formulaDeck("alle");
    return ids;
}

// The first "__" + tag + id + "__" placeholder drawn from the table; unknown ids stay as text.
void drawPlaceholder(std::string& html, const std::string& tag, const std::vector<SymbolInfo>& table)
{
    const std::string open = "__" + tag + ":";
    const std::size_t start = html.find(open);
    if (start == std::string::npos) return;
    const std::size_t idStart = start + open.size();
    const std::size_t end = html.find("__", idStart);
    if (end == std::string::npos) return;
    const std::string id = html.substr(idStart, end - idStart);
    for (const SymbolInfo& s : table) {
        if (s.id == id) {
            html.replace(start, end + 2 - start, planSymbolSvg(s.body, 220));
            return;
        }
    }
}

std::string installFace(const std::string& id, bool flipped)
{
    for (const InstallCard& card : installCards()) {
        if (card.id != id) continue;
        std::string front = card.front;
        drawPlaceholder(front, "SYM", symbolLibrary);
        drawPlaceholder(front, "PLAN", planSymbols);
        auto label = installSectionTitles.find(card.topic);
        std::string html = "<div class=\"crumb\">Installation · " +
                           (label != installSectionTitles.end() ? label->second : card.topic) + "</div>" + front;
        if (flipped) html += "<div class=\"fcback\">" + card.back + "</div>";
        return html;
    }
    return "";
}

std::string glossaryFace(const std::string& id, bool flipped)
{
    for (const GlossEntry& e : glossary()) {
        if ("gl:" + e.title != id) continue;
        const bool hasSymbol = !e.symbol.empty();
        std::string html = "<div class=\"crumb\">Ordliste · " + e.group + (e.section.empty() ? "" : " · " + e.section) +
                           "</div><p class=\"fcq\">" + e.title + "</p><p class=\"hint0\">Hvad betyder det?" +
                           (hasSymbol ? " Hvilket symbol og hvilken enhed?" : "") + "</p>";
        if (!flipped) return html;
        html += "<div class=\"fcback\">";
        if (hasSymbol) {
            html += "<p><span class=\"glsymb\">" + e.symbol + "</span>";
            if (!e.unit.empty()) html += " <span class=\"crumb\">[" + e.unit + "]</span>";
            html += "</p>";
        }
        html += "<p>" + e.text + "</p>";
        if (!e.formula.empty()) html += "<div class=\"glf\">" + e.formula + "</div>";
        html += glossaryFigureBlock(e) + "</div>";
        return html;
    }
    return "";
}

std::string formulaFace(const Formula& f, const std::string& mode, bool flipped, bool hintShown)
{
    const std::string source =
        f.source == sourceStandard ? "standardformel" : app::sourceRef(f.source, "formelsamlingen");
    const std::string crumb =
        "<div class=\"crumb\">" + (f.group.empty() ? f.topic : f.group) + " · " + source + "</div>";
    const auto& main = f.forms.front();
    const std::string mainEq = "<div class=\"eq fceq\">" + app::htmlValueSpan(main.first) + " = " +
                               formulaHtml(parseExpr(main.second)) + "</div>";
    std::string others;
    if (f.forms.size() > 1) {
        const auto rewritten = rewrittenForms(f);
        std::vector<std::string> items;
        for (std::size_t i = 1; i < rewritten.size(); ++i)
            items.push_back(app::htmlValueSpan(rewritten[i].first) + " = " + rewritten[i].second);
        others = "<div class=\"mfforms\">" + app::joinStrings(items, " &nbsp;·&nbsp; ") + "</div>";
    }
    std::vector<std::string> legendItems;
    for (const FormulaVar& v : f.vars)
        legendItems.push_back(app::htmlValueSpan(v.symbol) + " = " + app::lowerSentenceStart(v.name) +
                              (v.unit.empty() ? "" : " [" + v.unit + "]"));
    const std::string legend = "<div class=\"crumb fcleg\">" + app::joinStrings(legendItems, " · ") + "</div>";
    const std::string openLink = "<p><a class=\"chip big\" href=\"go:" + f.id + "\">Åbn formlen</a></p>";

    if (mode == "fn") {
        std::string html = crumb + mainEq + "<p class=\"hint0\">Hvad hedder formlen, og hvad betyder bogstaverne?</p>";
        if (flipped)
            html += "<div class=\"fcback\"><p class=\"fcq\">" + app::subscriptMarkup(f.title) + "</p>" + legend +
                    openLink + "</div>";
        return html;
    }
    const std::string chip =
        !flipped && !hintShown ? " <a class=\"chip\" href=\"fc:hint\">Hint: vis størrelserne</a>" : "";
    std::string html = crumb + "<p class=\"fcq\">" + cardQuestion(f) + "</p><p class=\"hint0\">Hvad er formlen?" +
                       chip + "</p>" + (hintShown && !flipped ? legend : "");
    if (flipped) html += "<div class=\"fcback\">" + mainEq + others + legend + openLink + "</div>";
    return html;
}

// The question of the card as its title alone gives it.
std::string plainCardQuestion(const Formula& formula)
{
    const std::string t = plainFormulaTitle(formula.title);
    if (t.find('=') == std::string::npos) return app::subscriptMarkup(t);
    // Asked about the symbol the title defines, its words leading where it has any.
    const TitleEquation eq = titleEquation(t);
    const std::string symbol = app::subscriptMarkup(eq.symbol);
    if (eq.lead.empty()) return "Hvad er " + symbol + " lig med?";
    return app::subscriptMarkup(eq.lead) + " – hvad er " + symbol + " lig med?";
}

}  // namespace

std::vector<std::string> deckCards(const std::string& deck)
{
    if (deck == "gl") {
        if (!isPageOpen("ordliste")) return deckCards("alle");
        std::vector<std::string> ids;
        for (const GlossEntry& e : glossary())
            if (glossaryVisible(e)) ids.push_back("gl:" + e.title);
        return ids;
    }
    if (!startsWith(deck, "inst")) return formulaDeck(deck);
    if (!isPageOpen("install")) return deckCards("alle");
    std::vector<std::string> ids;
    for (const InstallCard& card : installCards())
        if (deck == "inst" || deck == "inst:" + card.topic) ids.push_back(card.id);
    return ids;
}

std::string cardFaceHtml(const std::string& id, const std::string& mode, bool flipped, bool hintShown)
{
    if (startsWith(id, "in:")) return installFace(id, flipped);
    if (startsWith(id, "gl:")) return glossaryFace(id, flipped);
    const Formula* f = findFormula(id);
    if (!f || f->forms.empty()) return "";
    return formulaFace(*f, mode, flipped, hintShown);
}

std::string cardQuestion(const Formula& formula)
{
    const std::string question = plainCardQuestion(formula);
    // Cards that would ask alike ("Hvad er cos φ lig med?" of R / Z, U_R / U and P / S; three
    // cards titled "Reaktiv effekt") say what is known, by the symbols of the card's legend.
    static const std::map<std::string, int> asked = [] {
        std::map<std::string, int> count;
        for (const Formula& f : formulas()) ++count[plainCardQuestion(f)];
        return count;
    }();
    const auto shared = asked.find(question);
    if (shared == asked.end() || shared->second < 2 || formula.forms.empty()) return question;
    std::vector<std::string> known;
    for (const auto& v : formula.vars)
        if (v.symbol != formula.forms.front().first) known.push_back(app::symbolHtml(v.symbol));
    if (known.empty()) return question;
    std::string list = known.back();
    if (known.size() > 1) {
        known.pop_back();
        list = app::joinStrings(known, ", ") + " og " + list;
    }
    // A title alone ("Reaktiv effekt") asks about what the main form gives.
    const std::string asking =
        question.back() == '?' ? question.substr(0, question.size() - 1)
                               : question + " – hvad er " + app::symbolHtml(formula.forms.front().first) + " lig med";
    return asking + ", når " + list + " kendes?";
}

}  // namespace fl
