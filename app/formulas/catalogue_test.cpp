#include "formulas/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formulas/formula.h"
#include "formulas/nav.h"

namespace {

using fl::FormulaSection;

// Every node with its path, depth first in display order.
void walk(const FormulaSection& node, const std::string& path,
          const std::function<void(const FormulaSection&, const std::string&)>& visit)
{
    visit(node, path);
    for (const FormulaSection& child : node.children)
        walk(child, path.empty() ? child.id : path + "/" + child.id, visit);
}

// Each entry is found by its own id, which no other entry has.
TEST(PageCatalogue, EntriesAndLookup)
{
    std::set<std::string> ids;
    for (const fl::CatalogueEntry& e : fl::pageCatalogue()) {
        EXPECT_TRUE(ids.insert(e.id).second) << "twice: " << e.id;
        EXPECT_EQ(fl::findCatalogueEntry(e.id), &e) << e.id;
    }
    EXPECT_EQ(fl::findCatalogueEntry(""), nullptr);
    EXPECT_EQ(fl::findCatalogueEntry("Udregnere"), nullptr);
    EXPECT_EQ(fl::findCatalogueEntry("ohm"), nullptr);

    const fl::CatalogueEntry* komp = fl::findCatalogueEntry("ac_komp");
    ASSERT_NE(komp, nullptr);
    EXPECT_EQ(komp->title, "Kompensering");
    EXPECT_EQ(komp->pageIds, (std::vector<std::string>{"komp"}));
    EXPECT_EQ(komp->keys, (std::vector<std::string>{"sub:El-lære|Kompensering", "circ:ac|Kompensering", "tekst:komp",
                                                    "gle:Kompensering", "gle:Overkompensering"}));
    EXPECT_TRUE(fl::findCatalogueEntry("udregnere")->keys.empty());
}

// Every page a feature names is a page the program can open, and a route whose row names a
// feature is among that feature's pages, so switching the feature off closes it.
TEST(PageCatalogue, PagesAreKnownRoutes)
{
    for (const fl::CatalogueEntry& e : fl::pageCatalogue()) {
        SCOPED_TRACE(e.id);
        EXPECT_FALSE(e.title.empty());
        EXPECT_FALSE(e.pageIds.empty());
        for (const std::string& page : e.pageIds) EXPECT_NE(fl::findRouteRow(page), nullptr) << page;
    }
    for (const fl::RouteRow& route : fl::routeRows()) {
        if (route.feature.empty()) continue;
        const fl::CatalogueEntry* feature = fl::findCatalogueEntry(route.feature);
        ASSERT_NE(feature, nullptr) << route.id;
        EXPECT_NE(std::find(feature->pageIds.begin(), feature->pageIds.end(), route.id), feature->pageIds.end())
            << route.id << " not in " << route.feature;
    }
}

// Every node is found by its path, which no other node has.
TEST(FormulaSections, EveryNodeIsFoundByItsPath)
{
    std::set<std::string> paths;
    walk(fl::formulaSections(), "", [&](const FormulaSection& node, const std::string& path) {
        EXPECT_TRUE(paths.insert(path).second) << "twice: " << path;
        EXPECT_EQ(fl::findSection(path), &node) << path;
    });

    const FormulaSection& root = fl::formulaSections();
    EXPECT_EQ(root.title, "Formelfinder");
    EXPECT_EQ(root.icon, "finder");
    EXPECT_EQ(root.description, "");

    const FormulaSection* blandet = fl::findSection("ac/blandet");
    ASSERT_NE(blandet, nullptr);
    EXPECT_EQ(blandet->title, "Blandede forbindelser");
    EXPECT_EQ(
        blandet->description,
        "Serie og parallel i samme kredsløb. Regnes gren for gren med formlerne herunder – eller tegn kredsløbet, "
        "så regner programmet det hele");
    EXPECT_EQ(blandet->icon, "kreds");
    EXPECT_EQ(blandet->formulaIds,
              (std::vector<std::string>{"XL", "XC", "ZRL", "ZRC", "ZRLC", "Zcoil", "pRL", "pRC", "pRLC", "pcos"}));
    EXPECT_EQ(blandet->pageIds, (std::vector<std::string>{"kredsac"}));
}

TEST(FormulaSections, LookupByPath)
{
    struct Case {
        const char* path;
        const char* title;  // nullptr: no such node
    };
    const Case cases[] = {
        {"", "Formelfinder"},
        {"dc", "Jævnstrøm"},
        {"dc/ohm", "Ohms lov og effekt"},
        {"ac/sinus", "Vekselspænding (sinuskurven)"},
        {"tf/komp", "Kompensering"},
        {"energi", "Energi og pris"},
        {"energi/x", nullptr},  // a leaf has no children to look in
        {"ma/tri/x", nullptr},
        {"dc/", nullptr},
        {"dc//ohm", nullptr},
        {"/dc", nullptr},
        {"DC", nullptr},
        {"ohm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FormulaSection* node = fl::findSection(c.path);
        if (!c.title) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->title, c.title);
    }
    EXPECT_EQ(fl::findSection(""), &fl::formulaSections());

    // Same id under two parents: two nodes listing the same formulas.
    const FormulaSection* tfKomp = fl::findSection("tf/komp");
    const FormulaSection* acKomp = fl::findSection("ac/komp");
    ASSERT_TRUE(tfKomp && acKomp);
    EXPECT_NE(tfKomp, acKomp);
    EXPECT_EQ(tfKomp->formulaIds, acKomp->formulaIds);
    EXPECT_EQ(tfKomp->description, "Kondensatorer til en trefaset belastning");
}

TEST(FormulaSections, HoldEveryFormulaAndOnlyTheThreePhaseLock)
{
    std::set<std::string> listed;
    std::set<std::string> locked;
    walk(fl::formulaSections(), "", [&](const FormulaSection& node, const std::string& path) {
        SCOPED_TRACE(path);
        if (!node.lockKey.empty()) locked.insert(path + "=" + node.lockKey);
        // Only the leaves list formulas; energi is a topic without subtopics.
        EXPECT_EQ(node.formulaIds.empty(), !node.children.empty());
        for (const std::string& id : node.formulaIds) {
            EXPECT_NE(fl::findFormula(id), nullptr) << id;
            listed.insert(id);
        }
        for (const std::string& page : node.pageIds) EXPECT_NE(fl::findRouteRow(page), nullptr) << page;
        EXPECT_TRUE(node.icon == "formel" || fl::findRouteRow(node.icon)) << node.icon;
    });
    std::set<std::string> all;
    for (const fl::Formula& f : fl::formulas()) all.insert(f.id);
    EXPECT_EQ(listed, all);
    EXPECT_EQ(locked, (std::set<std::string>{"tf=ac_trefase"}));
    EXPECT_EQ(fl::findSection("inst")->pageIds, (std::vector<std::string>{"insttest", "install"}));
}

}  // namespace
