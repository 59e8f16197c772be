/*
 * Builds the home page: a search field whose hits appear as chips in one sheet, and a second sheet
 * of tiles and chips for recent, most used and grouped routes. Both sheets are html strings put
 * together from the route, formula, glossary and test tables, and fl::isPageOpen decides what may
 * appear. The home sheet is first built when the page is shown, then again when settings or the
 * recent list change. Typing folds the text, collects the hits and remembers the first one for
 * Enter. Query and searched text must go through the same searchFold, or they cannot match.
 */
#include "window/home_page.h"

#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/store.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "formulas/nav.h"
#include "reference/content/glossary.h"
#include "reference/content/verification_tests.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_links.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"
#include "window/route_icons.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace app {

// Store key of the recent list, which recentRoutes() reads as an array of route or formula id
// strings.
const char* const kRecentKey = "recent";

namespace {

// Upper limit for one search. Glossary and test hits stop at it while being collected; page and
// formula hits are collected in full and cut afterwards.
constexpr std::size_t maxHits = 18;

// The routes of the big tiles, in table order.
std::vector<std::string> mostUsedRoutes()
{
    std::vector<std::string> routes;
    for (const fl::RouteRow& entry : fl::routeRows())
        if (entry.home == fl::HomePlace::mostUsed) routes.push_back(entry.id);
    return routes;
}

// The routes a home section shows for these sidebar groups, group by group.
std::vector<std::string> groupRoutes(std::initializer_list<const char*> groups)
{
    std::vector<std::string> routes;
    for (const char* group : groups)
        for (const fl::RouteRow& entry : fl::routeRows())
            if (entry.home == fl::HomePlace::inGroup && entry.group == group) routes.push_back(entry.id);
    return routes;
}

std::string heading(const std::string& text)
{
    return "<h3 class=\"sh\">" + text + "</h3>";
}

// Keeps the order of the input, so tiles and chips stay in the order the caller chose.
std::vector<std::string> openRoutes(const std::vector<std::string>& routes)
{
    std::vector<std::string> open;
    std::copy_if(routes.begin(), routes.end(), std::back_inserter(open),
                 [](const std::string& id) { return fl::isPageOpen(id); });
    return open;
}

// A route without a row in the table is shown by its own id, so the result is empty only if the id
// or the title is.
std::string searchTitle(const std::string& route)
{
    const fl::RouteRow* entry = fl::findRouteRow(route);
    return entry ? entry->title : route;
}

// Two topics keep their own name; any other value, an empty one included, is shown as the
// mathematics topic.
std::string topicName(const std::string& topic)
{
    if (topic == fl::topicElLaere || topic == fl::topicTrefaset) return topic;
    return fl::topicMatematik;
}

// Up to three recently opened routes that still name an open page or formula.
std::vector<std::string> recentRoutes()
{
    std::vector<std::string> routes;
    const Json stored = dataStore().get(kRecentKey, Json());
    // A stored value that is not an array counts as no recent pages, and render() then drops the
    // whole section.
    if (!stored.isArray()) return routes;
    for (const Json& item : stored.items) {
        // The limit counts accepted routes, not stored items. With five stored items of which the
        // first two are closed, the remaining three can still fill the list.
        if (routes.size() >= 3) break;
        if (!item.isString() || item.text == "laast") continue;
        const std::string& id = item.text;
        if ((fl::findRouteRow(id) || fl::findFormula(id)) && fl::isPageOpen(id)) routes.push_back(id);
    }
    return routes;
}

// One chip per formula group, at the group's first open formula, topic by topic.
std::string formulaGroupChips()
{
    struct Group {
        std::string topic;
        std::string formulaId;
        std::string group;
    };
    std::vector<Group> groups;
    for (const std::string& topic : {fl::topicElLaere, fl::topicTrefaset, fl::topicMatematik}) {
        for (const fl::Formula& f : fl::formulas()) {
            if (f.topic != topic || f.group.empty() || !fl::isPageOpen(f.id)) continue;
            // Groups are compared by name alone. If two topics share a group name, only the topic
            // that comes first in the outer loop gets a chip for it.
            const bool known =
                std::any_of(groups.begin(), groups.end(), [&f](const Group& g) { return g.group == f.group; });
            if (!known) groups.push_back({topic, f.id, f.group});
        }
    }
    std::string html = heading("Formler") + "<p class=\"chips\">";
    for (const Group& g : groups) {
        const std::string label = g.topic == fl::topicElLaere ? "El" : g.topic == fl::topicTrefaset ? "3-faset" : "Mat";
        html += "<a class=\"hchip\" href=\"go:" + g.formulaId + "\">&nbsp;<span class=\"crumb\">" + label + "</span> " +
                g.group + "&nbsp;</a>&nbsp; ";
    }
    return html + "</p>";
}

// Folds only the haystack, so the query must already be folded, as searchQuery() returns it. An
// empty query matches everything; search() returns before it gets this far.
bool matches(const QString& haystack, const QString& query)
{
    return searchFold(haystack).contains(query);
}

// Visible glossary terms whose title or symbol matches, while the glossary page is open.
void addGlossaryHits(const QString& query, std::vector<HomeSearchHit>& hits)
{
    if (!fl::isPageOpen("ordliste")) return;
    for (const fl::GlossEntry& e : fl::glossary()) {
        if (hits.size() >= maxHits) return;
        if (!fl::glossaryVisible(e) || !matches(toQ(e.title + " " + e.symbol), query)) continue;
        // The "gl:" prefix marks a key that is not a route. search() then leaves out "go:", and
        // openFirstHit() passes the key to handleLink().
        hits.push_back({"gl:" + e.title, e.title + " <span class=\"crumb\">Ordliste · " + e.group + "</span>"});
    }
}

// Installation tests whose title or where-text matches, while the installation-test page is open.
void addTestHits(const QString& query, std::vector<HomeSearchHit>& hits)
{
    if (!fl::isPageOpen("insttest")) return;
    for (const fl::InstallTest& t : fl::verificationTests()) {
        if (hits.size() >= maxHits) return;
        if (!matches(toQ(t.title + " " + t.where), query)) continue;
        hits.push_back({"it:" + t.id, t.title + " <span class=\"crumb\">Test af installation</span>"});
    }
}

}  // namespace

// Makes text comparable regardless of case and of how ohm is written: both the Greek capital omega
// and the separate ohm sign become "ohm", so "10 Ω" and "10 Ohm" both fold to "10 ohm".
QString searchFold(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        // This test must come before toLower(), which would turn either sign into a small omega
        // that no longer matches "ohm".
        if (c == QChar(0x03A9) || c == QChar(0x2126))
            folded += QStringLiteral("ohm");
        else
            folded += c.toLower();
    }
    return folded;
}

// Trims only the ends. Spaces inside the query stay and it is matched as one piece, so word order
// and spacing matter.
QString searchQuery(const QString& typed)
{
    return searchFold(typed.trimmed());
}

// The pointers refer to elements of fl::formulas() and are usable only as long as that table stays
// unchanged. Title, keywords and group are searched as one joined string, in table order.
std::vector<const fl::Formula*> matchingFormulas(const QString& query)
{
    std::vector<const fl::Formula*> found;
    for (const fl::Formula& f : fl::formulas())
        if (fl::isPageOpen(f.id) && matches(toQ(f.title + " " + f.keywords + " " + f.group), query))
            found.push_back(&f);
    return found;
}

// Hits are ranked by kind, not by how well they match: pages, formulas, glossary terms, then
// tests. The first one is what Enter opens. Expects a query from searchQuery().
std::vector<HomeSearchHit> homeSearchHits(const QString& query)
{
    std::vector<HomeSearchHit> hits;
    for (const fl::RouteRow& entry : fl::routeRows()) {
        if (entry.id == "hjem" || entry.id == "laast" || !fl::isPageOpen(entry.id)) continue;
        if (matches(toQ(entry.title + " " + entry.keywords), query))
            hits.push_back({entry.id, subscriptMarkup(entry.title)});
    }
    for (const fl::Formula* f : matchingFormulas(query))
        hits.push_back({f->id, subscriptMarkup(f->title) + " <span class=\"crumb\">" +
                                   (f->group.empty() ? f->topic : f->group) + "</span>"});
    // Later kinds only fill the room that is left. Five pages and six formulas leave seven places
    // for glossary terms; five pages and twenty formulas leave none, and the 25 hits are cut to 18
    // below.
    if (hits.size() < maxHits) addGlossaryHits(query, hits);
    if (hits.size() < maxHits) addTestHits(query, hits);
    if (hits.size() > maxHits) hits.resize(maxHits);
    return hits;
}

HomePage::HomePage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    Card* card = addCard();
    card->addTitle(QStringLiteral("Tivalo"));
    card->addHint(
        QStringLiteral("Formelsamling, lommeregner og opgavehjælper til el-faget. Vælg herunder, "
                       "eller brug menuen til venstre."));
    searchField = new QLineEdit(card);
    markWordInput(searchField);
    searchField->setPlaceholderText(
        QStringLiteral("Søg efter en formel, et værktøj, et ord i ordlisten eller en "
                       "test – fx “spændingsfald”, “stjerne”, “RCD”"));
    card->layout->addWidget(searchField);
    searchView = new SheetView(card);
    card->layout->addWidget(searchView);
    // Stays hidden until search() has a query that is not empty.
    searchView->hide();

    homeView = new SheetView(inner);
    addWidget(homeView, 1);
    // Tests find the parts by these names.
    nameParts({{searchField, "searchField"}, {searchView, "searchView"}, {homeView, "homeView"}});

    connectSheetLinks(searchView, host);
    connectSheetLinks(homeView, host);
    connect(searchField, &QLineEdit::textChanged, this, [this] { search(); });
    connect(searchField, &QLineEdit::returnPressed, this, [this] { openFirstHit(); });
}

// Notes the recent routes the sheet is built from, so that onShown() can tell whether it is out of
// date. The view gets a builder instead of finished html, so render() reads the current state
// whenever the view calls it.
void HomePage::showHomeSheet()
{
    sheetBuilt_ = true;
    shownRecent_ = recentRoutes();
    homeView->setBuilder([this] { return render(); });
}

void HomePage::showEvent(QShowEvent* event)
{
    Page::showEvent(event);
    // The first sheet waits until the page has its real width, so that it is laid out once
    // and not again when the window maps.
    if (!sheetBuilt_) showHomeSheet();
}

// Before the first build the sheet is left to showEvent(); the search field gets the focus in
// either case.
void HomePage::onShown()
{
    // Settings and theme rebuild the sheet when they change; a visit changes only the recent pages.
    if (sheetBuilt_ && recentRoutes() != shownRecent_) showHomeSheet();
    searchField->setFocus(Qt::OtherFocusReason);
}

// Nothing to do before the first build, since showEvent() will then render with the settings in
// force.
void HomePage::onSettingsChanged()
{
    if (sheetBuilt_) showHomeSheet();
}

std::string HomePage::render() const
{
    std::string html;
    const std::vector<std::string> recent = recentRoutes();
    if (!recent.empty()) html += heading("Senest brugt") + tileTable(recent, false);
    html += heading("Mest brugt") + tileTable(mostUsedRoutes(), true);
    html += heading("Øv og lær") + tileTable(groupRoutes({"n_ov"}), false);
    html += heading("Flere værktøjer") + tileTable(groupRoutes({"n_tools"}), false);
    // tileTable() returns an empty string when no route is open, but the heading is added here.
    // Filtering first lets the heading go as well.
    const std::vector<std::string> dimensioning = openRoutes(groupRoutes({"n_dim"}));
    if (!dimensioning.empty()) html += heading("Dimensionering") + tileTable(dimensioning, false);
    html += heading("Småværktøjer og hjælp") + routeChipsHtml(groupRoutes({"n_small", "n_help"}));
    if (fl::isPageOpen("udregnere")) html += formulaGroupChips();
    return html;
}

// Lays the open routes out in rows of three; closed ones are dropped first, so they leave no gaps.
std::string HomePage::tileTable(const std::vector<std::string>& routes, bool big)
{
    const std::vector<std::string> open = openRoutes(routes);
    if (open.empty()) return std::string();
    std::string html = "<table width=\"100%\" cellspacing=\"6\" cellpadding=\"10\">";
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (i % 3 == 0) html += "<tr>";
        html += tile(open[i], big);
        if (i % 3 == 2) html += "</tr>";
    }
    // Fills up and closes a last row that is not full. With five routes the second row opens at
    // index 3 and holds two tiles, so one empty cell is added; with six the loop has already
    // closed it.
    if (open.size() % 3 != 0) {
        for (std::size_t i = open.size() % 3; i < 3; ++i) html += "<td></td>";
        html += "</tr>";
    }
    return html + "</table>";
}

// The id is looked up as a formula first and as a page only if that fails, because the recent list
// can hold both. The palette colours are written into the html, so a tile keeps them until it is
// rendered again.
std::string HomePage::tile(const std::string& route, bool big)
{
    const Palette& palette = inkPalette();
    int size = big ? 44 : 34;
    std::string title;
    std::string description;
    std::string icon;
    if (const fl::Formula* formula = fl::findFormula(route)) {
        // Formula tiles use the small icon even in a big table.
        size = 34;
        icon = fl::figureTag(pageIconSvg("formel", size), size, size);
        title = formula->title;
        description = topicName(formula->topic);
        if (!formula->group.empty()) description += " · " + formula->group;
        if (!formula->source.empty()) description += " · s. " + formula->source;
    } else {
        icon = fl::figureTag(pageIconSvg(route, size), size, size);
        title = searchTitle(route);
        description = routeDescription(route);
    }
    return "<td class=\"tile\" width=\"33%\" bgcolor=\"" + palette.panel + "\" style=\"border:1px solid " +
           palette.line + "\"><a href=\"go:" + route + "\">" + icon +
           "<br><b class=\"tilet\" style=\"color:" + palette.text + "\">" + withWordBreaks(subscriptMarkup(title)) +
           "</b><br><span class=\"crumb\">" + withWordBreaks(description) + "</span></a></td>";
}

std::string HomePage::routeChipsHtml(const std::vector<std::string>& routes)
{
    std::string html = "<p class=\"chips\">";
    for (const std::string& id : openRoutes(routes))
        html +=
            "<a class=\"hchip\" href=\"go:" + id + "\">&nbsp;" + subscriptMarkup(searchTitle(id)) + "&nbsp;</a>&nbsp; ";
    return html + "</p>";
}

// Runs on every change of the text and replaces the whole result sheet.
void HomePage::search()
{
    const QString query = searchQuery(searchField->text());
    // Cleared before anything else, so that Enter cannot open a hit from an earlier query when the
    // new one is empty or finds nothing.
    firstHit.clear();
    if (query.isEmpty()) {
        searchView->hide();
        return;
    }
    const std::vector<HomeSearchHit> hits = homeSearchHits(query);
    std::string html;
    if (hits.empty()) {
        html = "<p class=\"hint\">Ingen resultater.</p>";
    } else {
        firstHit = toQ(hits.front().key);
        html = "<p class=\"chips\">";
        // A hit too long to be kept whole has a line of its own: it breaks only where it is
        // longer than the line.
        bool lineTaken = false;
        for (const HomeSearchHit& hit : hits) {
            // Page and formula keys are bare ids and need "go:" to become links; glossary and test
            // keys already carry their prefix.
            const bool ownScheme = startsWith(hit.key, "gl:") || startsWith(hit.key, "it:");
            const std::string link = ownScheme ? hit.key : "go:" + hit.key;
            const bool alone = !chipKeptWhole(hit.label);
            // For a short, a long and a short hit, the long one gets a break before it because the
            // line is taken, and one after it. Two long hits in a row get a single break between
            // them, since lineTaken is then false.
            if (alone && lineTaken) html += "<br>";
            html += "<a class=\"hchip\" href=\"" + htmlAttrEscape(link) + "\">" + hit.label + "</a>" +
                    (alone ? "<br>" : " &nbsp; ");
            lineTaken = !alone;
        }
        html += "</p>";
    }
    searchView->setSheet(Sheet{html, {}, {}});
    searchView->show();
}

void HomePage::openFirstHit()
{
    // Empty both when the field is blank and when the query had no hits.
    if (firstHit.isEmpty()) return;
    // A glossary term or a test is no route: it opens the way its chip does.
    if (firstHit.startsWith(QLatin1String("gl:")) || firstHit.startsWith(QLatin1String("it:")))
        host->handleLink(firstHit);
    else
        host->navigate(firstHit);
}

}  // namespace app
