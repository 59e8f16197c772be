/*
 * Looks up rows of the route table by scanning it in order, and sorts its routes into the sidebar
 * groups. Rows and titles are handed out as pointers or references into existing rows, while
 * routesOfGroup copies the ids.
 */
#include "formulas/nav.h"

#include <stdexcept>

namespace fl {

const RouteRow* findRouteRow(const std::string& id)
{
    for (const RouteRow& entry : routeRows())
        if (entry.id == id) return &entry;
    return nullptr;
}

const RouteRow& routeRowOf(const std::string& id)
{
    if (const RouteRow* row = findRouteRow(id)) return *row;
    throw std::out_of_range("no route \"" + id + "\"");
}

const std::string& pageTitleOf(const RouteRow& row)
{
    // Returns a reference into the row, so the row must outlive its use.
    return row.pageTitle.empty() ? row.title : row.pageTitle;
}

const std::string& pdfTitleOf(const RouteRow& row)
{
    return row.pdfTitle.empty() ? row.title : row.pdfTitle;
}

// An unknown group gives an empty list, and "" gives the pages outside the sidebar.
std::vector<std::string> routesOfGroup(const std::string& group)
{
    std::vector<std::string> routes;
    for (const RouteRow& entry : routeRows())
        if (entry.group == group) routes.push_back(entry.id);
    return routes;
}

const std::vector<NavGroup>& navMenu()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const std::vector<NavGroup> groups = [] {
        std::vector<NavGroup> menu{
            {"n_udr", "Udregnere", {}},
            {"n_dc", "Kredsløb – jævnstrøm", {}},
            {"n_ac", "Kredsløb – vekselstrøm", {}},
            {"n_tools", "Værktøjer", {}},
            {"n_dim", "Dimensionering", {}},
            {"n_ov", "Øv dig", {}},
            {"n_help", "Hjælp og overblik", {}},
            {"n_small", "Småværktøjer", {}},
        };
        for (NavGroup& group : menu) group.pageIds = routesOfGroup(group.id);
        return menu;
    }();
    return groups;
}

}  // namespace fl
