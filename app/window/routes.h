#pragma once
// The page factory: which page class serves each route id, and the title a route goes by. Every
// other fact of a route is its row in the route table (formulas/nav.h).

#include <QString>

#include <functional>
#include <map>
#include <string>

namespace app {

class Page;
class PageHost;

// Makes a new page for the window; never shares one.
using PageFactory = std::function<Page*(PageHost*)>;

// The page factory of every route of the route table; built once, on first use.
const std::map<std::string, PageFactory>& pageFactories();

// A new page for a formula id or a named route; null for any other id.
Page* makePage(const std::string& route, PageHost* host);

// The plain title of a route: its route row's title, else its formula's title, with "_"
// subscripts and every other tag removed; empty for an unknown route.
QString routeTitle(const std::string& route);

}  // namespace app
