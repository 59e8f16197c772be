#include "reference/pages/ordliste_page.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "formulas/nav.h"
#include "reference/content/glossary.h"
#include "reference/content/glossary_figures.h"
#include "reference/pages/guide_frame.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/sheet_view.h"
#include "window/main_window.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

namespace {

const char* const pageHint =
    "Forklaringer af begreberne i el-lære – med symbol, enhed, formel og tegning, ordnet efter de samme emner "
    "som Udregnere. Vælg et emne, eller søg på tværs af dem alle. Klik på et link under et ord for at regne "
    "med det.";

std::string haystack(const fl::GlossEntry& e) {
    return toLowerAscii(e.title + " " + e.text + " " + e.symbol + " " + e.group + " " + e.section);
}

bool matches(const fl::GlossEntry& e, const std::string& search, const std::string& topic) {
    if (!fl::glossaryVisible(e)) return false;
    if (!search.empty()) return contains(haystack(e), search);
    return topic.empty() || e.group == topic;
}

// Chips to the open pages and formulas the entry links to; the paragraph stays when none is left.
std::string linkChips(const fl::GlossEntry& e) {
    std::string html = "<p>";
    for (const std::string& id : e.links) {
        std::string title;
        if (const fl::SearchEntry* page = fl::findSearchEntry(id))
            title = page->title;
        else if (const fl::Formula* formula = fl::findFormula(id))
            title = formula->title;
        else
            continue;
        if (!fl::isPageOpen(id)) continue;
        html += "<a class=\"chip\" href=\"go:" + id + "\">→ " + subscriptMarkup(title) + "</a> &nbsp; ";
    }
    return html + "</p>";
}

std::string entryCard(const fl::GlossEntry& e) {
    std::string html = "<div class=\"card\"><p><b style=\"font-size:12pt\">" + e.title + "</b>";
    if (!e.symbol.empty()) {
        html += " <span class=\"glsymb\">" + e.symbol;
        if (!e.unit.empty()) html += " <span class=\"crumb\">[" + e.unit + "]</span>";
        html += "</span>";
    }
    html += "</p><p>" + e.text + "</p>";
    if (!e.formula.empty()) html += "<p class=\"glf\">" + e.formula + "</p>";
    html += fl::glossaryFigureBlock(e);
    if (!e.links.empty()) html += linkChips(e);
    return html + "</div>";
}

}  // namespace

std::string ordlisteSheetHtml(const std::string& search, const std::string& topic) {
    std::vector<const fl::GlossEntry*> hits;
    for (const fl::GlossEntry& e : fl::glossary())
        if (matches(e, search, topic)) hits.push_back(&e);
    if (hits.empty()) return "<p class=\"hint\">Ingen resultater.</p>";

    std::string html;
    if (!search.empty())
        html += "<p class=\"hint0\">" + intToString(static_cast<int>(hits.size())) +
                " ord i alle emner matcher \"" + htmlEscape(search) + "\".</p>";
    std::string group, section;
    for (const fl::GlossEntry* e : hits) {
        if (e->group != group) {
            group = e->group;
            section.clear();
            if (!group.empty()) html += "<h3 class=\"sh\">" + group + "</h3>";
        }
        if (e->section != section) {
            section = e->section;
            html += "<p class=\"hint0\" style=\"margin-top:10px\"><b>" + section + "</b></p>";
        }
        html += entryCard(*e);
    }
    return html;
}

OrdlistePage::OrdlistePage(MainWindow* window) : Page(nullptr), mainWindow(window)
{
    section = stateString("ordliste_sec", "");
    Card* card = addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Ordliste"), QString::fromUtf8(pageHint));
    searchField = new QLineEdit(card);
    markWordInput(searchField);
    searchField->setPlaceholderText(QStringLiteral("Søg i ordlisten…"));
    searchField->setClearButtonEnabled(true);
    card->layout->addWidget(searchField);
    const ChipRow row = addChipRow(card);
    chipHolder = row.holder;
    chipLayout = row.layout;
    sheet = addGuideSheet(this);

    connect(searchField, &QLineEdit::textChanged, this, [this] { draw(); });
    connectGuideLinks(sheet, mainWindow, {{QStringLiteral("gls:"), [this](const std::string& rest) { setSection(rest); }}});

    fillSections();
    draw();
}

void OrdlistePage::fillSections()
{
    clearChipRow(chipLayout);
    int total = 0;
    std::vector<std::pair<std::string, int>> groups;
    for (const fl::GlossEntry& e : fl::glossary()) {
        if (!fl::glossaryVisible(e)) continue;
        ++total;
        const auto known = std::find_if(groups.begin(), groups.end(), [&e](const auto& g) { return g.first == e.group; });
        if (known == groups.end())
            groups.push_back({e.group, 1});
        else
            ++known->second;
    }
    const ChipRow row{chipHolder, chipLayout};
    addRowChip(row, QStringLiteral("Alle emner  ") + QString::number(total), section.empty(), true,
               [this] { setSection(""); });
    for (const auto& [group, count] : groups) {
        const std::string topic = group;
        addRowChip(row, toQ(group + "  " + intToString(count)), section == group, true,
                   [this, topic] { setSection(topic); });
    }
}

void OrdlistePage::setSection(const std::string& topic)
{
    section = topic;
    storeGuideState("ordliste_sec", section);
    fillSections();
    draw();
}

void OrdlistePage::draw()
{
    const std::string search = toLowerAscii(trim(toStd(searchField->text())));
    const std::string topic = section;
    sheet->setBuilder([search, topic] { return ordlisteSheetHtml(search, topic); });
}

void OrdlistePage::onShown()
{
    const std::string term = stateString("ordliste_q", "");
    if (term.empty()) return;
    dataStore().put("ordliste_q", Json(std::string()));
    searchField->setText(toQ(term));
}

void OrdlistePage::onThemeChanged()
{
    fillSections();
    draw();
}

}  // namespace app
