#pragma once
// The page of the route "hjem": a greeting, a search over everything the program can open, and
// a sheet of tiles and chips leading to the pages. Pages the teacher switched off are left out.

#include <QString>

#include <string>
#include <vector>

#include "widgets/page.h"

class QLineEdit;

namespace fl {
struct Formula;
}

namespace app {

class PageHost;
class SheetView;

// The store key of the routes last visited, newest first, which the window keeps.
extern const char* const kRecentKey;  // "recent"

// One hit of the home search: a route id, "gl:" + a glossary title or "it:" + a test id, and
// the chip's label (HTML).
struct HomeSearchHit {
    std::string key;
    std::string label;
};

// A text as searches compare it: lower case, except that Ω reads as "ohm" (its lower case ω is
// another quantity, the angular frequency). Queries and what they are looked for in are both folded.
QString searchFold(const QString& text);
// What the user typed as a query: trimmed of every kind of blank, folded.
QString searchQuery(const QString& typed);

// The formulas not switched off whose title, search words or group contain a query already
// trimmed and folded, in the collection's order.
std::vector<const fl::Formula*> matchingFormulas(const QString& query);

// The hits for a query already trimmed and folded: search-index pages and formulas without
// limit, then glossary terms and installation tests while fewer than 18 are found; at most 18.
std::vector<HomeSearchHit> homeSearchHits(const QString& query);

class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(PageHost* host);

    void onShown() override;
    void onSettingsChanged() override;

    // The producer of the home sheet.
    std::string render() const;
    // Runs on every change of the search text.
    void search();

    // Tiles three to a row; empty when no route of the list is open.
    static std::string tileTable(const std::vector<std::string>& routes, bool big);
    // One tile: a table cell that is one link, for a page or a formula.
    static std::string tile(const std::string& route, bool big);
    static std::string routeChipsHtml(const std::vector<std::string>& routes);

    PageHost* host;
    QString firstHit;  // key of the first hit of the last search; empty without one

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* searchField = nullptr;
    SheetView* searchView = nullptr;  // hidden until a query is typed
    SheetView* homeView = nullptr;

    void openFirstHit();
    void showHomeSheet();

    bool sheetBuilt_ = false;               // built on the page's first show
    std::vector<std::string> shownRecent_;  // the recent pages the sheet on show was built with
};

}  // namespace app
