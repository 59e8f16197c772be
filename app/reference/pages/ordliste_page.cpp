/*
 * Turns glossary entries into HTML rows and runs the page that filters them. Each visible entry
 * becomes a row holding its card, its headings and a lowercase search text, and the list view is
 * given the function that makes these rows. Typing and choosing a topic both end in draw, which
 * passes search text and topic to the view and first remakes chips and rows if the openings no
 * longer equal madeFor_. The chosen topic is kept in the store, whereas a stored search term is
 * used once, when the page is shown.
 */
#include "reference/pages/ordliste_page.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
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
#include "widgets/flow_layout.h"
#include "widgets/page_utils.h"
#include "widgets/page_host.h"
#include "widgets/sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

const char* const kGlossaryQueryKey = "ordliste_q";

namespace {

const char* const kGlossarySectionKey = "ordliste_sec";
const ReadStoreKeys glossaryKeys([] {
    return StoreKeys{{kGlossarySectionKey, readsText}, {kGlossaryQueryKey, readsText}};
});

const char* const pageHint =
    "Forklaringer af begreberne i el-lære – med symbol, enhed, formel og tegning, ordnet efter de samme emner "
    "som Udregnere. Vælg et emne, eller søg på tværs af dem alle. Klik på et link under et ord for at regne "
    "med det.";

std::string haystack(const fl::GlossEntry& e)
{
    // The spaces keep the last word of one field from running into the first of the next.
    // Lowercasing matches what draw does to the search text; unit and formula are not part of it.
    return toLowerAscii(e.title + " " + e.text + " " + e.symbol + " " + e.group + " " + e.section);
}

// Chips to the open pages and formulas the entry links to; the paragraph stays when none is left.
std::string linkChips(const fl::GlossEntry& e)
{
    std::string html = "<p>";
    for (const std::string& id : e.links) {
        std::string title;
        // An id is tried as a page first, so a page wins over a formula with the same id. An id
        // that is neither gives no chip.
        if (const fl::RouteRow* page = fl::findRouteRow(id))
            title = page->title;
        else if (const fl::Formula* formula = fl::findFormula(id))
            title = formula->title;
        else
            continue;
        // Asked for formula ids as well as page ids. openings() puts the same question for each
        // link, which is how draw notices that a chip must appear or go.
        if (!fl::isPageOpen(id)) continue;
        html += "<a class=\"chip\" href=\"go:" + id + "\">→ " + subscriptMarkup(title) + "</a> &nbsp; ";
    }
    return html + "</p>";
}

std::string entryCard(const fl::GlossEntry& e)
{
    std::string html = "<div class=\"card\"><p><b style=\"font-size:12pt\">" + e.title + "</b>";
    if (!e.symbol.empty()) {
        html += " <span class=\"glsymb\">" + e.symbol;
        // The unit sits inside the symbol's span, so an entry with a unit but no symbol shows
        // neither.
        if (!e.unit.empty()) html += " <span class=\"crumb\">[" + e.unit + "]</span>";
        html += "</span>";
    }
    html += "</p><p>" + e.text + "</p>";
    if (!e.formula.empty()) html += "<p class=\"glf\">" + e.formula + "</p>";
    html += fl::glossaryFigureBlock(e);
    if (!e.links.empty()) html += linkChips(e);
    return html + "</div>";
}

std::string groupHeading(const fl::GlossEntry& e)
{
    return "<h3 class=\"sh\">" + e.group + "</h3>";
}

std::string sectionHeading(const fl::GlossEntry& e)
{
    return "<p class=\"hint0\" style=\"margin-top:10px\"><b>" + e.section + "</b></p>";
}

// What decides the cards of the visible terms: which terms the teacher leaves open, and which
// of their links lead to an open page.
std::vector<bool> openings()
{
    // One flat list in glossary order: an entry's own flag, then a flag for each of its links. A
    // visible entry with one open and one closed link adds true, true, false. Links of hidden
    // entries count too, so a change there also makes the lists differ.
    std::vector<bool> out;
    for (const fl::GlossEntry& e : fl::glossary()) {
        out.push_back(fl::glossaryVisible(e));
        for (const std::string& id : e.links) out.push_back(fl::isPageOpen(id));
    }
    return out;
}

}  // namespace

std::vector<OrdlisteRow> ordlisteRows()
{
    std::vector<OrdlisteRow> rows;
    for (const fl::GlossEntry& e : fl::glossary()) {
        if (!fl::glossaryVisible(e)) continue;
        OrdlisteRow row;
        row.group = e.group;
        row.section = e.section;
        row.groupHtml = groupHeading(e);
        row.sectionHtml = sectionHeading(e);
        // A sheet of its own first, to know how wide its figures are shown; then in the list's.
        const Sheet card = buildSheet([&e] { return entryCard(e); });
        row.cardHtml = reregisterFigures(card.text, card).html();
        row.widestFigure = card.widestFigure();
        row.haystack = haystack(e);
        row.title = toLowerAscii(e.title);
        rows.push_back(std::move(row));
    }
    return rows;
}

OrdlistePage::OrdlistePage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    // Read before the chips are made, since fillSections marks the chosen chip by it.
    section = stateString(kGlossarySectionKey, "");
    Card* card = addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Ordliste"), QString::fromUtf8(pageHint));
    searchField = new QLineEdit(card);
    markWordInput(searchField);
    searchField->setPlaceholderText(QStringLiteral("Søg i ordlisten…"));
    searchField->setClearButtonEnabled(true);
    card->layout->addWidget(searchField);
    const ChipRow row = addChipRow(card);
    chipHolder = row.holder;
    chipLayout = row.layout;
    listView = new OrdlisteView(this);
    addWidget(listView, 1);
    // Tests find the parts by these names.
    nameParts(
        {{searchField, "searchField"}, {chipHolder, "chipHolder"}, {chipLayout, "chipLayout"}, {listView, "listView"}});

    connect(searchField, &QLineEdit::textChanged, this, [this] { draw(); });
    connect(listView, &OrdlisteView::action, this,
            guideLinkHandler(host, {{QStringLiteral("gls:"), [this](const std::string& rest) { setSection(rest); }}},
                             [this](const std::string& message) { listView->showMessage(message); }));

    // makeSheet must come before draw: it sets madeFor_, so draw finds the openings unchanged and
    // does not make chips and rows a second time.
    fillSections();
    makeSheet();
    draw();
}

void OrdlistePage::makeSheet()
{
    // Taken together with the new rows, so that draw's comparison tells whether the rows are still
    // current.
    madeFor_ = openings();
    listView->setRows([] { return ordlisteRows(); });
}

void OrdlistePage::fillSections()
{
    // The row is made anew; a chip holding the focus leaves it on the chip of the chosen topic.
    clearLayout(chipLayout);
    int total = 0;
    // A vector rather than a map keeps the groups in the order they first appear: entries in
    // groups B, A, B give B 2, A 1.
    std::vector<std::pair<std::string, int>> groups;
    for (const fl::GlossEntry& e : fl::glossary()) {
        if (!fl::glossaryVisible(e)) continue;
        ++total;
        const auto known =
            std::find_if(groups.begin(), groups.end(), [&e](const auto& g) { return g.first == e.group; });
        if (known == groups.end())
            groups.push_back({e.group, 1});
        else
            ++known->second;
    }
    const ChipRow row{chipHolder, chipLayout};
    // This chip stays the focus target if no visible group equals the section, for example when
    // all terms of a stored topic are hidden.
    QPushButton* chosen = addRowChip(row, QStringLiteral("Alle emner  ") + QString::number(total), section.empty(),
                                     [this] { setSection(""); });
    for (const auto& [group, count] : groups) {
        // The click handler runs long after the local groups list is gone, so it captures its own
        // copy of the name.
        const std::string topic = group;
        QPushButton* chip = addRowChip(row, toQ(group + "  " + intToString(count)), section == group,
                                       [this, topic] { setSection(topic); });
        if (section == group) chosen = chip;
    }
    returnFocus(this, chosen);
}

void OrdlistePage::setSection(const std::string& topic)
{
    // Copied first because fillSections clears the chips, and topic may refer to the string held
    // by the clicked chip's handler. From here on only the member is used.
    section = topic;
    storeGuideState(kGlossarySectionKey, section);
    fillSections();
    draw();
}

void OrdlistePage::draw()
{
    // Brought to the same form as the haystack, so " Ohm " searches for "ohm".
    const std::string search = toLowerAscii(trim(toStd(searchField->text())));
    // Checked at every draw, so also at each change of the search text; chips are remade too
    // because their counts depend on visibility.
    if (openings() != madeFor_) {
        fillSections();
        makeSheet();
    }
    listView->setFilter(search, section);
}

void OrdlistePage::onShown()
{
    const std::string term = stateString(kGlossaryQueryKey, "");
    if (term.empty()) return;
    // Emptied before use, so the next showing returns early and leaves the field as the user left
    // it. Setting the text then reaches draw through textChanged, which Qt emits only if the text
    // differs.
    dataStore().put(kGlossaryQueryKey, Json(std::string()));
    searchField->setText(toQ(term));
}

}  // namespace app
