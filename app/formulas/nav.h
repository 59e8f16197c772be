#pragma once
// The route table: every page reachable by a route id (the formula pages name themselves), with
// the facts each place that lists pages reads from it — the sidebar's group, the catalogue feature
// that switches it off, its place on the home page, its title and search words, its tile's line and
// icon — and, for a page that takes its heading from it, the crumb and title above the page's card
// and its PDF's title. The sidebar's groups and the catalogue's page lists are built from it. Fixed
// tables, built once on first use.

#include <string>
#include <vector>

namespace fl {

// Where the home page shows a route: not at all, among the big tiles of "Mest brugt", or in the
// home section that shows its sidebar group.
enum class HomePlace { none, mostUsed, inGroup };

// One route. The table's order is the order in which the sidebar, the search and the home page list them.
struct RouteRow {
    std::string id;        // route id
    std::string title;     // display title of the route, and of its page unless pageTitle says more
    std::string keywords;  // lower-case search words separated by single spaces; may be empty
    std::string group;     // sidebar group id ("n_tools" ...); "" for a page outside the sidebar
    std::string feature;   // catalogue entry that switches the page off; "" when nothing can
    HomePlace home = HomePlace::none;
    std::string description;  // the line under the title on its home tile; may hold inline HTML
    std::string icon;         // the icon's shapes, inner SVG in a 48 × 48 box; "" for the finder's
    // The page's heading (widgets/route_heading.h): the small line above its title; "" for a page
    // that writes its own heading.
    std::string crumb = {};
    std::string pageTitle = {};  // the title on the page when it says more than the route's; else ""
    std::string pdfTitle = {};   // the PDF's title (header, document title, file name) when not the route's; else ""
};

struct NavGroup {
    std::string id;  // "n_udr" ...
    std::string title;
    std::vector<std::string> pageIds;  // entries in display order; titles come from the index
};

// The eight groups in sidebar order, each with its routes in table order.
const std::vector<NavGroup>& navMenu();
// Every route, in table order.
const std::vector<RouteRow>& routeRows();
// The first entry with exactly this route id, or nullptr (formula ids have none).
const RouteRow* findRouteRow(const std::string& id);
// The row of a route id; throws std::out_of_range for an id the table lacks.
const RouteRow& routeRowOf(const std::string& id);
// The title its page shows: the row's page title, else its title.
const std::string& pageTitleOf(const RouteRow& row);
// The title of its page's PDF: the row's PDF title, else its title.
const std::string& pdfTitleOf(const RouteRow& row);
// The routes of one sidebar group, in table order.
std::vector<std::string> routesOfGroup(const std::string& group);

// The icon of a formula page (and of the formula index, "udregnere").
const std::string& formulaIcon();

}  // namespace fl
