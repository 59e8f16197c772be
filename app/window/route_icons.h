#pragma once
// The face of each page on the home page: an outline icon per route id, drawn as SVG in the
// current accent colour, and a one-line description under the page's title on its tile.

#include <map>
#include <string>

namespace app {

// Route id -> the icon's shapes (inner SVG markup in a 48 × 48 box). 35 entries.
const std::map<std::string, std::string>& routeIcons();
// Route id -> one-line description, which may hold inline HTML. 27 entries.
const std::map<std::string, std::string>& routeDescriptions();
// The description of a route, "" when it has none.
std::string routeDescription(const std::string& route);

// A complete SVG document of the route's icon at size × size pixels, stroked in the accent
// colour of the current palette. "udregnere" shares the icon of "formel", "insttest" that of
// "install"; a route without an icon gets the magnifying glass of "finder".
std::string pageIconSvg(const std::string& route, int size);
// The same document; the guide pages' topic finder draws its icons through this.
std::string routeIcon(const std::string& route, int size);

}  // namespace app
