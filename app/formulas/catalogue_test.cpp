#include "formulas/catalogue.h"

#include <gtest/gtest.h>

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

TEST(PageCatalogue, EntriesAndLookup)
{
    std::vector<std::string> ids;
    for (const fl::CatalogueEntry& e : fl::pageCatalogue()) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"udregnere", "kreds",     "kredsguide", "jaevn",      "opgaver",
                                             "vaerktoj",  "calc",      "smaa",       "ovelser",    "tekstopgaver",
                                             "eksamen",   "statistik", "opgaveark",  "formelkort", "ordliste",
                                             "install",   "insttest",  "minform",    "veksel",     "ac_sinus",
                                             "ac_rlc",    "ac_komp",   "ac_trafo",   "ac_motor",   "ac_trefase"}));
    EXPECT_EQ(fl::findCatalogueEntry("udregnere"), &fl::pageCatalogue().front());
    EXPECT_EQ(fl::findCatalogueEntry("ac_trefase"), &fl::pageCatalogue().back());
    EXPECT_EQ(fl::findCatalogueEntry(""), nullptr);
    EXPECT_EQ(fl::findCatalogueEntry("Udregnere"), nullptr);
    EXPECT_EQ(fl::findCatalogueEntry("ohm"), nullptr);

    const fl::CatalogueEntry* komp = fl::findCatalogueEntry("ac_komp");
    ASSERT_NE(komp, nullptr);
    EXPECT_EQ(komp->title, "Kompensering");
    EXPECT_EQ(komp->pageIds, (std::vector<std::string>{"komp"}));
    EXPECT_EQ(komp->keys, (std::vector<std::string>{"sub:El-lære|Kompensering", "circ:ac|Kompensering", "tekst:komp",
                                                    "gle:Kompensering", "gle:Overkompensering"}));
    EXPECT_EQ(fl::findCatalogueEntry("vaerktoj")->pageIds.size(), 12u);
    EXPECT_TRUE(fl::findCatalogueEntry("udregnere")->keys.empty());
}

// Every page a feature names is a page the program can open.
TEST(PageCatalogue, PagesAreKnownRoutes)
{
    for (const fl::CatalogueEntry& e : fl::pageCatalogue()) {
        SCOPED_TRACE(e.id);
        EXPECT_FALSE(e.title.empty());
        EXPECT_FALSE(e.pageIds.empty());
        for (const std::string& page : e.pageIds) EXPECT_NE(fl::findSearchEntry(page), nullptr) << page;
    }
}

TEST(FormulaSections, TreeInDisplayOrder)
{
    std::vector<std::string> paths;
    walk(fl::formulaSections(), "", [&](const FormulaSection&, const std::string& path) { paths.push_back(path); });
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "",         "dc",       "dc/ohm",    "dc/mod",      "dc/led",     "dc/maal",   "dc/bat",
                         "ac",       "ac/sinus", "ac/serie",  "ac/parallel", "ac/blandet", "ac/effekt", "ac/komp",
                         "ac/motor", "ac/trafo", "tf",        "tf/yd",       "tf/effekt",  "tf/fejl",   "tf/motor",
                         "tf/komp",  "energi",   "inst",      "inst/jord",   "inst/fald",  "ma",        "ma/tri",
                         "ma/areal", "ma/poly",  "ma/cirkel", "ma/vektor"}));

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
        for (const std::string& page : node.pageIds) EXPECT_NE(fl::findSearchEntry(page), nullptr) << page;
        EXPECT_TRUE(node.icon == "formel" || fl::findSearchEntry(node.icon)) << node.icon;
    });
    std::set<std::string> all;
    for (const fl::Formula& f : fl::formulas()) all.insert(f.id);
    EXPECT_EQ(listed, all);
    EXPECT_EQ(locked, (std::set<std::string>{"tf=ac_trefase"}));
    EXPECT_EQ(fl::findSection("inst")->pageIds, (std::vector<std::string>{"insttest", "install"}));
}

}  // namespace
