#pragma once
// What a page shows of its route's row (formulas/nav.h): the crumb and the title above its card,
// and the title of its PDF.

#include <QString>

#include <string>

namespace app {

class Card;

// Adds the row's crumb ("crumb") and page title ("pageTitle") to the card; the route must be in
// the table.
void addRouteHeading(Card* card, const std::string& route);
// The title of the route's PDF: its header, its document title and its default file name.
QString routePdfTitle(const std::string& route);

}  // namespace app
