#include "formulas/nav.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/strings.h"
#include "formulas/catalogue.h"

namespace {

// Each group of the sidebar has an id and a title of its own and at least one route.
TEST(NavMenu, GroupsHaveTheirOwnIdTitleAndRoutes)
{
    std::set<std::string> ids, titles;
    for (const fl::NavGroup& g : fl::navMenu()) {
        SCOPED_TRACE(g.id);
        EXPECT_TRUE(ids.insert(g.id).second) << "twice";
        EXPECT_FALSE(g.title.empty());
        EXPECT_TRUE(titles.insert(g.title).second) << "title twice: " << g.title;
        EXPECT_FALSE(g.pageIds.empty());
    }
}

// Each row names a group of the sidebar and a feature of the catalogue, so that no list of pages is kept
// beside the table; only the home page and the lock page stand outside both, and the data page cannot be
// switched off.
TEST(RouteRows, EveryRowNamesItsGroupAndFeature)
{
    std::set<std::string> groups, features;
    for (const fl::NavGroup& g : fl::navMenu()) groups.insert(g.id);
    for (const fl::CatalogueEntry& c : fl::pageCatalogue()) features.insert(c.id);
    std::set<std::string> ungrouped, unswitched;
    for (const fl::RouteRow& e : fl::routeRows()) {
        SCOPED_TRACE(e.id);
        if (e.group.empty())
            ungrouped.insert(e.id);
        else
            EXPECT_EQ(groups.count(e.group), 1u) << e.group;
        if (e.feature.empty())
            unswitched.insert(e.id);
        else
            EXPECT_EQ(features.count(e.feature), 1u) << e.feature;
        EXPECT_EQ(e.group.empty(), e.home == fl::HomePlace::none && e.icon.empty());
    }
    EXPECT_EQ(ungrouped, (std::set<std::string>{"hjem", "laast"}));
    EXPECT_EQ(unswitched, (std::set<std::string>{"hjem", "laast", "minedata"}));
}

TEST(RouteRows, LookupAndKeywords)
{
    const fl::RouteRow* laast = fl::findRouteRow("laast");
    ASSERT_NE(laast, nullptr);
    EXPECT_EQ(laast->title, "Slået fra af din lærer");
    EXPECT_EQ(laast->keywords, "");
    EXPECT_EQ(fl::findRouteRow("ohm"), nullptr);  // formulas name themselves
    EXPECT_EQ(fl::findRouteRow(""), nullptr);
    EXPECT_EQ(fl::findRouteRow("kreds")->title, "Tegn et kredsløb – jævnstrøm");
    EXPECT_TRUE(app::endsWith(fl::findRouteRow("insttest")->keywords, " metrel"));

    for (const fl::RouteRow& e : fl::routeRows()) {
        SCOPED_TRACE(e.id);
        EXPECT_FALSE(e.title.empty());
        EXPECT_EQ(app::toLowerAscii(e.keywords), e.keywords);
        EXPECT_EQ(e.keywords.find("  "), std::string::npos);
        EXPECT_EQ(app::trim(e.keywords), e.keywords);
    }
}

// The sidebar titles its entries from the route rows: every menu entry has one, each route
// stands in one group only, and only the home page and the lock page are in no group.
TEST(NavMenu, EveryEntryHasARouteRow)
{
    std::multiset<std::string> inMenu;
    for (const fl::NavGroup& g : fl::navMenu())
        for (const std::string& id : g.pageIds) {
            inMenu.insert(id);
            EXPECT_NE(fl::findRouteRow(id), nullptr) << id;
        }
    std::set<std::string> unlisted;
    std::set<std::string> indexed;
    for (const fl::RouteRow& e : fl::routeRows()) {
        EXPECT_TRUE(indexed.insert(e.id).second) << "twice: " << e.id;
        EXPECT_LE(inMenu.count(e.id), 1u) << e.id;
        if (!inMenu.count(e.id)) unlisted.insert(e.id);
    }
    EXPECT_EQ(unlisted, (std::set<std::string>{"hjem", "laast"}));
}

}  // namespace
