#include "window/route_icons.h"

#include "core/palette.h"
#include "core/strings.h"
#include "formulas/nav.h"

namespace app {

std::string routeDescription(const std::string& route)
{
    const fl::RouteRow* entry = fl::findRouteRow(route);
    return entry ? entry->description : std::string();
}

std::string pageIconSvg(const std::string& route, int size)
{
    const std::string* shapes = &fl::findRouteRow("finder")->icon;
    if (route == "formel")
        shapes = &fl::formulaIcon();
    else if (const fl::RouteRow* entry = fl::findRouteRow(route); entry && !entry->icon.empty())
        shapes = &entry->icon;
    const std::string px = intToString(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"" + px + "\" height=\"" + px +
           "\"><g fill=\"none\" stroke=\"" + inkPalette().accent +
           "\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + *shapes + "</g></svg>";
}

}  // namespace app
