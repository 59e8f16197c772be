/*
 * Looks a route's row up in the navigation table anew on each call and turns its fields into a
 * card's named crumb and title labels or a PDF title.
 */
#include "widgets/route_heading.h"

#include "core/qt_convert.h"
#include "formulas/nav.h"
#include "widgets/card.h"

#include <QLabel>

namespace app {

void addRouteHeading(Card* card, const std::string& route)
{
    const fl::RouteRow& row = fl::routeRowOf(route);
    card->addCrumb(toQ(row.crumb))->setObjectName(QStringLiteral("crumb"));
    card->addTitle(toQ(fl::pageTitleOf(row)))->setObjectName(QStringLiteral("pageTitle"));
}

QString routePdfTitle(const std::string& route)
{
    return toQ(fl::pdfTitleOf(fl::routeRowOf(route)));
}

}  // namespace app
