#include "formulas/nav.h"

namespace fl {

const RouteRow* findRouteRow(const std::string& id)
{
    for (const RouteRow& entry : routeRows())
        if (entry.id == id) return &entry;
    return nullptr;
}

std::vector<std::string> routesOfGroup(const std::string& group)
{
    std::vector<std::string> routes;
    for (const RouteRow& entry : routeRows())
        if (entry.group == group) routes.push_back(entry.id);
    return routes;
}

const std::vector<NavGroup>& navMenu()
{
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
